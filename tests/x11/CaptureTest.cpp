// Screen copies on a real server: the pixels a test window shows come back exactly, on both
// capture paths, at 24 and 16 bits per pixel, with the parts off the screen black.

#include <cstdint>

#include "tests/x11/DesktopFixture.h"

namespace tavrin::x11test {
namespace {

std::uint32_t Pattern(int x, int y) {
    return std::uint32_t(((x * 7) & 255) << 16 | ((y * 5) & 255) << 8 | ((x + y) & 255));
}

// Shows the pattern in a frameless window whose client area is exactly `rect`.
WindowId ShowPattern(DesktopFixture& f, TestDisplay& apps, const Rect& rect) {
    TestWindowSpec spec;
    spec.overrideRedirect = true;
    spec.rect = rect;
    spec.background = 0x000000;
    WindowId id = apps.Create(spec);
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < rect.Height(); ++y)
        for (int x = 0; x < rect.Width(); ++x) pixels.push_back(Pattern(x, y));
    apps.ShowPixels(id, rect.Width(), rect.Height(), pixels);
    (void)f;
    return id;
}

// The pixel at image (x, y), counted from the top-left, as 0xRRGGBB; the x byte must be 0.
std::uint32_t At(const ScreenImage& image, int x, int y) {
    const std::uint8_t* p =
        image.pixels.data() + (std::size_t(image.height - 1 - y) * image.width + x) * 4;
    EXPECT_EQ(p[3], 0);
    return std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
}

using CaptureTest = DesktopFixture;

TEST_F(CaptureTest, BothPathsReturnThePixelsDrawn) {
    const Rect area{300, 200, 300 + 510, 200 + 500};
    ShowPattern(*this, *apps, area);
    for (CapturePath path : {CapturePath::SharedMemory, CapturePath::GetImage}) {
        SCOPED_TRACE(path == CapturePath::SharedMemory ? "shared memory" : "XGetImage");
        desktop->SetCapturePath(path);
        ScreenImage image;
        ASSERT_TRUE(desktop->CaptureScreen(area, image));
        EXPECT_EQ(desktop->LastCaptureUsedSharedMemory(), path == CapturePath::SharedMemory);
        ASSERT_EQ(image.width, 510);
        ASSERT_EQ(image.height, 500);
        EXPECT_EQ(image.depth, 32);
        ASSERT_EQ(image.pixels.size(), 510u * 500u * 4u);
        int wrong = 0;
        for (int y = 0; y < 500; ++y)
            for (int x = 0; x < 510; ++x) wrong += At(image, x, y) != Pattern(x, y);
        EXPECT_EQ(wrong, 0);
        // A smaller rectangle after a larger one reuses the segment and still lines up.
        ASSERT_TRUE(desktop->CaptureScreen({310, 205, 313, 207}, image));
        EXPECT_EQ(At(image, 0, 0), Pattern(10, 5));
        EXPECT_EQ(At(image, 2, 1), Pattern(12, 6));
    }
}

TEST_F(CaptureTest, PartsOffTheScreenReadBlack) {
    ShowPattern(*this, *apps, {1820, 1000, 1920, 1080});
    ShowPattern(*this, *apps, {0, 0, 60, 50});

    ScreenImage image;
    ASSERT_TRUE(desktop->CaptureScreen({1820, 1000, 1940, 1100}, image));
    ASSERT_EQ(image.width, 120);
    ASSERT_EQ(image.height, 100);
    EXPECT_EQ(At(image, 0, 0), Pattern(0, 0));
    EXPECT_EQ(At(image, 99, 79), Pattern(99, 79));
    EXPECT_EQ(At(image, 100, 0), 0u);
    EXPECT_EQ(At(image, 0, 80), 0u);
    EXPECT_EQ(At(image, 119, 99), 0u);

    ASSERT_TRUE(desktop->CaptureScreen({-10, -5, 50, 40}, image));
    ASSERT_EQ(image.width, 60);
    EXPECT_EQ(At(image, 9, 4), 0u);
    EXPECT_EQ(At(image, 10, 5), Pattern(0, 0));
    EXPECT_EQ(At(image, 59, 44), Pattern(49, 39));
}

TEST_F(CaptureTest, NothingToReadIsFalseAndEmpty) {
    ScreenImage image;
    image.width = 3;
    image.pixels.resize(12);
    EXPECT_FALSE(desktop->CaptureScreen({100, 100, 100, 200}, image));  // right == left
    EXPECT_EQ(image.width, 0);
    EXPECT_TRUE(image.pixels.empty());
    EXPECT_FALSE(desktop->CaptureScreen({-300, -300, -1, -1}, image));
    EXPECT_FALSE(desktop->CaptureScreen({1920, 0, 2000, 100}, image));
    EXPECT_FALSE(desktop->CaptureScreen({0, 0, 1 << 20, 1 << 20}, image));  // absurdly large
    EXPECT_TRUE(image.pixels.empty());
}

TEST_F(CaptureTest, SixteenBitDisplayReportsSixteenAndYieldsFullColours) {
    ServerOptions options;
    options.width = 800;
    options.height = 600;
    options.depth = 16;
    options.windowManager = false;
    Start(options);
    EXPECT_EQ(desktop->ColourDepth(), 16);
    const std::uint32_t colours[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000};
    TestWindowSpec spec;
    spec.overrideRedirect = true;
    for (int i = 0; i < 5; ++i) {
        spec.rect = {i * 20, 0, i * 20 + 20, 20};
        apps->ShowPixels(apps->Create(spec), 20, 20, std::vector<std::uint32_t>(400, colours[i]));
    }
    for (CapturePath path : {CapturePath::SharedMemory, CapturePath::GetImage}) {
        desktop->SetCapturePath(path);
        ScreenImage image;
        ASSERT_TRUE(desktop->CaptureScreen({0, 0, 100, 20}, image));
        EXPECT_EQ(image.depth, 16);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(At(image, i * 20 + 10, 10), colours[i]) << i;
    }
}

}  // namespace
}  // namespace tavrin::x11test
