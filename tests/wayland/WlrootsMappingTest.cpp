// The wlroots backend's arithmetic without a compositor: output pixels to virtual-pointer
// motions, and screen-copy buffers to the program's pictures.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/wayland/wlroots/PointerMapping.h"
#include "platform/wayland/wlroots/ShmPicture.h"
#include "tests/wayland/Pattern.h"

namespace tavrin::wayland {
namespace {

using testing::PatternRgb;

TEST(WlrootsPointerMapping, PositionsToMotions) {
    struct Case {
        double x, y;
        std::optional<AbsoluteMotion> want;
    };
    const Size out{1280, 720};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {0, 0, AbsoluteMotion{1, 1, 327680, 184320}},
        {1279, 719, AbsoluteMotion{327425, 184065, 327680, 184320}},  // the last pixel
        {64.75, 80.5, AbsoluteMotion{16385, 20481, 327680, 184320}},  // inside pixel (64, 80)
        {1279.999, 0.001, AbsoluteMotion{327425, 1, 327680, 184320}},
        {1280, 10, std::nullopt},  // one past the edge
        {10, 720, std::nullopt},
        {-0.001, 10, std::nullopt},
        {10, -1, std::nullopt},
        {nan, 10, std::nullopt},
        {10, std::numeric_limits<double>::infinity(), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MotionForPixel(c.x, c.y, out), c.want) << c.x << ", " << c.y;
    }
    EXPECT_EQ(MotionForPixel(0, 0, Size{0, 720}), std::nullopt);
}

// The compositor's arithmetic (the logical box times x / extent, in doubles, then the surface
// position rounded to 1/256 pixel) must put every pixel of an axis on that pixel, at scale 1
// and 2: for the compositor's choice of surface, for a client that truncates and for one that
// rounds (at scale 1; at scale 2 a rounding client sees only whole logical pixels). The widths
// include ones where width * (x / width) falls short of x.
TEST(WlrootsPointerMapping, EveryPixelLandsOnItself) {
    for (int width : {49, 1280, 1366, 1920, 2560, 3840, 7680}) {
        for (int scale : {1, 2}) {
            const double logical = static_cast<double>(width) / scale;
            for (int px = 0; px < width; ++px) {
                const std::optional<AbsoluteMotion> m = MotionForPixel(px, 0, Size{width, 1});
                ASSERT_TRUE(m);
                const double lx = logical * (static_cast<double>(m->x) / m->xExtent);
                const double fixed = std::round(lx * 256.0) / 256.0;
                ASSERT_EQ(static_cast<int>(std::floor(lx * scale)), px) << "width " << width << " scale " << scale;
                ASSERT_EQ(static_cast<int>(std::floor(fixed * scale)), px) << "width " << width << " scale " << scale;
                if (scale == 1) {
                    ASSERT_EQ(static_cast<int>(std::lround(fixed)), px) << "width " << width;
                }
            }
        }
    }
}

// A 4x3 buffer whose pixels encode their coordinates, stored as a compositor would.
std::vector<std::uint8_t> Buffer(ShmLayout layout, bool yInvert, int stride) {
    const int w = 4, h = 3;
    std::vector<std::uint8_t> data(static_cast<std::size_t>(stride) * h, 0xee);
    for (int y = 0; y < h; ++y) {
        const int row = yInvert ? h - 1 - y : y;
        for (int x = 0; x < w; ++x) {
            const std::uint32_t rgb = PatternRgb(x, y);
            std::uint8_t* p = data.data() + static_cast<std::size_t>(row) * stride + x * 4;
            const std::uint8_t r = rgb >> 16, g = rgb >> 8 & 0xff, b = rgb & 0xff;
            p[0] = layout == ShmLayout::Bgrx ? b : r;
            p[1] = g;
            p[2] = layout == ShmLayout::Bgrx ? r : b;
            p[3] = 0x7f;  // alpha or padding: never carried into the picture
        }
    }
    return data;
}

// The RGB at picture pixel (x, y) counted from the top; black outside (0).
std::uint32_t RgbAt(const ScreenImage& image, int x, int y) {
    const std::uint8_t* p = image.pixels.data() + (static_cast<std::size_t>(image.height - 1 - y) * image.width + x) * 4;
    EXPECT_EQ(p[3], 0);
    return static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[0];
}

TEST(WlrootsShmPicture, FormatsFlipsAndEdges) {
    struct Case {
        const char* name;
        ShmLayout layout;
        bool yInvert;
        int stride;
        Point origin;  // the output pixel the buffer's first pixel shows
        Rect rect;     // asked for, output pixels
    };
    const Case cases[] = {
        {"xrgb", ShmLayout::Bgrx, false, 16, {0, 0}, {0, 0, 4, 3}},
        {"xbgr", ShmLayout::Rgbx, false, 16, {0, 0}, {0, 0, 4, 3}},
        {"y-inverted", ShmLayout::Bgrx, true, 16, {0, 0}, {0, 0, 4, 3}},
        {"padded rows", ShmLayout::Rgbx, true, 24, {0, 0}, {0, 0, 4, 3}},
        {"region at an offset", ShmLayout::Bgrx, false, 16, {100, 50}, {101, 51, 103, 53}},
        {"hanging over every edge", ShmLayout::Bgrx, true, 20, {10, 10}, {8, 9, 15, 14}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> data = Buffer(c.layout, c.yInvert, c.stride);
        const ShmPicture picture{data.data(), 4, 3, c.stride, c.layout, c.yInvert, c.origin};
        ScreenImage out;
        ASSERT_TRUE(CutPicture(picture, c.rect, out));
        ASSERT_EQ(out.width, c.rect.Width());
        ASSERT_EQ(out.height, c.rect.Height());
        EXPECT_EQ(out.depth, 32);
        for (int y = c.rect.top; y < c.rect.bottom; ++y) {
            for (int x = c.rect.left; x < c.rect.right; ++x) {
                const int bx = x - c.origin.x, by = y - c.origin.y;
                const bool inside = bx >= 0 && bx < 4 && by >= 0 && by < 3;
                EXPECT_EQ(RgbAt(out, x - c.rect.left, y - c.rect.top), inside ? PatternRgb(bx, by) : 0u)
                    << "output pixel " << x << ", " << y;
            }
        }
    }
}

TEST(WlrootsShmPicture, RefusesWhatItCannotRead) {
    const std::vector<std::uint8_t> data = Buffer(ShmLayout::Bgrx, false, 16);
    ScreenImage out;
    EXPECT_FALSE(CutPicture(ShmPicture{data.data(), 4, 3, 16, ShmLayout::Unsupported, false, {}}, {0, 0, 4, 3}, out));
    EXPECT_TRUE(out.pixels.empty());
    EXPECT_FALSE(CutPicture(ShmPicture{data.data(), 4, 3, 12, ShmLayout::Bgrx, false, {}}, {0, 0, 4, 3}, out));
    EXPECT_FALSE(CutPicture(ShmPicture{data.data(), 4, 3, 16, ShmLayout::Bgrx, false, {}}, {2, 2, 2, 3}, out));

    EXPECT_EQ(LayoutOfShmFormat(0), ShmLayout::Bgrx);           // ARGB8888
    EXPECT_EQ(LayoutOfShmFormat(1), ShmLayout::Bgrx);           // XRGB8888
    EXPECT_EQ(LayoutOfShmFormat(0x34324258), ShmLayout::Rgbx);  // XBGR8888
    EXPECT_EQ(LayoutOfShmFormat(0x34324241), ShmLayout::Rgbx);  // ABGR8888
    EXPECT_EQ(LayoutOfShmFormat(0x36314752), ShmLayout::Unsupported);  // RGB565
    EXPECT_EQ(LayoutOfShmFormat(0x30335258), ShmLayout::Unsupported);  // XRGB2101010
}

}  // namespace
}  // namespace tavrin::wayland
