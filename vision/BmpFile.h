#pragma once
// Windows BMP files: the format of the reference pictures in res/bitmaps/<id>.bmp.
//
// DecodeBmp accepts uncompressed 24-bit and 32-bit pictures, bottom-up or top-down, and refuses
// everything else (truncated data, sizes that disagree with the header, compression, palettes,
// absurd dimensions) by returning false with `out` empty. It never reads outside `file`.
// EncodeBmp writes the 24-bit bottom-up form the art generator and tools use.

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "vision/Colour.h"

namespace tavrin {

// A decoded picture in the pixel layout of CExtBitmap: 4 bytes per pixel (blue, green, red,
// ignored), rows bottom-up, stride width * 4.
struct BmpImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    bool IsEmpty() const { return pixels.empty(); }
    // Top-down access; no bounds checks beyond the vector's own (callers stay inside).
    COLORREF At(int x, int y) const;
    void Set(int x, int y, COLORREF colour);
    static BmpImage Filled(int width, int height, COLORREF colour);
};

// The largest width or height a picture may have.
inline constexpr int kBmpMaxDimension = 16384;

bool DecodeBmp(std::span<const std::uint8_t> file, BmpImage& out);
// 24-bit, bottom-up, rows padded to 4 bytes. Empty for an empty image.
std::vector<std::uint8_t> EncodeBmp(const BmpImage& image);

bool ReadBmpFile(const std::filesystem::path& path, BmpImage& out);
bool WriteBmpFile(const std::filesystem::path& path, const BmpImage& image);

}  // namespace tavrin
