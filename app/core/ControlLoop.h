#pragma once
// The main window's control loop: the six timers, the Start/Stop, Show Hint and Play Hint
// commands, the button rules, the supervision of the auto-play worker, what the options change
// at run time, and reading the table when its picture changes. It is a plain class so that its rules run (and are tested) without a window: the
// window supplies a timer host and a view, tests supply a fake clock and fakes of both.
//
// Threads: every operation runs on the user-interface thread. The only signal from the worker is
// the board's atomic step counter; the other flags the worker writes are atomics of the board.
// The desktop's change signal reaches the loop as a timer id posted to the host's thread.
//
// Reading on change: while the table is read without a problem and the desktop signals changes
// of the game area (IDesktop::WatchArea), the idle monitor no longer reads on its 900 ms tick.
// The first change after a still picture is read at once, and the picture again once it has
// been still for kSettleMs when more changes followed (ControlLoop.cpp says why); a safety read
// runs every kSafetyPollMs in case a change went unsignalled. Anywhere else (searching, a problem shown, a desktop or host
// without the signal) the tick reads as it always did.

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

#include "app/core/TableState.h"
#include "engine/Board.h"
#include "history/HistoryRecorder.h"
#include "platform/Desktop.h"
#include "settings/ProgramOptions.h"

namespace tavrin {

// Timer ids of the main window.
enum LoopTimer : int {
    kTimerSupervise = 1000,   // 200 ms while playing: watches the worker
    kTimerPlayTime = 2000,    // 1000 ms while playing: elapsed time and the play-time limit
    kTimerHintReread = 3000,  // after Play Hint: re-read the table, 300 ms retries
    kTimerHintEnd = 4001,     // end of a shown hint
    kTimerMonitor = 4002,     // 900 ms: idle monitor and button states
    kTimerKeepFront = 5023,   // 5000 ms: keeps the game window in front while playing
    kTimerChange = 4003,      // posted by the desktop's change signal, never set as a timer
    kTimerSettle = 4004,      // one shot: the game area has been still long enough to read
};

// Control ids of the main window's picture buttons.
enum LoopButton : int {
    kBtnStartStop = 1004,
    kBtnShowHint = 1011,
    kBtnPlayHint = 1012,
    kBtnCollapse = 1013,
};


// Window timers: setting a running timer restarts it with the new period; killing a timer that
// does not run does nothing. Expiries come back through ControlLoop::OnTimer.
class ITimerHost {
public:
    virtual ~ITimerHost() = default;
    virtual void SetTimer(int id, std::uint32_t periodMs) = 0;
    virtual void KillTimer(int id) = 0;
    // Whether Post works. A host without it leaves the loop reading on its clock.
    virtual bool CanPost() const { return false; }
    // Calls ControlLoop::OnTimer(id) once on the host's thread, soon; safe from any thread and
    // never blocks. The loop merges posts itself, so a host may deliver every one.
    virtual void Post(int id) { (void)id; }
};

// The board operations of the capture and auto-play layers that the loop calls. The program
// forwards them to CTavrinBoard (BoardGameAccess.h); tests script them.
class IGameAccess {
public:
    virtual ~IGameAccess() = default;
    // Makes sure a game window is known (board.m_hGameWnd); sets the status text when not.
    virtual bool FindGame() = 0;
    // Locates and reads the game under the board lock; true when the table screen was read.
    virtual bool ReadGameLocked() = 0;
    // False while the primary mouse button is held down.
    virtual bool CanAct() = 0;
    // The game area's screen rectangle while it is located; none otherwise (or when unknown).
    virtual std::optional<Rect> GameArea() { return std::nullopt; }
    // Whether the last locate found the game area in the chosen window. A read that failed to
    // locate it leaves the board's table flags as they were, so this is what tells them stale.
    virtual bool GameLocated() { return true; }
    // The chosen window is a browser and its zoom reset (Ctrl+0) has been sent.
    virtual bool ZoomResetSent() { return false; }
    // Whether the window is one of the program's own (never read as the game).
    virtual bool IsOwnWindow(WindowId) { return false; }
};

// What the loop changes in the window. All calls come from the user-interface thread.
class IControlView {
public:
    virtual ~IControlView() = default;
    virtual void EnableButton(int buttonId, bool enable) = 0;
    // The Start/Stop button's faces and text: STOP faces and "Stop" when `stop`, else AUTOPLAY
    // faces and "Start".
    virtual void SetStartStopLook(bool stop) = 0;
    // Slot 0 carries the status, slot 1 the elapsed play time; the slot is repainted.
    virtual void SetStatusText(int slot, const std::string& text) = 0;
    // Paints pending parts of the board panel now, then invalidates it whole.
    virtual void RepaintBoard() = 0;
    virtual bool IsPanelExpanded() = 0;
    virtual bool IsWindowVisible() = 0;
    virtual void SetBusyCursor(bool busy) = 0;
    // Makes the window the foreground window and sets or clears its keep-above state.
    virtual void ApplyTopmost(bool topmost) = 0;
    // Plays a sound file once, asynchronously; a missing or unplayable file is ignored.
    virtual void PlaySoundFile(const std::string& path) = 0;
    virtual void ShowTrayIcon() = 0;
    virtual void HideTrayIcon() = 0;
    // What the panel shows instead of the table while none is read: the problem and its status
    // text (empty for TableProblem::None, when the panel shows the table again).
    virtual void ShowTableProblem(TableProblem, const std::string&) {}
    // The advice in words ("Hit — hard 12 against 3"), empty while there is none; the window
    // shows it as the status line's tooltip.
    virtual void SetAdviceText(const std::string&) {}
};

// Shown when auto-play stopped because the user moved the pointer (desktops without a button
// state, where that is how the mouse is taken back).
inline constexpr const char* kStatusPointerTaken = "Auto-play stopped: you moved the mouse";

// Play-time limit in milliseconds for a `PlayTime` index; 0 for none (index 0 and any value
// outside 1..6).
std::uint32_t PlayTimeLimitMs(int playTime);

// Elapsed time as "HH:MM:SS"; the hours wrap after 24.
std::string FormatElapsed(std::uint32_t elapsedMs);

class ControlLoop {
public:
    // Nothing is owned; everything must outlive the loop. `desktop` answers the questions about
    // the game window and the pointer, and its clock is the loop's clock.
    ControlLoop(CTavrinBoard& board, ProgramOptions& options, IGameAccess& game, IDesktop& desktop,
                ITimerHost& timers, IControlView& view);
    // Ends the watch and takes the loop's waker off the desktop's change signal; returns only
    // when no call of it runs any more.
    ~ControlLoop();
    ControlLoop(const ControlLoop&) = delete;
    ControlLoop& operator=(const ControlLoop&) = delete;

