#include "vision/ImageSearch.h"

#include <algorithm>
#include <cstdlib>

#include "vision/ExtBitmap.h"
#include "vision/WindowSnapshot.h"

namespace tavrin {
namespace {

bool Within(int a, int b, int tolerance) { return std::abs(a - b) <= tolerance; }

// The colour at top-down (x, y) of an image known to hold the point.
RgbQuad At(const CxImage& img, int x, int y) { return img.GetPixelColor(x, img.GetHeight() - 1 - y); }

bool Matches(const CxImage& img, RgbQuad p, RgbQuad c, int tolerance) {
    if (img.IsPalette()) return p.red == c.red && p.green == c.green && p.blue == c.blue;
    return Within(p.red, c.red, tolerance) && Within(p.green, c.green, tolerance) &&
           Within(p.blue, c.blue, tolerance);
}

// The direct search on 24-bit rows.
bool FindImage24(const CxImage& area, const CxImage& needle, int tol, Point& centre) {
    const int aw = area.GetWidth(), ah = area.GetHeight();
    const int nw = needle.GetWidth(), nh = needle.GetHeight();
    const std::size_t astride = static_cast<std::size_t>(area.GetEffWidth());
    const std::size_t nstride = static_cast<std::size_t>(needle.GetEffWidth());
    // Top-down row r of an image lives at bottom-up row h - 1 - r.
    const std::uint8_t* aTop = area.GetBits(ah - 1);
    const std::uint8_t* nTop = needle.GetBits(nh - 1);
    const int rowBytes = nw * 3;
    // Which pixels fail says nothing about the answer, only about the cost: before the full
    // comparison, each candidate is probed at the needle's first pixel and at the pixel that
    // differs most from it, so that an area sharing the needle's background is rejected early.
    const std::uint8_t* first = nTop;
    const std::uint8_t* probe = nTop;
    std::ptrdiff_t probeOffset = 0;  // of the probe pixel in the area, relative to the candidate
    int probeDiff = -1;
    for (int ny = 0; ny < nh; ++ny)
        for (int nx = 0; nx < nw; ++nx) {
            const std::uint8_t* q = nTop - nstride * ny + nx * 3;
            const int d = std::max({std::abs(q[0] - first[0]), std::abs(q[1] - first[1]),
                                    std::abs(q[2] - first[2])});
            if (d > probeDiff) {
                probeDiff = d;
                probe = q;
                probeOffset = nx * 3 - static_cast<std::ptrdiff_t>(astride) * ny;
            }
        }
    const int b0 = first[0], g0 = first[1], r0 = first[2];
    const int b1 = probe[0], g1 = probe[1], r1 = probe[2];
    for (int y = 0; y <= ah - nh; ++y) {
        const std::uint8_t* aRow = aTop - astride * y;
        for (int x = 0; x <= aw - nw; ++x) {
            const std::uint8_t* a = aRow + x * 3;
            if (!Within(a[0], b0, tol) || !Within(a[1], g0, tol) || !Within(a[2], r0, tol)) continue;
            const std::uint8_t* pp = a + probeOffset;
            if (!Within(pp[0], b1, tol) || !Within(pp[1], g1, tol) || !Within(pp[2], r1, tol)) continue;
            bool all = true;
            for (int ny = 0; ny < nh && all; ++ny) {
                const std::uint8_t* ap = a - astride * ny;
                const std::uint8_t* np = nTop - nstride * ny;
                for (int i = 0; i < rowBytes; ++i) {
                    if (!Within(ap[i], np[i], tol)) {
                        all = false;
                        break;
                    }
                }
            }
            if (all) {
                centre = {x + nw / 2, y + nh / 2};
                return true;
            }
        }
    }
    return false;
}

}  // namespace

bool FindImage(const CxImage& area, const CxImage& needle, int tolerance, Point& centre) {
    if (!area.IsValid() || !needle.IsValid()) return false;
    const int aw = area.GetWidth(), ah = area.GetHeight();
    const int nw = needle.GetWidth(), nh = needle.GetHeight();
    if (nw > aw || nh > ah) return false;
    if (!area.IsPalette() && !needle.IsPalette()) return FindImage24(area, needle, tolerance, centre);
    // Palette images: exact colours, through the palette.
    for (int y = 0; y <= ah - nh; ++y) {
        for (int x = 0; x <= aw - nw; ++x) {
            bool all = true;
            for (int ny = 0; ny < nh && all; ++ny)
                for (int nx = 0; nx < nw && all; ++nx) {
                    const RgbQuad n = At(needle, nx, ny), a = At(area, x + nx, y + ny);
                    all = n.red == a.red && n.green == a.green && n.blue == a.blue;
                }
            if (all) {
                centre = {x + nw / 2, y + nh / 2};
                return true;
            }
        }
    }
    return false;
}

bool FindBitmapInWindow(const WindowSnapshot& snapshot, WindowId wnd, int resourceId, int left,
                        int top, int right, int bottom, int tolerance, Point& centre) {
    CExtBitmap picture;
    CxImage needle;
    if (!picture.LoadFromResource(resourceId) || !needle.CreateFromExtBitmap(picture)) return false;
    return FindBitmapInWindow(snapshot, wnd, needle, left, top, right, bottom, tolerance, centre);
}

bool FindBitmapInWindow(const WindowSnapshot& snapshot, WindowId wnd, const CxImage& needle, int left,
                        int top, int right, int bottom, int tolerance, Point& centre) {
    if (!needle.IsValid()) return false;
    CxImage area;
    if (!GrabRegion(snapshot, wnd, left, top, right, bottom, area)) return false;
    Point found;
    if (!FindImage(area, needle, tolerance, found)) return false;
    centre = {found.x + left, found.y + top};
    return true;
}

int CountColour(const CxImage& area, COLORREF colour, int tolerance) {
    if (!area.IsValid()) return 0;
    const RgbQuad c = ToRgbQuad(colour);
    int count = 0;
    if (!area.IsPalette()) {
        for (int row = 0; row < area.GetHeight(); ++row) {
            const std::uint8_t* p = area.GetBits(row);
            for (int x = 0; x < area.GetWidth(); ++x, p += 3)
                if (Within(p[0], c.blue, tolerance) && Within(p[1], c.green, tolerance) &&
                    Within(p[2], c.red, tolerance))
                    ++count;
        }
        return count;
    }
    for (int y = 0; y < area.GetHeight(); ++y)
        for (int x = 0; x < area.GetWidth(); ++x)
            if (Matches(area, area.GetPixelColor(x, y), c, tolerance)) ++count;
    return count;
}

int CountColourInWindow(const WindowSnapshot& snapshot, WindowId wnd, COLORREF colour, int left,
                        int top, int right, int bottom, int tolerance) {
    CxImage area;
    if (!GrabRegion(snapshot, wnd, left, top, right, bottom, area)) return 0;
    return CountColour(area, colour, tolerance);
}

bool Binarise(const CxImage& area, COLORREF text, COLORREF background, int tolerance, CxImage& out) {
    if (!area.IsValid()) {
        out.Destroy();
        return false;
    }
    CxImage result(area);  // a copy, so that `out` may be `area`
    if (!result.IsValid()) {
        out.Destroy();
        return false;
    }
    const RgbQuad t = ToRgbQuad(text), b = ToRgbQuad(background);
    int hits = 0;
    for (int y = 0; y < result.GetHeight(); ++y)
        for (int x = 0; x < result.GetWidth(); ++x) {
            const bool hit = Matches(result, result.GetPixelColor(x, y), t, tolerance);
            result.SetPixelColor(x, y, hit ? t : b);
            hits += hit ? 1 : 0;
        }
    out = std::move(result);
    return hits > 0;
}

bool FindColourPoint(const CxImage& area, COLORREF colour, const Rect& rc, ColourSearch mode,
                     SearchDirection direction, RectBounds bounds, int tolerance, Point& pt) {
    pt = {-1, -1};
    const int w = area.IsValid() ? area.GetWidth() : 0;
    const int h = area.IsValid() ? area.GetHeight() : 0;
    if (rc.left >= w || rc.top >= h) return false;
    const int extra = bounds == RectBounds::Inclusive ? 1 : 0;
    const int right = static_cast<int>(std::min<long long>(static_cast<long long>(rc.right) + extra, w));
    const int bottom = static_cast<int>(std::min<long long>(static_cast<long long>(rc.bottom) + extra, h));
    const int left = std::max(rc.left, 0);
    const int top = std::max(rc.top, 0);
    const RgbQuad c = ToRgbQuad(colour);
    auto hit = [&](int x, int y) { return Matches(area, At(area, x, y), c, tolerance); };

    if (mode == ColourSearch::Extreme) {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                if (!hit(x, y)) continue;
                const bool better = pt.x == -1 || (direction == SearchDirection::Forward ? x < pt.x : x > pt.x);
                if (better) pt = {x, y};
            }
    } else {
        const bool down = direction == SearchDirection::Forward;
        for (int i = 0; i < bottom - top && pt.x == -1; ++i) {
            const int y = down ? top + i : bottom - 1 - i;
            for (int x = left; x < right; ++x)
                if (hit(x, y)) {
                    pt = {x, y};
                    break;
                }
        }
    }
    return !(pt.x == -1 && pt.y == -1);
}

}  // namespace tavrin
