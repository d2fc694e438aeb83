#pragma once
// A plain RGB picture with clipped drawing primitives: what the art generator paints on.
// Rows are top-down, one Rgb per pixel. Every operation clips to the picture, so drawing that
// runs past an edge simply loses the outside part.

#include <cstdint>
#include <string>
#include <vector>

#include "vision/BmpFile.h"

namespace tavrin::art {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    constexpr Rgb() = default;
    constexpr Rgb(int red, int green, int blue)
        : r(static_cast<std::uint8_t>(red)), g(static_cast<std::uint8_t>(green)),
          b(static_cast<std::uint8_t>(blue)) {}
    friend constexpr bool operator==(Rgb, Rgb) = default;
};

// Sprites use this colour for "nothing here": compositing skips it.
inline constexpr Rgb kClear{255, 0, 255};
inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kPureRed{255, 0, 0};

// Linear mix: t = 0 gives a, t = 1 gives b (rounded to the nearest value).
Rgb Mix(Rgb a, Rgb b, double t);
// Scales every channel by f (clamped to 0..255).
Rgb Shade(Rgb c, double f);

class Canvas {
public:
    Canvas() = default;
    Canvas(int width, int height, Rgb fill = kClear);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }
    Rgb At(int x, int y) const { return Inside(x, y) ? m_px[Index(x, y)] : kBlack; }
    void Set(int x, int y, Rgb c) {
        if (Inside(x, y)) m_px[Index(x, y)] = c;
    }
    // Blends c over the pixel with coverage a (0..1).
    void Blend(int x, int y, Rgb c, double a);

    void Fill(Rgb c) { FillRect(0, 0, m_width, m_height, c); }
    void FillRect(int x, int y, int w, int h, Rgb c);
    void FrameRect(int x, int y, int w, int h, Rgb c);
    // Vertical gradient from top colour to bottom colour over the rectangle.
    void GradientRect(int x, int y, int w, int h, Rgb top, Rgb bottom);
    // A rectangle with rounded corners (radius r), filled; corner pixels outside the arc stay.
    void FillRoundRect(int x, int y, int w, int h, int r, Rgb c);
    void GradientRoundRect(int x, int y, int w, int h, int r, Rgb top, Rgb bottom);
    void FrameRoundRect(int x, int y, int w, int h, int r, Rgb c);
    // Whether (px, py) lies inside the rounded rectangle (same rule the fills use).
    static bool InRoundRect(int px, int py, int x, int y, int w, int h, int r);
    void FillDisc(double cx, double cy, double radius, Rgb c);
    void FillEllipse(double cx, double cy, double rx, double ry, Rgb c);
    void Line(int x0, int y0, int x1, int y1, Rgb c);

    // Copies src with its top-left at (x, y); pixels equal to kClear are skipped.
    void Draw(const Canvas& src, int x, int y);
    // Copies src opaque (kClear included).
    void Paste(const Canvas& src, int x, int y);
    Canvas Crop(int x, int y, int w, int h) const;

    BmpImage ToBmp() const;
    static Canvas FromBmp(const BmpImage& bmp);

    const std::vector<Rgb>& Pixels() const { return m_px; }

private:
    std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * m_width + x; }
    int m_width = 0;
    int m_height = 0;
    std::vector<Rgb> m_px;
};

}  // namespace tavrin::art