    // The loop's part of the window's initialisation: apply the options with the start-up sound,
    // look for the game once and show its status, start the 900 ms and 5000 ms timers, disable
    // Start/Stop, Show Hint and Play Hint, and listen to the desktop's change signal.
    void Start();

    void OnStartStop();
    void OnShowHint();
    void OnPlayHint();
    void OnTimer(int id);
    void RefreshBoard();
    void ApplyOptions(bool bStartup);

    // Stops auto-play (the Stop half of OnStartStop). The supervision and play-time timers call
    // this directly, so a stop request can never turn into a start.
    void StopPlaying();

    // The hand history: switched on and off with "Keep a hand history" whenever the options are
    // applied, and its notices (a damaged file set aside, the history turned off) shown once in
    // the status line for a few seconds. Null for none; it must outlive the loop.
    void SetHistory(history::HistoryRecorder* recorder) { m_history = recorder; }

    // Starts auto-play by itself at the first read of the table (`tavrin --autoplay`), once.
    void SetAutoStart(bool autoStart) { m_bAutoStartPending = autoStart; }

    bool IsPlaying() const { return m_bPlaying; }
    TableProblem Problem() const { return m_problem; }
    // Whether the status offers to teach the table (kStatusTeach) while auto-play is off.
    bool OffersTeach() const { return m_teach.Offered(); }
    const std::string& AdviceText() const { return m_strAdvice; }
    int HintRetries() const { return m_nHintRetries; }
    // Whether idle reads follow the change signal now (else the 900 ms tick reads).
    bool ReadsOnChange() const { return m_bWatching; }
    // Idle reads of the table since Start, for tests and the log.
    int IdleReads() const { return m_nIdleReads; }
    // The next tick reads the table even if nothing changed since the last read: a still table
    // is otherwise read again only by the safety poll. For a caller that has just started
    // wanting the captures (the studio's Record).
    void ReadSoon() { m_bReadAgain = true; }

private:
    void OnSupervise();
    void OnPlayTime();
    void OnHintReread();
    void OnHintEnd();
    void OnMonitor();
    void OnKeepFront();
    // Why an idle cycle runs: the 900 ms tick, the first change of a still picture, or changes
    // that have settled.
    enum class Cause { Tick, FirstChange, Change };
    void IdleCycle(Cause cause);
    // Whether this idle cycle reads the table (the pause after a click aside).
    bool ReadDue(Cause cause);
    // One idle read; true when the step read the table.
    bool IdleRead(const char* why);
    void OnChangeSignal();
    void OnSettled();
    // Watches the game area while the table is read without a problem; ends the watch otherwise.
    void UpdateWatch();
    bool GameWindowGone();
    // Shows the status in slot 0; with `onlyWhenChanged` a text already shown is not sent again.
    void SetStatus(bool onlyWhenChanged = false);
    // Each stops auto-play and answers true when its reason is there.
    bool CheckHold();
    bool CheckPointerTaken();
    void MaybeAutoStart();
    bool TakeStopKey();
    // Grabs the stop key of the options unless it is grabbed already.
    void GrabStopKey();
    // Shows a status text for a few seconds while auto-play is off.
    void ShowNotice(const std::string& text);
    // Gathers the facts about the chosen window after an idle read and diagnoses them; when no
    // table is read the board's table, prompt and markers are dropped so the panel shows no
    // stale state.
    void UpdateTableState();
    // Show Hint and Play Hint act only on a read table; Start needs a game window.
    void ApplyButtonStates();
    void UpdateAdvice();

