#include "autoplay/AutoResetEvent.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace tavrin {

void AutoResetEvent::Set() {
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        m_bSignalled = true;
    }
    m_cv.notify_one();
}

void AutoResetEvent::Reset() {
    std::lock_guard<std::mutex> hold(m_mutex);
    m_bSignalled = false;
}

bool AutoResetEvent::Poll() {
    std::lock_guard<std::mutex> hold(m_mutex);
    return std::exchange(m_bSignalled, false);
}

bool AutoResetEvent::Wait(IClock& clock, std::uint32_t ms) {
    std::unique_lock<std::mutex> lock(m_mutex);
    if (&clock == &SystemClock()) {
        if (!m_cv.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_bSignalled; }))
            return false;
        m_bSignalled = false;
        return true;
    }
    const std::uint32_t start = clock.TickCount();
    for (;;) {
        if (m_bSignalled) {
            m_bSignalled = false;
            return true;
        }
        const std::uint32_t elapsed = clock.TickCount() - start;
        if (elapsed >= ms) return false;
        lock.unlock();
        clock.Sleep(std::min<std::uint32_t>(10, ms - elapsed));
        lock.lock();
    }
}

}  // namespace tavrin
