#include "tools/art/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tavrin::art {

namespace {
int Clamp255(double v) { return static_cast<int>(std::clamp(std::lround(v), 0L, 255L)); }
}  // namespace

Rgb Mix(Rgb a, Rgb b, double t) {
    return {Clamp255(a.r + (b.r - a.r) * t), Clamp255(a.g + (b.g - a.g) * t),
            Clamp255(a.b + (b.b - a.b) * t)};
}

Rgb Shade(Rgb c, double f) { return {Clamp255(c.r * f), Clamp255(c.g * f), Clamp255(c.b * f)}; }

Canvas::Canvas(int width, int height, Rgb fill)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)),
      m_px(static_cast<std::size_t>(m_width) * m_height, fill) {}

void Canvas::Blend(int x, int y, Rgb c, double a) {
    if (!Inside(x, y) || a <= 0) return;
    Rgb& p = m_px[Index(x, y)];
    p = Mix(p, c, std::min(a, 1.0));
}

void Canvas::FillRect(int x, int y, int w, int h, Rgb c) {
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + w, m_width), y1 = std::min(y + h, m_height);
    for (int yy = y0; yy < y1; ++yy)
        for (int xx = x0; xx < x1; ++xx) m_px[Index(xx, yy)] = c;
}

void Canvas::FrameRect(int x, int y, int w, int h, Rgb c) {
    FillRect(x, y, w, 1, c);
    FillRect(x, y + h - 1, w, 1, c);
    FillRect(x, y, 1, h, c);
    FillRect(x + w - 1, y, 1, h, c);
}

void Canvas::GradientRect(int x, int y, int w, int h, Rgb top, Rgb bottom) {
    for (int i = 0; i < h; ++i)
        FillRect(x, y + i, w, 1, Mix(top, bottom, h > 1 ? double(i) / (h - 1) : 0.0));
}

bool Canvas::InRoundRect(int px, int py, int x, int y, int w, int h, int r) {
    if (px < x || py < y || px >= x + w || py >= y + h) return false;
    if (r <= 0) return true;
    // Distance from the nearest corner centre, measured at pixel centres.
    const double cx = std::clamp(px + 0.5, x + double(r), x + w - double(r));
    const double cy = std::clamp(py + 0.5, y + double(r), y + h - double(r));
    const double dx = px + 0.5 - cx, dy = py + 0.5 - cy;
    return dx * dx + dy * dy <= double(r) * r + 0.25;
}

void Canvas::FillRoundRect(int x, int y, int w, int h, int r, Rgb c) {
    for (int yy = y; yy < y + h; ++yy)
        for (int xx = x; xx < x + w; ++xx)
            if (InRoundRect(xx, yy, x, y, w, h, r)) Set(xx, yy, c);
}

void Canvas::GradientRoundRect(int x, int y, int w, int h, int r, Rgb top, Rgb bottom) {
    for (int yy = y; yy < y + h; ++yy) {
        const Rgb c = Mix(top, bottom, h > 1 ? double(yy - y) / (h - 1) : 0.0);
        for (int xx = x; xx < x + w; ++xx)
            if (InRoundRect(xx, yy, x, y, w, h, r)) Set(xx, yy, c);
    }
}

void Canvas::FrameRoundRect(int x, int y, int w, int h, int r, Rgb c) {
    for (int yy = y; yy < y + h; ++yy)
        for (int xx = x; xx < x + w; ++xx)
            if (InRoundRect(xx, yy, x, y, w, h, r) &&
                !InRoundRect(xx, yy, x + 1, y + 1, w - 2, h - 2, std::max(r - 1, 0)))
                Set(xx, yy, c);
}

void Canvas::FillDisc(double cx, double cy, double radius, Rgb c) { FillEllipse(cx, cy, radius, radius, c); }

void Canvas::FillEllipse(double cx, double cy, double rx, double ry, Rgb c) {
    const int x0 = int(std::floor(cx - rx)), x1 = int(std::ceil(cx + rx));
    const int y0 = int(std::floor(cy - ry)), y1 = int(std::ceil(cy + ry));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
            if (dx * dx + dy * dy <= 1.0) Set(x, y, c);
        }
}

void Canvas::Line(int x0, int y0, int x1, int y1, Rgb c) {
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        Set(x0, y0, c);
        if (x0 == x1 && y0 == y1) break;
        const int e2 = 2 * err;
        if (e2 >= dy) { err += dy; x0 += sx; }
        if (e2 <= dx) { err += dx; y0 += sy; }
    }
}

void Canvas::Draw(const Canvas& src, int x, int y) {
    for (int sy = 0; sy < src.m_height; ++sy)
        for (int sx = 0; sx < src.m_width; ++sx) {
            const Rgb c = src.m_px[src.Index(sx, sy)];
            if (!(c == kClear)) Set(x + sx, y + sy, c);
        }
}

void Canvas::Paste(const Canvas& src, int x, int y) {
    for (int sy = 0; sy < src.m_height; ++sy)
        for (int sx = 0; sx < src.m_width; ++sx) Set(x + sx, y + sy, src.m_px[src.Index(sx, sy)]);
}

Canvas Canvas::Crop(int x, int y, int w, int h) const {
    Canvas out(w, h, kBlack);
    for (int yy = 0; yy < h; ++yy)
        for (int xx = 0; xx < w; ++xx) out.Set(xx, yy, At(x + xx, y + yy));
    return out;
}

BmpImage Canvas::ToBmp() const {
    BmpImage img = BmpImage::Filled(m_width, m_height, 0);
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x) {
            const Rgb c = m_px[Index(x, y)];
            img.Set(x, y, MakeColour(c.r, c.g, c.b));
        }
    return img;
}

Canvas Canvas::FromBmp(const BmpImage& bmp) {
    Canvas out(bmp.width, bmp.height, kBlack);
    for (int y = 0; y < bmp.height; ++y)
        for (int x = 0; x < bmp.width; ++x) {
            const COLORREF c = bmp.At(x, y);
            out.m_px[out.Index(x, y)] = Rgb(RedOf(c), GreenOf(c), BlueOf(c));
        }
    return out;
}

}  // namespace tavrin::art
