// Two boards in one process, each on a simulated desktop of its own, playing at the same time:
// every board keeps its own search state, window snapshot and worker, so neither reads the
// other's game nor clicks on the other's desktop.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/support/PlayTable.h"

namespace tavrin {
namespace {

using testsupport::PlayTable;

constexpr Point kDeal{253, 466};

TEST(TwoBoards, PlayAtOnceEachOnItsOwnDesktop) {
    PlayTable a;
    PlayTable b(Rect{40, 30, 1240, 1010});
    a.gameX = 380, a.gameY = 200;
    b.gameX = 520, b.gameY = 330;  // another place in another window: other anchors, other clicks
    a.Show(R"({"screen": "table", "betting": true, "betAmount": 5, "chip": 5})");
    b.Show(R"({"screen": "table", "betting": true, "betAmount": 5, "chip": 5})");
    for (PlayTable* t : {&a, &b}) {
        t->board.m_nCycleMs = 200;
        t->board.m_bAutoPlay = true;
        t->board.StartPlayThread();
    }
    // Meanwhile this thread reads both, as each program's user-interface thread would.
    for (int i = 0; i < 10; ++i)
        for (PlayTable* t : {&a, &b})
            if (t->board.FindGame()) t->board.ReadGameLocked();

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while ((a.Presses().size() < 3 || b.Presses().size() < 3) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    a.board.StopPlayThread(true);
    b.board.StopPlayThread(true);

    ASSERT_GE(a.Presses().size(), 3u);
    ASSERT_GE(b.Presses().size(), 3u);
    for (const Point& p : a.Presses()) EXPECT_EQ(p, a.ClickToScreen(kDeal));
    for (const Point& p : b.Presses()) EXPECT_EQ(p, b.ClickToScreen(kDeal));
    EXPECT_NE(a.ClickToScreen(kDeal), b.ClickToScreen(kDeal));
    int ax = 0, ay = 0, bx = 0, by = 0;
    a.board.m_screen->GetOrigin(ax, ay);
    b.board.m_screen->GetOrigin(bx, by);
    EXPECT_EQ((Point{ax, ay}), (Point{380 + 137, 200 + 41}));
    EXPECT_EQ((Point{bx, by}), (Point{520 + 137, 330 + 41}));
    EXPECT_FALSE(a.desktop.SyntheticButtonDown(MouseButton::Left));
    EXPECT_FALSE(b.desktop.SyntheticButtonDown(MouseButton::Left));
}

}  // namespace
}  // namespace tavrin
