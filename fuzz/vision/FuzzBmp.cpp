// Feeds arbitrary bytes to the BMP reader: it must refuse or decode, never read out of bounds,
// and a decoded picture must have exactly width * height pixels that the template test can use.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "vision/BmpFile.h"
#include "vision/ExtBitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tavrin;
    const std::span<const std::uint8_t> bytes(data, size);
    BmpImage img;
    if (DecodeBmp(bytes, img)) {
        if (img.width <= 0 || img.height <= 0 ||
            img.pixels.size() != static_cast<std::size_t>(img.width) * img.height * 4)
            std::abort();
        // A decoded picture survives a write and a second read unchanged.
        BmpImage again;
        if (!DecodeBmp(EncodeBmp(img), again) || again.pixels != img.pixels) std::abort();
    } else if (!img.IsEmpty()) {
        std::abort();
    }
    CExtBitmap b;
    if (b.LoadFromBmp(bytes)) {
        b.MatchAt(b, 0, 0, g_clrTemplateKey, 0.0);
        b.GetPixelColor(b.m_nWidth, -1);
    }
    return 0;
}
