#pragma once
// Colours as the vision code exchanges them (platform/Colour.h): 0x00BBGGRR, red in the low byte.

#include "platform/Colour.h"

namespace tavrin {

// Key colour of every ordinary template: white pixels are not compared.
inline constexpr COLORREF g_clrTemplateKey = 0x00FFFFFF;
// Key colour of the digit templates of the number readers: pure red pixels are not compared.
inline constexpr COLORREF g_clrDigitKey = 0x000000FF;

}  // namespace tavrin
