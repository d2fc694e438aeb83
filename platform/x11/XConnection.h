#pragma once
// One Xlib connection with the atoms the desktop layer asks about, and the rule that losing the
// X server does not end the program: the connection is then marked lost and every later caller
// gets "nothing" without touching Xlib again.

#include <X11/Xlib.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

namespace tavrin::x11 {

// The atoms the desktop layer asks about, interned once per connection.
enum AtomId : int {
    kUtf8String,
    kWmState,
    kNetWmName,
    kNetSupportingWmCheck,
    kNetClientListStacking,
    kNetActiveWindow,
    kNetFrameExtents,
    kNetWmState,
    kNetWmStateHidden,
    kNetWmWindowType,
    kTypeDesktop,
    kTypeDock,
    kTypeToolbar,
    kTypeMenu,
    kTypeSplash,
    kTypeDialog,
    kTypeDropdownMenu,
    kTypePopupMenu,
    kTypeTooltip,
    kTypeNotification,
    kTypeCombo,
    kNetWmPid,
    kNetClientList,
    kAtomCount
};

class XConnection {
  public:
    // Null when the display cannot be opened.
    static std::unique_ptr<XConnection> Open(const std::string& name);
    ~XConnection();
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;

    // Every use of Display() happens with Lock() held.
    std::unique_lock<std::mutex> Lock() { return std::unique_lock<std::mutex>(m_mutex); }
    Display* Dpy() const { return m_display; }
    int ScreenNumber() const { return m_screen; }
    Window Root() const { return m_root; }
    Atom At(AtomId id) const { return m_atoms[id]; }
    // False once the server went away; checked under the lock before every request.
    bool Alive() const { return !m_lost.load(); }

  private:
    XConnection(Display* display);
    static int IoErrorHandler(Display* display);
    static void IoErrorExit(Display* display, void* self);

    std::mutex m_mutex;
    Display* m_display;
    int m_screen;
    Window m_root;
    Atom m_atoms[kAtomCount] = {};
    std::atomic<bool> m_lost{false};
};

}  // namespace tavrin::x11