    CTavrinBoard& m_board;
    ProgramOptions& m_options;
    IGameAccess& m_game;
    IDesktop& m_desktop;
    ITimerHost& m_timers;
    IControlView& m_view;

    bool m_bPlaying = false;
    bool m_bAutoStartPending = false;
    int m_nHintRetries = 0;
    std::uint32_t m_dwStartTick = 0;  // tick of the last Start (monotonic, immune to clock changes)

    history::HistoryRecorder* m_history = nullptr;
    std::uint32_t m_dwNoticeUntil = 0;
    TableProblem m_problem = TableProblem::NoGame;
    TeachOffer m_teach;
    WindowId m_readWindow = kNoWindow;   // the window whose table was last read
    Rect m_rcLastArea;                   // its game area then
    WindowId m_shownWindow = kNoWindow;  // the window the "Reading:" status last named
    std::string m_strReading;
    std::uint32_t m_dwReadingUntil = 0;
    std::string m_strAdvice;
    std::string m_shownStatus;  // the text last sent to slot 0

    // User-interference test: where the held pointer was last seen and since when it is held.
    Point m_ptLastCursor{};
    std::uint32_t m_dwHoldStart = 0;
    std::uint32_t m_dwLastUpTick = 0;  // the last supervision tick that saw the button up
    bool m_bLastUpSet = false;
    bool m_bHeld = false;
    // The change signal. m_bWakePosted is the only member another thread touches.
    std::atomic<bool> m_bWakePosted{false};
    bool m_bWatching = false;           // the last WatchArea said the area's changes are signalled
    WindowId m_watchWindow = kNoWindow;  // what was last asked to be watched
    Rect m_watchArea;
    bool m_bReadAgain = false;          // a new watch (what changed before it went uncounted) or ReadSoon
    bool m_bSettling = false;           // a change waits for the area to be still
    bool m_bSettleRead = false;         // the settled picture is read whatever the serial says
    std::uint32_t m_dwSettleStart = 0;  // the first change of the settling picture
    std::uint64_t m_readSerial = 0;     // the change serial the last idle read saw before it read
    std::uint32_t m_dwLastReadTick = 0;
    int m_nIdleReads = 0;
    // The stop key grabbed on the desktop ("" when none could be).
    std::string m_grabbedStopKey;
    bool m_bStopKeyTried = false;
    // Shown in place of the status until m_dwNoticeUntil: why auto-play stopped (while idle) or
    // what happened to the hand history (also during play).
    std::string m_notice;
    bool m_bNoticeWhilePlaying = false;
};

}  // namespace tavrin
