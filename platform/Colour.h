#pragma once
// The one colour order of every in-memory pixel value in the program, the simulated desktop
// included: 0x00BBGGRR, red in the low byte. Screen copies (`ScreenImage`) are bytes, not values:
// blue, green, red, unused; a value is made from them with `MakeColour` and nowhere else by hand.

#include <cstdint>

namespace tavrin {

using COLORREF = std::uint32_t;

constexpr COLORREF MakeColour(int r, int g, int b) {
    return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int RedOf(COLORREF c) { return static_cast<int>(c & 0xFF); }
constexpr int GreenOf(COLORREF c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int BlueOf(COLORREF c) { return static_cast<int>((c >> 16) & 0xFF); }

}  // namespace tavrin
