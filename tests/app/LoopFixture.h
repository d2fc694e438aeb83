#pragma once
// A control loop wired to the simulated desktop, a fake timer host on its clock, a scripted game
// access and a scripted board player, and a view that records what the loop showed.

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/core/ControlLoop.h"
#include "platform/sim/SimDesktop.h"

namespace tavrin::test {

// Window timers on the simulated clock. Advance() fires due timers in time order, as a window
// system would, and leaves the clock at the end of the span; posts (from any thread) are handed
// to the loop first, at the time they are found.
class FakeTimers final : public ITimerHost {
public:
    explicit FakeTimers(SimDesktop& desktop) : m_desktop(desktop) {}
    void Bind(ControlLoop* loop) { m_loop = loop; }

    void SetTimer(int id, std::uint32_t periodMs) override {
        m_timers[id] = Timer{periodMs, m_desktop.TickCount() + periodMs};
        ++m_starts[id];
    }
    void KillTimer(int id) override { m_timers.erase(id); }
    bool CanPost() const override { return posting; }
    void Post(int id) override {
        std::lock_guard<std::mutex> hold(m_postMutex);
        m_posted.push_back(id);
        ++posts;
    }

    bool Running(int id) const { return m_timers.count(id) != 0; }
    std::optional<std::uint32_t> Period(int id) const {
        auto it = m_timers.find(id);
        if (it == m_timers.end()) return std::nullopt;
        return it->second.period;
    }
    int Starts(int id) const {
        auto it = m_starts.find(id);
        return it == m_starts.end() ? 0 : it->second;
    }

    void Advance(std::uint32_t ms) {
        const std::uint32_t end = m_desktop.TickCount() + ms;
        for (;;) {
            DeliverPosted();
            int next = 0;
            std::uint32_t due = end;
            for (const auto& [id, t] : m_timers)
                if (t.due <= due && (next == 0 || t.due < due)) {
                    next = id;
                    due = t.due;
                }
            if (next == 0) break;
            m_desktop.Advance(due - m_desktop.TickCount());
            m_timers[next].due = due + m_timers[next].period;  // the handler may reset or kill it
            m_loop->OnTimer(next);
        }
        m_desktop.Advance(end - m_desktop.TickCount());
        DeliverPosted();
    }

    void DeliverPosted() {
        for (;;) {
            std::vector<int> posted;
            {
                std::lock_guard<std::mutex> hold(m_postMutex);
                posted.swap(m_posted);
            }
            if (posted.empty()) return;
            for (int id : posted) m_loop->OnTimer(id);
        }
    }

    bool posting = true;     // a host that can post (the program's window can)
    std::atomic<int> posts{0};

private:
    struct Timer {
        std::uint32_t period = 0;
        std::uint32_t due = 0;
    };
    SimDesktop& m_desktop;
    ControlLoop* m_loop = nullptr;
    std::map<int, Timer> m_timers;
    std::map<int, int> m_starts;
    std::mutex m_postMutex;
    std::vector<int> m_posted;
};

// FindGame finds `gameWindow` while it exists on the desktop; ReadGameLocked reports the table
// when `onTable` is set; CanAct follows the user's primary button.
class ScriptedGame final : public IGameAccess {
public:
    ScriptedGame(CTavrinBoard& board, SimDesktop& desktop) : m_board(board), m_desktop(desktop) {}

    bool FindGame() override {
        ++finds;
        if (m_board.m_hGameWnd != kNoWindow && m_desktop.IsWindow(m_board.m_hGameWnd)) return true;
        if (gameWindow != kNoWindow && m_desktop.IsWindow(gameWindow)) {
            m_board.m_hGameWnd = gameWindow;
            m_board.m_hLastGameWnd = gameWindow;
            return true;
        }
        m_board.m_hGameWnd = kNoWindow;
        std::lock_guard<std::recursive_mutex> hold(m_board.m_lock);
        m_board.m_strStatus = "Game Not Found";
        return false;
    }
    bool ReadGameLocked() override {
        ++reads;
        std::lock_guard<std::recursive_mutex> hold(m_board.m_lock);
        m_board.m_bOnTable = onTable;
        m_board.m_strStatus = onTable ? "Monitoring game" : " Waiting";
        return onTable;
    }
    bool CanAct() override {
        return !m_desktop.IsButtonDown(m_desktop.ButtonsSwapped() ? MouseButton::Right
                                                                  : MouseButton::Left);
    }
    // Like the real locate: the anchor is lost while the table is not seen, and the board's
    // table flags keep their last values.
    bool GameLocated() override { return located; }
    std::optional<Rect> GameArea() override { return located ? area : std::nullopt; }

