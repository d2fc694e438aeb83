// A window kept above the game over its buttons (the anchor still in view): the game is still
// read through the window's own contents, not one press reaches the covering window, the status
// says why, and play goes on by itself once the window is gone.

#include <gtest/gtest.h>

#include <mutex>

#include "tests/support/PlayTable.h"

namespace tavrin {
namespace {

using testsupport::PlayTable;

constexpr Point kDeal{253, 466};

std::string Status(CTavrinBoard& board) {
    std::lock_guard<std::recursive_mutex> hold(board.m_lock);
    return board.m_strStatus;
}

TEST(CoveredGame, NoPressReachesAWindowKeptAboveTheButtonsAndPlayResumes) {
    PlayTable t;
    t.Show(R"({"screen": "table", "betting": true, "betAmount": 5, "chip": 5})");
    // The lower half of the game area, where the bet and deal buttons are.
    const Point top = t.GameToScreen({-20, 250});
    SimWindowSpec spec = MakeWindowSpec("Notes", "Sticky note", {top.x, top.y, top.x + 560, top.y + 270},
                                        0x00FFFF80);
    spec.above = true;
    const WindowId cover = t.desktop.AddWindow(spec);
    ASSERT_EQ(t.desktop.TopLevelWindowAt(t.ClickToScreen(kDeal)), cover);

    t.board.m_bAutoPlay = true;
    t.board.m_bPlayMoves = true;
    for (int step = 0; step < 5; ++step) {
        EXPECT_FALSE(t.board.PlayStep(true)) << step;
        EXPECT_TRUE(t.board.m_bOnTable) << "the covered game is still read, step " << step;
        EXPECT_EQ(Status(t.board), "Game window is covered");
    }
    EXPECT_TRUE(t.Presses().empty());
    EXPECT_TRUE(t.Presses(MouseButton::Right).empty());

    t.desktop.RemoveWindow(cover);
    EXPECT_TRUE(t.board.PlayStep(true));
    ASSERT_EQ(t.Presses().size(), 1u);
    EXPECT_EQ(t.Presses()[0], t.ClickToScreen(kDeal));
    EXPECT_NE(Status(t.board), "Game window is covered");
}

// The cover arrives between the check of the plan and the press: the guarded click still sees
// it and presses nothing.
TEST(CoveredGame, ACoverThatArrivesDuringTheStepGetsNoPress) {
    PlayTable t;
    t.Show(R"({"screen": "table", "betting": true, "betAmount": 5, "chip": 5})");
    t.board.m_bAutoPlay = true;
    t.board.m_bPlayMoves = true;
    bool added = false;
    t.desktop.SetInputHook([&](const SimEvent& e) {
        if (added || e.kind != SimEventKind::Move) return;
        added = true;
        const Point p = e.pos;
        SimWindowSpec spec = MakeWindowSpec("Popup", "Popup", {p.x - 50, p.y - 50, p.x + 50, p.y + 50});
        spec.above = true;
        t.desktop.AddWindow(spec);
    });
    t.board.PlayStep(true);
    EXPECT_TRUE(added);
    EXPECT_TRUE(t.Presses().empty());
    EXPECT_FALSE(t.desktop.SyntheticButtonDown(MouseButton::Left));
    EXPECT_EQ(Status(t.board), "Game window is covered");
}

}  // namespace
}  // namespace tavrin
