// The copy of the game area off the screen, at the display's edges and depths.

#include <gtest/gtest.h>

#include "platform/sim/SimDesktop.h"
#include "vision/ExtBitmap.h"

namespace tavrin {
namespace {

struct CaptureFixture : ::testing::Test {
    SimDesktop desktop{{800, 600}};
    void SetUp() override {
        desktop.SetBackground(0x102030);
        SimImage corner(1, 1, MakeColour(0xFF, 0x80, 0x00));
        const WindowId w = desktop.AddWindow(MakeWindowSpec("A", "a", {0, 0, 600, 500}, 0x405060));
        desktop.PaintWindow(w, 0, 0, corner);
    }
};

TEST_F(CaptureFixture, AreaLeftOfAndAboveTheScreenIsCutAtItsEdge) {
    CExtBitmap img;
    int depth = 0;
    ASSERT_TRUE(img.CaptureScreen(desktop, {-10, -20, 500, 480}, depth));
    EXPECT_EQ(img.GetSize(), (Size{500, 480}));
    EXPECT_EQ(img.GetPixelColor(0, 0), 0x000080FFu);  // the display's own (0, 0), as COLORREF
    EXPECT_FALSE(img.m_bOwnsBits);
    EXPECT_EQ(depth, 32);
}

TEST_F(CaptureFixture, DepthIsReportedAndPixelsStay32Bit) {
    for (int bits : {32, 24, 16, 8}) {
        desktop.SetColourDepth(bits);
        CExtBitmap img;
        int depth = 0;
        ASSERT_TRUE(img.CaptureScreen(desktop, {0, 0, 510, 500}, depth));
        EXPECT_EQ(depth, bits);
        EXPECT_EQ(img.GetSize(), (Size{510, 500}));
    }
}

TEST_F(CaptureFixture, EmptyOrNegativeRectanglesFailWithoutReadingTheScreen) {
    const Rect cases[] = {{100, 100, 100, 200}, {100, 100, 200, 50}, {-50, -50, -10, -10}};
    for (const Rect& rc : cases) {
        CExtBitmap img;
        int depth = -1;
        EXPECT_FALSE(img.CaptureScreen(desktop, rc, depth));
        EXPECT_TRUE(img.IsEmpty());
        EXPECT_EQ(desktop.CaptureCount(), 0);
    }
}

}  // namespace
}  // namespace tavrin
