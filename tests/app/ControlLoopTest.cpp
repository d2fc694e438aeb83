// The control loop's rules on the simulated desktop and a fake clock: button states per control
// state, Start/Stop, the supervision stops, the play-time limit, Show Hint and Play Hint timing,
// the options applied at run time.

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/app/LoopFixture.h"

namespace tavrin::test {
namespace {

constexpr std::uint32_t kHour = 3600u * 1000u;

// --- button states ---

struct ButtonCase {
    const char* name;
    bool gameFound;
    bool onTable;  // the idle read sees the table
    bool playing;
    bool expanded;
    bool start, showHint, playHint;
};

class ButtonStates : public LoopTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(ButtonStates, FollowTheControlStateAtTheNextMonitorTick) {
    const ButtonCase& c = GetParam();
    if (!c.gameFound) game.gameWindow = kNoWindow;
    game.onTable = c.onTable;
    view.expanded = c.expanded;
    StartLoop();
    // Start-up disables all three until the first 900 ms tick.
    EXPECT_FALSE(Enabled(kBtnStartStop));
    EXPECT_FALSE(Enabled(kBtnShowHint));
    EXPECT_FALSE(Enabled(kBtnPlayHint));
    if (c.playing) {
        loop->OnStartStop();
        ASSERT_TRUE(loop->IsPlaying());
    }
    timers.Advance(1800);  // the first idle read happens after the first full 900 ms pause
    EXPECT_EQ(Enabled(kBtnStartStop), c.start);
    EXPECT_EQ(Enabled(kBtnShowHint), c.showHint);
    EXPECT_EQ(Enabled(kBtnPlayHint), c.playHint);
}

INSTANTIATE_TEST_SUITE_P(
    Loop, ButtonStates,
    ::testing::Values(ButtonCase{"Searching", false, false, false, true, false, false, false},
                      ButtonCase{"Monitoring", true, true, false, true, true, true, true},
                      ButtonCase{"MonitoringCollapsed", true, true, false, false, true, false, true},
                      // A window without a readable table: the hint buttons could not act.
                      ButtonCase{"WindowWithoutTable", true, false, false, true, true, false, false},
                      ButtonCase{"Playing", true, true, true, true, true, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoopTest, LosingTheGameWhilePlayingKeepsStopEnabled) {
    StartLoop();
    loop->OnStartStop();
    ASSERT_TRUE(loop->IsPlaying());
    board.m_hGameWnd = kNoWindow;
    timers.Advance(900);
    EXPECT_TRUE(Enabled(kBtnStartStop));
    EXPECT_FALSE(Enabled(kBtnShowHint));
    EXPECT_FALSE(Enabled(kBtnPlayHint));
}

// --- Start and Stop ---

TEST_F(LoopTest, StartIsRefusedWithoutAGameWindow) {
    game.gameWindow = kNoWindow;
    StartLoop();
    loop->OnStartStop();
    EXPECT_FALSE(loop->IsPlaying());
    EXPECT_FALSE(view.stopLook);
    EXPECT_FALSE(timers.Running(kTimerSupervise));
    EXPECT_FALSE(timers.Running(kTimerPlayTime));
    EXPECT_EQ(player.starts, 0);
    EXPECT_FALSE(board.m_bAutoPlay);
}

TEST_F(LoopTest, StartIsRefusedWhileThePrimaryButtonIsHeld) {
    StartLoop();
    for (bool swapped : {false, true}) {
        desktop.SetButtonsSwapped(swapped);
        const MouseButton primary = swapped ? MouseButton::Right : MouseButton::Left;
        desktop.SetUserButton(primary, true);
        loop->OnStartStop();
        EXPECT_FALSE(loop->IsPlaying());
        EXPECT_EQ(player.starts, 0);
        EXPECT_FALSE(timers.Running(kTimerSupervise));
        desktop.SetUserButton(primary, false);
    }
}

TEST_F(LoopTest, StartRunsTheWorkerAndTheSupervisionTimers) {
    options.PlaySpeed = 700;
    StartLoop();
    loop->OnStartStop();
    EXPECT_TRUE(loop->IsPlaying());
    EXPECT_TRUE(board.m_bAutoPlay);
    EXPECT_EQ(player.starts, 1);
    EXPECT_EQ(board.m_nCycleMs, 700);
    EXPECT_EQ(timers.Period(kTimerSupervise), 200u);
    EXPECT_EQ(timers.Period(kTimerPlayTime), 1000u);
    EXPECT_TRUE(view.stopLook);
    EXPECT_TRUE(Enabled(kBtnStartStop));
    EXPECT_FALSE(Enabled(kBtnShowHint));
    EXPECT_FALSE(Enabled(kBtnPlayHint));
    EXPECT_EQ(view.status[1], "00:00:00");
    EXPECT_FALSE(view.busyNow);
}

TEST_F(LoopTest, StopEndsTheWorkerAndShowsMonitoring) {
    StartLoop();
    loop->OnStartStop();
    loop->OnPlayHint();  // leaves a re-read pending; Stop ends it too
    board.m_nStepCount = 3;
    loop->OnStartStop();
    EXPECT_FALSE(loop->IsPlaying());
    EXPECT_FALSE(board.m_bAutoPlay);
    EXPECT_EQ(player.stops, 1);
    EXPECT_EQ(board.m_nStepCount, 0);  // stopped with the reset flag
    EXPECT_FALSE(timers.Running(kTimerSupervise));
    EXPECT_FALSE(timers.Running(kTimerPlayTime));
    EXPECT_FALSE(timers.Running(kTimerHintReread));
    EXPECT_FALSE(view.stopLook);
    EXPECT_TRUE(Enabled(kBtnStartStop));
    EXPECT_TRUE(Enabled(kBtnShowHint));
    EXPECT_TRUE(Enabled(kBtnPlayHint));
    EXPECT_EQ(view.status[0], "Monitoring game");
}

// --- supervision ---

class Supervision : public LoopTest {
protected:
    void SetUp() override {
        StartLoop();
        loop->OnStartStop();
        ASSERT_TRUE(loop->IsPlaying());
    }
    // One worker cycle completes, then the next 200 ms supervision tick looks at it.
    void Cycle() {
        board.m_nStepCount.fetch_add(1);
        timers.Advance(200);
    }
};

TEST_F(Supervision, GameOverWithoutPlayAgainStops) {
    board.m_bPlayAgain = false;
    board.m_bRoundOver = true;
    timers.Advance(1000);  // no completed cycle: nothing is checked
    EXPECT_TRUE(loop->IsPlaying());
    Cycle();
    EXPECT_FALSE(loop->IsPlaying());
    EXPECT_FALSE(board.m_bRoundOver);
}

TEST_F(Supervision, GameOverWithPlayAgainGoesOn) {
    board.m_bPlayAgain = true;
    board.m_bRoundOver = true;
    Cycle();
    EXPECT_TRUE(loop->IsPlaying());
}

TEST_F(Supervision, LosingTheGameWindowStops) {
    for (int how = 0; how < 3; ++how) {
        if (!loop->IsPlaying()) loop->OnStartStop();
        ASSERT_TRUE(loop->IsPlaying());
        if (how == 0) desktop.SetMinimised(gameWindow, true);
        if (how == 1) desktop.SetVisible(gameWindow, false);
        if (how == 2) desktop.RemoveWindow(gameWindow);
        Cycle();
        EXPECT_FALSE(loop->IsPlaying()) << "case " << how;
        desktop.SetMinimised(gameWindow, false);
        desktop.SetVisible(gameWindow, true);
    }
}

// A still hold is timed from the last tick that saw the button up, and looked at on every tick
// whether or not the worker completed a cycle: 3.2 s always stops, 2.5 s never does, for every
// phase of the press against the 200 ms ticks and with a fast, slow or stalled worker.
struct HoldCase {
    const char* name;
    std::uint32_t cycleEveryMs;  // 0: the worker never completes a cycle
};

class HoldPhases : public Supervision, public ::testing::WithParamInterface<HoldCase> {
protected:
    // Advances `ms` in steps of 10 ms, completing a worker cycle every cycleEveryMs.
    void Run(std::uint32_t ms) {
        for (std::uint32_t t = 0; t < ms; t += 10) {
            const std::uint32_t every = GetParam().cycleEveryMs;
            if (every != 0 && (m_elapsed += 10) % every == 0) board.m_nStepCount.fetch_add(1);
            timers.Advance(10);
        }
    }
    std::uint32_t m_elapsed = 0;
};

TEST_P(HoldPhases, ThreePointTwoSecondsAlwaysStopsTwoPointFiveNever) {
    desktop.SetUserPointer({500, 500});
    for (std::uint32_t phase = 0; phase < 200; phase += 30) {
        if (!loop->IsPlaying()) loop->OnStartStop();
        ASSERT_TRUE(loop->IsPlaying());
        Run(200 + phase);
        desktop.SetUserButton(MouseButton::Left, true);
        Run(2500);
        desktop.SetUserButton(MouseButton::Left, false);
        EXPECT_TRUE(loop->IsPlaying()) << "2.5 s hold stopped play, phase " << phase;
        Run(400);
        desktop.SetUserButton(MouseButton::Left, true);
        Run(3200);
        desktop.SetUserButton(MouseButton::Left, false);
        EXPECT_FALSE(loop->IsPlaying()) << "3.2 s hold went unseen, phase " << phase;
        Run(400);
    }
}

INSTANTIATE_TEST_SUITE_P(Loop, HoldPhases,
                         ::testing::Values(HoldCase{"FastWorker", 200}, HoldCase{"SlowWorker", 1700},
                                           HoldCase{"StalledWorker", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Supervision, MovingMoreThanFifteenPixelsRestartsTheHold) {
    desktop.SetUserPointer({500, 500});
    desktop.SetUserButton(MouseButton::Left, true);
    for (int i = 0; i < 10; ++i) timers.Advance(200);  // 2000 ms
    desktop.SetUserPointer({509, 512});  // exactly 15 px: still the same place
    timers.Advance(200);
    desktop.SetUserPointer({516, 500});  // 16 px from where the hold began: a new hold starts
    timers.Advance(200);
    for (int i = 0; i < 14; ++i) timers.Advance(200);
    EXPECT_TRUE(loop->IsPlaying());
    timers.Advance(200);
    EXPECT_FALSE(loop->IsPlaying());
}

TEST_F(Supervision, ReleasingTheButtonRestartsTheHold) {
    desktop.SetUserPointer({500, 500});
    desktop.SetUserButton(MouseButton::Left, true);
    for (int i = 0; i < 12; ++i) timers.Advance(200);
    desktop.SetUserButton(MouseButton::Left, false);
    timers.Advance(200);
    desktop.SetUserButton(MouseButton::Left, true);
    for (int i = 0; i < 14; ++i) timers.Advance(200);
    EXPECT_TRUE(loop->IsPlaying());
    timers.Advance(200);
    EXPECT_FALSE(loop->IsPlaying());
}

TEST_F(Supervision, SwappedButtonsHoldTheRightButton) {
    desktop.SetButtonsSwapped(true);
    desktop.SetUserButton(MouseButton::Left, true);  // the secondary button: not a hold
    timers.Advance(4000);
    EXPECT_TRUE(loop->IsPlaying());
    desktop.SetUserButton(MouseButton::Left, false);
    desktop.SetUserButton(MouseButton::Right, true);
    timers.Advance(3200);
    EXPECT_FALSE(loop->IsPlaying());
}

TEST_F(Supervision, TicksWithoutACompletedCycleLeaveTheWindowChecksAlone) {
    desktop.RemoveWindow(gameWindow);
    {
        std::lock_guard<std::recursive_mutex> hold(board.m_lock);
        board.m_strStatus = "Playing";
    }
    timers.Advance(10000);
    EXPECT_TRUE(loop->IsPlaying());
    EXPECT_EQ(view.status[0], "Playing");
}

TEST_F(Supervision, TheStopKeyStopsAtOnceAndSaysSo) {
    EXPECT_EQ(desktop.GrabbedKey(), "Pause");
    desktop.PressUserKey("F12");  // not the stop key
    timers.Advance(200);
    EXPECT_TRUE(loop->IsPlaying());
    desktop.PressUserKey("Pause");
    timers.Advance(200);  // the next supervision tick, no worker cycle needed
    EXPECT_FALSE(loop->IsPlaying());
    EXPECT_EQ(view.status[0], "Auto-play stopped by the Pause key");
    timers.Advance(900);  // a monitor tick reads the table: the reason stays in view
    EXPECT_EQ(view.status[0], "Auto-play stopped by the Pause key");
    timers.Advance(5000);
    EXPECT_EQ(view.status[0], "Monitoring game");
}

TEST_F(Supervision, APointerTheUserTookStopsAtTheNextTickAndSaysSo) {
    // Desktops without a button state (Wayland): the user moving the mouse away takes it back.
    timers.Advance(200);
    EXPECT_TRUE(loop->IsPlaying());
    desktop.SetPointerTakenByUser(true);
    timers.Advance(200);  // the next supervision tick, no worker cycle needed
    EXPECT_FALSE(loop->IsPlaying());
    EXPECT_EQ(view.status[0], kStatusPointerTaken);
}

TEST_F(LoopTest, ADesktopThatCannotBeReadSaysWhyAndAutoStartWaitsForTheTable) {
    desktop.SetProblem("Screen sharing was not allowed");
    StartLoop();
    loop->SetAutoStart(true);
    timers.Advance(2000);
    EXPECT_EQ(view.status[0], "Screen sharing was not allowed");
    EXPECT_FALSE(loop->IsPlaying());
    desktop.SetProblem("");
    timers.Advance(2000);
    EXPECT_TRUE(loop->IsPlaying());  // --autoplay: started at the first read of the table
    loop->OnStartStop();
    timers.Advance(2000);
    EXPECT_FALSE(loop->IsPlaying());  // once only
}

TEST_F(LoopTest, StopKeyPressedWhileIdleStopsNothingLater) {
    StartLoop();
    desktop.PressUserKey("Pause");
    timers.Advance(900);
    loop->OnStartStop();
    timers.Advance(400);
    EXPECT_TRUE(loop->IsPlaying());
}

TEST_F(LoopTest, StopKeyFollowsTheOptions) {
    desktop.SetKeyHeldElsewhere("F9");
    options.StopKey = "F12";
    StartLoop();
    EXPECT_EQ(desktop.GrabbedKey(), "F12");
    options.StopKey = "F9";  // another program holds it: no key, play still stops by the mouse
    loop->ApplyOptions(false);
    EXPECT_EQ(desktop.GrabbedKey(), "");
    options.StopKey = "";
    loop->ApplyOptions(false);
    EXPECT_EQ(desktop.GrabbedKey(), "");
}

TEST_F(Supervision, KeepsTheGameWindowInFrontWhileTheMouseIsFree) {
    SimWindowSpec other;
    other.rect = {0, 0, 300, 300};
    const WindowId cover = desktop.AddWindow(other);
    desktop.SetForeground(cover);
    desktop.SetUserButton(MouseButton::Left, true);
    for (int i = 0; i < 5; ++i) {  // a drag: the button held, the pointer moving
        desktop.SetUserPointer({400 + 20 * i, 400});
        timers.Advance(1000);
    }
    ASSERT_TRUE(loop->IsPlaying());
    EXPECT_EQ(desktop.ForegroundWindow(), cover);  // the user holds the mouse: left alone
    desktop.SetUserButton(MouseButton::Left, false);
    timers.Advance(5000);
    EXPECT_EQ(desktop.ForegroundWindow(), gameWindow);
}

// --- play time ---

TEST(PlayTime, LimitsAndElapsedText) {
    EXPECT_EQ(PlayTimeLimitMs(0), 0u);
    EXPECT_EQ(PlayTimeLimitMs(1), 1 * kHour);
    EXPECT_EQ(PlayTimeLimitMs(3), 4 * kHour);
    EXPECT_EQ(PlayTimeLimitMs(6), 24 * kHour);
    EXPECT_EQ(PlayTimeLimitMs(7), 0u);
    EXPECT_EQ(PlayTimeLimitMs(-1), 0u);
    EXPECT_EQ(FormatElapsed(0), "00:00:00");
    EXPECT_EQ(FormatElapsed(3723999), "01:02:03");
    EXPECT_EQ(FormatElapsed(24 * kHour), "00:00:00");  // wraps like a time of day
    EXPECT_EQ(FormatElapsed(25 * kHour + 1000), "01:00:01");
}

struct PlayTimeCase {
    int playTime;
    std::uint32_t stopsAfter;  // 0: never within 25 hours
};

class PlayTimeLimit : public LoopTest, public ::testing::WithParamInterface<PlayTimeCase> {};

TEST_P(PlayTimeLimit, StopsWhenTheTimeHasPassed) {
    options.PlayTime = GetParam().playTime;
    StartLoop();
    loop->OnStartStop();
    const std::uint32_t limit = GetParam().stopsAfter;
    if (limit == 0) {
        for (int h = 0; h < 25; ++h) timers.Advance(kHour);
        EXPECT_TRUE(loop->IsPlaying());
        return;
    }
    timers.Advance(limit - 1000);
    EXPECT_TRUE(loop->IsPlaying());
    timers.Advance(1000);
    EXPECT_FALSE(loop->IsPlaying());
    // The elapsed text of the last tick before the stop stays in slot 1.
    EXPECT_EQ(view.status[1], FormatElapsed(limit));
}

INSTANTIATE_TEST_SUITE_P(Loop, PlayTimeLimit,
                         ::testing::Values(PlayTimeCase{0, 0}, PlayTimeCase{1, kHour},
                                           PlayTimeCase{2, 2 * kHour}, PlayTimeCase{6, 24 * kHour},
                                           PlayTimeCase{9, 0}),
                         [](const auto& info) {
                             return "PlayTime" + std::to_string(info.param.playTime);
                         });

// --- Show Hint ---

TEST_F(LoopTest, ShowHintShowsTheMarkersForThePausePlusTwoSeconds) {
    StartLoop();
    player.pause = 500;
    loop->OnShowHint();
    EXPECT_TRUE(board.m_bShowHint);
    EXPECT_FALSE(board.m_bPlayMoves);
    EXPECT_EQ(player.clickingSteps, 0);
    EXPECT_EQ(timers.Period(kTimerHintEnd), 2500u);
    timers.Advance(2499);
    EXPECT_TRUE(board.m_bShowHint);
    timers.Advance(1);
    EXPECT_FALSE(board.m_bShowHint);
    EXPECT_FALSE(timers.Running(kTimerHintEnd));
}

TEST_F(LoopTest, ShowHintWithAlwaysHintKeepsTheMarkers) {
    options.AlwaysHint = 1;
    StartLoop();
    loop->OnShowHint();
    timers.Advance(10000);
    EXPECT_TRUE(board.m_bShowHint);
}

TEST_F(LoopTest, ShowHintThatCannotReadShowsTheBoardStatus) {
    StartLoop();
    game.onTable = false;
    loop->OnShowHint();
    EXPECT_EQ(view.status[0], " Waiting");
}

// --- Play Hint ---

TEST_F(LoopTest, PlayHintClicksOnceAndReReadsAfterThePause) {
    StartLoop();
    timers.KillTimer(kTimerMonitor);  // only the follow-up reads here
    player.pause = 1000;
    loop->OnPlayHint();
    EXPECT_EQ(player.clickingSteps, 1);
    EXPECT_EQ(timers.Period(kTimerHintReread), 1600u);
    EXPECT_TRUE(board.m_arrMoves.empty());  // AlwaysHint off: the played moves are cleared
    const int reads = game.reads;
    timers.Advance(1600);
    EXPECT_EQ(game.reads, reads + 1);
    EXPECT_FALSE(timers.Running(kTimerHintReread));
    EXPECT_EQ(loop->HintRetries(), 0);
}

TEST_F(LoopTest, PlayHintRetriesTheReReadTenTimes) {
    StartLoop();
    timers.KillTimer(kTimerMonitor);  // only the follow-up reads here
    loop->OnPlayHint();
    game.onTable = false;
    const int reads = game.reads;
    timers.Advance(600);  // first re-read fails
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(timers.Period(kTimerHintReread), 300u) << i;
        timers.Advance(300);
    }
    EXPECT_EQ(game.reads, reads + 11);
    EXPECT_EQ(loop->HintRetries(), 11);
    EXPECT_FALSE(timers.Running(kTimerHintReread));
    timers.Advance(3000);
    EXPECT_EQ(game.reads, reads + 11);
}

TEST_F(LoopTest, PlayHintFollowUpShowsTheNextAdviceWithAlwaysHint) {
    options.AlwaysHint = 1;
    StartLoop();
    board.m_bShowHint = false;
    loop->OnPlayHint();
    EXPECT_FALSE(board.m_arrMoves.empty());
    const int steps = player.steps;
    timers.Advance(600);
    EXPECT_EQ(player.steps, steps + 1);  // Show Hint ran after the re-read found the table
    EXPECT_TRUE(board.m_bShowHint);
}

TEST_F(LoopTest, PlayHintOffTheTableLooksForTheGameAgain) {
    StartLoop();
    {
        std::lock_guard<std::recursive_mutex> hold(board.m_lock);
        board.m_bOnTable = false;
    }
    desktop.RemoveWindow(gameWindow);
    loop->OnPlayHint();
    EXPECT_EQ(board.m_hGameWnd, kNoWindow);
    EXPECT_FALSE(timers.Running(kTimerHintReread));  // its step failed: no follow-up
    EXPECT_EQ(view.status[0], "Game Not Found");
}

// --- idle monitor ---

TEST_F(LoopTest, IdleReadWaitsForThePauseOfTheLastClick) {
    StartLoop();
    player.pause = 1500;
    loop->OnPlayHint();  // clicks now and asks for 1500 ms
    timers.KillTimer(kTimerHintReread);
    const int steps = player.steps;
    timers.Advance(900);
    timers.Advance(900);  // 1800 ms after the click: past the pause
    EXPECT_EQ(player.steps, steps + 1);
    EXPECT_FALSE(board.m_bPlayMoves);
}

TEST_F(LoopTest, AlwaysHintShowsTheMarkersWhenThePlanChanges) {
    options.AlwaysHint = 1;
    StartLoop();
    timers.Advance(900);
    board.m_bShowHint = false;
    timers.Advance(900);  // same plan: markers not switched on again
    EXPECT_FALSE(board.m_bShowHint);
    player.plan = {Move(1, 2, 3, 4)};
    player.pause = 500;
    timers.Advance(900);
    EXPECT_TRUE(board.m_bShowHint);
    EXPECT_EQ(timers.Period(kTimerHintEnd), 2500u);
}

TEST_F(LoopTest, IdleMonitorShowsTheSearchStatus) {
    game.gameWindow = kNoWindow;
    StartLoop();
    EXPECT_EQ(view.status[0], "Game Not Found");
    timers.Advance(900);
    EXPECT_EQ(view.status[0], "Game Not Found");
    EXPECT_EQ(player.steps, 0);
}

// --- options ---

TEST_F(LoopTest, ApplyOptionsCopiesTheOptionsIntoTheBoard) {
    options.PlaySpeed = 100;
    options.CardCount = 1;
    options.bMeldImmediately = 5;
    options.bSaveGoldCards = 1;
    options.SplitAAOnly = 1;
    options.BuyInsurance = 1;
    options.PlayWithRobot = 0;
    options.UseWild = 0;
    options.value1 = 1;
    options.AlwaysPlayAgain = 0;
    options.AlwaysOnTop = 0;
    StartLoop();
    EXPECT_EQ(options.PlaySpeed, 200);
    EXPECT_EQ(board.m_bCardCount, 1);
    EXPECT_EQ(board.m_nBetValue, 5);
    EXPECT_EQ(board.m_bBetMax, 1);
    EXPECT_EQ(board.m_bSplitAAOnly, 1);
    EXPECT_EQ(board.m_bBuyInsurance, 1);
    EXPECT_EQ(board.m_bPlayWithRobot, 0);
    EXPECT_EQ(board.m_bUseWild, 0);
    EXPECT_EQ(board.m_nBaseBet, 1);
    EXPECT_FALSE(board.m_bPlayAgain);
    EXPECT_EQ(view.topmost, false);
    loop->OnStartStop();
    EXPECT_EQ(board.m_nCycleMs, 200);
}

TEST_F(LoopTest, StartupSoundPlaysOnlyAtStartUp) {
    // A sound file of its own: the build that runs this test need not ship the program's sound.
    const std::string sound = (std::filesystem::temp_directory_path() /
                               ("tavrin-sound-" + std::to_string(::getpid()) + ".wav")).string();
    std::ofstream(sound) << "RIFF";
    options.PlaySoundStartup2 = 1;
    options.SoundFile = sound;
    StartLoop();
    std::filesystem::remove(sound);
    ASSERT_EQ(view.sounds.size(), 1u);
    EXPECT_EQ(view.sounds[0], sound);
    loop->ApplyOptions(false);
    EXPECT_EQ(view.sounds.size(), 1u);

    options.SoundFile.clear();
    loop->ApplyOptions(true);
    EXPECT_EQ(view.sounds.size(), 1u);
}

TEST_F(LoopTest, TrayIconFollowsMinimizeToTray) {
    options.MinimizeToTray = 1;
    StartLoop();
    EXPECT_TRUE(view.trayShown);
    options.MinimizeToTray = 0;
    view.visible = false;  // options opened from the tray menu while the window is hidden
    loop->ApplyOptions(false);
    EXPECT_TRUE(view.trayShown);
    view.visible = true;
    loop->ApplyOptions(false);
    EXPECT_FALSE(view.trayShown);
}

TEST_F(LoopTest, AlwaysHintShowsTheAdviceAtOnce) {
    options.AlwaysHint = 1;
    StartLoop();
    EXPECT_EQ(player.steps, 1);
    EXPECT_TRUE(board.m_bShowHint);
    options.AlwaysHint = 0;
    loop->ApplyOptions(false);
    EXPECT_FALSE(board.m_bShowHint);
}

}  // namespace
}  // namespace tavrin::test
