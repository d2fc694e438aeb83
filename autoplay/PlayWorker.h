#pragma once
// The auto-play worker: the stop event, the worker thread's record and the threads that overran
// their stop wait, all owned by one PlayWorker (the board's AutoPlayer holds it), so that every
// board has a worker of its own.
//
// Stopping is cooperative. The worker tests for a stop before each step and before each click;
// a worker is never killed, so no stop can leave the board lock held (every hold is scoped) or a
// synthesised button pressed (a click's press and release sit inside one guarded click).

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "autoplay/AutoResetEvent.h"

namespace tavrin {

class CTavrinBoard;

// One worker thread and what its stopper needs to know about it.
struct PlayThread {
    std::thread thread;
    std::thread::id id;             // the worker's own id, set before the thread runs anything
    std::atomic<bool> stop{false};  // sticky: set by the stopper, or when the worker saw the event
    std::mutex mutex;
    std::condition_variable cv;
    bool finished = false;

    // Waits until the worker has returned; false when `ms` passed first, on the given clock or
    // in real time, whichever comes first (a fake clock that nobody advances must not hang a stop).
    bool WaitFinished(IClock& clock, std::uint32_t ms);
};

class PlayWorker {
public:
    PlayWorker() = default;
    // Joins every thread that once overran its stop wait; the board they use must still exist.
    ~PlayWorker();
    PlayWorker(const PlayWorker&) = delete;
    PlayWorker& operator=(const PlayWorker&) = delete;

    // Starts the worker on the board unless one runs already.
    void Start(CTavrinBoard& board);
    // Asks the worker to end and waits up to 3000 ms on the board's clock; a worker that
    // overruns is left to end at its next stop test and joined later. Without `bResetCounters`
    // the board is going away: every worker is joined before this returns.
    void Stop(CTavrinBoard& board, bool bResetCounters);

    // True on this object's worker thread once it has been asked to stop; false on every other
    // thread (the user-interface thread's Play Hint clicks are never cut short).
    bool StopRequested();

    // The running worker, or null. At most one exists.
    std::shared_ptr<PlayThread> Current();
    // Asks the worker to end, as Stop does, without waiting.
    AutoResetEvent& StopEvent() { return m_evStopPlay; }
    // Joins every worker that once overran its stop wait.
    void JoinAbandoned();

private:
    void Run(CTavrinBoard& board, std::shared_ptr<PlayThread> self);

    AutoResetEvent m_evStopPlay;  // asks the worker to end; not signalled at start
    std::mutex m_mutex;
    std::shared_ptr<PlayThread> m_pPlayThread;              // under m_mutex
    std::vector<std::shared_ptr<PlayThread>> m_abandoned;   // under m_mutex
};

}  // namespace tavrin
