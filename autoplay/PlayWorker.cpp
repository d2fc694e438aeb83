// The auto-play worker: repeats the play step with clicking allowed, one step every
// 2 x m_nCycleMs, until it is asked to stop.

#include "autoplay/PlayWorker.h"

#include <chrono>
#include <vector>

#include "autoplay/AutoPlayer.h"
#include "engine/Board.h"
#include "platform/Desktop.h"

namespace tavrin {

AutoResetEvent g_evStopPlay;

namespace {

std::mutex g_threadMutex;
std::shared_ptr<PlayThread> g_pPlayThread;                // guarded by g_threadMutex
std::vector<std::shared_ptr<PlayThread>> g_abandoned;     // guarded by g_threadMutex
thread_local PlayThread* t_self = nullptr;                // the worker record of this thread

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

std::shared_ptr<PlayThread> CurrentPlayThread() {
    std::lock_guard<std::mutex> hold(g_threadMutex);
    return g_pPlayThread;
}

bool PlayStopRequested() {
    if (t_self == nullptr) return false;
    if (t_self->stop.load()) return true;
    if (g_evStopPlay.Poll()) t_self->stop = true;
    return t_self->stop.load();
}

int PlayThreadProc(CTavrinBoard& board, std::shared_ptr<PlayThread> self) {
    t_self = self.get();
    IClock& clock = board.Clock();
    try {
        board.ResetState();
        std::uint32_t timeout = 0;
        for (;;) {
            if (self->stop.load() || g_evStopPlay.Wait(clock, timeout)) break;
            const std::uint32_t t0 = clock.TickCount();
            const int period = 2 * board.m_nCycleMs.load();
            if (PlayStopRequested()) break;
            board.m_bPlayMoves = true;
            board.PlayStep(true);
            if (PlayStopRequested()) break;
            // The pause the step asked for; a stop request cuts it short.
            if (g_evStopPlay.Wait(clock, static_cast<std::uint32_t>(std::max(0, board.m_nPauseMs.load())))) break;
            if (period >= 15000) board.ReadGameLocked();
            board.m_nStepCount.fetch_add(1);
            const long long left = static_cast<long long>(period) - (clock.TickCount() - t0);
            timeout = left <= 0 ? 200 : static_cast<std::uint32_t>(left);
        }
    } catch (...) {
        // Ends the worker like a stop; the dialog sees the step counter stand still.
    }
    t_self = nullptr;
    {
        std::lock_guard<std::mutex> hold(self->mutex);
        self->finished = true;
    }
    self->cv.notify_all();
    return 0;
}

void JoinAbandonedPlayThreads() {
    std::vector<std::shared_ptr<PlayThread>> abandoned;
    {
        std::lock_guard<std::mutex> hold(g_threadMutex);
        abandoned.swap(g_abandoned);
    }
    for (auto& t : abandoned)
        if (t->thread.joinable()) t->thread.join();
}

void AutoPlayer::StartPlayThread(CTavrinBoard& board) {
    IDesktop* desktop = board.Desktop();
    const WindowId wnd = board.m_hLastGameWnd.load();
    if (desktop && wnd != kNoWindow && desktop->IsWindow(wnd)) desktop->BringToFront(wnd);

    std::lock_guard<std::mutex> hold(g_threadMutex);
    if (g_pPlayThread) return;
    g_evStopPlay.Reset();
    board.m_bRoundOver = false;
    auto self = std::make_shared<PlayThread>();
    self->thread = std::thread(PlayThreadProc, std::ref(board), self);
    g_pPlayThread = std::move(self);
}

void AutoPlayer::StopPlayThread(CTavrinBoard& board, bool bResetCounters) {
    std::shared_ptr<PlayThread> worker = CurrentPlayThread();
    if (worker) {
        worker->stop = true;
        g_evStopPlay.Set();
        if (worker->WaitFinished(board.Clock(), 3000)) {
            worker->thread.join();
        } else {
            // It overran the wait. It is not killed: it ends at its next stop test, before any
            // further click, and is joined later (at the latest when the board goes away).
            board.Clock().Sleep(300);
            std::lock_guard<std::mutex> hold(g_threadMutex);
            g_abandoned.push_back(worker);
        }
        std::lock_guard<std::mutex> hold(g_threadMutex);
        if (g_pPlayThread == worker) g_pPlayThread = nullptr;
    }
    // Without the reset flag the board is being destroyed: nothing may go on using it.
    if (!bResetCounters) JoinAbandonedPlayThreads();
    if (bResetCounters) board.ResetCounters();
}

}  // namespace tavrin
