#pragma once
// The auto-play worker's program-wide pieces: the stop event and the worker thread's record.
//
// Stopping is cooperative. The worker tests for a stop before each step and before each click;
// a worker is never killed, so no stop can leave the board lock held (every hold is scoped) or a
// synthesised button pressed (a click's press and release sit inside one scoped hold).

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "autoplay/AutoResetEvent.h"

namespace tavrin {

class CTavrinBoard;

// Asks the worker to end. Not signalled at start.
extern AutoResetEvent g_evStopPlay;

// One worker thread and what its stopper needs to know about it.
struct PlayThread {
    std::thread thread;
    std::atomic<bool> stop{false};  // sticky: set by the stopper, or when the worker saw the event
    std::mutex mutex;
    std::condition_variable cv;
    bool finished = false;

    // Waits until the worker has returned; false when `ms` passed first, on the given clock or
    // in real time, whichever comes first (a fake clock that nobody advances must not hang a stop).
    bool WaitFinished(IClock& clock, std::uint32_t ms);
};

// The running worker, or null. At most one exists.
std::shared_ptr<PlayThread> CurrentPlayThread();

// True on a worker thread that has been asked to stop; false on every other thread (the
// user-interface thread's Play Hint clicks are never cut short).
bool PlayStopRequested();

// The worker's loop; returns 0.
int PlayThreadProc(CTavrinBoard& board, std::shared_ptr<PlayThread> self);

// Joins every worker that once overran its stop wait. Blocks until they have reached their next
// stop test; the board they use must stay alive until this returns.
void JoinAbandonedPlayThreads();

}  // namespace tavrin
