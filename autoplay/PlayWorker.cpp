// The auto-play worker: repeats the play step with clicking allowed, one step every
// 2 x m_nCycleMs, until it is asked to stop.

#include "autoplay/PlayWorker.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <optional>
#include <string>

#include "autoplay/AutoPlayer.h"
#include "engine/Board.h"
#include "log/Log.h"
#include "platform/Desktop.h"

namespace tavrin {

namespace {
// The longest a step waits for the game to repaint after the click of the step before.
constexpr std::uint32_t kRepaintWaitMs = 600;
constexpr std::uint32_t kRepaintPollMs = 10;
}  // namespace

bool PlayThread::WaitFinished(IClock& clock, std::uint32_t ms) {
    const std::uint32_t start = clock.TickCount();
    const auto realStart = std::chrono::steady_clock::now();
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        if (cv.wait_for(lock, std::chrono::milliseconds(5), [this] { return finished; })) return true;
        const auto real = std::chrono::steady_clock::now() - realStart;
        if (clock.TickCount() - start >= ms || real >= std::chrono::milliseconds(ms)) return finished;
    }
}

PlayWorker::~PlayWorker() { JoinAbandoned(); }

std::shared_ptr<PlayThread> PlayWorker::Current() {
    std::lock_guard<std::mutex> hold(m_mutex);
    return m_pPlayThread;
}

bool PlayWorker::StopRequested() {
    const std::thread::id me = std::this_thread::get_id();
    std::shared_ptr<PlayThread> self;
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        if (m_pPlayThread && m_pPlayThread->id == me) self = m_pPlayThread;
        for (const auto& t : m_abandoned)
            if (t->id == me) self = t;
    }
    if (!self) return false;
    if (self->stop.load()) return true;
    if (m_evStopPlay.Poll()) self->stop = true;
    return self->stop.load();
}

void PlayWorker::Run(CTavrinBoard& board, std::shared_ptr<PlayThread> self) {
    IClock& clock = board.Clock();
    try {
        board.ResetState();
        std::uint32_t timeout = 0;
        // The change serial before the last step that clicked; none after a step that did not.
        std::optional<std::uint64_t> clickedAt;
        for (;;) {
            if (self->stop.load() || m_evStopPlay.Wait(clock, timeout)) break;
            // A step reads a picture the game drew after the last click: while the game area is
            // watched and has not changed since that click, wait (briefly) for its repaint, so
            // the step does not plan from the picture the click was planned from.
            if (clickedAt && board.Desktop() && board.Desktop()->Changes().Watching()) {
                bool stop = false;
                for (std::uint32_t waited = 0; waited < kRepaintWaitMs && !stop &&
                                               board.Desktop()->Changes().Serial() == *clickedAt;
                     waited += kRepaintPollMs)
                    stop = m_evStopPlay.Wait(clock, kRepaintPollMs);
                if (stop) break;
            }
            const std::uint32_t t0 = clock.TickCount();
            const int period = 2 * board.m_nCycleMs.load();
            if (StopRequested()) break;
            board.m_bPlayMoves = true;
            const std::uint64_t serial = board.Desktop() ? board.Desktop()->Changes().Serial() : 0;
            const std::uint32_t actionTick = board.m_dwLastActionTick.load();
            board.PlayStep(true);
            clickedAt.reset();
            bool planned;
            {
                std::lock_guard<std::recursive_mutex> hold(board.m_lock);
                planned = !board.m_arrMoves.empty();
            }
            if (planned && board.m_dwLastActionTick.load() != actionTick) clickedAt = serial;
            if (StopRequested()) break;
            // The pause the step asked for; a stop request cuts it short.
            if (m_evStopPlay.Wait(clock, static_cast<std::uint32_t>(std::max(0, board.m_nPauseMs.load())))) break;
            if (period >= 15000) board.ReadGameLocked();
            board.m_nStepCount.fetch_add(1);
            const long long left = static_cast<long long>(period) - (clock.TickCount() - t0);
            timeout = left <= 0 ? 200 : static_cast<std::uint32_t>(left);
        }
    } catch (const std::exception& e) {
        // Ends the worker like a stop; the dialog sees the step counter stand still.
        LogError(LogCategory::AutoPlay, std::string("auto-play worker ended by an exception: ") + e.what());
    } catch (...) {
        LogError(LogCategory::AutoPlay, "auto-play worker ended by an unknown exception");
    }
    {
        std::lock_guard<std::mutex> hold(self->mutex);
        self->finished = true;
    }
    self->cv.notify_all();
}

void PlayWorker::JoinAbandoned() {
    // The records stay listed until their threads have ended: a worker finds its own stop flag
    // through the list, and one that lost its entry while it still ran would click on.
    std::vector<std::shared_ptr<PlayThread>> abandoned;
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        abandoned = m_abandoned;
    }
    for (auto& t : abandoned)
        if (t->thread.joinable()) t->thread.join();
    std::lock_guard<std::mutex> hold(m_mutex);
    std::erase_if(m_abandoned, [&](const std::shared_ptr<PlayThread>& t) {
        return std::find(abandoned.begin(), abandoned.end(), t) != abandoned.end();
    });
}

void PlayWorker::Start(CTavrinBoard& board) {
    std::lock_guard<std::mutex> hold(m_mutex);
    if (m_pPlayThread) return;
    m_evStopPlay.Reset();
    board.m_bRoundOver = false;
    auto self = std::make_shared<PlayThread>();
    // The worker waits for its record to be complete (its id set) before it runs anything.
    std::unique_lock<std::mutex> ready(self->mutex);
    self->thread = std::thread([this, &board, self] {
        { std::lock_guard<std::mutex> wait(self->mutex); }
        Run(board, self);
    });
    self->id = self->thread.get_id();
    ready.unlock();
    m_pPlayThread = std::move(self);
}

void PlayWorker::Stop(CTavrinBoard& board, bool bResetCounters) {
    std::shared_ptr<PlayThread> worker = Current();
    if (worker) {
        worker->stop = true;
        m_evStopPlay.Set();
        if (worker->WaitFinished(board.Clock(), 3000)) {
            worker->thread.join();
        } else {
            // It overran the wait. It is not killed: it ends at its next stop test, before any
            // further click, and is joined later (at the latest when the board goes away).
            LogWarning(LogCategory::AutoPlay, "auto-play worker did not stop within 3000 ms; left to end at its next stop test");
            board.Clock().Sleep(300);
            std::lock_guard<std::mutex> hold(m_mutex);
            m_abandoned.push_back(worker);
        }
        std::lock_guard<std::mutex> hold(m_mutex);
        if (m_pPlayThread == worker) m_pPlayThread = nullptr;
    }
    // Without the reset flag the board is being destroyed: nothing may go on using it.
    if (!bResetCounters) JoinAbandoned();
    if (bResetCounters) board.ResetCounters();
}

void AutoPlayer::StartPlayThread(CTavrinBoard& board) {
    IDesktop* desktop = board.Desktop();
    const WindowId wnd = board.m_hLastGameWnd.load();
    if (desktop && wnd != kNoWindow && desktop->IsWindow(wnd)) desktop->BringToFront(wnd);
    m_worker.Start(board);
}

void AutoPlayer::StopPlayThread(CTavrinBoard& board, bool bResetCounters) {
    m_worker.Stop(board, bResetCounters);
}

}  // namespace tavrin
