#include <gtest/gtest.h>

#include "autoplay/AutoPlayer.h"
#include "autoplay/Moves.h"
#include "capture/GameScreen.h"
#include "platform/sim/SimDesktop.h"

namespace tavrin {
namespace {

struct DriverFixture : ::testing::Test {
    SimDesktop desktop{{1920, 1080}};
    CTavrinBoard board{desktop};
    WindowId wnd = desktop.AddWindow(MakeWindowSpec("Chromium", "Game", {100, 200, 1100, 1000}));

    void SetUp() override {
        board.SetDesktop(&desktop);
        board.m_screen = std::make_shared<GameScreen>(desktop);
        board.m_hGameWnd = wnd;
        board.m_screen->m_nOriginX = 150;
        board.m_screen->m_nOriginY = 60;
    }
    std::vector<SimEvent> Presses() {
        std::vector<SimEvent> out;
        for (const auto& e : desktop.Events())
            if (e.kind == SimEventKind::ButtonDown || e.kind == SimEventKind::ButtonUp) out.push_back(e);
        return out;
    }
};

TEST_F(DriverFixture, MoveMouseToNormalisesToThePrimaryScreen) {
    struct Case {
        int x, y, nx, ny;
    } cases[] = {{1919, 1079, 65535, 65535}, {0, 0, 0, 0}, {960, 540, 32784, 32797}};
    for (const Case& c : cases) {
        desktop.ClearEvents();
        board.MoveMouseTo(c.x, c.y);
        auto ev = desktop.Events();
        ASSERT_EQ(ev.size(), 1u);
        EXPECT_EQ(ev[0].nx, c.nx) << c.x;
        EXPECT_EQ(ev[0].ny, c.ny) << c.y;
        EXPECT_EQ(ev[0].pos, (Point{c.x, c.y}));
    }
}

TEST_F(DriverFixture, ToScreenUsesTheClickFrame) {
    Point p{0, 0};
    board.ToScreen(p);
    // Window (100, 200) + anchor (150, 60) - (145, 47).
    EXPECT_EQ(p, (Point{105, 213}));
}

TEST_F(DriverFixture, SwappedButtonsPressTheRightButtonAndCanActTestsIt) {
    desktop.SetButtonsSwapped(true);
    board.m_bPlayMoves = true;
    board.ClickAt({254, 254});
    auto ev = Presses();
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_EQ(ev[0].button, MouseButton::Right);
    EXPECT_EQ(ev[0].kind, SimEventKind::ButtonDown);
    EXPECT_EQ(ev[1].kind, SimEventKind::ButtonUp);

    desktop.SetUserButton(MouseButton::Left, true);
    EXPECT_TRUE(board.CanAct());  // the left button is the secondary one now
    desktop.SetUserButton(MouseButton::Right, true);
    EXPECT_FALSE(board.CanAct());
}

TEST_F(DriverFixture, ClickAtClicksAtToScreenAndRestoresTheCursor) {
    desktop.SetUserPointer({7, 9});
    board.m_bShowMessage = true;
    board.m_bPlayMoves = false;
    board.ClickAt({254, 254});
    EXPECT_TRUE(desktop.Events().empty());
    EXPECT_TRUE(board.m_bShowMessage);

    board.m_bPlayMoves = true;
    board.ClickAt({254, 254});
    auto ev = desktop.Events();
    ASSERT_EQ(ev.size(), 4u);
    Point want{254, 254};
    board.ToScreen(want);
    EXPECT_EQ(ev[1].kind, SimEventKind::ButtonDown);
    EXPECT_EQ(ev[1].pos, want);
    EXPECT_EQ(ev[1].time - ev[0].time, 4u);
    EXPECT_EQ(ev[2].time, ev[1].time);  // press and release back to back
    EXPECT_EQ(ev[3].pos, (Point{7, 9}));
    EXPECT_FALSE(board.m_bShowMessage);
    EXPECT_FALSE(desktop.SyntheticButtonDown(MouseButton::Left));
}

TEST_F(DriverFixture, PlannedClicksKeepThePointerOnTheButtonAWhileAfterTheRelease) {
    // A browser that sees the pointer leave its window right after a release may drop the click,
    // and a dropped bet click leaves a wrong bet.
    desktop.SetUserPointer({7, 9});
    board.m_arrMoves = {moves::BetDown(), moves::BetUp(), moves::Deal()};
    AutoPlayer::ClickMoves(board);
    const auto ev = desktop.Events();
    int ups = 0;
    for (std::size_t i = 0; i < ev.size(); ++i) {
        if (ev[i].kind != SimEventKind::ButtonUp) continue;
        ++ups;
        std::size_t j = i + 1;
        while (j < ev.size() && ev[j].pos == ev[i].pos) ++j;
        ASSERT_LT(j, ev.size()) << "the pointer goes back after click " << ups;
        EXPECT_GE(ev[j].time - ev[i].time, 50u) << "click " << ups;
    }
    EXPECT_EQ(ups, 3);
    EXPECT_EQ(desktop.PointerPosition(), (Point{7, 9}));
}

}  // namespace
}  // namespace tavrin
