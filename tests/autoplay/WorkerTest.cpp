// The auto-play worker on the simulated desktop's fake clock: its pacing, and every way it stops.

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "autoplay/AutoPlayer.h"
#include "autoplay/Moves.h"
#include "autoplay/PlayWorker.h"
#include "capture/GameScreen.h"
#include "platform/sim/SimDesktop.h"

namespace tavrin {
namespace {

using namespace std::chrono_literals;

// Waits in real time for a condition another thread makes true.
template <class F>
bool Eventually(F f, std::chrono::milliseconds limit = 20s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!f()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// A player whose step is scripted: it records when each step started, takes the fake time the
// script says, and asks for a pause; after `stopAfter` steps it asks the worker to end.
class ScriptedPlayer : public AutoPlayer {
public:
    explicit ScriptedPlayer(SimDesktop& d) : desktop(d) {}
    bool PlayStep(CTavrinBoard& board, bool) override {
        {
            std::lock_guard<std::mutex> hold(mutex);
            starts.push_back(desktop.TickCount());
        }
        desktop.Sleep(stepMs);
        board.m_nPauseMs = pauseMs;
        if (static_cast<int>(Starts().size()) >= stopAfter) Worker().StopEvent().Set();
        return true;
    }
    std::vector<std::uint32_t> Starts() {
        std::lock_guard<std::mutex> hold(mutex);
        return starts;
    }
    SimDesktop& desktop;
    std::uint32_t stepMs = 0;
    int pauseMs = 0;
    int stopAfter = 4;
    std::mutex mutex;
    std::vector<std::uint32_t> starts;
};

struct WorkerFixture : ::testing::Test {
    // Declared so that the board goes first, then its player, then the desktop.
    SimDesktop desktop;
    std::unique_ptr<AutoPlayer> owned;
    CTavrinBoard board{desktop};

    template <class P, class... A>
    P& Install(A&&... args) {
        owned = std::make_unique<P>(std::forward<A>(args)...);
        board.SetPlayer(owned.get());
        return static_cast<P&>(*owned);
    }

    void SetUp() override {
        board.SetDesktop(&desktop);
        board.m_screen = std::make_shared<GameScreen>(desktop);
    }

    // The board lock is free (tested from this thread, not the worker's).
    bool LockFree() {
        std::unique_lock<std::recursive_mutex> l(board.m_lock, std::try_to_lock);
        return l.owns_lock();
    }
    int Count(SimEventKind kind) {
        int n = 0;
        for (const auto& e : desktop.Events()) n += e.kind == kind;
        return n;
    }
};

TEST_F(WorkerFixture, PacesStepsByTwiceTheCycle) {
    auto& player = Install<ScriptedPlayer>(desktop);
    struct Case {
        int cycleMs;
        std::uint32_t stepMs;
        int pauseMs;
        std::uint32_t interval;
    } cases[] = {
        {1000, 300, 10, 2000},           // on time: a step every 2 x PlaySpeed
        {1000, 2500, 10, 2500 + 10 + 200},  // overran its period: 200 ms later
        {200, 100, 500, 100 + 500 + 200},   // the pause alone overruns a 400 ms period
    };
    for (const Case& c : cases) {
        player.starts.clear();
        player.stepMs = c.stepMs;
        player.pauseMs = c.pauseMs;
        board.m_nCycleMs = c.cycleMs;
        board.StartPlayThread();
        ASSERT_TRUE(Eventually([&] { return player.Starts().size() >= 4; }));
        board.StopPlayThread(true);
        const auto starts = player.Starts();
        for (std::size_t i = 1; i < starts.size(); ++i)
            EXPECT_EQ(starts[i] - starts[i - 1], c.interval) << "cycle " << c.cycleMs << " step " << i;
        EXPECT_EQ(board.m_nStepCount.load(), 0) << "Stop resets the counters";
    }
}

// A step that clicks, and a game that repaints after the click or not.
class ClickThenRepaintPlayer : public ScriptedPlayer {
public:
    using ScriptedPlayer::ScriptedPlayer;
    bool PlayStep(CTavrinBoard& board, bool read) override {
        ScriptedPlayer::PlayStep(board, read);
        {
            std::lock_guard<std::recursive_mutex> hold(board.m_lock);
            board.m_arrMoves = {Move(10, 20, 30, 40)};
        }
        board.m_dwLastActionTick = desktop.TickCount();
        if (gameRepaints) desktop.PaintWindow(game, 10, 10, SimImage(2, 2, 0x00FFFFFF));
        return true;
    }
    WindowId game = kNoWindow;
    bool gameRepaints = false;
};

TEST_F(WorkerFixture, AStepAfterAClickStartsFromTheGamesRepaint) {
    auto& player = Install<ClickThenRepaintPlayer>(desktop);
    player.game = desktop.AddWindow(MakeWindowSpec("Chromium", "game", {0, 0, 800, 600}));
    player.stepMs = 300;
    player.pauseMs = 10;
    board.m_nCycleMs = 1000;
    struct Case {
        bool watched;
        bool repaints;
        std::uint32_t interval;
    } cases[] = {
        {true, true, 2000},         // the game answered the click: the pace alone
        {true, false, 2000 + 600},  // no repaint yet: the step waits for one, at most 600 ms
        {false, false, 2000},       // nothing to wait for without the change signal
    };
    for (const Case& c : cases) {
        desktop.WatchArea(c.watched ? player.game : kNoWindow, {0, 0, 800, 600});
        player.gameRepaints = c.repaints;
        player.starts.clear();
        board.StartPlayThread();
        ASSERT_TRUE(Eventually([&] { return player.Starts().size() >= 4; }));
        board.StopPlayThread(true);
        const auto starts = player.Starts();
        for (std::size_t i = 1; i < starts.size(); ++i)
            EXPECT_EQ(starts[i] - starts[i - 1], c.interval) << c.watched << c.repaints << " step " << i;
    }
}

TEST_F(WorkerFixture, ReReadsAfterThePauseOnlyAtPeriodsOf15sOrMore) {
    // A window without the game: every read locates in vain, taking one window snapshot each.
    desktop.AddWindow(MakeWindowSpec("Chromium", "page", {0, 0, 800, 600}));
    auto& player = Install<ScriptedPlayer>(desktop);
    for (int cycle : {7499, 7500}) {
        player.starts.clear();
        board.m_nCycleMs = cycle;
        const int before = desktop.CaptureCount();
        board.StartPlayThread();
        ASSERT_TRUE(Eventually([&] { return player.Starts().size() >= 4; }));
        board.StopPlayThread(true);
        // The step that stopped the worker ends it before its pause and read.
        EXPECT_EQ(desktop.CaptureCount() - before, cycle >= 7500 ? 3 : 0) << cycle;
    }
}

TEST_F(WorkerFixture, StartWhileRunningOnlyBringsTheGameWindowForward) {
    auto& player = Install<ScriptedPlayer>(desktop);
    player.stopAfter = 1 << 30;
    board.m_nCycleMs = 1000;
    const WindowId game = desktop.AddWindow(MakeWindowSpec("Chromium", "game", {0, 0, 800, 600}));
    desktop.AddWindow(MakeWindowSpec("Other", "other", {0, 0, 800, 600}));
    board.m_hLastGameWnd = game;
    board.StartPlayThread();
    auto first = owned->Worker().Current();
    desktop.SetForeground(kNoWindow);
    board.StartPlayThread();
    EXPECT_EQ(owned->Worker().Current(), first);
    EXPECT_EQ(desktop.ForegroundWindow(), game);
    EXPECT_EQ(desktop.TopLevelWindows().front().id, game);
    board.StopPlayThread(true);
    EXPECT_EQ(owned->Worker().Current(), nullptr);
}

TEST_F(WorkerFixture, StopWithoutAWorkerOnlyResetsTheCounters) {
    Install<AutoPlayer>();
    board.m_nStepCount = 5;
    board.m_nPauseMs = 500;
    board.StopPlayThread(false);
    EXPECT_EQ(board.m_nStepCount.load(), 5);
    board.StopPlayThread(true);
    EXPECT_EQ(board.m_nStepCount.load(), 0);
    EXPECT_EQ(board.m_nPauseMs.load(), 0);
}

// A player whose step plans a long betting plan and runs the real click loop.
class ClickingPlayer : public AutoPlayer {
public:
    bool PlayStep(CTavrinBoard& board, bool) override {
        {
            std::lock_guard<std::recursive_mutex> hold(board.m_lock);
            board.m_arrMoves.assign(12, moves::BetDown());
        }
        if (hold) hold();
        ClickMoves(board);
        return true;
    }
    std::function<void()> hold;
};

TEST_F(WorkerFixture, StopInTheMiddleOfTheClickLoopEndsAfterTheCurrentClick) {
    Install<ClickingPlayer>();
    std::atomic<int> ups{0};
    desktop.SetInputHook([&](const SimEvent& e) {
        if (e.kind != SimEventKind::ButtonUp || ++ups != 3) return;
        // The user presses Stop while the third click is being made.
        ASSERT_TRUE(Eventually([&] {
            auto t = owned->Worker().Current();
            return t && t->stop.load();
        }));
    });
    desktop.SetUserPointer({5, 5});
    board.StartPlayThread();
    ASSERT_TRUE(Eventually([&] { return ups.load() >= 3; }));
    board.StopPlayThread(true);
    EXPECT_EQ(Count(SimEventKind::ButtonDown), 3);
    EXPECT_EQ(Count(SimEventKind::ButtonUp), 3);
    EXPECT_FALSE(desktop.SyntheticButtonDown(MouseButton::Left));
    EXPECT_TRUE(LockFree());
    EXPECT_EQ(desktop.PointerPosition(), (Point{5, 5})) << "the cursor is back";
}

TEST_F(WorkerFixture, AWorkerThatOverrunsTheStopWaitNeverClicksAgain) {
    auto& player = Install<ClickingPlayer>();
    std::mutex m;
    std::condition_variable cv;
    bool stuck = false, release = false;
    player.hold = [&] {
        // Stuck inside its step, holding the board lock, as a hung display call would.
        std::lock_guard<std::recursive_mutex> lock(board.m_lock);
        std::unique_lock<std::mutex> l(m);
        stuck = true;
        cv.notify_all();
        cv.wait(l, [&] { return release; });
    };
    board.StartPlayThread();
    {
        std::unique_lock<std::mutex> l(m);
        ASSERT_TRUE(cv.wait_for(l, 20s, [&] { return stuck; }));
    }
    // Fake time runs on while Stop waits; the stuck worker does not end within 3000 ms.
    std::thread clock([&] {
        Eventually([&] { auto t = owned->Worker().Current(); return t && t->stop.load(); });
        desktop.Advance(3000);
    });
    const std::uint32_t t0 = desktop.TickCount();
    board.StopPlayThread(true);
    clock.join();
    EXPECT_GE(desktop.TickCount() - t0, 3300u) << "3000 ms wait, then 300 ms";
    EXPECT_EQ(owned->Worker().Current(), nullptr);

    {
        std::lock_guard<std::mutex> l(m);
        release = true;
    }
    cv.notify_all();
    owned->Worker().JoinAbandoned();
    EXPECT_EQ(Count(SimEventKind::ButtonDown), 0) << "no click after the stop";
    EXPECT_FALSE(desktop.SyntheticButtonDown(MouseButton::Left));
    EXPECT_TRUE(LockFree());
}

TEST_F(WorkerFixture, AnExceptionInsideAClickEndsTheWorkerWithTheButtonUp) {
    Install<ClickingPlayer>();
    desktop.SetInputHook([](const SimEvent& e) {
        if (e.kind == SimEventKind::ButtonDown) throw std::runtime_error("display lost");
    });
    board.StartPlayThread();
    ASSERT_TRUE(Eventually([&] {
        auto t = owned->Worker().Current();
        std::lock_guard<std::mutex> l(t->mutex);
        return t->finished;
    }));
    EXPECT_EQ(Count(SimEventKind::ButtonDown), 1);
    EXPECT_EQ(Count(SimEventKind::ButtonUp), 1);
    EXPECT_FALSE(desktop.SyntheticButtonDown(MouseButton::Left));
    EXPECT_TRUE(LockFree());
    board.StopPlayThread(true);
    EXPECT_EQ(owned->Worker().Current(), nullptr);
}

}  // namespace
}  // namespace tavrin
