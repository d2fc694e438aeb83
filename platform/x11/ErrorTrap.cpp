#include "platform/x11/ErrorTrap.h"

#include <atomic>

namespace tavrin::x11 {

namespace {
// The innermost active trap. Written only while the trap's connection lock is held; read by the
// handler, which Xlib may call on any thread that talks to any Display.
std::atomic<ErrorTrap*> g_activeTrap{nullptr};
}  // namespace

ErrorTrap::ErrorTrap(Display* display) : m_display(display) {
    XSync(m_display, False);
    m_outer = g_activeTrap.load();
    g_activeTrap.store(this);
    m_previous = XSetErrorHandler(&ErrorTrap::Handler);
}

ErrorTrap::~ErrorTrap() {
    XSync(m_display, False);
    XSetErrorHandler(m_previous);
    g_activeTrap.store(m_outer);
}

bool ErrorTrap::Failed() {
    XSync(m_display, False);
    return m_firstError != 0;
}

int ErrorTrap::Handler(Display* display, XErrorEvent* event) {
    for (ErrorTrap* trap = g_activeTrap.load(); trap != nullptr; trap = trap->m_outer) {
        if (trap->m_display == display) {
            if (trap->m_firstError == 0) trap->m_firstError = event->error_code ? event->error_code : -1;
            return 0;
        }
    }
    // Not one of ours: behave as if no trap were there, that is, call the handler that the
    // outermost trap replaced.
    XErrorHandler previous = nullptr;
    for (ErrorTrap* trap = g_activeTrap.load(); trap != nullptr; trap = trap->m_outer)
        previous = trap->m_previous;
    if (previous != nullptr && previous != &ErrorTrap::Handler) return previous(display, event);
    return 0;
}

}  // namespace tavrin::x11
