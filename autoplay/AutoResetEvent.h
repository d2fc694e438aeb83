#pragma once
// An auto-reset event: Set wakes one waiter, and the wait that sees it set also clears it.

#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "platform/Clock.h"

namespace tavrin {

class AutoResetEvent {
public:
    void Set();
    void Reset();
    // Clears the event and reports whether it was set, without waiting.
    bool Poll();
    // Waits until the event is set (then clears it and returns true) or until `ms` have passed on
    // `clock` (returns false). On the process's real clock this is a plain condition wait; on any
    // other clock (a test's fake one) the wait advances that clock in small steps itself, so that
    // simulated time passes as a real wait would and a Set from another thread still ends it early.
    bool Wait(IClock& clock, std::uint32_t ms);

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_bSignalled = false;
};

}  // namespace tavrin
