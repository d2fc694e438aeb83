#include <gtest/gtest.h>

#include <thread>

#include "platform/sim/SimDesktop.h"
#include "vision/ImageSearch.h"
#include "vision/WindowHelpers.h"
#include "vision/WindowSnapshot.h"

namespace tavrin {
namespace {

constexpr COLORREF kBg = MakeColour(20, 30, 40);

// A 24-bit area of w x h in `bg`, with top-down SetTd for writing.
CxImage Area(int w, int h, COLORREF bg = kBg) {
    CxImage img;
    img.Create(w, h, 24);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.SetPixelColor(x, y, bg);
    return img;
}
void SetTd(CxImage& img, int x, int y, COLORREF c) { img.SetPixelColor(x, img.GetHeight() - 1 - y, c); }

// A needle with a distinctive pattern: colour depends on the position.
CxImage Needle(int w, int h) {
    CxImage n = Area(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) SetTd(n, x, y, MakeColour(100 + 10 * x, 200 - 10 * y, 150));
    return n;
}
void Paste(CxImage& area, const CxImage& needle, int x0, int y0) {
    for (int y = 0; y < needle.GetHeight(); ++y)
        for (int x = 0; x < needle.GetWidth(); ++x)
            SetTd(area, x0 + x, y0 + y, ToColorref(needle.GetPixelColor(x, needle.GetHeight() - 1 - y)));
}

TEST(FindImage, SizesAndOrder) {
    const CxImage needle = Needle(7, 5);
    Point pt;
    // As large as the area: found at (0, 0), the area's centre.
    CxImage same = Area(7, 5);
    Paste(same, needle, 0, 0);
    ASSERT_TRUE(FindImage(same, needle, 0, pt));
    EXPECT_EQ(pt, (Point{3, 2}));
    // Larger in either dimension: never.
    EXPECT_FALSE(FindImage(Area(6, 40), needle, 255, pt));
    EXPECT_FALSE(FindImage(Area(40, 4), needle, 255, pt));

    CxImage area = Area(40, 30);
    Paste(area, needle, 25, 20);
    Paste(area, needle, 30, 3);
    Paste(area, needle, 10, 3);
    ASSERT_TRUE(FindImage(area, needle, 0, pt));
    EXPECT_EQ(pt, (Point{13, 5}));  // upper row first, then the left one; odd width 7 at x 10
    EXPECT_FALSE(FindImage(area, Area(3, 3, MakeColour(1, 2, 3)), 0, pt));
    EXPECT_FALSE(FindImage(CxImage(), needle, 0, pt));

    // A one-colour needle over a partly matching area: the first full fit wins.
    CxImage flat = Area(6, 4);
    SetTd(flat, 2, 1, MakeColour(7, 7, 7));
    SetTd(flat, 3, 1, MakeColour(7, 7, 7));
    SetTd(flat, 3, 2, MakeColour(7, 7, 7));
    SetTd(flat, 2, 2, MakeColour(7, 7, 7));
    ASSERT_TRUE(FindImage(flat, Area(2, 2, MakeColour(7, 7, 7)), 0, pt));
    EXPECT_EQ(pt, (Point{3, 2}));
}

TEST(FindImage, ToleranceIsPerChannel) {
    const CxImage needle = Needle(3, 3);
    CxImage area = Area(10, 10);
    Paste(area, needle, 4, 4);
    SetTd(area, 5, 5, MakeColour(100 + 10 + 25, 200 - 10 - 25, 150 + 25));  // each channel off by 25
    Point pt;
    EXPECT_TRUE(FindImage(area, needle, 25, pt));
    EXPECT_EQ(pt, (Point{5, 5}));
    EXPECT_FALSE(FindImage(area, needle, 24, pt));
}

TEST(FindImage, PaletteImagesCompareExactColours) {
    CxImage area;
    area.Create(4, 4, 8);
    area.SetPaletteColor(1, RgbQuad{10, 10, 10});
    area.SetPaletteColor(2, RgbQuad{12, 10, 10});
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) area.SetPixelIndex(x, y, 2);
    area.SetPixelIndex(1, 2, 1);  // top-down (1, 1)
    CxImage needle = Area(1, 1, MakeColour(10, 10, 10));
    Point pt;
    ASSERT_TRUE(FindImage(area, needle, 0, pt));
    EXPECT_EQ(pt, (Point{1, 1}));
    CxImage off = Area(1, 1, MakeColour(10, 10, 11));
    EXPECT_FALSE(FindImage(area, off, 50, pt));
}

TEST(CountColour, Tolerances) {
    const COLORREF c = MakeColour(100, 100, 100);
    CxImage area = Area(4, 1, 0);
    SetTd(area, 0, 0, c);
    SetTd(area, 1, 0, MakeColour(105, 100, 100));
    SetTd(area, 2, 0, MakeColour(100, 94, 100));
    SetTd(area, 3, 0, MakeColour(95, 105, 95));
    EXPECT_EQ(CountColour(area, c, 0), 1);
    EXPECT_EQ(CountColour(area, c, 5), 3);
    EXPECT_EQ(CountColour(area, c, 6), 4);
    EXPECT_EQ(CountColour(CxImage(), c, 255), 0);
}

TEST(Binarise, ProducesExactColoursEvenWithoutHits) {
    CxImage area = Area(3, 2, MakeColour(250, 250, 240));
    SetTd(area, 1, 1, MakeColour(0, 10, 0));
    CxImage out;
    EXPECT_TRUE(Binarise(area, 0xFFFFFF, 0, 25, out));
    EXPECT_EQ(CountColour(out, 0xFFFFFF, 0), 5);
    EXPECT_EQ(CountColour(out, 0, 0), 1);

    EXPECT_FALSE(Binarise(area, MakeColour(255, 0, 0), 0, 25, area));  // in place, no hits
    ASSERT_TRUE(area.IsValid());
    EXPECT_EQ(CountColour(area, 0, 0), 6);
    EXPECT_FALSE(Binarise(CxImage(), 0, 0, 0, out));
}

TEST(FindColourPoint, ModesDirectionsAndBounds) {
    const COLORREF c = MakeColour(255, 255, 255);
    CxImage area = Area(6, 6, 0);
    SetTd(area, 3, 1, c);
    SetTd(area, 1, 3, c);
    SetTd(area, 1, 5, c);
    SetTd(area, 4, 4, c);
    SetTd(area, 4, 2, c);
    const Rect all{0, 0, 6, 6};
    struct Case {
        const char* what;
        Rect rc;
        ColourSearch mode;
        SearchDirection dir;
        RectBounds bounds;
        Point want;
    };
    const Case cases[] = {
        {"leftmost, topmost on ties", all, ColourSearch::Extreme, SearchDirection::Forward, RectBounds::Exclusive, {1, 3}},
        {"rightmost, topmost on ties", all, ColourSearch::Extreme, SearchDirection::Backward, RectBounds::Exclusive, {4, 2}},
        {"first from the top", all, ColourSearch::FirstHit, SearchDirection::Forward, RectBounds::Exclusive, {3, 1}},
        {"first from the bottom", all, ColourSearch::FirstHit, SearchDirection::Backward, RectBounds::Exclusive, {1, 5}},
        {"exclusive right edge", {0, 4, 4, 5}, ColourSearch::FirstHit, SearchDirection::Forward, RectBounds::Exclusive, {-1, -1}},
        {"inclusive right edge", {0, 4, 4, 4}, ColourSearch::FirstHit, SearchDirection::Forward, RectBounds::Inclusive, {4, 4}},
        {"empty rectangle", {2, 2, 2, 2}, ColourSearch::Extreme, SearchDirection::Forward, RectBounds::Exclusive, {-1, -1}},
        {"cut to the area", {0, 5, 100, 100}, ColourSearch::FirstHit, SearchDirection::Forward, RectBounds::Inclusive, {1, 5}},
        {"starting outside", {6, 0, 9, 9}, ColourSearch::Extreme, SearchDirection::Forward, RectBounds::Inclusive, {-1, -1}},
    };
    for (const Case& k : cases) {
        Point pt{7, 7};
        const bool found = FindColourPoint(area, c, k.rc, k.mode, k.dir, k.bounds, 0, pt);
        EXPECT_EQ(pt, k.want) << k.what;
        EXPECT_EQ(found, k.want.x != -1) << k.what;
    }
}

// A 200 x 150 screen in kBg; each window has pixels of its own, as on a compositing desktop.
class SnapshotTest : public ::testing::Test {
protected:
    void SetUp() override { desktop.SetBackground(kBg); }
    WindowId AddWindow(const Rect& r) { return desktop.AddWindow(MakeWindowSpec("W", "window", r, kBg)); }
    void Paint(WindowId w, int x, int y, COLORREF c) { desktop.PaintWindow(w, x, y, SimImage(1, 1, c)); }
    void Fill(WindowId w, COLORREF c) {
        const Rect r = desktop.GetWindow(w)->rect;
        desktop.SetWindowPixels(w, SimImage(r.Width(), r.Height(), c));
    }

