#pragma once
// CxImage: the device-independent image buffer of the window searches and the text recogniser.
//
// One contiguous block laid out as an in-memory device-independent bitmap: a 40-byte header,
// the palette (2, 16 or 256 entries of blue, green, red, reserved; none for 24 bits), then the
// pixel rows, bottom row first, each padded to a multiple of 4 bytes. Coordinates are bottom-up:
// y = 0 is the bottom row. Reads outside the image follow the background rules below; writes
// outside it do nothing. Failures return false/null and leave a text in GetLastError().

#include <cstdint>
#include <memory>
#include <string>

#include "vision/Colour.h"

namespace tavrin {

struct ScreenImage;
class CExtBitmap;

// A palette entry, and the colour form most CxImage operations take: blue, green, red, reserved.
struct RgbQuad {
    std::uint8_t blue = 0;
    std::uint8_t green = 0;
    std::uint8_t red = 0;
    std::uint8_t reserved = 0;
    friend bool operator==(const RgbQuad&, const RgbQuad&) = default;
};
constexpr RgbQuad ToRgbQuad(COLORREF c) {
    return {static_cast<std::uint8_t>(BlueOf(c)), static_cast<std::uint8_t>(GreenOf(c)),
            static_cast<std::uint8_t>(RedOf(c)), 0};
}
constexpr COLORREF ToColorref(RgbQuad q) { return MakeColour(q.red, q.green, q.blue); }

class CxImage {
public:
    static constexpr const char* kErrSize =
        "CxImage::Create : width and height must be greater than zero";
    static constexpr const char* kErrMemory = "CxImage::Create can't allocate memory";
    static constexpr const char* kErrConvert = "GetDIBits failed";
    static constexpr int kHeaderSize = 40;

    CxImage();
    virtual ~CxImage();
    CxImage(const CxImage& other);
    CxImage& operator=(const CxImage& other);
    CxImage(CxImage&& other) noexcept;
    CxImage& operator=(CxImage&& other) noexcept;

    bool Destroy();
    // Discards any previous block and makes a new one. Bits are rounded up to 1, 4, 8 or 24.
    // The palette is zeroed; the pixel rows are not. Null (and a last-error text) on failure.
    std::uint8_t* Create(int width, int height, int bits, int type = 0);
    // Fills the image from a screen copy (32-bit blue-green-red-x, rows bottom-up) as a 24-bit
    // image. False ("GetDIBits failed") when the copy has no or too few pixels.
    bool CreateFromScreenImage(const ScreenImage& shot);
    // The same from a CExtBitmap (same 32-bit layout).
    bool CreateFromExtBitmap(const CExtBitmap& bitmap);

    bool IsValid() const { return m_block != nullptr; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetBpp() const { return m_bits; }
    int GetEffWidth() const { return m_stride; }  // bytes per row
    int GetNumColors() const { return m_coloursUsed; }
    bool IsPalette() const { return m_coloursUsed != 0; }
    int GetType() const { return m_type; }
    const std::string& GetLastError() const { return m_lastError; }

    // The whole block (header, palette, rows) and its size in bytes.
    const std::uint8_t* GetDib() const { return m_block.get(); }
    std::size_t GetDibSize() const { return m_blockSize; }
    // Start of row `row` (0 is the bottom row); null for rows outside the image or no block.
    std::uint8_t* GetBits(int row = 0);
    const std::uint8_t* GetBits(int row = 0) const;

    RgbQuad GetPaletteColor(int index) const;
    void SetPaletteColor(int index, RgbQuad colour);

    std::uint8_t GetPixelIndex(int x, int y) const;
    void SetPixelIndex(int x, int y, std::uint8_t index);
    RgbQuad GetPixelColor(int x, int y) const;
    void SetPixelColor(int x, int y, RgbQuad colour);
    void SetPixelColor(int x, int y, COLORREF colour) { SetPixelColor(x, y, ToRgbQuad(colour)); }
    // The palette index nearest to the colour (smallest sum of squared channel differences; the
    // lower index on ties). Caches the last answer. 0 without a palette.
    std::uint8_t GetNearestIndex(RgbQuad colour);

    bool IsInside(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }

    // What reads outside the image return (see GetPixelIndex/GetPixelColor); -1: no index.
    int GetBackgroundIndex() const { return m_bkgndIndex; }
    void SetBackgroundIndex(int index) { m_bkgndIndex = index; }
    void SetBackgroundColor(RgbQuad colour) { m_bkgndColour = colour; }

private:
    std::uint8_t* Palette() const { return m_block.get() + kHeaderSize; }
    std::uint8_t* Rows() const { return m_block.get() + kHeaderSize + m_coloursUsed * 4; }
    void CopyFrom(const CxImage& other);

    std::unique_ptr<std::uint8_t[]> m_block;
    std::size_t m_blockSize = 0;
    int m_width = 0;
    int m_height = 0;
    int m_bits = 0;
    int m_stride = 0;
    int m_coloursUsed = 0;
    int m_coloursImportant = 0;
    int m_type = 0;
    int m_xPelsPerMeter = 3780;
    int m_yPelsPerMeter = 3780;
    std::string m_lastError;
    int m_bkgndIndex = -1;
    RgbQuad m_bkgndColour{};
    // Nearest-colour cache.
    RgbQuad m_lastColour{};
    std::uint8_t m_lastIndex = 0;
    bool m_lastValid = false;
};

}  // namespace tavrin
