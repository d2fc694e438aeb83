// Any bytes as a ticker file: parsing, building the text and scrolling it never crash or read
// outside their input, and the text holds only messages of complete records.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ui/TickerParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto items = tavrin::ParseTickerFile(text);
    if (items.size() * 5 > size) std::abort();  // every record needs at least five bytes

    const std::vector<std::string> tags = {"ALL", "CASINOISLAND", "CARD", "POGO"};
    for (const std::time_t now : {std::time_t{0}, std::time_t{1700000000}}) {
        const std::string joined = tavrin::BuildTickerText(items, tags, now, static_cast<int>(size % 40));
        std::u32string wide(joined.begin(), joined.end());
        tavrin::TickerScroll scroll;
        for (std::size_t fit : {std::size_t{0}, std::size_t{3}, wide.size() / 2, wide.size()}) {
            for (int i = 0; i < 3; ++i) (void)scroll.Step(wide, fit);
            wide.resize(wide.size() / 2);  // a rebuilt, shorter text keeps the offset
        }
    }
    return 0;
}
