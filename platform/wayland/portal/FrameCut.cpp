#include "FrameCut.h"

#include <algorithm>
#include <cstring>

namespace tavrin::wayland {

bool CutFrame(const BufferView& view, const std::optional<Rect>& crop, std::vector<std::uint8_t>& pixels,
              Size& cut) {
    const int fullWidth = view.frame.width, fullHeight = view.frame.height;
    if (!view.data || fullWidth <= 0 || fullHeight <= 0) return false;
    Rect area{0, 0, fullWidth, fullHeight};
    if (crop) {
        area.left = std::clamp(crop->left, 0, fullWidth);
        area.top = std::clamp(crop->top, 0, fullHeight);
        area.right = std::clamp(crop->right, area.left, fullWidth);
        area.bottom = std::clamp(crop->bottom, area.top, fullHeight);
    }
    const int w = area.Width(), h = area.Height();
    if (w <= 0 || h <= 0) return false;
    const std::int64_t stride = view.stride == 0 ? std::int64_t{fullWidth} * 4 : view.stride;
    if (stride < std::int64_t{w} * 4 + std::int64_t{area.left} * 4) return false;
    const std::size_t needed =
        static_cast<std::size_t>(stride) * static_cast<std::size_t>(area.bottom - 1) +
        static_cast<std::size_t>(area.right) * 4;
    if (needed > view.size || view.offset > view.maxsize || needed > view.maxsize - view.offset) return false;

    const std::uint8_t* base = view.data + view.offset;
    pixels.resize(static_cast<std::size_t>(w) * h * 4);
    for (int row = 0; row < h; ++row)
        std::memcpy(pixels.data() + static_cast<std::size_t>(row) * w * 4,
                    base + static_cast<std::size_t>(stride) * (area.top + row) + static_cast<std::size_t>(area.left) * 4,
                    static_cast<std::size_t>(w) * 4);
    cut = Size{w, h};
    return true;
}

}  // namespace tavrin::wayland
