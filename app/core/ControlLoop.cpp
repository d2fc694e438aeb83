#include "app/core/ControlLoop.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <mutex>

#include "engine/Advice.h"
#include "log/Log.h"
#include "platform/Input.h"
#include "settings/Paths.h"

namespace tavrin {

namespace {

constexpr std::uint32_t kSupervisePeriodMs = 200;
constexpr std::uint32_t kPlayTimePeriodMs = 1000;
constexpr std::uint32_t kHintRetryMs = 300;
constexpr std::uint32_t kHintRereadExtraMs = 600;
constexpr std::uint32_t kHintShowExtraMs = 2000;
constexpr std::uint32_t kMonitorPeriodMs = 900;
constexpr std::uint32_t kKeepFrontPeriodMs = 5000;
constexpr int kMaxHintRetries = 10;
constexpr std::uint32_t kHoldStopMs = 3000;
constexpr double kHoldMoveTolerance = 15.0;
constexpr int kMinPlaySpeed = 200;
constexpr std::uint32_t kNoticeMs = 5000;
// The hand history's notices show while playing too: it can turn off in the middle of auto-play.
constexpr std::uint32_t kHistoryNoticeMs = 6000;
constexpr std::uint32_t kReadingStatusMs = 3000;  // how long "Reading: <title>" stays
// Reading on change. The first change after a still picture is read at once: most of the game's
// changes are one repaint (a button, a prompt, a total), and their advice should not wait. A
// dealt card, though, is a short run of frames (it slides, then settles), so more changes may
// follow; a read in the middle of the run may show the card half way. The picture is therefore
// read again once it has been still for kSettleMs, a little over one frame at 60 Hz, which
// skips the in-between frames; a first read that recognised no table is not shown at all and
// that second read decides, so the panel does not flash its "waiting" note during a deal. A
// picture that never stops changing (a blinking prompt inside the area) is read at most every
// kMaxSettleMs.
constexpr std::uint32_t kSettleMs = 20;
constexpr std::uint32_t kMaxSettleMs = 200;
// A change the signal missed (a browser that swapped its window, a server that dropped events)
// is read at the latest this long after the last read. Each such read costs about what a
// minute of the still table costs otherwise, so it is kept rare.
constexpr std::uint32_t kSafetyPollMs = 10000;

std::uint32_t PauseMs(const CTavrinBoard& board) {
    const int pause = board.m_nPauseMs.load();
    return pause > 0 ? static_cast<std::uint32_t>(pause) : 0u;
}

// Busy cursor for the length of a command handler.
class BusyCursor {
public:
    explicit BusyCursor(IControlView& view) : m_view(view) { m_view.SetBusyCursor(true); }
    ~BusyCursor() { m_view.SetBusyCursor(false); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    IControlView& m_view;
};

}  // namespace

std::uint32_t PlayTimeLimitMs(int playTime) {
    constexpr std::uint32_t kHourMs = 3600u * 1000u;
    switch (playTime) {
        case 1: return 1 * kHourMs;
        case 2: return 2 * kHourMs;
        case 3: return 4 * kHourMs;
        case 4: return 8 * kHourMs;
        case 5: return 16 * kHourMs;
        case 6: return 24 * kHourMs;
        default: return 0;
    }
}

std::string FormatElapsed(std::uint32_t elapsedMs) {
    const std::uint32_t seconds = (elapsedMs / 1000u) % (24u * 3600u);
    char text[16];
    std::snprintf(text, sizeof text, "%02u:%02u:%02u", seconds / 3600u, seconds / 60u % 60u,
                  seconds % 60u);
    return text;
}

ControlLoop::ControlLoop(CTavrinBoard& board, ProgramOptions& options, IGameAccess& game,
                         IDesktop& desktop, ITimerHost& timers, IControlView& view)
    : m_board(board), m_options(options), m_game(game), m_desktop(desktop), m_timers(timers),
      m_view(view) {}

ControlLoop::~ControlLoop() {
    m_desktop.Changes().SetWaker(nullptr);
    if (m_watchWindow != kNoWindow) m_desktop.WatchArea(kNoWindow, Rect{});
}

void ControlLoop::Start() {
    m_bPlaying = false;
    ApplyOptions(true);
    m_game.FindGame();
    SetStatus();
    m_timers.SetTimer(kTimerMonitor, kMonitorPeriodMs);
    m_timers.SetTimer(kTimerKeepFront, kKeepFrontPeriodMs);
    // Any thread may signal a change; only the first of a burst is posted, and OnChangeSignal
    // clears the flag before it looks at the serial, so no change is left unposted.
    if (m_timers.CanPost())
        m_desktop.Changes().SetWaker([this] {
            if (!m_bWakePosted.exchange(true)) m_timers.Post(kTimerChange);
        });
    m_view.EnableButton(kBtnStartStop, false);
    m_view.EnableButton(kBtnShowHint, false);
    m_view.EnableButton(kBtnPlayHint, false);
}

void ControlLoop::SetStatus(bool onlyWhenChanged) {
    // A notice of the hand history shows for a while, also during play.
    if (m_history) {
        std::string notice = m_history->TakeNotice();
        if (!notice.empty()) {
            m_notice = std::move(notice);
            m_dwNoticeUntil = m_desktop.TickCount() + kHistoryNoticeMs;
            m_bNoticeWhilePlaying = true;
        }
    }
    std::string status;
    {
        std::lock_guard<std::recursive_mutex> hold(m_board.m_lock);
        status = m_board.m_strStatus;
    }
    UpdateAdvice();
    // While auto-play runs the play step's own texts stand; idle, what the user can do comes
    // first, then which window is read, then (collapsed, without the panel) the advice.
    if (!m_board.m_bAutoPlay) {
        const char* fix = ProblemStatus(m_problem);
        const std::string desktopProblem = m_desktop.Problem();
        if (!desktopProblem.empty())
            status = desktopProblem;
        else if (m_teach.Offered())
            status = kStatusTeach;  // the panel's note still names the problem
        else if (*fix != '\0')
            status = fix;
        else if (!m_strReading.empty() && m_desktop.TickCount() - m_dwReadingUntil > 0x80000000u)
            status = m_strReading;
        else if (!m_view.IsPanelExpanded() && !m_strAdvice.empty())
            status = m_strAdvice;
    }
    // A notice stays in view over the reads that follow until its time is up.
    if (!m_notice.empty()) {
        if (static_cast<std::int32_t>(m_dwNoticeUntil - m_desktop.TickCount()) <= 0)
            m_notice.clear();
        else if (!m_bPlaying || m_bNoticeWhilePlaying)
            status = m_notice;
    }
    if (onlyWhenChanged && status == m_shownStatus) return;
    m_shownStatus = status;
    m_view.SetStatusText(0, status);
}

void ControlLoop::ShowNotice(const std::string& text) {
    m_notice = text;
    m_dwNoticeUntil = m_desktop.TickCount() + kNoticeMs;
    m_bNoticeWhilePlaying = false;
    SetStatus();
}

void ControlLoop::UpdateAdvice() {
    std::string advice;
    if (m_problem == TableProblem::None || m_problem == TableProblem::OwnWindowCovers) {
        std::lock_guard<std::recursive_mutex> hold(m_board.m_lock);
        if (m_board.m_bShowHint && m_board.m_bShowTable && !m_board.m_bShowMessage &&
            !m_board.m_arrMoves.empty())
            advice = ExplainAdvice(m_board, AdviceQuestion::kTable).text;
    }
    if (advice != m_strAdvice) {
        m_strAdvice = advice;
        m_view.SetAdviceText(m_strAdvice);
    }
}

void ControlLoop::UpdateTableState() {
    const WindowId current = m_board.m_hGameWnd.load();
    WindowId id = current != kNoWindow ? current : m_board.m_hLastGameWnd.load();
    bool read;
    {
        std::lock_guard<std::recursive_mutex> hold(m_board.m_lock);
        read = current != kNoWindow && (m_board.m_bOnTable || m_board.m_bShowMessage);
    }
    read = read && m_game.GameLocated();
    // A new window that shows no table while the one read before still exists: the facts are
    // those of the old one (covered, minimised, scrolled), which is what the user must fix.
    if (!read && id != m_readWindow && m_readWindow != kNoWindow && m_desktop.IsWindow(m_readWindow))
        id = m_readWindow;
    const std::optional<WindowInfo> info = id != kNoWindow ? m_desktop.GetWindow(id) : std::nullopt;

    TableFacts facts;
    facts.windowKnown = info.has_value();
    facts.tableRead = read && id == current;
    facts.screen = m_desktop.ScreenSize();
    if (info) {
        facts.windowShown = info->visible && !info->minimised;
        facts.window = info->rect;
        if (id == current) {
            facts.zoomResetSent = m_game.ZoomResetSent();
            facts.gameArea = m_game.GameArea();
        }
        if (facts.tableRead) {
            m_readWindow = id;
            if (facts.gameArea) m_rcLastArea = *facts.gameArea;
        }
        facts.readBefore = id == m_readWindow;
        const Rect area = facts.gameArea ? *facts.gameArea
                          : (facts.readBefore && !m_rcLastArea.IsEmpty()) ? m_rcLastArea
                                                                          : info->rect;
        const CoverFacts cover = WindowsOver(m_desktop.TopLevelWindows(), id, area,
                                             [this](WindowId w) { return m_game.IsOwnWindow(w); });
        facts.foreignCover = cover.foreign;
        facts.ownCover = facts.gameArea.has_value() && cover.own;
    }
    const TableProblem problem = DiagnoseTable(facts);
    m_teach.Update(problem, facts.windowKnown ? id : kNoWindow, facts.readBefore, m_desktop.TickCount());

    if (problem != TableProblem::None && problem != TableProblem::OwnWindowCovers) {
        std::lock_guard<std::recursive_mutex> hold(m_board.m_lock);
        m_board.m_bShowTable = false;
        m_board.m_bShowMessage = false;
        m_board.m_bActionShown = false;
        m_board.ClearMoves();
    }
    if (info && id == current && current != m_shownWindow) {
        m_shownWindow = current;
        m_strReading = kStatusReadingPrefix + info->title;
        m_dwReadingUntil = m_desktop.TickCount() + kReadingStatusMs;
    } else if (m_strReading.size() && m_desktop.TickCount() - m_dwReadingUntil < 0x80000000u) {
        m_strReading.clear();
    }
    if (problem != m_problem) {
        m_problem = problem;
        std::string text = ProblemStatus(problem);
        if (problem == TableProblem::NoGame) text = kStatusGameNotFound;
        if (problem == TableProblem::NotRecognised) text = "Waiting for the table";
        m_view.ShowTableProblem(problem, problem == TableProblem::None ? std::string() : text);
    }
}

void ControlLoop::ApplyButtonStates() {
    const bool window = m_board.m_hGameWnd.load() != kNoWindow;
    const bool usable = window && (m_problem == TableProblem::None || m_problem == TableProblem::OwnWindowCovers);
    if (window)
        m_view.EnableButton(kBtnStartStop, true);
    else if (!m_bPlaying)
        m_view.EnableButton(kBtnStartStop, false);
    m_view.EnableButton(kBtnShowHint, usable && !m_bPlaying && m_view.IsPanelExpanded());
    m_view.EnableButton(kBtnPlayHint, usable && !m_bPlaying);
}

void ControlLoop::OnStartStop() {
    if (m_bPlaying) {
        LogInfo(LogCategory::AutoPlay, "auto-play stopped: Stop was pressed");
        StopPlaying();
        return;
    }
    m_notice.clear();
    // Start needs a game window and the user's hands off the mouse; otherwise nothing changes.
    if (m_board.m_hGameWnd.load() == kNoWindow || !m_game.CanAct()) return;

    BusyCursor busy(m_view);
    m_view.EnableButton(kBtnShowHint, false);
    m_view.EnableButton(kBtnPlayHint, false);
    m_dwStartTick = m_desktop.TickCount();
    m_board.m_nCycleMs = static_cast<int>(m_options.PlaySpeed * m_board.m_dSpeedFactor);
    m_board.m_bAutoPlay = true;
    m_timers.SetTimer(kTimerSupervise, kSupervisePeriodMs);
    m_timers.SetTimer(kTimerPlayTime, kPlayTimePeriodMs);
    OnPlayTime();
    OnSupervise();
    if (!m_board.m_bAutoPlay) return;  // the first supervision already stopped it
    m_view.EnableButton(kBtnStartStop, false);
    m_board.StartPlayThread();
    m_view.SetStartStopLook(true);
    m_view.EnableButton(kBtnStartStop, true);
    m_bPlaying = true;
}

void ControlLoop::StopPlaying() {
    BusyCursor busy(m_view);
    m_timers.KillTimer(kTimerSupervise);
    m_timers.KillTimer(kTimerPlayTime);
    m_timers.KillTimer(kTimerHintReread);
    m_board.m_bAutoPlay = false;
    m_view.EnableButton(kBtnStartStop, false);
    m_board.StopPlayThread(true);
    m_view.EnableButton(kBtnStartStop, true);
    m_view.SetStartStopLook(false);
    m_view.EnableButton(kBtnShowHint, true);
    m_view.EnableButton(kBtnPlayHint, true);
    m_shownStatus = kStatusMonitoring;
    m_view.SetStatusText(0, kStatusMonitoring);
    m_bPlaying = false;
}

void ControlLoop::OnTimer(int id) {
    switch (id) {
        case kTimerSupervise: OnSupervise(); break;
        case kTimerPlayTime: OnPlayTime(); break;
        case kTimerHintReread: OnHintReread(); break;
        case kTimerHintEnd: OnHintEnd(); break;
        case kTimerMonitor: OnMonitor(); break;
        case kTimerKeepFront: OnKeepFront(); break;
        case kTimerChange: OnChangeSignal(); break;
        case kTimerSettle: OnSettled(); break;
        default: break;
    }
}

bool ControlLoop::GameWindowGone() {
    const WindowId id = m_board.m_hLastGameWnd.load();
    if (id == kNoWindow || !m_desktop.IsWindow(id)) return true;
    const auto info = m_desktop.GetWindow(id);
    return !info || !info->visible || info->minimised;
}

void ControlLoop::OnSupervise() {
    // Taking the mouse back and the stop key are looked at on every tick: a worker cycle may be
    // slow or stalled, and a safety stop must not wait for it.
    if (TakeStopKey()) return;
    if (CheckHold() || CheckPointerTaken()) return;
    // The other checks run only after the worker completed a cycle since the last look.
    if (m_board.m_nStepCount.exchange(0) > 0) {
        RefreshBoard();
        if (m_board.m_bRoundOver && !m_board.m_bPlayAgain) {
            LogInfo(LogCategory::AutoPlay, "auto-play stopped: the round is over");
            StopPlaying();
            m_board.m_bRoundOver = false;
        } else if (GameWindowGone()) {
            LogInfo(LogCategory::AutoPlay, "auto-play stopped: the game window is gone, hidden or minimised");
            StopPlaying();
            m_board.m_bRoundOver = false;
        }
    }
    SetStatus();
}

bool ControlLoop::CheckHold() {
    // The user holding the primary button still for 3 s takes the mouse back. The hold is timed
    // from the last tick that saw the button up, so that a still hold of 3 s plus one tick always
    // stops, whatever the phase of the press against the ticks, and one shorter than 3 s minus
    // one tick never does.
    const std::uint32_t now = m_desktop.TickCount();
    if (!IsButtonRoleDown(m_desktop, ButtonRole::Primary)) {
        m_bHeld = false;
        m_dwLastUpTick = now;
        m_bLastUpSet = true;
        return false;
    }
    const Point cursor = m_desktop.PointerPosition();
    if (!m_bHeld) {
        m_bHeld = true;
        m_ptLastCursor = cursor;
        m_dwHoldStart = m_bLastUpSet ? m_dwLastUpTick : now;
    } else {
        const double dx = cursor.x - m_ptLastCursor.x;
        const double dy = cursor.y - m_ptLastCursor.y;
        if (std::sqrt(dx * dx + dy * dy) > kHoldMoveTolerance) {
            m_ptLastCursor = cursor;
            m_dwHoldStart = now;
        }
    }
    if (now - m_dwHoldStart < kHoldStopMs) return false;
    LogInfo(LogCategory::AutoPlay, "auto-play stopped: the user held the mouse button still for 3 s");
    StopPlaying();
    m_board.m_bRoundOver = false;
    m_bHeld = false;
    return true;
}

bool ControlLoop::CheckPointerTaken() {
    // Where the desktop reports the user's pointer but not its buttons (Wayland), moving the
    // mouse away from where auto-play put it takes it back.
    if (!m_bPlaying || !m_desktop.PointerTakenByUser()) return false;
    LogInfo(LogCategory::AutoPlay, "auto-play stopped: the user moved the pointer away");
    StopPlaying();
    m_board.m_bRoundOver = false;
    ShowNotice(kStatusPointerTaken);
    return true;
}

bool ControlLoop::TakeStopKey() {
    if (m_desktop.TakeGlobalKeyPresses() == 0 || !m_bPlaying) return false;
    LogInfo(LogCategory::AutoPlay, "auto-play stopped by the stop key " + m_grabbedStopKey);
    StopPlaying();
    m_board.m_bRoundOver = false;
    ShowNotice("Auto-play stopped by the " + m_grabbedStopKey + " key");
    return true;
}

void ControlLoop::GrabStopKey() {
    if (m_options.StopKey == m_grabbedStopKey && m_bStopKeyTried) return;
    m_bStopKeyTried = true;
    m_grabbedStopKey.clear();
    if (m_desktop.GrabGlobalKey(m_options.StopKey)) {
        m_grabbedStopKey = m_options.StopKey;
        LogInfo(LogCategory::AutoPlay, "stop key: " + m_grabbedStopKey);
    } else if (!m_options.StopKey.empty()) {
        LogWarning(LogCategory::AutoPlay, "stop key \"" + m_options.StopKey +
                                              "\" could not be grabbed: the name is no key, or another program holds it");
    }
}

void ControlLoop::OnPlayTime() {
    const std::uint32_t elapsed = m_desktop.TickCount() - m_dwStartTick;
    m_view.SetStatusText(1, FormatElapsed(elapsed));
    const std::uint32_t limit = PlayTimeLimitMs(m_options.PlayTime);
    if (limit != 0 && elapsed >= limit) StopPlaying();
}

void ControlLoop::OnHintReread() {
    if (m_game.ReadGameLocked()) RefreshBoard();
    m_timers.KillTimer(kTimerHintReread);
    SetStatus();
    bool onTable;
    {
        std::lock_guard<std::recursive_mutex> hold(m_board.m_lock);
        onTable = m_board.m_bOnTable;
    }
    if (!onTable) {
        if (++m_nHintRetries <= kMaxHintRetries) m_timers.SetTimer(kTimerHintReread, kHintRetryMs);
        SetStatus();
        return;
    }
    if (m_options.AlwaysHint && (!m_board.m_bRoundOver || !m_board.m_bAutoPlay)) OnShowHint();
}

void ControlLoop::OnHintEnd() {
    if (!m_options.AlwaysHint) {
        m_board.m_bShowHint = false;
        RefreshBoard();
    }
    m_timers.KillTimer(kTimerHintEnd);
}

void ControlLoop::OnMonitor() { IdleCycle(Cause::Tick); }

void ControlLoop::OnChangeSignal() {
    m_bWakePosted = false;
    if (!m_bWatching || m_board.m_bAutoPlay) return;  // the tick reads; the worker reads for itself
    const std::uint32_t now = m_desktop.TickCount();
    if (m_bSettling) {
        if (now - m_dwSettleStart + kSettleMs < kMaxSettleMs)
            m_timers.SetTimer(kTimerSettle, kSettleMs);  // still moving: wait for it to stop
        return;
    }
    m_bSettling = true;
    m_dwSettleStart = now;
    m_bSettleRead = false;
    m_timers.SetTimer(kTimerSettle, kSettleMs);
    // A picture that has stood still is read at once; one that keeps changing waits for the
    // settled read.
    if (now - m_dwLastReadTick >= kMaxSettleMs) IdleCycle(Cause::FirstChange);
    else m_bSettleRead = true;
}

void ControlLoop::OnSettled() {
    m_timers.KillTimer(kTimerSettle);
    if (!m_bSettling) return;
    m_bSettling = false;
    // Nothing changed after the first read began: what it showed stands.
    if (!m_bSettleRead && m_desktop.Changes().Serial() == m_readSerial) return;
    IdleCycle(Cause::Change);
}

bool ControlLoop::ReadDue(Cause cause) {
    if (!m_bWatching || cause != Cause::Tick || m_bReadAgain) return true;
    // A change still settling is read when it has settled.
    if (m_bSettling) return false;
    if (m_desktop.Changes().Serial() != m_readSerial) return true;
    return m_desktop.TickCount() - m_dwLastReadTick >= kSafetyPollMs;
}

bool ControlLoop::IdleRead(const char* why) {
    // The serial is taken before the capture: a change during the read is read again.
    m_readSerial = m_desktop.Changes().Serial();
    m_dwLastReadTick = m_desktop.TickCount();
    m_bReadAgain = false;
    ++m_nIdleReads;
    LogDebug(LogCategory::Capture, std::string("idle read ") + std::to_string(m_nIdleReads) + ": " + why);
    m_board.SnapshotMoves();
    m_board.m_bPlayMoves = false;
    const bool stepped = m_board.PlayStep(true);
    if (stepped && m_options.AlwaysHint) {
        if (!m_board.MovesUnchanged()) {
            m_board.m_bShowHint = true;
            m_timers.KillTimer(kTimerHintEnd);
            m_timers.SetTimer(kTimerHintEnd, PauseMs(m_board) + kHintShowExtraMs);
        }
        RefreshBoard();
    }
    return stepped;
}

void ControlLoop::IdleCycle(Cause cause) {
    // A stop key pressed while nothing plays stops nothing later.
    if (!m_bPlaying) m_desktop.TakeGlobalKeyPresses();
    ApplyButtonStates();
    if (!m_bPlaying && !m_desktop.Problem().empty()) {
        SetStatus();
        return;
    }

    if (m_board.m_bAutoPlay) {
        RefreshBoard();
        return;
    }
    if (!m_game.FindGame()) {
        UpdateTableState();
        UpdateWatch();
        ApplyButtonStates();
        RefreshBoard();
        return;
    }
    const std::uint32_t sinceAction = m_desktop.TickCount() - m_board.m_dwLastActionTick.load();
    const std::uint32_t wait = std::max(kMonitorPeriodMs, PauseMs(m_board));
    // After a click the game is left alone for its pause; a change meanwhile stays counted and
    // the first tick after the pause reads it.
    bool read = false;
    if (sinceAction > wait && ReadDue(cause)) {
        const char* why = !m_bWatching                                  ? "tick"
                          : cause == Cause::FirstChange                 ? "change"
                          : cause == Cause::Change                      ? "settled change"
                          : m_bReadAgain                                ? "read again"
                          : m_desktop.Changes().Serial() != m_readSerial ? "unread change"
                                                                         : "safety poll";
        const bool stepped = IdleRead(why);
        read = true;
        if (cause == Cause::FirstChange && !stepped) {
            // Perhaps a frame half way through the game's animation: the settled read decides.
            m_bSettleRead = true;
            return;
        }
    }
    if (m_bWatching && !read) {
        // Nothing on the screen changed that could matter: the signal counts windows that cover,
        // uncover, move or hide the area as changes too. The window facts stand and nothing is
        // painted; asking the desktop for them and painting would cost more than anything else
        // a still table does. Only a status text whose time is up changes.
        SetStatus(true);
        return;
    }
    UpdateTableState();
    UpdateWatch();
    ApplyButtonStates();
    RefreshBoard();
    MaybeAutoStart();
}

void ControlLoop::MaybeAutoStart() {
    // Once, at the first read of the table: as if the user pressed Start then.
    if (!m_bAutoStartPending || m_bPlaying || m_problem != TableProblem::None) return;
    m_bAutoStartPending = false;
    LogInfo(LogCategory::AutoPlay, "auto-play starts as the command line asked");
    OnStartStop();
}

void ControlLoop::UpdateWatch() {
    WindowId id = kNoWindow;
    Rect area;
    const bool tableRead = m_problem == TableProblem::None || m_problem == TableProblem::OwnWindowCovers;
    // A host that cannot post would never hear of a change: the tick reads then.
    if (tableRead && m_timers.CanPost() && m_game.GameLocated()) {
        if (const std::optional<Rect> located = m_game.GameArea()) {
            id = m_board.m_hGameWnd.load();
            area = *located;
        }
    }
    if (id == kNoWindow) area = Rect{};
    if (id == m_watchWindow && area == m_watchArea) return;
    const bool was = m_bWatching;
    m_watchWindow = id;
    m_watchArea = area;
    m_bWatching = m_desktop.WatchArea(id, area);
    // What changed between the last read and the new watch went uncounted: read once more.
    m_bReadAgain = m_bWatching;
    if (!m_bWatching) {
        m_bSettling = false;
        m_timers.KillTimer(kTimerSettle);
    }
    if (m_bWatching != was)
        LogInfo(LogCategory::Capture, m_bWatching ? "the table is read when the game area changes"
                                                  : "the table is read every 900 ms");
}

void ControlLoop::OnKeepFront() {
    if (!m_board.m_bAutoPlay || !m_game.CanAct()) return;
    const WindowId id = m_board.m_hLastGameWnd.load();
    if (id != kNoWindow && m_desktop.IsWindow(id)) m_desktop.BringToFront(id);
}

void ControlLoop::OnShowHint() {
    m_nHintRetries = 0;
    m_board.m_bShowHint = true;
    m_board.m_bPlayMoves = false;
    const bool stepped = m_board.PlayStep(true);
    RefreshBoard();
    if (!stepped) SetStatus();
    m_timers.SetTimer(kTimerHintEnd, PauseMs(m_board) + kHintShowExtraMs);
}

void ControlLoop::OnPlayHint() {
    bool onTable;
    {
        std::lock_guard<std::recursive_mutex> hold(m_board.m_lock);
        onTable = m_board.m_bOnTable;
    }
    // Off the table the window may have changed: let the step look for the game again.
    if (!onTable) m_board.m_hGameWnd = kNoWindow;
    m_nHintRetries = 0;
    m_board.m_bPlayMoves = true;
    if (m_board.PlayStep(true)) {
        if (!m_options.AlwaysHint) m_board.ClearMoves();
        RefreshBoard();
        m_timers.SetTimer(kTimerHintReread, PauseMs(m_board) + kHintRereadExtraMs);
    } else {
        SetStatus();
    }
}

void ControlLoop::RefreshBoard() {
    m_view.RepaintBoard();
    SetStatus();
}

void ControlLoop::ApplyOptions(bool bStartup) {
    m_view.ApplyTopmost(m_options.AlwaysOnTop != 0);
    GrabStopKey();

    if (bStartup && m_options.PlaySoundStartup2 && !m_options.SoundFile.empty())
        if (const std::string sound = ResolveSoundFile(m_options.SoundFile); !sound.empty())
            m_view.PlaySoundFile(sound);

    if (m_history) m_history->SetEnabled(m_options.KeepHandHistory != 0);
    m_board.m_bPlayAgain = m_options.AlwaysPlayAgain != 0;
    if (m_options.PlaySpeed < kMinPlaySpeed) m_options.PlaySpeed = kMinPlaySpeed;
    {
        std::lock_guard<std::recursive_mutex> hold(m_board.m_lock);
        m_board.m_bCardCount = m_options.CardCount;
        m_board.m_nBetValue = m_options.bMeldImmediately;
        m_board.m_bBetMax = m_options.bSaveGoldCards;
        m_board.m_bSplitAAOnly = m_options.SplitAAOnly;
        m_board.m_bBuyInsurance = m_options.BuyInsurance;
        m_board.m_bPlayWithRobot = m_options.PlayWithRobot;
        m_board.m_bUseWild = m_options.UseWild;
        m_board.m_nBaseBet = m_options.value1;
        m_board.m_nAdvice = m_options.Advice;
    }

    if (m_options.AlwaysHint) OnShowHint();
    RefreshBoard();

    if (m_options.MinimizeToTray)
        m_view.ShowTrayIcon();
    else if (m_view.IsWindowVisible())
        m_view.HideTrayIcon();

    m_board.m_bShowHint = m_options.AlwaysHint != 0;
}

}  // namespace tavrin
