#pragma once
// Colours as the vision code exchanges them: 0x00BBGGRR, red in the low byte.

#include <cstdint>

namespace tavrin {

using COLORREF = std::uint32_t;

constexpr COLORREF MakeColour(int r, int g, int b) {
    return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int RedOf(COLORREF c) { return static_cast<int>(c & 0xFF); }
constexpr int GreenOf(COLORREF c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int BlueOf(COLORREF c) { return static_cast<int>((c >> 16) & 0xFF); }

// Key colour of every ordinary template: white pixels are not compared.
inline constexpr COLORREF g_clrTemplateKey = 0x00FFFFFF;
// Key colour of the digit templates of the number readers: pure red pixels are not compared.
inline constexpr COLORREF g_clrDigitKey = 0x000000FF;

}  // namespace tavrin
