#include "platform/sim/SimDesktop.h"

#include <gtest/gtest.h>

namespace tavrin {
namespace {

std::uint32_t PixelAt(const ScreenImage& img, int x, int y) {
    const std::uint8_t* p = &img.pixels[(std::size_t(img.height - 1 - y) * img.width + x) * 4];
    return MakeColour(p[2], p[1], p[0]);
}

TEST(SimDesktop, ComposesWindowsInStackingOrder) {
    SimDesktop d({100, 80});
    d.SetBackground(0x000000);
    WindowId low = d.AddWindow(MakeWindowSpec("A", "low", {10, 10, 50, 50}, 0x112233));
    WindowId high = d.AddWindow(MakeWindowSpec("B", "high", {30, 30, 70, 70}, 0x445566));
    ASSERT_EQ(d.TopLevelWindows().front().id, high);

    ScreenImage img;
    ASSERT_TRUE(d.CaptureScreen({0, 0, 100, 80}, img));
    EXPECT_EQ(PixelAt(img, 15, 15), 0x112233u);
    EXPECT_EQ(PixelAt(img, 40, 40), 0x445566u);
    EXPECT_EQ(PixelAt(img, 5, 5), 0x000000u);
    EXPECT_EQ(d.TopLevelWindowAt({40, 40}), high);

    d.Raise(low);
    ASSERT_TRUE(d.CaptureScreen({0, 0, 100, 80}, img));
    EXPECT_EQ(PixelAt(img, 40, 40), 0x112233u);
    EXPECT_EQ(d.TopLevelWindowAt({40, 40}), low);
    EXPECT_EQ(d.ForegroundWindow(), kNoWindow);  // raising does not activate

    d.SetMinimised(low, true);
    ASSERT_TRUE(d.CaptureScreen({0, 0, 100, 80}, img));
    EXPECT_EQ(PixelAt(img, 40, 40), 0x445566u);
    EXPECT_EQ(d.TopLevelWindowAt({15, 15}), SimDesktop::kDesktopId);
}

TEST(SimDesktop, CaptureIsBottomUpAndBlackOffScreen) {
    SimDesktop d({20, 20});
    d.SetBackground(0xFFFFFF);
    ScreenImage img;
    ASSERT_TRUE(d.CaptureScreen({-5, -5, 5, 5}, img));
    EXPECT_EQ(img.width, 10);
    EXPECT_EQ(img.height, 10);
    EXPECT_EQ(PixelAt(img, 0, 0), 0u);
    EXPECT_EQ(PixelAt(img, 9, 9), 0xFFFFFFu);
    EXPECT_FALSE(d.CaptureScreen({5, 5, 5, 9}, img));
}

TEST(SimDesktop, ColourDepthQuantises) {
    SimDesktop d({4, 4}, 16);
    d.SetBackground(0x123456);
    ScreenImage img;
    ASSERT_TRUE(d.CaptureScreen({0, 0, 4, 4}, img));
    EXPECT_EQ(img.depth, 16);
    EXPECT_EQ(PixelAt(img, 0, 0), 0x103452u);  // 5-6-5, low bits refilled from the high ones
    d.SetColourDepth(32);
    ASSERT_TRUE(d.CaptureScreen({0, 0, 4, 4}, img));
    EXPECT_EQ(PixelAt(img, 0, 0), 0x123456u);
}

TEST(SimDesktop, LogsInputWithFakeTimeAndButtonState) {
    SimDesktop d({1920, 1080});
    std::uint32_t t0 = d.TickCount();
    d.MovePointerNormalised(65535, 65535);
    EXPECT_EQ(d.PointerPosition(), (Point{1919, 1079}));
    d.Sleep(6);
    d.PressButton(MouseButton::Left);
    EXPECT_TRUE(d.IsButtonDown(MouseButton::Left));
    d.Sleep(6);
    d.ReleaseButton(MouseButton::Left);
    EXPECT_FALSE(d.IsButtonDown(MouseButton::Left));
    auto ev = d.Events();
    ASSERT_EQ(ev.size(), 3u);
    EXPECT_EQ(ev[1].kind, SimEventKind::ButtonDown);
    EXPECT_EQ(ev[1].time, t0 + 6);
    EXPECT_EQ(ev[2].time - ev[1].time, 6u);
    EXPECT_EQ(ev[2].pos, (Point{1919, 1079}));

    d.SetUserButton(MouseButton::Right, true);
    EXPECT_TRUE(d.IsButtonDown(MouseButton::Right));
    EXPECT_FALSE(d.SyntheticButtonDown(MouseButton::Right));
}

TEST(SimDesktop, HookMayCallBackIntoDesktop) {
    SimDesktop d({100, 100});
    WindowId w = d.AddWindow(MakeWindowSpec("A", "t", {0, 0, 50, 50}));
    d.SetInputHook([&](const SimEvent& e) {
        if (e.kind == SimEventKind::ButtonUp) d.SetTitle(w, "clicked");
    });
    d.PressButton(MouseButton::Left);
    d.ReleaseButton(MouseButton::Left);
    EXPECT_EQ(d.GetWindow(w)->title, "clicked");
    d.RemoveWindow(w);
    EXPECT_FALSE(d.IsWindow(w));
    EXPECT_FALSE(d.GetWindow(w).has_value());
}

TEST(SimDesktop, WindowCaptureReadsTheWindowsOwnPixels) {
    SimDesktop d({100, 80});
    d.SetBackground(0x000000);
    const WindowId low = d.AddWindow(MakeWindowSpec("A", "low", {10, 10, 50, 50}, 0x112233));
    SimWindowSpec cover = MakeWindowSpec("B", "cover", {30, 30, 70, 70}, 0x445566);
    cover.above = true;
    const WindowId high = d.AddWindow(cover);

    // Covered or not, the window reads as itself; beyond it, black.
    ScreenImage img;
    ASSERT_EQ(d.CaptureWindow(low, {5, 5, 55, 55}, img), WindowCapture::Captured);
    EXPECT_EQ(img.width, 50);
    EXPECT_EQ(PixelAt(img, 40, 40), 0x112233u);  // screen (45, 45): under the cover
    EXPECT_EQ(PixelAt(img, 2, 2), 0u);
    EXPECT_EQ(d.LastCaptureMethod(), CaptureMethod::Composite);

    // A window kept above stays above a raised one.
    EXPECT_TRUE(d.BringToFront(low));
    EXPECT_EQ(d.TopLevelWindowAt({40, 40}), high);

    d.SetMinimised(low, true);
    EXPECT_EQ(d.CaptureWindow(low, {10, 10, 50, 50}, img), WindowCapture::Failed);
    EXPECT_TRUE(img.pixels.empty());
    d.RemoveWindow(low);
    EXPECT_EQ(d.CaptureWindow(low, {10, 10, 50, 50}, img), WindowCapture::NotAWindow);
}

}  // namespace
}  // namespace tavrin
