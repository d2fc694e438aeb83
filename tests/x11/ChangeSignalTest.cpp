// The change signal on a real server: repaints of the watched window inside the area count and
// wake the reader from the damage thread; repaints beside the area or in a window over it do
// not; a child window's drawing counts for its parent; a window that goes ends the watch and
// tells the reader.
//
// A repaint that must not count is followed by one that must: events arrive in order, so when
// the second has been counted the first would have been too.

#include <cstdlib>
#include <chrono>
#include <mutex>
#include <thread>

#include "tests/x11/DesktopFixture.h"

namespace tavrin::x11test {
namespace {

class X11ChangeSignal : public DesktopFixture {
protected:
    void SetUp() override {
        DesktopFixture::SetUp();
        TestWindowSpec spec;
        spec.title = "Game";
        spec.rect = {100, 100, 700, 500};
        game = CreateShown(spec);
        origin = apps->ClientOrigin(game);
        // (100, 100)-(300, 250) of the window.
        area = Rect{origin.x + 100, origin.y + 100, origin.x + 300, origin.y + 250};
        desktop->Changes().SetWaker([this] {
            std::lock_guard<std::mutex> hold(m_wakeMutex);
            ++wakes;
        });
    }
    void TearDown() override { desktop->Changes().SetWaker(nullptr); }

    // Repaints `inWindow` of `id`, then a part of the area as a marker, and returns how much the
    // first repaint added to the serial (the marker's own share taken off).
    std::uint64_t CountedFor(WindowId id, const Rect& inWindow) {
        // Damage of earlier requests (the window's first paint) may still be on its way: the
        // marker's share is taken once two marker repaints count alike.
        std::uint64_t markerOnly = Marker();
        for (int i = 0; i < 5; ++i) {
            const std::uint64_t again = Marker();
            if (again == markerOnly) break;
            markerOnly = again;
        }
        const std::uint64_t start = desktop->Changes().Serial();
        apps->Repaint(id, inWindow);
        apps->Repaint(game, {150, 150, 160, 160});
        EXPECT_TRUE(WaitUntil([&] { return desktop->Changes().Serial() - start >= markerOnly; }));
        // The marker may be only partly counted when the wait ends; its last events come soon
        // after. A repaint that wrongly counted shows as more than the marker's share.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const std::uint64_t counted = desktop->Changes().Serial() - start;
        return counted > markerOnly ? counted - markerOnly : 0;
    }
    // What a repaint of the marker alone counts (one or more).
    std::uint64_t Marker() {
        const std::uint64_t start = desktop->Changes().Serial();
        apps->Repaint(game, {150, 150, 160, 160});
        EXPECT_TRUE(WaitUntil([&] { return desktop->Changes().Serial() != start; }));
        return desktop->Changes().Serial() - start;
    }
    int Wakes() {
        std::lock_guard<std::mutex> hold(m_wakeMutex);
        return wakes;
    }

    WindowId game = kNoWindow;
    Point origin;
    Rect area;
    int wakes = 0;

private:
    std::mutex m_wakeMutex;
};

TEST_F(X11ChangeSignal, RepaintsInsideTheAreaCountAndWakeTheReader) {
    ASSERT_TRUE(desktop->WatchArea(game, area));
    EXPECT_GE(Marker(), 1u);
    EXPECT_TRUE(WaitUntil([&] { return Wakes() >= 1; }));
    // A repaint that only overlaps the area's edge counts as well.
    EXPECT_GE(CountedFor(game, {290, 240, 400, 400}), 1u);
}

TEST_F(X11ChangeSignal, RepaintsOutsideTheAreaDoNotCount) {
    TestWindowSpec over;
    over.title = "Over the game";
    over.overrideRedirect = true;
    over.rect = {area.left + 100, area.top + 60, area.left + 180, area.top + 140};  // beside the marker
    const WindowId cover = CreateShown(over);
    ASSERT_TRUE(desktop->WatchArea(game, area));
    EXPECT_EQ(CountedFor(game, {300, 100, 400, 250}), 0u);  // right of the area
    EXPECT_EQ(CountedFor(game, {0, 0, 600, 100}), 0u);      // above it
    EXPECT_EQ(CountedFor(cover, {0, 0, 60, 60}), 0u);       // another window lying over it
}

TEST_F(X11ChangeSignal, AChildWindowsDrawingCountsForItsParent) {
    TestWindowSpec child;
    child.parent = game;
    child.rect = {200, 110, 280, 200};  // in the parent's coordinates, beside the marker
    const WindowId inner = apps->Create(child);
    apps->Sync();
    ASSERT_TRUE(desktop->WatchArea(game, area));
    EXPECT_GE(CountedFor(inner, {0, 0, 50, 50}), 1u);
}

TEST_F(X11ChangeSignal, AWindowThatGoesEndsTheWatchWithoutHarm) {
    ASSERT_TRUE(desktop->WatchArea(game, area));
    EXPECT_TRUE(desktop->Changes().Watching());
    const std::uint64_t start = desktop->Changes().Serial();
    apps->Destroy(game);
    apps->Sync();
    // The reader hears of it (one change) and finds the watch ended.
    EXPECT_TRUE(WaitUntil([&] { return !desktop->Changes().Watching(); }));
    EXPECT_GT(desktop->Changes().Serial(), start);
    EXPECT_FALSE(desktop->WatchArea(game, area));
    EXPECT_TRUE(desktop->WatchArea(kNoWindow, {}) == false);  // nothing watched is "no signal"
    EXPECT_TRUE(desktop->Connected());
}

TEST(X11ChangeSignalOff, TheEnvironmentCanTurnItOff) {
    PrivateServer server{ServerOptions{}};
    ASSERT_TRUE(server.Ready());
    auto desktop = X11Desktop::Open(server.Name());
    ASSERT_NE(desktop, nullptr);
    setenv("TAVRIN_CHANGE_SIGNAL", "0", 1);
    const bool watched = desktop->WatchArea(desktop->DesktopWindow(), {0, 0, 10, 10});
    unsetenv("TAVRIN_CHANGE_SIGNAL");
    EXPECT_FALSE(watched);
}

}  // namespace
}  // namespace tavrin::x11test
