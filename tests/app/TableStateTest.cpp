// One truthful state: the diagnosis of what keeps the table from being read, the placement
// beside the game, and the control loop dropping stale cards and markers, naming the fix and
// the window it reads, and saying the advice in words.

#include "app/core/TableState.h"
#include "tests/app/LoopFixture.h"

namespace tavrin::test {
namespace {

struct DiagnoseCase {
    const char* name;
    TableFacts facts;
    TableProblem expected;
};

TableFacts Shown(bool read) {
    TableFacts f;
    f.windowKnown = true;
    f.windowShown = true;
    f.tableRead = read;
    f.window = {100, 100, 1100, 900};
    f.screen = {1600, 1000};
    f.gameArea = Rect{300, 200, 810, 700};
    return f;
}

TEST(DiagnoseTable, NamesTheOneThingToFix) {
    std::vector<DiagnoseCase> cases;
    cases.push_back({"read", Shown(true), TableProblem::None});
    TableFacts f = Shown(true);
    f.windowKnown = false;
    cases.push_back({"no window", f, TableProblem::NoGame});
    f = Shown(true);
    f.windowShown = false;  // minimised: the stale "read" of before does not count
    cases.push_back({"minimised", f, TableProblem::BringToFront});
    f = Shown(true);
    f.gameArea = Rect{300, 500, 810, 1000};  // bottom half below the window's edge
    cases.push_back({"cut by the window", f, TableProblem::ScrollIntoView});
    f = Shown(true);
    f.window = {1000, 100, 2000, 900};
    f.gameArea = Rect{1300, 200, 1810, 700};  // past the screen's right edge
    cases.push_back({"cut by the screen", f, TableProblem::ScrollIntoView});
    f = Shown(true);
    f.ownCover = true;
    cases.push_back({"own window over the area", f, TableProblem::OwnWindowCovers});
    f = Shown(true);
    f.foreignCover = true;  // read anyway (the window's own contents): nothing to fix
    cases.push_back({"covered but read", f, TableProblem::None});
    f = Shown(false);
    f.foreignCover = true;
    cases.push_back({"covered", f, TableProblem::BringToFront});
    f = Shown(false);
    f.gameArea.reset();
    f.readBefore = true;  // the anchor scrolled away
    cases.push_back({"scrolled away", f, TableProblem::ScrollIntoView});
    f = Shown(false);
    f.gameArea.reset();
    f.zoomResetSent = true;
    cases.push_back({"never read after the zoom reset", f, TableProblem::SetZoom});
    f = Shown(false);
    f.gameArea.reset();
    cases.push_back({"other page", f, TableProblem::NotRecognised});
    for (const DiagnoseCase& c : cases) EXPECT_EQ(DiagnoseTable(c.facts), c.expected) << c.name;

    EXPECT_STREQ(ProblemStatus(TableProblem::ScrollIntoView), "Scroll the game fully into view");
    EXPECT_STREQ(ProblemStatus(TableProblem::BringToFront), "Bring the browser to the front");
    EXPECT_STREQ(ProblemStatus(TableProblem::SetZoom), "Set the browser zoom to 100 %");
    EXPECT_STREQ(ProblemStatus(TableProblem::NoGame), "");
}

TEST(TeachOffer, ComesAfterTwentySecondsOfOneUnreadWindowOnly) {
    constexpr WindowId kA = 11, kB = 12;
    struct Step {
        const char* name;
        std::uint32_t at;
        TableProblem problem;
        WindowId window;
        bool readBefore;
        bool offered;
    };
    const Step steps[] = {
        {"first unread look", 0, TableProblem::NotRecognised, kA, false, false},
        {"the zoom reset did not help", 19999, TableProblem::SetZoom, kA, false, false},
        {"20 s unread", 20000, TableProblem::SetZoom, kA, false, true},
        {"still unread", 25000, TableProblem::NotRecognised, kA, false, true},
        {"another window starts over", 26000, TableProblem::NotRecognised, kB, false, false},
        {"...and offers after its own 20 s", 46000, TableProblem::NotRecognised, kB, false, true},
        {"covered: another fix first", 47000, TableProblem::BringToFront, kB, false, false},
        {"uncovered: the wait starts again", 48000, TableProblem::NotRecognised, kB, false, false},
        {"", 67999, TableProblem::NotRecognised, kB, false, false},
        {"", 68000, TableProblem::NotRecognised, kB, false, true},
        {"read: never for a window read before", 69000, TableProblem::None, kB, true, false},
        {"", 99000, TableProblem::NotRecognised, kB, true, false},
        {"no window", 100000, TableProblem::NoGame, kNoWindow, false, false},
        {"the clock wraps", 0xFFFFF000u, TableProblem::NotRecognised, kA, false, false},
        {"", 0xFFFFF000u + 20000u, TableProblem::NotRecognised, kA, false, true},
    };
    TeachOffer offer;
    for (const Step& s : steps) {
        offer.Update(s.problem, s.window, s.readBefore, s.at);
        EXPECT_EQ(offer.Offered(), s.offered) << s.name << " at " << s.at;
    }
}

TEST(PlaceBeside, TakesTheSideWithRoomAndStaysOnScreen) {
    const Size own{240, 380};
    const Size screen{1600, 1000};
    struct Case {
        Rect game;
        std::optional<Point> expected;
    };
    const Case cases[] = {
        {{100, 100, 610, 600}, Point{618, 100}},    // right
        {{1000, 700, 1510, 1200}, Point{752, 620}}, // left, pulled up onto the screen
        {{0, 50, 1500, 550}, Point{0, 558}},        // below
        {{0, 500, 1500, 1000}, Point{0, 112}},      // above
        {{0, 0, 1600, 1000}, std::nullopt},         // nowhere
    };
    for (const Case& c : cases) {
        const auto at = PlaceBeside(c.game, own, screen);
        EXPECT_EQ(at, c.expected) << c.game.left << "," << c.game.top;
        if (at) {
            EXPECT_FALSE(Overlaps(Rect{at->x, at->y, at->x + own.width, at->y + own.height}, c.game));
        }
    }
}

TEST(WindowsOver, CountsOnlyOrdinaryWindowsAboveTheGame) {
    auto w = [](WindowId id, Rect r, WindowRole role = WindowRole::Normal, bool visible = true) {
        WindowInfo info;
        info.id = id;
        info.rect = r;
        info.role = role;
        info.visible = visible;
        return info;
    };
    const Rect area{100, 100, 610, 600};
    const std::vector<WindowInfo> stack = {
        w(1, {0, 0, 50, 50}),                         // elsewhere
        w(2, {500, 500, 700, 700}, WindowRole::Tooltip),
        w(3, {500, 500, 700, 700}, WindowRole::Normal, false),
        w(9, {600, 100, 900, 400}),                   // ours, overlapping
        w(5, {0, 0, 2000, 2000}),                     // the game window
        w(6, {0, 0, 2000, 2000}),                     // below it
    };
    auto ours = [](WindowId id) { return id == 9; };
    CoverFacts c = WindowsOver(stack, 5, area, ours);
    EXPECT_TRUE(c.own);
    EXPECT_FALSE(c.foreign);
    c = WindowsOver(stack, 5, area, [](WindowId) { return false; });
    EXPECT_TRUE(c.foreign);
}

// --- the loop ---

class TableStateLoop : public LoopTest {
protected:
    void SeeTable() {
        std::lock_guard<std::recursive_mutex> hold(board.m_lock);
        board.m_bShowTable = true;
        board.m_bActionShown = true;
        board.m_bShowHint = true;
        board.m_handDealer.Add(Card(3, kSuitClubs));
        board.m_cardsOnTable.Add(Card(10, kSuitSpades));
    }
};

TEST_F(TableStateLoop, LosingTheTableDropsTheStaleTableAndNamesTheFix) {
    StartLoop();
    timers.Advance(1800);
    SeeTable();
    timers.Advance(900);
    EXPECT_EQ(loop->Problem(), TableProblem::None);
    EXPECT_TRUE(board.m_bShowTable);
    EXPECT_TRUE(Enabled(kBtnPlayHint));

    // The page scrolls: the anchor is gone; the board's flags still say "on the table".
    game.located = false;
    {
        std::lock_guard<std::recursive_mutex> hold(board.m_lock);
        board.m_bOnTable = true;
    }
    game.onTable = true;
    timers.Advance(900);
    EXPECT_EQ(loop->Problem(), TableProblem::ScrollIntoView);
    EXPECT_FALSE(board.m_bShowTable) << "no stale cards on the panel";
    EXPECT_TRUE(board.m_arrMoves.empty()) << "no stale markers";
    EXPECT_EQ(view.status[0], "Scroll the game fully into view");
    EXPECT_FALSE(Enabled(kBtnShowHint));
    EXPECT_FALSE(Enabled(kBtnPlayHint));
    EXPECT_TRUE(Enabled(kBtnStartStop));

    // Minimised: the browser must come back first.
    desktop.SetMinimised(gameWindow, true);
    timers.Advance(900);
    EXPECT_EQ(view.status[0], "Bring the browser to the front");

    desktop.SetMinimised(gameWindow, false);
    game.located = true;
    timers.Advance(1800);
    EXPECT_EQ(loop->Problem(), TableProblem::None);
    EXPECT_TRUE(Enabled(kBtnPlayHint));
    EXPECT_NE(view.status[0], "Scroll the game fully into view");
}

TEST_F(TableStateLoop, AnotherWindowInFrontIsNamed) {
    StartLoop();
    timers.Advance(1800);
    game.onTable = false;
    desktop.AddWindow(MakeWindowSpec("editor", "Notes", {0, 0, 1200, 900}));
    timers.Advance(900);
    EXPECT_EQ(view.status[0], "Bring the browser to the front");
}

TEST_F(TableStateLoop, AWindowNeverReadOffersTeachingAfterAWhile) {
    game.onTable = false;
    StartLoop();
    timers.Advance(18000);
    EXPECT_EQ(loop->Problem(), TableProblem::NotRecognised);
    EXPECT_FALSE(loop->OffersTeach());
    EXPECT_NE(view.status[0], kStatusTeach);
    timers.Advance(4000);
    EXPECT_TRUE(loop->OffersTeach());
    EXPECT_EQ(view.status[0], "Teach Tavrin this table...");

    // Once read, the window's look is known: losing the table later is no reason to teach it.
    game.onTable = true;
    timers.Advance(1800);
    EXPECT_FALSE(loop->OffersTeach());
    EXPECT_NE(view.status[0], kStatusTeach);
    game.onTable = false;
    timers.Advance(30000);
    EXPECT_FALSE(loop->OffersTeach());
}

TEST_F(TableStateLoop, ANewWindowIsNamedForAFewSeconds) {
    StartLoop();
    timers.Advance(1800);
    EXPECT_EQ(view.status[0], "Reading: Game - Browser");
    timers.Advance(3600);
    EXPECT_EQ(view.status[0], "Monitoring game");
}

TEST_F(TableStateLoop, AdviceInWordsWhileMarkersShow) {
    StartLoop();
    timers.Advance(1800);
    {
        std::lock_guard<std::recursive_mutex> hold(board.m_lock);
        board.m_bShowTable = true;
        board.m_bShowHint = true;
        board.m_handDealer.Add(Card(3, kSuitClubs));
        board.m_handPlayer.Add(Card(10, kSuitSpades));
        board.m_handPlayer.Add(Card(2, kSuitHearts));
        board.m_bHitShown = true;
        board.m_bStandShown = true;
        board.m_bActionShown = true;
    }
    loop->RefreshBoard();
    EXPECT_EQ(loop->AdviceText(), "Hit \u2014 hard 12 against 3");
    view.expanded = false;  // collapsed: the one line carries the advice
    timers.Advance(3600);
    loop->RefreshBoard();
    EXPECT_EQ(view.status[0], "Hit \u2014 hard 12 against 3");
}

}  // namespace
}  // namespace tavrin::test
