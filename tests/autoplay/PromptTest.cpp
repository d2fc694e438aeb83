// The game's prompts and end-of-game screens, read off rendered screens by the whole assembled
// board and answered with clicks where the game's buttons are.

#include <gtest/gtest.h>

#include "tests/support/PlayTable.h"

namespace tavrin {
namespace {

using testsupport::PlayTable;

struct PromptFixture : ::testing::Test {
    PlayTable t;
    CTavrinBoard& board = t.board;

    // One step that may click (as the worker's) or not (as the idle read's).
    bool Step(const std::string& sceneJson, bool click) {
        t.Show(sceneJson);
        board.m_bPlayMoves = click;
        return board.PlayStep(true);
    }
};

TEST_F(PromptFixture, EachPromptIsAnsweredWithOneClickOnItsButton) {
    struct Case {
        const char* scene;
        Point click;
        int picture;
    } cases[] = {
        {R"({"screen": "seat"})", {248, 346}, 5207},
        {R"({"screen": "ok"})", {254, 254}, 5176},
        {R"({"screen": "ok-lower"})", {250, 339}, 5176},
        {R"({"screen": "shuffle"})", {243, 404}, 5176},
        {R"({"screen": "insurance"})", {264, 282}, 5558},
    };
    for (const Case& c : cases) {
        t.desktop.ClearEvents();
        t.desktop.SetUserPointer({11, 12});
        EXPECT_FALSE(Step(c.scene, true)) << c.scene;
        EXPECT_EQ(t.Presses(), std::vector<Point>{t.ClickToScreen(c.click)}) << c.scene;
        EXPECT_EQ(t.desktop.PointerPosition(), (Point{11, 12})) << "cursor restored";
        EXPECT_EQ(board.m_strStatus, "Monitoring game");
        EXPECT_EQ(board.m_nPauseMs.load(), 500);
        EXPECT_FALSE(board.m_bOnTable);
        EXPECT_FALSE(board.m_bShowMessage) << "the click took the picture away";
        ASSERT_TRUE(board.m_imgMessage);
        CExtBitmap want;
        want.LoadFromResource(c.picture);
        EXPECT_EQ(board.m_imgMessage->GetSize(), want.GetSize()) << c.scene;
    }
}

TEST_F(PromptFixture, InsuranceIsBoughtAtATrueCountOfThreeOrWhenAlwaysBought) {
    struct Case {
        int running;  // full shoe: true count = running / 6
        int always;
        Point click;
    } cases[] = {{18, 0, {201, 282}}, {12, 0, {264, 282}}, {12, 1, {201, 282}}, {-30, 1, {201, 282}}};
    for (const Case& c : cases) {
        t.desktop.ClearEvents();
        board.m_nRunningCount = c.running;
        board.m_nRoundCount = 0;
        board.m_nCardsLeft = 312;
        board.m_bBuyInsurance = c.always;
        t.desktop.Advance(3000);  // the same picture again: only after the stale-picture wait
        Step(R"({"screen": "insurance"})", true);
        EXPECT_EQ(t.Presses(), std::vector<Point>{t.ClickToScreen(c.click)}) << c.running << " " << c.always;
    }
}

TEST_F(PromptFixture, TheShuffleResetsTheCountEvenWhenOnlyHinting) {
    board.m_nRunningCount = 7;
    board.m_nRoundCount = 2;
    board.m_nCardsLeft = 100;
    Step(R"({"screen": "shuffle"})", false);
    EXPECT_TRUE(t.Presses().empty());
    EXPECT_TRUE(board.m_bShowMessage) << "the picture stays to show which button to press";
    EXPECT_EQ(board.m_nRunningCount, 0);
    EXPECT_EQ(board.m_nRoundCount, 0);
    EXPECT_EQ(board.m_nCardsLeft, 312);
}

TEST_F(PromptFixture, TheWaitingForPlayersWindowIsAnsweredWhenPlayingWithRobots) {
    t.desktop.AddWindow(MakeWindowSpec("Dialog", "Waiting for Player(s)", {0, 0, 200, 100}));
    t.desktop.Raise(t.browser);
    board.m_bPlayWithRobot = 0;
    Step(R"({"screen": "table", "betting": true, "betAmount": 5})", true);
    EXPECT_EQ(t.Presses(), std::vector<Point>{t.ClickToScreen({253, 466})}) << "without robots: the deal";

    t.desktop.ClearEvents();
    board.m_bPlayWithRobot = 1;
    t.desktop.Advance(3000);  // the same picture again: only after the stale-picture wait
    EXPECT_FALSE(Step(R"({"screen": "table", "betting": true, "betAmount": 5})", true));
    EXPECT_EQ(t.Presses(), std::vector<Point>{t.ClickToScreen({150, 120})});
    EXPECT_EQ(board.m_nPauseMs.load(), 500);
}

// A browser repaints a moment after a click. A read in that moment still shows the picture the
// click was planned from; clicking from it again would land where the game has moved on. The
// same picture gets no click for 3 s (a game that ignored the click gets it again after that);
// a changed picture is clicked at once.
TEST_F(PromptFixture, APictureAlreadyClickedFromIsNotClickedAgainUntilItChangesOrThreeSecondsPass) {
    const char* betting = R"({"screen": "table", "betting": true, "betAmount": 5})";
    Step(betting, true);
    EXPECT_EQ(t.Presses().size(), 1u);
    t.desktop.ClearEvents();
    t.desktop.Advance(600);
    Step(betting, true);
    EXPECT_TRUE(t.Presses().empty()) << "the game has not repainted since the deal";
    Step(R"({"screen": "insurance"})", true);
    EXPECT_EQ(t.Presses().size(), 1u) << "a new picture is answered at once";
    t.desktop.ClearEvents();
    Step(betting, true);
    EXPECT_EQ(t.Presses().size(), 1u) << "the betting picture differs from the insurance one";
    t.desktop.ClearEvents();
    t.desktop.Advance(3000);
    Step(betting, true);
    EXPECT_EQ(t.Presses().size(), 1u) << "an unchanged picture is clicked again after 3 s";
}

TEST_F(PromptFixture, TheBadgeScreenTalliesOnceAndStopsOrPlaysAgain) {
    board.m_bAutoPlay = true;
    board.m_bPlayAgain = false;
    Step(R"({"screen": "badge", "badgeAmount": 340})", true);
    EXPECT_EQ(board.m_nTotalWon, 340);
    EXPECT_EQ(board.m_nGames, 1);
    EXPECT_EQ(board.m_nBestWin, 340);
    EXPECT_TRUE(board.m_bRoundOver);
    EXPECT_EQ(board.m_nPauseMs.load(), 1000);
    EXPECT_EQ(board.m_strStatus, "Monitoring game");
    EXPECT_TRUE(t.Presses().empty());

    Step(R"({"screen": "badge", "badgeAmount": 340})", true);
    EXPECT_EQ(board.m_nTotalWon, 340) << "the same screen is not tallied twice";

    board.m_bPlayAgain = true;
    Step(R"({"screen": "badge", "badgeAmount": 340})", true);
    EXPECT_FALSE(board.m_bRoundOver);
    EXPECT_EQ(board.m_nPauseMs.load(), 1500);

    // Hint mode: tallied, but play is not over.
    board.m_bRoundOver = false;
    board.m_bPlayAgain = false;
    Step(R"({"screen": "table", "betting": true})", false);  // off the badge: counted again next time
    EXPECT_FALSE(board.m_bGameCounted);
    Step(R"({"screen": "badge", "badgeAmount": 60})", false);
    EXPECT_EQ(board.m_nTotalWon, 400);
    EXPECT_EQ(board.m_nGames, 2);
    EXPECT_FALSE(board.m_bRoundOver);
}

TEST_F(PromptFixture, TheEndOfGamePanelIsClickedAwayOnlyWhenPlayingAgain) {
    board.m_bAutoPlay = true;
    board.m_bPlayAgain = false;
    t.resultPanel = 125;
    Step(R"({"screen": "table"})", true);
    EXPECT_EQ(board.m_nTotalWon, 125);
    EXPECT_TRUE(board.m_bRoundOver);
    EXPECT_EQ(board.m_nPauseMs.load(), 1000);
    EXPECT_TRUE(t.Presses().empty());

    board.m_bPlayAgain = true;
    t.desktop.SetUserPointer({20, 30});
    Step(R"({"screen": "table"})", true);
    EXPECT_EQ(board.m_nTotalWon, 125);
    EXPECT_FALSE(board.m_bRoundOver);
    EXPECT_EQ(board.m_nPauseMs.load(), 1500);
    const auto presses = t.Presses();
    ASSERT_EQ(presses.size(), 1u);
    int ox = 0, oy = 0;
    board.m_screen->GetOrigin(ox, oy);
    const Rect win = t.desktop.GetWindow(t.browser)->rect;
    const Rect dismiss{win.left + ox + 11, win.top + oy - 6, win.left + ox + 123, win.top + oy + 21};
    EXPECT_TRUE(dismiss.Contains(presses[0]));
    EXPECT_EQ(t.desktop.PointerPosition(), (Point{20, 30}));
}

TEST_F(PromptFixture, AStepThatMayClickLeavesTheUserHoldingTheButtonAlone) {
    board.m_nBetValue = 4;  // 20
    t.Show(R"({"screen": "table", "betting": true, "betAmount": 10, "chip": 10})");
    board.m_bPlayMoves = true;
    ASSERT_TRUE(board.FindGame() && board.ReadGameLocked());
    t.desktop.SetUserButton(MouseButton::Left, true);
    // The read itself is skipped while the button is down, so plan from the table already read.
    EXPECT_FALSE(board.PlayStep(false));
    EXPECT_TRUE(t.Presses().empty());
    EXPECT_EQ(board.m_arrMoves.size(), 9u + 3u + 1u) << "the plan is kept";
}

TEST_F(PromptFixture, AnEightBitDisplayNeverYieldsATableRead) {
    // At 8 bits the colours are cut to 3-3-2: the game is not even located any more, and a
    // capture that did get through would be refused by its depth.
    t.desktop.SetColourDepth(8);
    for (int i = 0; i < 7; ++i) EXPECT_FALSE(Step(R"({"screen": "table", "betting": true})", true));
    EXPECT_FALSE(board.m_bOnTable);
    EXPECT_TRUE(t.Presses().empty());
    t.desktop.SetColourDepth(16);
    bool read = false;
    for (int i = 0; i < 6 && !read; ++i) read = Step(R"({"screen": "table", "betting": true})", false);
    EXPECT_TRUE(read) << "16 bits are read again once the search has come round";
    EXPECT_EQ(board.m_nColorDepth, 16);
}

TEST_F(PromptFixture, SwappedButtonsClickWithTheRightButton) {
    t.desktop.SetButtonsSwapped(true);
    Step(R"({"screen": "ok"})", true);
    EXPECT_TRUE(t.Presses(MouseButton::Left).empty());
    EXPECT_EQ(t.Presses(MouseButton::Right), std::vector<Point>{t.ClickToScreen({254, 254})});
}

}  // namespace
}  // namespace tavrin
