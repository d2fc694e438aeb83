#include "platform/x11/ErrorTrap.h"

#include <atomic>
#include <mutex>
#include <thread>

namespace tavrin::x11 {

namespace {
// Traps of all connections are serialised process-wide (the handler they swap is process-wide);
// recursive so that a trap may nest inside another on the same thread. Always taken last, after
// any connection lock, so it cannot take part in a lock cycle.
std::recursive_mutex g_trapMutex;
// The innermost trap of this thread. A trapped connection is used only by the thread that holds
// its lock, so its errors are dispatched on that thread, while the trap is alive on its stack.
// Traps are never reached from other threads: a handler running there could outlive them.
thread_local ErrorTrap* t_innermostTrap = nullptr;
// The handler the latest outermost trap replaced: where errors of other connections go. Kept
// after that trap ends, for an error whose dispatch already picked our handler just before the
// old one was restored.
std::atomic<XErrorHandler> g_replaced{nullptr};
// Set while an outermost trap swaps the handler and g_replaced is not yet what it replaced.
std::atomic<bool> g_swapping{false};
}  // namespace

ErrorTrap::ErrorTrap(Display* display) : m_display(display) {
    g_trapMutex.lock();
    XSync(m_display, False);
    m_outer = t_innermostTrap;
    t_innermostTrap = this;
    const bool outermost = m_outer == nullptr;
    if (outermost) g_swapping.store(true);
    m_previous = XSetErrorHandler(&ErrorTrap::Handler);
    if (outermost) {
        if (m_previous != &ErrorTrap::Handler) g_replaced.store(m_previous);
        g_swapping.store(false);
    }
}

ErrorTrap::~ErrorTrap() {
    XSync(m_display, False);
    XSetErrorHandler(m_previous);
    t_innermostTrap = m_outer;
    g_trapMutex.unlock();
}

bool ErrorTrap::Failed() {
    XSync(m_display, False);
    return m_firstError != 0;
}

int ErrorTrap::Handler(Display* display, XErrorEvent* event) {
    for (ErrorTrap* trap = t_innermostTrap; trap != nullptr; trap = trap->m_outer) {
        if (trap->m_display == display) {
            if (trap->m_firstError == 0)
                trap->m_firstError = event->error_code ? event->error_code : -1;
            return 0;
        }
    }
    // Another connection's error (a toolkit's, say): hand it to the handler in charge before our
    // traps, exactly as if no trap were there. Between the swap and storing what it replaced lie
    // a few instructions on the trapping thread.
    while (g_swapping.load()) std::this_thread::yield();
    const XErrorHandler previous = g_replaced.load();
    if (previous != nullptr && previous != &ErrorTrap::Handler) return previous(display, event);
    return 0;
}

}  // namespace tavrin::x11
