#include "PointerMapping.h"

#include <cmath>
#include <limits>

namespace tavrin::wayland {

std::optional<AbsoluteMotion> MotionForPixel(double x, double y, Size output) {
    constexpr std::uint32_t kSubpixels = 256;
    constexpr int kMaxExtent = static_cast<int>(std::numeric_limits<std::uint32_t>::max() / kSubpixels);
    if (output.width <= 0 || output.height <= 0 || output.width > kMaxExtent || output.height > kMaxExtent) {
        return std::nullopt;
    }
    // Written so that NaN fails every comparison and lands outside.
    if (!(x >= 0.0 && x < output.width && y >= 0.0 && y < output.height)) return std::nullopt;
    const auto px = static_cast<std::uint32_t>(std::floor(x));
    const auto py = static_cast<std::uint32_t>(std::floor(y));
    AbsoluteMotion m;
    m.x = kSubpixels * px + 1;
    m.y = kSubpixels * py + 1;
    m.xExtent = kSubpixels * static_cast<std::uint32_t>(output.width);
    m.yExtent = kSubpixels * static_cast<std::uint32_t>(output.height);
    return m;
}

}  // namespace tavrin::wayland