    WindowId gameWindow = kNoWindow;
    bool onTable = true;
    bool located = true;
    std::optional<Rect> area;  // the located game area; none leaves the loop reading on its tick
    int finds = 0;
    int reads = 0;

private:
    CTavrinBoard& m_board;
    SimDesktop& m_desktop;
};

// A play step that finds and reads through the scripted game, plans `plan` and asks for `pause`.
class ScriptedPlayer final : public IBoardPlayer {
public:
    explicit ScriptedPlayer(ScriptedGame& game) : m_game(game) {}

    bool PlayAction(CTavrinBoard&, const CExtBitmap&) override { return false; }
    bool PlayStep(CTavrinBoard& board, bool) override {
        ++steps;
        clickingSteps += board.m_bPlayMoves ? 1 : 0;
        board.m_nPauseMs = 0;
        if (!m_game.FindGame() || !m_game.ReadGameLocked()) return false;
        {
            std::lock_guard<std::recursive_mutex> hold(board.m_lock);
            board.m_arrMoves = plan;
        }
        board.m_nPauseMs = pause;
        if (board.m_bPlayMoves) board.m_dwLastActionTick = board.Clock().TickCount();
        return true;
    }
    void StartPlayThread(CTavrinBoard&) override { ++starts; }
    void StopPlayThread(CTavrinBoard& board, bool reset) override {
        ++stops;
        if (reset) board.ResetCounters();
    }

    MoveList plan{Move(10, 20, 30, 40)};
    int pause = 0;
    int steps = 0;
    int clickingSteps = 0;
    int starts = 0;
    int stops = 0;

private:
    ScriptedGame& m_game;
};

class RecordingView final : public IControlView {
public:
    void EnableButton(int id, bool enable) override { enabled[id] = enable; }
    void SetStartStopLook(bool stop) override { stopLook = stop; }
    void SetStatusText(int slot, const std::string& text) override { status[slot] = text; }
    void RepaintBoard() override { ++repaints; }
    bool IsPanelExpanded() override { return expanded; }
    bool IsWindowVisible() override { return visible; }
    void SetBusyCursor(bool busy) override { busyNow = busy; }
    void ApplyTopmost(bool on) override { topmost = on; }
    void PlaySoundFile(const std::string& path) override { sounds.push_back(path); }
    void ShowTrayIcon() override { trayShown = true; }
    void HideTrayIcon() override { trayShown = false; }

    std::map<int, bool> enabled;
    bool stopLook = false;
    std::map<int, std::string> status;
    int repaints = 0;
    bool expanded = true;
    bool visible = true;
    bool busyNow = false;
    std::optional<bool> topmost;
    std::vector<std::string> sounds;
    bool trayShown = false;
};

class LoopTest : public ::testing::Test {
protected:
    LoopTest() : board(desktop), game(board, desktop), player(game), timers(desktop) {
        board.SetDesktop(&desktop);
        board.SetPlayer(&player);
        options.AlwaysHint = 0;
        SimWindowSpec spec;
        spec.className = "browser";
        spec.title = "Game - Browser";
        spec.rect = {100, 100, 1000, 800};
        gameWindow = desktop.AddWindow(spec);
        game.gameWindow = gameWindow;
    }
    ~LoopTest() override { board.SetPlayer(nullptr); }

    // Builds the loop and runs its start-up.
    void StartLoop() {
        loop.emplace(board, options, game, desktop, timers, view);
        timers.Bind(&*loop);
        loop->Start();
    }
    bool Enabled(int id) { return view.enabled.count(id) && view.enabled[id]; }

    SimDesktop desktop;
    CTavrinBoard board;
    ProgramOptions options;
    ScriptedGame game;
    ScriptedPlayer player;
    FakeTimers timers;
    RecordingView view;
    WindowId gameWindow = kNoWindow;
    std::optional<ControlLoop> loop;
};

}  // namespace tavrin::test
