// A window kept above the game over its buttons (the anchor still in view): the game is still
// read through the window's own contents, not one press reaches the covering window, the status
// says why, and play goes on by itself once the window is gone.

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>

#include "log/Log.h"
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

int LogLinesWith(const std::string& text) {
    const std::vector<std::string> lines = RecentLogLines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

// A desktop may place the program's own window (a frame's shadow included) over a prompt's
// button. The prompt is not pressed through it, and the user is told why, once, with what to do.
TEST(CoveredGame, APromptUnderTheProgramsOwnWindowSaysSoOnceAndIsAnsweredWhenItMoves) {
    const std::string own = "Tavrin's own window covers the game where it would click";
    const std::string resumed = "auto-play resumed: the game window is clear";
    const int ownBefore = LogLinesWith(own), resumedBefore = LogLinesWith(resumed);
    PlayTable t;
    t.Show(R"({"screen": "ok"})");
    const Point ok = t.ClickToScreen({254, 254});
    const WindowId mine = t.desktop.AddWindow(
        MakeWindowSpec("Tavrin", "Tavrin", {ok.x - 100, ok.y - 300, ok.x + 130, ok.y + 5}));
    t.board.m_screen->AddOwnWindow(mine);
    t.board.m_bAutoPlay = true;
    t.board.m_bPlayMoves = true;
    for (int step = 0; step < 4; ++step) {
        t.desktop.Advance(4000);  // past the wait for a repaint after a click
        t.board.PlayStep(true);
        EXPECT_EQ(Status(t.board), "Tavrin's window covers the game: move it aside") << step;
    }
    EXPECT_TRUE(t.Presses().empty());
    EXPECT_EQ(LogLinesWith(own), ownBefore + 1);

    t.desktop.SetRect(mine, {ok.x + 200, ok.y - 300, ok.x + 430, ok.y + 5});
    t.desktop.Advance(4000);
    t.board.PlayStep(true);
    ASSERT_EQ(t.Presses().size(), 1u);
    EXPECT_EQ(t.Presses()[0], ok);
    EXPECT_EQ(LogLinesWith(resumed), resumedBefore + 1);
}

}  // namespace
}  // namespace tavrin