    SimDesktop desktop{{200, 150}};
    WindowSnapshot snapshot{desktop};
};

TEST_F(SnapshotTest, RegionsAreCutFromTheSnapshotInWindowCoordinates) {
    const WindowId wnd = AddWindow({50, 40, 150, 120});
    Paint(wnd, 10, 5, MakeColour(1, 2, 3));
    Paint(wnd, 99, 79, MakeColour(9, 9, 9));  // the window's last pixel
    ASSERT_TRUE(snapshot.Take(wnd));
    SnapshotPtr snap = snapshot.Current();
    ASSERT_TRUE(snap);
    // One column and one row beyond the window; a window's own contents end there, so they read black.
    EXPECT_EQ(snap->GetWidth(), 101);
    EXPECT_EQ(snap->GetHeight(), 81);

    Fill(wnd, 0);  // later changes do not reach the snapshot
    CxImage region;
    ASSERT_TRUE(GrabRegion(snapshot, wnd, 8, 4, 12, 6, region));
    EXPECT_EQ(region.GetWidth(), 5);
    EXPECT_EQ(region.GetHeight(), 3);
    EXPECT_EQ(CountColour(region, MakeColour(1, 2, 3), 0), 1);
    EXPECT_EQ(CountColour(region, kBg, 0), 14);
    // Any non-desktop window reads the same snapshot; beyond it reads black.
    ASSERT_TRUE(GrabRegion(snapshot, 12345, 99, 79, 102, 81, region));
    EXPECT_EQ(CountColour(region, MakeColour(9, 9, 9), 0), 1);
    EXPECT_EQ(CountColour(region, 0, 0), 12 - 1);  // 3 past the window's edge, 8 past the snapshot
    EXPECT_FALSE(GrabRegion(snapshot, wnd, 5, 5, 4, 5, region));

    Point pt;
    EXPECT_EQ(CountColourInWindow(snapshot, wnd, MakeColour(1, 2, 3), 0, 0, 100, 80, 0), 1);
    EXPECT_FALSE(FindBitmapInWindow(snapshot, wnd, 999999, 0, 0, 100, 80, 0, pt));
}

TEST_F(SnapshotTest, TheDesktopWindowReadsTheScreen) {
    Fill(AddWindow({7, 8, 8, 9}), MakeColour(5, 6, 7));  // a one-pixel window; (6, 8) is the background
    CxImage region;
    ASSERT_TRUE(GrabRegion(snapshot, desktop.DesktopWindow(), 6, 8, 7, 8, region));
    EXPECT_EQ(CountColour(region, MakeColour(5, 6, 7), 0), 1);
    EXPECT_EQ(CountColour(region, kBg, 0), 1);
    EXPECT_FALSE(snapshot.Take(4242));  // not a window: empty snapshot
    EXPECT_EQ(CountColourInWindow(snapshot, 4242, 0, 0, 0, 3, 3, 0), 16);
}

TEST_F(SnapshotTest, ACycleKeepsItsSnapshotWhileAnotherWaits) {
    const WindowId wnd = AddWindow({0, 0, 10, 10});
    Fill(wnd, MakeColour(1, 1, 1));
    std::atomic<bool> otherDone{false};
    std::thread other;
    {
        LocateReadCycle cycle(snapshot);
        ASSERT_TRUE(snapshot.Take(wnd));
        {
            LocateReadCycle nested(snapshot);  // joins the outer cycle instead of waiting for it
            EXPECT_EQ(CountColourInWindow(snapshot, wnd, MakeColour(1, 1, 1), 0, 0, 0, 0, 0), 1);
        }
        // Another thread's replacement, in a cycle or not, waits until this cycle ends.
        Fill(wnd, MakeColour(2, 2, 2));
        other = std::thread([&] {
            snapshot.Take(wnd);
            otherDone = true;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_FALSE(otherDone.load());
        EXPECT_EQ(CountColourInWindow(snapshot, wnd, MakeColour(1, 1, 1), 0, 0, 0, 0, 0), 1);

        // A second snapshot object (another game screen) is not held up by this cycle.
        WindowSnapshot second(desktop);
        std::thread([&] {
            LocateReadCycle its(second);
            EXPECT_TRUE(second.Take(wnd));
        }).join();
        EXPECT_EQ(CountColourInWindow(second, wnd, MakeColour(2, 2, 2), 0, 0, 0, 0, 0), 1);
    }
    other.join();
    EXPECT_TRUE(otherDone.load());
    EXPECT_EQ(CountColourInWindow(snapshot, wnd, MakeColour(2, 2, 2), 0, 0, 0, 0, 0), 1);
}

TEST(WindowHelpers, ButtonsPointsAndCoordinates) {
    SimDesktop d({10, 10});
    struct Case {
        bool left, right, swapped;
        bool primary, secondary;
    };
    const Case cases[] = {
        {true, false, false, true, false},
        {true, false, true, false, true},
        {false, true, true, true, false},
        {false, true, false, false, true},
    };
    for (const Case& c : cases) {
        d.SetUserButton(MouseButton::Left, c.left);
        d.SetUserButton(MouseButton::Right, c.right);
        d.SetButtonsSwapped(c.swapped);
        EXPECT_EQ(IsMouseButtonDown(d), c.primary);
        EXPECT_EQ(IsMouseButtonDown(d, MouseRole::Secondary), c.secondary);
    }
    EXPECT_TRUE(SamePoint(1, 2, 1, 2));
    EXPECT_FALSE(SamePoint(1, 2, 2, 1));
    EXPECT_FLOAT_EQ(PointDistance(1, 1, 4, 5), 5.0f);
    const WindowId w = d.AddWindow(MakeWindowSpec("W", "window", {100, 200, 300, 400}));
    EXPECT_EQ(WindowToScreen(d, w, 5, 6), (Point{105, 206}));
    EXPECT_EQ(WindowToScreen(d, 9999, 5, 6), std::nullopt);
    EXPECT_EQ(GetTopLevelWindow(d, kNoWindow), kNoWindow);
    EXPECT_EQ(GetTopLevelWindow(d, w), w);
}

}  // namespace
}  // namespace tavrin
