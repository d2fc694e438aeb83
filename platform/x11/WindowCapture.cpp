#include "platform/x11/WindowCapture.h"

#include "log/Log.h"

#include <X11/extensions/Xcomposite.h>

#include <algorithm>

#include "platform/x11/ErrorTrap.h"
#include "platform/x11/WindowQuery.h"

namespace tavrin::x11 {

namespace {

// Windows kept redirected at once: the game window, and a few the user switched between.
constexpr std::size_t kKeepRedirected = 4;

Rect Intersect(const Rect& a, const Rect& b) {
    return Rect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

// Frees a named pixmap on every way out; a pixmap whose naming failed is freed under a trap, so
// the error for an id the server never created lands nowhere.
class PixmapGuard {
  public:
    PixmapGuard(Display* dpy, Pixmap pixmap) : m_dpy(dpy), m_pixmap(pixmap) {}
    ~PixmapGuard() {
        if (m_pixmap == 0) return;
        ErrorTrap trap(m_dpy);
        XFreePixmap(m_dpy, m_pixmap);
    }
    PixmapGuard(const PixmapGuard&) = delete;
    PixmapGuard& operator=(const PixmapGuard&) = delete;

  private:
    Display* m_dpy;
    Pixmap m_pixmap;
};

}  // namespace

WindowCapturer::WindowCapturer(XConnection& conn, ScreenCapture& screen)
    : m_conn(conn), m_screen(screen) {
    int event = 0, error = 0, major = 0, minor = 0;
    // Naming a window's pixmap needs version 0.2.
    m_composite = XCompositeQueryExtension(conn.Dpy(), &event, &error) &&
                  XCompositeQueryVersion(conn.Dpy(), &major, &minor) &&
                  (major > 0 || minor >= 2);
}

WindowCapturer::~WindowCapturer() {
    if (!m_conn.Alive()) return;
    for (Window w : m_redirected) Unredirect(w);
}

bool WindowCapturer::Redirect(Window frame) {
    auto it = std::find(m_redirected.begin(), m_redirected.end(), frame);
    if (it != m_redirected.end()) {
        std::rotate(it, it + 1, m_redirected.end());
        return true;
    }
    {
        ErrorTrap trap(m_conn.Dpy());
        XCompositeRedirectWindow(m_conn.Dpy(), frame, CompositeRedirectAutomatic);
        if (trap.Failed()) return false;
    }
    m_redirected.push_back(frame);
    if (m_redirected.size() > kKeepRedirected) {
        Unredirect(m_redirected.front());
        m_redirected.erase(m_redirected.begin());
    }
    return true;
}

void WindowCapturer::Unredirect(Window frame) {
    // A window destroyed meanwhile has lost its redirect already: the error is expected.
    ErrorTrap trap(m_conn.Dpy());
    XCompositeUnredirectWindow(m_conn.Dpy(), frame, CompositeRedirectAutomatic);
}

WindowCapturer::Outcome WindowCapturer::ByComposite(Window frame, const XWindowAttributes& attr,
                                                    const Rect& rect, ScreenImage& out) {
    if (!Redirect(frame)) return Outcome::Unsupported;
    Display* dpy = m_conn.Dpy();
    Pixmap pixmap = 0;
    bool named = false;
    {
        ErrorTrap trap(dpy);
        pixmap = XCompositeNameWindowPixmap(dpy, frame);
        named = !trap.Failed();
    }
    PixmapGuard guard(dpy, pixmap);
    if (!named) return WindowExists(m_conn, frame) ? Outcome::Failed : Outcome::Gone;

    // The pixmap holds the window as it was when named. A size other than the one the
    // attributes gave means the window changed in between: the caller's rectangle no longer
    // matches it.
    Window root = 0;
    int px = 0, py = 0;
    unsigned int pw = 0, ph = 0, pbw = 0, pdepth = 0;
    {
        ErrorTrap trap(dpy);
        if (!XGetGeometry(dpy, pixmap, &root, &px, &py, &pw, &ph, &pbw, &pdepth) ||
            trap.Failed())
            return Outcome::Failed;
    }
    const int outerW = attr.width + 2 * attr.border_width;
    const int outerH = attr.height + 2 * attr.border_width;
    if (int(pw) != outerW || int(ph) != outerH) return Outcome::Failed;

    // Pixmap (0, 0) is the outer corner of the frame's border, at (attr.x, attr.y) on the root.
    const Rect frameOnScreen{attr.x, attr.y, attr.x + outerW, attr.y + outerH};
    const Rect part = Intersect(rect, frameOnScreen);
    if (part.IsEmpty()) return Outcome::Read;  // nothing of the window in the rectangle: black
    const Rect clip{part.left - attr.x, part.top - attr.y, part.right - attr.x,
                    part.bottom - attr.y};
    if (!m_screen.ReadDrawable(pixmap, {attr.visual, attr.depth}, clip, part.left - rect.left,
                               part.top - rect.top, out))
        return Outcome::Failed;
    return Outcome::Read;
}

WindowCapturer::Outcome WindowCapturer::ByWindow(Window frame, const XWindowAttributes& attr,
                                                 const Rect& rect, ScreenImage& out) {
    Display* dpy = m_conn.Dpy();
    const int screen = m_conn.ScreenNumber();
    // A window drawable is readable only inside its border and on the screen.
    const int insideX = attr.x + attr.border_width, insideY = attr.y + attr.border_width;
    const Rect inside{insideX, insideY, insideX + attr.width, insideY + attr.height};
    const Rect onScreen{0, 0, DisplayWidth(dpy, screen), DisplayHeight(dpy, screen)};
    const Rect part = Intersect(Intersect(rect, inside), onScreen);
    if (part.IsEmpty()) return Outcome::Read;
    const Rect clip{part.left - insideX, part.top - insideY, part.right - insideX,
                    part.bottom - insideY};
    if (!m_screen.ReadDrawable(frame, {attr.visual, attr.depth}, clip, part.left - rect.left,
                               part.top - rect.top, out))
        return WindowExists(m_conn, frame) ? Outcome::Failed : Outcome::Gone;
    return Outcome::Read;
}

WindowCapture WindowCapturer::Capture(Window client, const Rect& rect, ScreenImage& out) {
    m_lastMethod = CaptureMethod::Unknown;
    const Window frame = FrameOf(m_conn, client);
    if (frame == 0) return WindowCapture::NotAWindow;
    XWindowAttributes attr{};
    {
        ErrorTrap trap(m_conn.Dpy());
        if (!XGetWindowAttributes(m_conn.Dpy(), frame, &attr) || trap.Failed())
            return WindowExists(m_conn, client) ? WindowCapture::Failed
                                                : WindowCapture::NotAWindow;
    }
    // Minimised, withdrawn or not yet shown: nothing to read, by any way. A manager may leave
    // the frame of a minimised client mapped for a while; the client tells.
    if (attr.map_state != IsViewable) return WindowCapture::Failed;
    if (frame != client) {
        XWindowAttributes clientAttr{};
        ErrorTrap trap(m_conn.Dpy());
        if (!XGetWindowAttributes(m_conn.Dpy(), client, &clientAttr) || trap.Failed())
            return WindowCapture::NotAWindow;
        if (clientAttr.map_state != IsViewable) return WindowCapture::Failed;
    }

    auto finish = [&](Outcome outcome, CaptureMethod method) {
        switch (outcome) {
            case Outcome::Read: m_lastMethod = method; NoteMethod(); return WindowCapture::Captured;
            case Outcome::Gone: return WindowCapture::NotAWindow;
            default: return WindowCapture::Failed;
        }
    };
    const bool any = m_path == WindowCapturePath::Automatic;
    if (m_composite && (any || m_path == WindowCapturePath::Composite)) {
        const Outcome o = ByComposite(frame, attr, rect, out);
        if (o != Outcome::Unsupported) return finish(o, CaptureMethod::Composite);
        std::fill(out.pixels.begin(), out.pixels.end(), 0);
    }
    if (any || m_path == WindowCapturePath::Window) {
        const Outcome o = ByWindow(frame, attr, rect, out);
        if (o == Outcome::Read || o == Outcome::Gone || !any)
            return finish(o, CaptureMethod::Window);
        std::fill(out.pixels.begin(), out.pixels.end(), 0);
    }
    if (any || m_path == WindowCapturePath::Root) {
        if (m_screen.Capture(rect, out)) {
            m_lastMethod = CaptureMethod::Root;
            NoteMethod();
            return WindowCapture::Captured;
        }
    }
    return WindowCapture::Failed;
}

void WindowCapturer::NoteMethod() {
    if (m_lastMethod == m_loggedMethod) return;
    m_loggedMethod = m_lastMethod;
    switch (m_lastMethod) {
        case CaptureMethod::Composite:
            LogInfo(LogCategory::Platform, "window capture: the window's composite pixmap");
            break;
        case CaptureMethod::Window:
            LogWarning(LogCategory::Platform,
                       "window capture: the window itself (no composite pixmap here), so windows over the game hide it");
            break;
        case CaptureMethod::Root:
            LogWarning(LogCategory::Platform,
                       "window capture: the screen, the last fallback (the window could not be read by itself)");
            break;
        default: break;
    }
}

}  // namespace tavrin::x11
