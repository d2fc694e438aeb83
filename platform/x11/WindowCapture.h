#pragma once
// Copies of a top-level window's own contents. Three ways, best first:
//  - Composite: the window's frame is redirected (automatically: the screen still shows it as
//    before) and the server keeps its contents in an off-screen pixmap, which is named and read
//    through the shared-memory segment of ScreenCapture. A covered window reads as it looks
//    uncovered; this is also the only way on an XWayland server, whose root cannot be read.
//  - Window: the frame window's drawable, where Composite is missing; covered parts show what
//    covers them.
//  - Root: the screen rectangle, as CaptureScreen reads it.
// Redirects are kept for the few windows captured last (the game window is captured many times a
// second) and undone for older ones; a destroyed window takes its redirect with it. Every named
// pixmap is freed before Capture returns, on every path.
//
// Every member expects the connection's lock to be held.

#include <X11/Xlib.h>

#include <vector>

#include "platform/Desktop.h"
#include "platform/x11/ScreenCapture.h"
#include "platform/x11/X11Desktop.h"
#include "platform/x11/XConnection.h"

namespace tavrin::x11 {

class WindowCapturer {
  public:
    WindowCapturer(XConnection& conn, ScreenCapture& screen);
    ~WindowCapturer();
    WindowCapturer(const WindowCapturer&) = delete;
    WindowCapturer& operator=(const WindowCapturer&) = delete;

    void SetPath(WindowCapturePath path) { m_path = path; }
    bool CompositeAvailable() const { return m_composite; }
    CaptureMethod LastMethod() const { return m_lastMethod; }

    // `out` comes sized to `rect` and zeroed. See IDesktop::CaptureWindow for the contract.
    WindowCapture Capture(Window client, const Rect& rect, ScreenImage& out);

  private:
    // Logs the way the last capture went when it differs from the way logged before.
    void NoteMethod();
    enum class Outcome { Read, Gone, Failed, Unsupported };
    Outcome ByComposite(Window frame, const XWindowAttributes& attr, const Rect& rect,
                        ScreenImage& out);
    Outcome ByWindow(Window frame, const XWindowAttributes& attr, const Rect& rect,
                     ScreenImage& out);
    bool Redirect(Window frame);
    void Unredirect(Window frame);

    XConnection& m_conn;
    ScreenCapture& m_screen;
    WindowCapturePath m_path = WindowCapturePath::Automatic;
    bool m_composite = false;
    CaptureMethod m_lastMethod = CaptureMethod::Unknown;
    CaptureMethod m_loggedMethod = CaptureMethod::Unknown;  // the way the log last named
    std::vector<Window> m_redirected;  // most recently captured last
};

}  // namespace tavrin::x11
