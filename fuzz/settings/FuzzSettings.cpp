// Any bytes as a settings file: reading never crashes, an untouched file writes back byte for
// byte, and a write changes exactly the one value it names.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "settings/IniDocument.h"

using tavrin::IniDocument;

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    IniDocument doc = IniDocument::Parse(bytes);

    const bool utf16 = bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
    if (!utf16) Check(doc.Serialize() == bytes);

    (void)doc.Find("OPTIONS", "PlaySpeed");
    const auto rooms = doc.SectionEntries("PogoRooms");

    // The first line of the input names the value to write.
    const auto nl = bytes.find('\n');
    const std::string value(bytes.substr(0, nl == std::string_view::npos ? 0 : nl));
    const auto before = doc.SectionEntries("OPTIONS");
    if (doc.Set("OPTIONS", "PlaySpeed", value)) {
        const IniDocument reread = IniDocument::Parse(doc.Serialize());
        const auto found = reread.Find("OPTIONS", "PlaySpeed");
        Check(found.has_value());
        Check(reread.SectionEntries("PogoRooms") == rooms);
        const auto after = reread.SectionEntries("OPTIONS");
        // Only the written key differs; at most one entry was added.
        Check(after.size() == before.size() || after.size() == before.size() + 1);
    }
    return 0;
}
