#pragma once
// The picture the pattern window shows, said once for the window and for the tests that check a
// capture of it. Every pixel encodes its own window coordinates, so any captured rectangle can be
// checked pixel for pixel, and a single pixel of it tells where the rectangle starts:
//   red   = x & 0xff
//   green = y & 0xff
//   blue  = marker << 6 | ((y >> 8) & 7) << 3 | ((x >> 8) & 7)      (bit 7 always 0)
// The coordinates are unique up to 2048x2048 pixels. The marker is a square at a fixed place
// whose pixels carry bit 6 of blue: no other pixel does, so finding one bit-6 pixel finds it.

#include <cstdint>
#include <optional>

namespace tavrin::wayland::testing {

inline constexpr int kMarkerX = 333;
inline constexpr int kMarkerY = 222;
inline constexpr int kMarkerSize = 32;

inline constexpr bool InMarker(int x, int y) {
    return x >= kMarkerX && x < kMarkerX + kMarkerSize && y >= kMarkerY && y < kMarkerY + kMarkerSize;
}

// 0x00RRGGBB of the window pixel (x, y).
inline constexpr std::uint32_t PatternRgb(int x, int y) {
    const std::uint32_t r = static_cast<std::uint32_t>(x) & 0xffu;
    const std::uint32_t g = static_cast<std::uint32_t>(y) & 0xffu;
    const std::uint32_t b = (InMarker(x, y) ? 0x40u : 0u) | ((static_cast<std::uint32_t>(y) >> 8 & 7u) << 3) |
                            (static_cast<std::uint32_t>(x) >> 8 & 7u);
    return r << 16 | g << 8 | b;
}

struct PatternPoint {
    int x = 0;
    int y = 0;
    bool marker = false;
};

// The window pixel a colour was drawn for; none for a colour the pattern never draws.
inline std::optional<PatternPoint> DecodePattern(std::uint32_t rgb) {
    const std::uint32_t b = rgb & 0xffu;
    if ((rgb >> 24) != 0 || (b & 0x80u) != 0) return std::nullopt;
    PatternPoint p;
    p.x = static_cast<int>((b & 7u) << 8 | (rgb >> 16 & 0xffu));
    p.y = static_cast<int>((b >> 3 & 7u) << 8 | (rgb >> 8 & 0xffu));
    p.marker = (b & 0x40u) != 0;
    if (p.marker != InMarker(p.x, p.y)) return std::nullopt;
    return p;
}

}  // namespace tavrin::wayland::testing
