#pragma once
// A screen copy as the compositor wrote it into shared memory, cut into the program's picture
// layout. Kept apart from the protocol code so that every format and flag is checked without a
// compositor.

#include <cstdint>

#include "platform/Desktop.h"
#include "platform/Geometry.h"

namespace tavrin::wayland {

// The byte order of one 32-bit pixel in memory.
enum class ShmLayout {
    Bgrx,         // wl_shm ARGB8888 / XRGB8888 (blue first in memory, as the program's pictures)
    Rgbx,         // wl_shm ABGR8888 / XBGR8888
    Unsupported,  // any other format: the copy is refused rather than misread
};

// The layout of a wl_shm format code (the enum of wl_shm.format).
ShmLayout LayoutOfShmFormat(std::uint32_t wlShmFormat);

struct ShmPicture {
    const std::uint8_t* data = nullptr;
    int width = 0;      // pixels
    int height = 0;
    int stride = 0;     // bytes per row, at least width * 4
    ShmLayout layout = ShmLayout::Unsupported;
    bool yInvert = false;  // rows are stored bottom row first
    Point origin;          // the output pixel that the picture's top-left pixel shows
};

// Fills `out` with the output rectangle `rect` (blue, green, red, 0; rows bottom-up); pixels the
// picture does not cover read black. False (and `out` empty) for an unsupported layout, a stride
// too small for the width, or an empty rectangle.
bool CutPicture(const ShmPicture& picture, const Rect& rect, ScreenImage& out);

}  // namespace tavrin::wayland
