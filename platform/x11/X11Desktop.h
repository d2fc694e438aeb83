#pragma once
// The desktop interface on a real X server: Xlib for windows and properties, MIT-SHM (with an
// XGetImage fallback) for screen copies, XTest for synthesised input.
//
// This header is free of X11 headers on purpose: Xlib's macros (None, Bool, Status, ...) clash
// with Qt and with ordinary code, so every X type stays inside platform/x11's .cpp files.
//
// Threads: one connection serves every thread; each operation takes the connection's own lock, so
// the auto-play worker and the user-interface thread may call any operation at any time.
// Errors: X protocol errors never end the program. Requests that name another client's window run
// under a scoped error trap and turn into "not a window". When the X server goes away the object
// stays usable and answers "nothing" (empty lists, false, kNoWindow) from then on.

#include <memory>
#include <string>

#include "platform/Desktop.h"

namespace tavrin {

// How CaptureScreen reads pixels. Automatic uses shared memory when the server offers MIT-SHM and
// attaching a segment works, XGetImage otherwise. The others exist for benchmarks and tests.
enum class CapturePath { Automatic, SharedMemory, GetImage };

// Which ways CaptureWindow may read a window: Automatic tries the composite pixmap, then the
// window's drawable, then the screen; the others force one way, for benchmarks and tests.
enum class WindowCapturePath { Automatic, Composite, Window, Root };

class X11Desktop final : public IDesktop {
  public:
    // Connects to the named display (empty: $DISPLAY). Null when no connection can be made.
    static std::unique_ptr<X11Desktop> Open(const std::string& displayName = {});
    ~X11Desktop() override;

    X11Desktop(const X11Desktop&) = delete;
    X11Desktop& operator=(const X11Desktop&) = delete;

    // --- IClock: the system clock ---
    std::uint32_t TickCount() override;
    void Sleep(std::uint32_t ms) override;

    // --- windows ---
    std::vector<WindowInfo> TopLevelWindows() override;
    std::optional<WindowInfo> GetWindow(WindowId id) override;
    std::vector<std::string> DescendantTitles(WindowId id) override;
    // The top-level window whose outer rectangle shows at the point; the root window for a point
    // of the bare desktop; kNoWindow off the screen.
    WindowId TopLevelWindowAt(Point screen) override;
    bool IsWindow(WindowId id) override;
    WindowId DesktopWindow() override;

    // --- foreground ---
    WindowId ForegroundWindow() override;
    bool BringToFront(WindowId id) override;

    // --- screen ---
    Size ScreenSize() override;
    // Bits per pixel of the root window's pixel format: 32 on an ordinary 24-bit true-colour
    // display, 16 on a 15- or 16-bit one, 8 on a palette display.
    int ColourDepth() override;
    int LogicalDpi() override;
    bool CaptureScreen(const Rect& screenRect, ScreenImage& out) override;

    // --- window capture ---
    WindowCapture CaptureWindow(WindowId id, const Rect& screenRect, ScreenImage& out) override;
    CaptureMethod LastCaptureMethod() override;

    // --- input ---
    void MovePointerNormalised(int nx, int ny) override;
    void PressButton(MouseButton button) override;
    void ReleaseButton(MouseButton button) override;
    void PressKey(Key key) override;
    void ReleaseKey(Key key) override;
    Point PointerPosition() override;
    bool IsButtonDown(MouseButton button) override;
    bool ButtonsSwapped() override;
    bool IsCtrlDown() override;
    bool GrabGlobalKey(const std::string& keyName) override;
    int TakeGlobalKeyPresses() override;

    // --- the change signal ---
    // XDamage on the window, through a connection and a thread of its own (DamageWatch), opened
    // at the first call. False where the display has no DAMAGE extension or the environment sets
    // TAVRIN_CHANGE_SIGNAL=0 (the reader then reads on its clock, as it did before the signal).
    bool WatchArea(WindowId id, const Rect& screenRect) override;

    // --- X11 specifics ---
    // Whether an EWMH window manager answers on the display right now.
    bool HasWindowManager();
    // Chooses the capture path; SharedMemory falls back to XGetImage when it cannot work.
    void SetCapturePath(CapturePath path);
    void SetWindowCapturePath(WindowCapturePath path);
    // Whether the server offers Composite (0.2 or later), so covered windows can be read.
    bool HasComposite();
    // Whether the X server is XWayland, the X server of a Wayland session: its input devices
    // carry its name. Such a root cannot be copied; windows can.
    bool IsXWayland();
    // An id from this connection's resource range, to find the connection among the server's
    // clients (tests count the pixmaps it holds).
    std::uint64_t ConnectionResourceId();
    // Whether the last successful capture went through shared memory.
    bool LastCaptureUsedSharedMemory();
    // False once the connection to the X server is lost.
    bool Connected();

  private:
    struct State;
    explicit X11Desktop(std::unique_ptr<State> state);
    std::unique_ptr<State> m_state;
};

}  // namespace tavrin
