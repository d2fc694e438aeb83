#pragma once
// CExtBitmap: a captured screen area or a reference picture (template), and the template test.
//
// Pixel layout, fixed for every image: 4 bytes per pixel (blue, green, red, ignored), a row is
// exactly width * 4 bytes, rows bottom-up (the first row in memory is the bottom row). Every
// coordinate passed in is top-down: (0, 0) is the top-left pixel.
//
// Reads never fault: anything outside the buffer reads black. The buffer is addressed as one
// flat array, so an x past the right edge reads the start of the row above and a negative x the
// end of the row below; callers that place templates at fixed points rely on nothing else.

#include <cstdint>
#include <memory>
#include <span>

#include "platform/Geometry.h"
#include "vision/Colour.h"

namespace tavrin {

// The largest squared RGB distance d2 (an integer) with sqrt(d2) <= tolerance in double precision,
// so that a distance exactly at the tolerance passes and tests can compare integers; -1 when even
// 0 fails (negative or NaN tolerance).
long MaxSquaredRgbDistance(double tolerance);

class IDesktop;
class IPaintDevice;
struct ScreenImage;

// How DrawTransparent picks its transparent colour.
enum class TransparentKey {
    Given,         // the key passed in
    TopLeftPixel,  // the colour of the bitmap's own top-left pixel
};

class CExtBitmap {
public:
    CExtBitmap() = default;
    virtual ~CExtBitmap() = default;
    CExtBitmap(const CExtBitmap&) = delete;
    CExtBitmap& operator=(const CExtBitmap&) = delete;
    CExtBitmap(CExtBitmap&& other) noexcept;
    CExtBitmap& operator=(CExtBitmap&& other) noexcept;

    // Loads the embedded bitmap with this id (see vision/Resources.h). False, and the object left
    // empty, for an unknown id or a malformed picture.
    bool LoadFromResource(int id);
    // Decodes a BMP file image (24 or 32 bits, uncompressed). False and empty on any defect.
    bool LoadFromBmp(std::span<const std::uint8_t> file);

    // Makes an owned, black-filled picture of the given size (false for sizes <= 0 or absurd).
    bool Create(int width, int height, COLORREF fill = 0);
    // Takes a screen copy's rows as they are (same layout), without copying them. The rows
    // belong to the capture, not to this object (m_bOwnsBits false); they live until Release or
    // destruction.
    bool AdoptCapture(ScreenImage&& capture);
    // Wraps rows that someone else holds: `keeper` keeps them alive as long as this object
    // uses them. The rows must be width * height * 4 bytes in the layout above.
    void WrapPixels(int width, int height, std::uint8_t* bits, std::shared_ptr<void> keeper);

    // Copies the screen rectangle into this object and reports the display's colour depth.
    // Defined by the capture layer (capture/).
    bool CaptureScreen(IDesktop& desktop, const Rect& rcScreen, int& nColorDepth);

    // Draws the picture at (x, y) of a drawing surface, leaving the surface unchanged where the
    // picture's pixel equals the key. Defined by the panel painter (board/).
    void DrawTransparent(IPaintDevice& dc, int x, int y, COLORREF clrKey,
                         TransparentKey keyMode) const;

    Size GetSize() const { return {m_nWidth, m_nHeight}; }
    bool IsEmpty() const { return m_pBits == nullptr; }
    const std::uint8_t* Bits() const { return m_pBits; }
    std::uint8_t* MutableBits() { return m_pBits; }

    // Byte offset of top-down (x, y) in the buffer, or -1 with no pixels or outside it. The rows
    // are addressed as one flat array: a column past the right edge runs on into the row above,
    // a negative one into the row below. Every pixel read and write addresses pixels this way.
    std::int64_t FlatOffset(std::int64_t x, std::int64_t y) const {
        if (m_pBits == nullptr) return -1;
        const std::int64_t index = ((m_nHeight - 1 - y) * m_nWidth + x) * 4;
        const std::int64_t last = static_cast<std::int64_t>(m_nWidth) * m_nHeight * 4 - 4;
        return index >= 0 && index <= last ? index : -1;
    }

    // The colour at top-down (x, y); 0 (black) with no pixels or outside the buffer.
    COLORREF GetPixelColor(int x, int y) const;
    // Writes a pixel; nothing outside the buffer (same addressing as GetPixelColor).
    void SetPixelColor(int x, int y, COLORREF colour);

    // The template test, called on the template: does it appear with its top-left pixel at (x, y)
    // of `image`, every non-key pixel within an RGB distance of `tolerance`? At least one pixel
    // must have been compared. Allocates nothing; stops at the first pixel out of tolerance.
    bool MatchAt(const CExtBitmap& image, int x, int y, COLORREF key, double tolerance) const;

    // Lets go of the pixels (owned ones are freed). Width and height keep their values; the
    // pixel pointer becomes null. True when there were pixels to let go.
    bool Release();

    COLORREF m_clrMaskText = 0x00000000;
    COLORREF m_clrMaskBack = 0x00FFFFFF;
    int m_nWidth = 0;
    int m_nHeight = 0;
    std::uint8_t* m_pBits = nullptr;
    bool m_bOwnsBits = false;

private:
    std::unique_ptr<std::uint8_t[]> m_owned;  // the rows when m_bOwnsBits
    std::shared_ptr<void> m_keeper;           // whoever holds wrapped rows
};

}  // namespace tavrin
