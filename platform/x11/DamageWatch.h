#pragma once
// The change signal on an X server: an XDamage object on the watched window, reported as raw
// rectangles, each tested against the watched area; those that touch it are counted in the
// desktop's ChangeSignal.
//
// Damage events arrive at any time, also while the program has nothing else to do, so they have
// a connection and a thread of their own: the thread sleeps in poll() on that connection and a
// wake-up pipe, reads what came, and calls the signal's waker itself, outside the connection's
// lock. Nothing polls on a clock: with the game still, the thread sleeps.
//
// Damage of a window covers drawing into its child windows too, and never drawing into other
// top-level windows that lie over it, so a browser's own repaints of the page are what counts.
// Top-level windows mapped, moved, restacked or withdrawn (the root's substructure events)
// count too: they may cover, uncover or move the area, which changes what shows there.
//
// Errors: a window that vanishes takes its damage object with it; the thread sees it go (a
// structure event), ends the watch and counts one change so that the reader looks again. A lost
// connection ends the thread; the signal then counts nothing more and the reader's safety poll
// carries on.

#include <X11/Xlib.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "log/Log.h"
#include "platform/ChangeSignal.h"
#include "platform/Geometry.h"
#include "platform/x11/XConnection.h"

namespace tavrin::x11 {

class DamageWatch {
  public:
    // Opens the watch's own connection to `displayName` and starts its thread. Null when the
    // display cannot be opened or has no DAMAGE extension; the reason is logged once.
    static std::unique_ptr<DamageWatch> Open(const std::string& displayName, ChangeSignal& signal);
    ~DamageWatch();
    DamageWatch(const DamageWatch&) = delete;
    DamageWatch& operator=(const DamageWatch&) = delete;

    // Watches the screen rectangle of `window`, kept in the window's coordinates as it lies now;
    // replaces the watch before. None or an empty rectangle ends the watch (true). False when
    // the window cannot be watched (gone, or the server refused).
    bool Watch(Window window, const Rect& screenRect);

  private:
    DamageWatch(std::unique_ptr<XConnection> conn, int eventBase, ChangeSignal& signal);
    void Run();
    void WakeThread();
    // Ends the current damage object; the connection's lock is held.
    void DropLocked();

    std::unique_ptr<XConnection> m_conn;
    int m_eventBase = 0;
    ChangeSignal& m_signal;
    int m_wakePipe[2] = {-1, -1};
    std::atomic<bool> m_stop{false};
    // Under the connection's lock:
    unsigned long m_damage = 0;  // the XDamage id; 0 while nothing is watched
    Window m_window = 0;
    Rect m_area;  // window coordinates
    LogOnChange m_logWatch{LogLevel::Info, LogCategory::Platform};
    std::thread m_thread;  // last: starts after everything it reads is set up
};

}  // namespace tavrin::x11
