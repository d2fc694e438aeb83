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
// The innermost active trap; changed only under g_trapMutex, read by the handler on any thread.
std::atomic<ErrorTrap*> g_activeTrap{nullptr};
// The handler the latest outermost trap replaced. Kept after that trap ends, for an error of
// another connection whose dispatch already picked our handler just before it was restored.
std::atomic<XErrorHandler> g_replaced{nullptr};
}  // namespace

ErrorTrap::ErrorTrap(Display* display) : m_display(display) {
    g_trapMutex.lock();
    XSync(m_display, False);
    m_outer = g_activeTrap.load();
    // Published before the swap, so the handler finds this trap from its first call on.
    g_activeTrap.store(this);
    XErrorHandler previous = XSetErrorHandler(&ErrorTrap::Handler);
    m_previous = previous;
    if (m_outer == nullptr && previous != &ErrorTrap::Handler) g_replaced.store(previous);
    m_previousKnown.store(true);
}

ErrorTrap::~ErrorTrap() {
    XSync(m_display, False);
    XSetErrorHandler(m_previous);
    g_activeTrap.store(m_outer);
    g_trapMutex.unlock();
}

bool ErrorTrap::Failed() {
    XSync(m_display, False);
    return m_firstError != 0;
}

int ErrorTrap::Handler(Display* display, XErrorEvent* event) {
    ErrorTrap* outermost = nullptr;
    for (ErrorTrap* trap = g_activeTrap.load(); trap != nullptr; trap = trap->m_outer) {
        if (trap->m_display == display) {
            if (trap->m_firstError == 0)
                trap->m_firstError = event->error_code ? event->error_code : -1;
            return 0;
        }
        outermost = trap;
    }
    // Another connection's error (a toolkit's, say): hand it to the handler in charge before our
    // traps, exactly as if no trap were there.
    XErrorHandler previous = nullptr;
    if (outermost != nullptr) {
        // Between publishing the trap and storing what XSetErrorHandler returned lie a few
        // instructions on the trapping thread.
        while (!outermost->m_previousKnown.load()) std::this_thread::yield();
        previous = outermost->m_previous;
    } else {
        previous = g_replaced.load();
    }
    if (previous != nullptr && previous != &ErrorTrap::Handler) return previous(display, event);
    return 0;
}

}  // namespace tavrin::x11
