#pragma once
// A scoped X error trap. Windows of other clients vanish at any moment, so every request that
// names one runs inside a trap: the constructor flushes what went before (so older errors are not
// blamed on this scope) and swaps in a recording handler; Failed() syncs and says whether any
// request of this scope failed; the destructor syncs and puts the previous handler back on every
// path out of the scope.
//
// The error handler is process-wide in Xlib and other code (Qt among it) installs its own. While a
// trap is active, errors of other Display connections are passed on to the handler that was
// installed before, so they are handled exactly as without the trap. Traps may nest on one thread;
// traps on different threads wait for each other. Code that swaps the handler itself while one of
// our traps runs on another thread gets its own handler replaced when the trap ends: nothing in
// Xlib can prevent that, so keep such swaps to start-up.

#include <X11/Xlib.h>

namespace tavrin::x11 {

class ErrorTrap {
  public:
    explicit ErrorTrap(Display* display);
    ~ErrorTrap();
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

    // Syncs with the server, then reports whether a request issued inside the trap failed.
    bool Failed();
    // The first error code recorded (0 when none), without syncing.
    int FirstError() const { return m_firstError; }

  private:
    static int Handler(Display* display, XErrorEvent* event);

    Display* m_display;
    XErrorHandler m_previous = nullptr;
    ErrorTrap* m_outer = nullptr;
    int m_firstError = 0;
};

}  // namespace tavrin::x11
