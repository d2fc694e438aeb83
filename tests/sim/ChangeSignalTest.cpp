// The simulated desktop's change signal, as tests of the reader rely on it: paints of the watched
// window that touch the area count, nothing else does, and the waker may call the desktop back.

#include <gtest/gtest.h>

#include "platform/sim/SimDesktop.h"

namespace tavrin {
namespace {

class SimChangeSignal : public ::testing::Test {
protected:
    SimChangeSignal() {
        game = desktop.AddWindow(MakeWindowSpec("browser", "Game", {100, 100, 900, 700}));
        other = desktop.AddWindow(MakeWindowSpec("other", "Other", {0, 0, 1000, 1000}));
    }
    void Paint(WindowId id, int x, int y) { desktop.PaintWindow(id, x, y, SimImage(2, 2, 0x00FFFFFF)); }

    SimDesktop desktop;
    WindowId game = kNoWindow;
    WindowId other = kNoWindow;
};

TEST_F(SimChangeSignal, CountsPaintsOfTheWatchedWindowThatTouchTheArea) {
    ASSERT_TRUE(desktop.WatchArea(game, {200, 200, 300, 300}));  // (100, 100)-(200, 200) inside
    const std::uint64_t start = desktop.Changes().Serial();
    Paint(game, 99, 99);    // its last pixel is the area's first
    Paint(game, 200, 150);  // right of it
    Paint(other, 250, 250); // another window over it
    EXPECT_EQ(desktop.Changes().Serial() - start, 1u);
    desktop.SetWindowPixels(game, SimImage(10, 10, 0));  // the whole window is repainted
    EXPECT_EQ(desktop.Changes().Serial() - start, 2u);
}

TEST_F(SimChangeSignal, TheAreaFollowsItsWindowAndEndsWithIt) {
    ASSERT_TRUE(desktop.WatchArea(game, {200, 200, 300, 300}));
    desktop.SetRect(game, {400, 400, 1200, 1000});
    const std::uint64_t start = desktop.Changes().Serial();
    Paint(game, 150, 150);
    EXPECT_EQ(desktop.Changes().Serial() - start, 1u);
    desktop.RemoveWindow(game);
    EXPECT_EQ(desktop.WatchedWindow(), kNoWindow);
    EXPECT_FALSE(desktop.WatchArea(game, {200, 200, 300, 300}));
}

TEST_F(SimChangeSignal, TheWakerRunsOutsideTheDesktopsLockAndStopsWhenRemoved) {
    ASSERT_TRUE(desktop.WatchArea(game, {200, 200, 300, 300}));
    int calls = 0;
    desktop.Changes().SetWaker([&] {
        ++calls;
        EXPECT_EQ(desktop.WatchedWindow(), game);  // would deadlock under the desktop's lock
    });
    Paint(game, 150, 150);
    desktop.Changes().SetWaker(nullptr);
    Paint(game, 150, 150);
    EXPECT_EQ(calls, 1);
}

TEST_F(SimChangeSignal, NoWatchWhereThereIsNoSignal) {
    EXPECT_FALSE(desktop.WatchArea(game, {}));
    EXPECT_FALSE(desktop.WatchArea(12345, {200, 200, 300, 300}));
    desktop.SetChangeSignalAvailable(false);
    EXPECT_FALSE(desktop.WatchArea(game, {200, 200, 300, 300}));
    const std::uint64_t start = desktop.Changes().Serial();
    Paint(game, 150, 150);
    EXPECT_EQ(desktop.Changes().Serial(), start);
}

}  // namespace
}  // namespace tavrin
