#pragma once
// Absolute pointer coordinates arrive normalised, 0 for the first and 65535 for the last pixel of
// an axis, computed by the caller as trunc(65535.0 / (extent - 1) * pixel). The X server wants
// pixels back. Rounding n * (extent - 1) / 65535 to the nearest integer undoes that exactly for
// every pixel of any axis shorter than 32768 pixels: truncation loses less than one unit, which is
// less than half a pixel there.

#include <algorithm>
#include <cmath>

namespace tavrin::x11 {

inline int NormalisedToPixel(int normalised, int extent) {
    if (extent <= 1) return 0;
    const int n = std::clamp(normalised, 0, 65535);
    const long pixel = std::lround(double(n) * double(extent - 1) / 65535.0);
    return static_cast<int>(std::clamp<long>(pixel, 0, extent - 1));
}

}  // namespace tavrin::x11
