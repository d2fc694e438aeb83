// Reading the table when the game area changes: the watch follows the located area, the first
// change of a still picture is read at once and a run of changes again once it settles, a still
// table is read only by the safety poll (or once when a read is asked for), and wherever the
// signal is missing or the table is not read the 900 ms tick reads as before.

#include "tests/app/LoopFixture.h"

namespace tavrin::test {
namespace {

// The game window lies at (100, 100); its game area is (50, 50)-(850, 650) inside it.
constexpr Rect kArea{150, 150, 950, 750};
constexpr Rect kAreaInWindow{50, 50, 850, 650};

class ReadOnChange : public LoopTest {
protected:
    ReadOnChange() { game.area = kArea; }

    // Starts the loop and lets it settle into reading on change: the first tick reads and
    // watches, the next one reads what may have changed before the watch; then the table
    // stands still for a moment.
    void StartWatching() {
        StartLoop();
        timers.Advance(1800);
        ASSERT_TRUE(loop->ReadsOnChange());
        timers.Advance(300);
    }
    void PaintGame(int x, int y) { desktop.PaintWindow(gameWindow, x, y, SimImage(4, 4, 0x00FF00FF)); }
};

TEST_F(ReadOnChange, WatchesTheLocatedAreaOfTheGameWindow) {
    StartWatching();
    EXPECT_EQ(desktop.WatchedWindow(), gameWindow);
    EXPECT_EQ(desktop.WatchedAreaInWindow(), kAreaInWindow);
    // The area moves with the page (scrolled): the watch follows at the next read.
    game.area = Rect{kArea.left, kArea.top + 40, kArea.right, kArea.bottom + 40};
    PaintGame(60, 60);
    timers.Advance(1);
    EXPECT_EQ(desktop.WatchedAreaInWindow(), (Rect{50, 90, 850, 690}));
}

TEST_F(ReadOnChange, StillTableIsReadOnlyByTheSafetyPoll) {
    StartWatching();
    const int reads = loop->IdleReads();
    const int repaints = view.repaints;
    timers.Advance(60000);
    // One read per 10 s at most, and none later than the first tick after 10 s.
    EXPECT_LE(loop->IdleReads() - reads, 6);
    EXPECT_GE(loop->IdleReads() - reads, 5);
    // The ticks between them paint nothing: the panel is repainted for the reads alone.
    EXPECT_EQ(view.repaints - repaints, loop->IdleReads() - reads);
}

TEST_F(ReadOnChange, AReadAskedForReadsTheStillTableAtTheNextTickOnce) {
    StartWatching();
    const int reads = loop->IdleReads();
    loop->ReadSoon();
    timers.Advance(900);
    EXPECT_EQ(loop->IdleReads() - reads, 1);
    timers.Advance(2700);
    EXPECT_EQ(loop->IdleReads() - reads, 1) << "the table still stands: no read until the safety poll";
}

struct PaintCase {
    const char* name;
    bool gameWindow;  // painted in the game window, else in another one lying over the area
    int x, y;         // window coordinates of a 4 x 4 paint
    bool read;
};

class PaintsRead : public ReadOnChange, public ::testing::WithParamInterface<PaintCase> {};

TEST_P(PaintsRead, OnlyInsideTheGameArea) {
    const PaintCase& c = GetParam();
    const WindowId other = desktop.AddWindow(MakeWindowSpec("other", "Other", {300, 300, 500, 500}));
    StartWatching();
    const int reads = loop->IdleReads();
    desktop.PaintWindow(c.gameWindow ? gameWindow : other, c.x, c.y, SimImage(4, 4, 0x000000FF));
    timers.Advance(50);  // past the settling time, far from the safety poll: one read at most
    EXPECT_EQ(loop->IdleReads() - reads, c.read ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Loop, PaintsRead,
    ::testing::Values(PaintCase{"Inside", true, 400, 300, true},
                      PaintCase{"CornerPixelInside", true, 846, 646, true},
                      PaintCase{"JustLeftOfTheArea", true, 46, 300, false},
                      PaintCase{"BelowTheArea", true, 400, 650, false},
                      PaintCase{"AnotherWindowOverTheArea", false, 10, 10, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReadOnChange, AChangeIsReadAtOnceAndARunOfChangesAgainWhenStill) {
    StartWatching();
    const int reads = loop->IdleReads();
    PaintGame(100, 100);
    timers.Advance(1);
    EXPECT_EQ(loop->IdleReads(), reads + 1);
    // A card sliding in: a frame every 16 ms for 80 ms more. Nothing is read while it moves,
    // and the settled picture 20 ms after its last frame.
    for (int frame = 1; frame < 6; ++frame) {
        timers.Advance(15);
        PaintGame(100 + frame * 10, 100);
    }
    timers.Advance(19);
    EXPECT_EQ(loop->IdleReads(), reads + 1);
    timers.Advance(2);
    EXPECT_EQ(loop->IdleReads(), reads + 2);
    timers.Advance(2000);
    EXPECT_EQ(loop->IdleReads(), reads + 2);
}

TEST_F(ReadOnChange, AFirstReadThatSeesNoTableIsLeftToTheSettledRead) {
    StartWatching();
    const int reads = loop->IdleReads();
    game.onTable = false;  // a frame half way through an animation, or another screen
    PaintGame(100, 100);
    timers.Advance(1);
    EXPECT_EQ(loop->IdleReads(), reads + 1);
    EXPECT_EQ(loop->Problem(), TableProblem::None);  // no "waiting" flash yet
    timers.Advance(20);
    EXPECT_EQ(loop->IdleReads(), reads + 2);
    EXPECT_NE(loop->Problem(), TableProblem::None);  // still no table: now it shows
}

TEST_F(ReadOnChange, APictureThatNeverStopsIsReadAboutEveryFifthOfASecond) {
    StartWatching();
    const int reads = loop->IdleReads();
    for (int frame = 0; frame < 62; ++frame) {  // about a second at 60 Hz
        PaintGame(100, 100);
        timers.Advance(16);
    }
    EXPECT_GE(loop->IdleReads() - reads, 4);
    EXPECT_LE(loop->IdleReads() - reads, 7);
}

TEST_F(ReadOnChange, TheGameMinimisedIsToldAtOnceAndItsReturnAtTheNextTick) {
    StartWatching();
    desktop.SetMinimised(gameWindow, true);  // no pixel of it changed, but it no longer shows
    timers.Advance(1);
    EXPECT_EQ(loop->Problem(), TableProblem::BringToFront);
    EXPECT_FALSE(loop->ReadsOnChange());
    desktop.SetMinimised(gameWindow, false);
    timers.Advance(900);
    EXPECT_EQ(loop->Problem(), TableProblem::None);
    EXPECT_TRUE(loop->ReadsOnChange());
}

TEST_F(ReadOnChange, AChangeDuringTheClickPauseIsReadAfterIt) {
    StartWatching();
    player.pause = 1500;
    loop->OnPlayHint();
    timers.KillTimer(kTimerHintReread);
    const int reads = loop->IdleReads();
    PaintGame(200, 200);  // the game answers the click at once
    timers.Advance(1000);
    EXPECT_EQ(loop->IdleReads(), reads);
    timers.Advance(1800);  // up to the first tick after the pause, which reads it once
    EXPECT_EQ(loop->IdleReads(), reads + 1);
}

TEST_F(ReadOnChange, AutoPlayLeavesChangesToTheWorkerAndTheTickReadsThemAfterwards) {
    StartWatching();
    loop->OnStartStop();
    ASSERT_TRUE(loop->IsPlaying());
    const int reads = loop->IdleReads();
    PaintGame(200, 200);
    timers.Advance(500);
    EXPECT_EQ(loop->IdleReads(), reads);
    loop->OnStartStop();
    timers.Advance(900);
    EXPECT_EQ(loop->IdleReads(), reads + 1);
}

TEST_F(ReadOnChange, ATableNoLongerReadEndsTheWatchAndTheTickReadsAgain) {
    StartWatching();
    game.located = false;  // scrolled away: the anchor is lost
    timers.Advance(900);
    EXPECT_FALSE(loop->ReadsOnChange());
    EXPECT_EQ(desktop.WatchedWindow(), kNoWindow);
    const int reads = loop->IdleReads();
    timers.Advance(2700);
    EXPECT_EQ(loop->IdleReads() - reads, 3);
    // Back in view: the next read watches again.
    game.located = true;
    timers.Advance(900);
    EXPECT_TRUE(loop->ReadsOnChange());
}

TEST_F(ReadOnChange, TheGameWindowReplacedIsWatchedAnew) {
    StartWatching();
    desktop.RemoveWindow(gameWindow);  // the browser swapped its window
    SimWindowSpec spec;
    spec.className = "browser";
    spec.title = "Game - Browser";
    spec.rect = {100, 100, 1000, 800};
    gameWindow = desktop.AddWindow(spec);
    game.gameWindow = gameWindow;
    timers.Advance(1800);
    EXPECT_TRUE(loop->ReadsOnChange());
    EXPECT_EQ(desktop.WatchedWindow(), gameWindow);
    timers.Advance(300);
    const int reads = loop->IdleReads();
    PaintGame(200, 200);
    timers.Advance(1);
    EXPECT_EQ(loop->IdleReads(), reads + 1);
}

struct NoSignalCase {
    const char* name;
    bool desktopSignals;
    bool hostPosts;
};

class WithoutTheSignal : public ReadOnChange, public ::testing::WithParamInterface<NoSignalCase> {};

TEST_P(WithoutTheSignal, TheTickReadsAsBefore) {
    desktop.SetChangeSignalAvailable(GetParam().desktopSignals);
    timers.posting = GetParam().hostPosts;
    StartLoop();
    timers.Advance(9000);
    EXPECT_FALSE(loop->ReadsOnChange());
    EXPECT_EQ(loop->IdleReads(), 9);  // every tick but the first, which waits a whole period
}

INSTANTIATE_TEST_SUITE_P(Loop, WithoutTheSignal,
                         ::testing::Values(NoSignalCase{"DesktopWithoutIt", false, true},
                                           NoSignalCase{"HostThatCannotPost", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReadOnChange, ABurstOfChangesIsPostedOnce) {
    StartWatching();
    const int posts = timers.posts.load();
    for (int i = 0; i < 50; ++i) PaintGame(100 + i, 100);
    EXPECT_EQ(timers.posts.load() - posts, 1);
    timers.Advance(30);
    PaintGame(100, 100);
    EXPECT_EQ(timers.posts.load() - posts, 2);
}

TEST_F(ReadOnChange, TheEndOfTheLoopEndsTheWatchAndTheWaker) {
    StartWatching();
    loop.reset();
    EXPECT_EQ(desktop.WatchedWindow(), kNoWindow);
    const int posts = timers.posts.load();
    desktop.WatchArea(gameWindow, kArea);
    PaintGame(100, 100);
    EXPECT_EQ(timers.posts.load(), posts);
}

}  // namespace
}  // namespace tavrin::test
