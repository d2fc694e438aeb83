#include "platform/x11/XConnection.h"

#include <algorithm>
#include <vector>

namespace tavrin::x11 {

namespace {

// Xlib's I/O error handler is process-wide and the default one exits. Ours returns for our own
// connections (Xlib then calls the per-connection exit handler, which marks the connection lost
// and returns instead of exiting) and passes every other connection to the handler it replaced.
std::mutex g_ioMutex;
std::vector<Display*> g_ourDisplays;
XIOErrorHandler g_previousIoHandler = nullptr;
bool g_ioHandlerInstalled = false;

bool IsOurs(Display* display) {
    std::lock_guard<std::mutex> hold(g_ioMutex);
    return std::find(g_ourDisplays.begin(), g_ourDisplays.end(), display) != g_ourDisplays.end();
}

}  // namespace

int XConnection::IoErrorHandler(Display* display) {
    if (IsOurs(display)) return 0;
    XIOErrorHandler previous;
    {
        std::lock_guard<std::mutex> hold(g_ioMutex);
        previous = g_previousIoHandler;
    }
    if (previous != nullptr) return previous(display);
    return 0;
}

void XConnection::IoErrorExit(Display*, void* self) {
    static_cast<XConnection*>(self)->m_lost.store(true);
}

std::unique_ptr<XConnection> XConnection::Open(const std::string& name) {
    // Harmless when already done (libX11 1.8 does it implicitly); required by older ones before
    // any connection is used from two threads.
    XInitThreads();
    Display* display = XOpenDisplay(name.empty() ? nullptr : name.c_str());
    if (display == nullptr) return nullptr;
    return std::unique_ptr<XConnection>(new XConnection(display));
}

XConnection::XConnection(Display* display)
    : m_display(display), m_screen(DefaultScreen(display)), m_root(RootWindow(display, m_screen)) {
    {
        std::lock_guard<std::mutex> hold(g_ioMutex);
        g_ourDisplays.push_back(display);
        if (!g_ioHandlerInstalled) {
            g_previousIoHandler = XSetIOErrorHandler(&XConnection::IoErrorHandler);
            g_ioHandlerInstalled = true;
        }
    }
    XSetIOErrorExitHandler(display, &XConnection::IoErrorExit, this);

    // In AtomId order.
    const char* names[kAtomCount] = {"UTF8_STRING",
                                     "WM_STATE",
                                     "_NET_WM_NAME",
                                     "_NET_SUPPORTING_WM_CHECK",
                                     "_NET_CLIENT_LIST_STACKING",
                                     "_NET_ACTIVE_WINDOW",
                                     "_NET_FRAME_EXTENTS",
                                     "_NET_WM_STATE",
                                     "_NET_WM_STATE_HIDDEN",
                                     "_NET_WM_WINDOW_TYPE",
                                     "_NET_WM_WINDOW_TYPE_DESKTOP",
                                     "_NET_WM_WINDOW_TYPE_DOCK",
                                     "_NET_WM_WINDOW_TYPE_TOOLBAR",
                                     "_NET_WM_WINDOW_TYPE_MENU",
                                     "_NET_WM_WINDOW_TYPE_SPLASH",
                                     "_NET_WM_WINDOW_TYPE_DIALOG",
                                     "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU",
                                     "_NET_WM_WINDOW_TYPE_POPUP_MENU",
                                     "_NET_WM_WINDOW_TYPE_TOOLTIP",
                                     "_NET_WM_WINDOW_TYPE_NOTIFICATION",
                                     "_NET_WM_WINDOW_TYPE_COMBO",
                                     "_NET_WM_PID",
                                     "_NET_CLIENT_LIST"};
    XInternAtoms(m_display, const_cast<char**>(names), kAtomCount, False, m_atoms);
}

XConnection::~XConnection() {
    // A lost connection is still closed: Xlib frees its memory without talking to the server.
    XCloseDisplay(m_display);
    std::lock_guard<std::mutex> hold(g_ioMutex);
    g_ourDisplays.erase(std::remove(g_ourDisplays.begin(), g_ourDisplays.end(), m_display),
                        g_ourDisplays.end());
}

}  // namespace tavrin::x11
