#include "ShmPicture.h"

#include <algorithm>
#include <cstring>

namespace tavrin::wayland {

namespace {

// wl_shm.format codes: the first two are special values, the rest DRM fourcc codes.
constexpr std::uint32_t kArgb8888 = 0;
constexpr std::uint32_t kXrgb8888 = 1;
constexpr std::uint32_t Fourcc(char a, char b, char c, char d) {
    return static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b) << 8 |
           static_cast<std::uint32_t>(c) << 16 | static_cast<std::uint32_t>(d) << 24;
}
constexpr std::uint32_t kXbgr8888 = Fourcc('X', 'B', '2', '4');
constexpr std::uint32_t kAbgr8888 = Fourcc('A', 'B', '2', '4');

}  // namespace

ShmLayout LayoutOfShmFormat(std::uint32_t format) {
    switch (format) {
        case kArgb8888:
        case kXrgb8888: return ShmLayout::Bgrx;
        case kXbgr8888:
        case kAbgr8888: return ShmLayout::Rgbx;
        default: return ShmLayout::Unsupported;
    }
}

bool CutPicture(const ShmPicture& picture, const Rect& rect, ScreenImage& out) {
    out = ScreenImage{};
    if (rect.IsEmpty() || picture.layout == ShmLayout::Unsupported || picture.width < 0 ||
        picture.height < 0 || picture.stride < picture.width * 4 ||
        (picture.data == nullptr && picture.width > 0 && picture.height > 0)) {
        return false;
    }
    const int w = rect.Width();
    const int h = rect.Height();
    out.width = w;
    out.height = h;
    out.depth = 32;
    out.pixels.assign(static_cast<std::size_t>(w) * h * 4, 0);

    const int left = std::max(rect.left, picture.origin.x);
    const int right = std::min(rect.right, picture.origin.x + picture.width);
    const int top = std::max(rect.top, picture.origin.y);
    const int bottom = std::min(rect.bottom, picture.origin.y + picture.height);
    if (left >= right || top >= bottom) return true;

    for (int y = top; y < bottom; ++y) {
        const int pictureRow = y - picture.origin.y;
        const int storedRow = picture.yInvert ? picture.height - 1 - pictureRow : pictureRow;
        const std::uint8_t* src = picture.data + static_cast<std::size_t>(storedRow) * picture.stride +
                                  static_cast<std::size_t>(left - picture.origin.x) * 4;
        const int outRow = h - 1 - (y - rect.top);  // bottom-up
        std::uint8_t* dst = out.pixels.data() + (static_cast<std::size_t>(outRow) * w + (left - rect.left)) * 4;
        const int n = right - left;
        if (picture.layout == ShmLayout::Bgrx) {
            std::memcpy(dst, src, static_cast<std::size_t>(n) * 4);
            for (int i = 0; i < n; ++i) dst[i * 4 + 3] = 0;
        } else {
            for (int i = 0; i < n; ++i) {
                dst[i * 4 + 0] = src[i * 4 + 2];
                dst[i * 4 + 1] = src[i * 4 + 1];
                dst[i * 4 + 2] = src[i * 4 + 0];
                dst[i * 4 + 3] = 0;
            }
        }
    }
    return true;
}

}  // namespace tavrin::wayland
