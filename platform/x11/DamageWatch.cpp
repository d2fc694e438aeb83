#include "platform/x11/DamageWatch.h"

#include <X11/extensions/Xdamage.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>

#include "platform/x11/ErrorTrap.h"

namespace tavrin::x11 {

namespace {

bool Touches(const XRectangle& r, const Rect& area) {
    return r.width > 0 && r.height > 0 && r.x < area.right && area.left < r.x + r.width &&
           r.y < area.bottom && area.top < r.y + r.height;
}

std::string Hex(unsigned long id) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%lx", id);
    return text;
}

}  // namespace

std::unique_ptr<DamageWatch> DamageWatch::Open(const std::string& displayName, ChangeSignal& signal) {
    auto conn = XConnection::Open(displayName);
    if (!conn) {
        LogWarning(LogCategory::Platform, "change signal: a second connection to the display could not be opened; the table is read on a clock");
        return nullptr;
    }
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!XDamageQueryExtension(conn->Dpy(), &eventBase, &errorBase) ||
        !XDamageQueryVersion(conn->Dpy(), &major, &minor)) {
        LogInfo(LogCategory::Platform, "change signal: the display has no DAMAGE extension; the table is read on a clock");
        return nullptr;
    }
    auto watch = std::unique_ptr<DamageWatch>(new DamageWatch(std::move(conn), eventBase, signal));
    if (watch->m_wakePipe[0] < 0) return nullptr;
    return watch;
}

DamageWatch::DamageWatch(std::unique_ptr<XConnection> conn, int eventBase, ChangeSignal& signal)
    : m_conn(std::move(conn)), m_eventBase(eventBase), m_signal(signal) {
    if (pipe2(m_wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        m_wakePipe[0] = m_wakePipe[1] = -1;
        LogWarning(LogCategory::Platform, "change signal: no wake-up pipe; the table is read on a clock");
        return;
    }
    // Windows mapped, moved, restacked or withdrawn anywhere on the screen may cover or uncover
    // the area (or move it): the root's substructure events count as changes while a watch holds.
    {
        auto lock = m_conn->Lock();
        XSelectInput(m_conn->Dpy(), m_conn->Root(), SubstructureNotifyMask);
        XFlush(m_conn->Dpy());
    }
    m_thread = std::thread([this] { Run(); });
}

DamageWatch::~DamageWatch() {
    m_stop = true;
    WakeThread();
    if (m_thread.joinable()) m_thread.join();
    {
        auto lock = m_conn->Lock();
        if (m_conn->Alive()) DropLocked();
    }
    for (int fd : m_wakePipe)
        if (fd >= 0) close(fd);
}

void DamageWatch::WakeThread() {
    if (m_wakePipe[1] < 0) return;
    const char byte = 1;
    // A full pipe already holds a wake-up; nothing is lost when this write fails.
    [[maybe_unused]] const ssize_t n = write(m_wakePipe[1], &byte, 1);
}

void DamageWatch::DropLocked() {
    m_signal.SetWatching(false);
    if (m_damage == 0) return;
    ErrorTrap trap(m_conn->Dpy());
    XDamageDestroy(m_conn->Dpy(), m_damage);  // BadDamage when the window took it along: trapped
    XSelectInput(m_conn->Dpy(), m_window, NoEventMask);
    m_damage = 0;
    m_window = 0;
    m_area = Rect{};
}

bool DamageWatch::Watch(Window window, const Rect& screenRect) {
    bool ok = true;
    {
        auto lock = m_conn->Lock();
        if (!m_conn->Alive()) return false;
        Display* dpy = m_conn->Dpy();
        DropLocked();
        if (window == 0 || screenRect.IsEmpty()) return true;
        ErrorTrap trap(dpy);
        int x = 0, y = 0;
        Window child = 0;
        ok = XTranslateCoordinates(dpy, m_conn->Root(), window, screenRect.left, screenRect.top, &x,
                                   &y, &child) != 0;
        // Structure events tell when the window goes, taking its damage object along.
        if (ok) XSelectInput(dpy, window, StructureNotifyMask);
        const Damage damage = ok ? XDamageCreate(dpy, window, XDamageReportRawRectangles) : 0;
        if (!ok || trap.Failed()) {
            ok = false;
            if (damage != 0) XDamageDestroy(dpy, damage);
            XSelectInput(dpy, window, NoEventMask);
        } else {
            m_damage = damage;
            m_window = window;
            m_area = Rect{x, y, x + screenRect.Width(), y + screenRect.Height()};
            m_signal.SetWatching(true);
        }
        if (ok)
            m_logWatch.Report("change signal: damage of window " + Hex(window) + " watched");
        else
            m_logWatch.Report("change signal: window " + Hex(window) + " cannot be watched; the table is read on a clock");
    }
    // The syncs above may have read events into the connection's queue, where the thread's
    // poll() cannot see them: it looks again.
    WakeThread();
    return ok;
}

void DamageWatch::Run() {
    Display* dpy = m_conn->Dpy();
    const int xfd = ConnectionNumber(dpy);
    while (!m_stop.load()) {
        pollfd fds[2] = {{xfd, POLLIN, 0}, {m_wakePipe[0], POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) continue;  // EINTR
        if (fds[1].revents & POLLIN) {
            char drain[64];
            while (read(m_wakePipe[0], drain, sizeof drain) > 0) {}
        }
        if (m_stop.load()) break;
        std::uint64_t changes = 0;
        {
            auto lock = m_conn->Lock();
            if (!m_conn->Alive()) break;
            while (XPending(dpy) > 0 && m_conn->Alive()) {
                XEvent ev;
                XNextEvent(dpy, &ev);
                if (ev.type == DestroyNotify && m_damage != 0 && ev.xdestroywindow.window == m_window) {
                    // The damage object went with the window. A change is reported, so that the
                    // reader looks again and finds what replaced the window.
                    m_damage = 0;
                    m_window = 0;
                    m_signal.SetWatching(false);
                    ++changes;
                    continue;
                }
                if (ev.xany.window == m_conn->Root() || ev.type == ConfigureNotify) {
                    // A top-level window mapped, moved, restacked or withdrawn, or the watched
                    // window resized: what shows in the area may differ now.
                    if (m_damage != 0 && (ev.type == ConfigureNotify || ev.type == MapNotify ||
                                          ev.type == UnmapNotify || ev.type == DestroyNotify ||
                                          ev.type == CirculateNotify || ev.type == ReparentNotify))
                        ++changes;
                    continue;
                }
                if (ev.type != m_eventBase + XDamageNotify) continue;
                const auto& d = reinterpret_cast<const XDamageNotifyEvent&>(ev);
                if (m_damage != 0 && d.damage == m_damage && Touches(d.area, m_area)) ++changes;
            }
            if (!m_conn->Alive()) {
                LogWarning(LogCategory::Platform, "change signal: the connection to the display was lost");
                break;
            }
        }
        if (changes != 0) m_signal.Notify(changes);
    }
}

}  // namespace tavrin::x11
