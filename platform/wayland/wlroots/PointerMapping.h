#pragma once
// Output pixels to the virtual pointer's absolute motion. The compositor turns a motion
// (x, y) of extent (xe, ye) into the layout position  box.x + box.width * (x / xe)  in doubles,
// where box is the output's logical rectangle, and hands a client its surface position in
// 1/256 pixel units (wl_fixed), rounded to the nearest.
//
// Where a pixel's position lands matters twice: the compositor picks the surface under it
// with the double, and clients turn the fixed-point position into a pixel by truncating
// (Chromium) or by rounding to the nearest (Qt Widgets). An integer position sent with extent =
// width can come back a hair below the pixel (width * (x / width) is not always x in doubles:
// 22 pixels of a 1920-pixel axis do so), so the compositor may pick the surface to the left; the
// centre of the pixel would be rounded up to the next pixel by a rounding client. So every
// position is sent 1/256 pixel past the pixel's top-left corner: extent 256 * width and
// 256 * pixel + 1. The double error is some 1e-12 pixels, far inside that margin; the client
// receives exactly pixel + 1/256, which both truncation and rounding read as the pixel. At
// scale 2 the logical box is half the buffer and the same numbers address the buffer pixel.
//
// A fractional position addresses the pixel it lies in: (64.75, 80.5) is pixel (64, 80), sent
// like any other, so that every client reads the same pixel whatever its rounding.

#include <cstdint>
#include <optional>

#include "platform/Geometry.h"

namespace tavrin::wayland {

struct AbsoluteMotion {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t xExtent = 0;
    std::uint32_t yExtent = 0;
    friend bool operator==(const AbsoluteMotion&, const AbsoluteMotion&) = default;
};

// The motion for an output position in buffer pixels; none when the position is not inside the
// output (0 <= x < width, 0 <= y < height; NaN is outside) or the output's size is unknown.
std::optional<AbsoluteMotion> MotionForPixel(double x, double y, Size output);

}  // namespace tavrin::wayland
