#pragma once
#include <cstdint>

namespace tavrin {

// A millisecond tick counter and a sleep. The real one follows the monotonic clock; tests use a
// fake whose sleeps advance it, so pacing rules can be checked without waiting.
class IClock {
public:
    virtual ~IClock() = default;
    // Milliseconds since an arbitrary start; wraps around like a 32-bit tick counter.
    virtual std::uint32_t TickCount() = 0;
    virtual void Sleep(std::uint32_t ms) = 0;
};

// The process's real clock (steady_clock and this_thread::sleep_for). Never null.
IClock& SystemClock();

}  // namespace tavrin
