#pragma once
// The desktop interface: everything the assistant asks of the window system, the screen and the
// input queue, said once. platform/x11 implements it on a real X server, platform/sim in memory.
// Core code reaches the desktop only through this class.
//
// Contract for every implementation: a window id that no longer names a window is a normal state,
// answered with "not a window" (false, empty, nullopt), never with an error or a crash.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/Geometry.h"

namespace tavrin {

using WindowId = std::uint64_t;
inline constexpr WindowId kNoWindow = 0;

// What a top-level window is for, as far as choosing the game window goes. Panels, docks, menus,
// tooltips, notifications and the like are never the game.
enum class WindowRole { Normal, Desktop, Dock, Toolbar, Menu, Splash, Notification, Tooltip, Dialog };

struct WindowInfo {
    WindowId id = kNoWindow;
    std::string className;  // WM_CLASS class part (or the simulated class)
    std::string title;      // UTF-8
    bool visible = false;
    bool minimised = false;
    Rect rect;              // outer rectangle in screen pixels, frame included
    WindowRole role = WindowRole::Normal;
    std::uint32_t pid = 0;  // the owning process as the window says (_NET_WM_PID); 0 unknown
};

// A copy of a screen rectangle: 32-bit blue-green-red-x pixels, rows bottom-up (row 0 of
// `pixels` is the bottom row of the rectangle), stride width * 4 bytes.
struct ScreenImage {
    int width = 0;
    int height = 0;
    int depth = 0;  // bits per pixel of the display it came from (8, 16, 24, 32)
    std::vector<std::uint8_t> pixels;
};

// What CaptureWindow made of a window.
enum class WindowCapture {
    Captured,    // the image holds the rectangle
    NotAWindow,  // the id names no window (any more)
    Failed,      // a window, but nothing could be read: unmapped, minimised, resized or
                 // unmapped during the copy, or no way to read it on this desktop
};

// How the last window capture was read, for diagnostics and benchmarks.
enum class CaptureMethod {
    Unknown,    // nothing captured yet, or the last capture failed
    Composite,  // the window's own off-screen contents: read even where another window covers it
    Window,     // the window's on-screen drawable: covered parts show what covers them
    Root,       // a copy of the screen rectangle: whatever shows there
};

enum class MouseButton { Left, Right };
enum class Key { Control, Zero };

class IDesktop : public IClock {
public:
    ~IDesktop() override = default;

    // --- windows ---
    // Top-level windows in stacking order, topmost first.
    virtual std::vector<WindowInfo> TopLevelWindows() = 0;
    virtual std::optional<WindowInfo> GetWindow(WindowId id) = 0;
    // Titles of every descendant of the window (children, grandchildren, ...), in tree order.
    virtual std::vector<std::string> DescendantTitles(WindowId id) = 0;
    // The top-level window that shows at a screen point, or kNoWindow.
    virtual WindowId TopLevelWindowAt(Point screen) = 0;
    virtual bool IsWindow(WindowId id) = 0;
    virtual WindowId DesktopWindow() = 0;

    // --- foreground ---
    virtual WindowId ForegroundWindow() = 0;
    // Raises the window and makes it the active one; false when it is not a window.
    virtual bool BringToFront(WindowId id) = 0;

    // --- screen ---
    virtual Size ScreenSize() = 0;
    virtual int ColourDepth() = 0;
    virtual int LogicalDpi() = 0;
    // Copies a screen rectangle. The part outside the screen reads black. False (and an empty
    // image) when nothing could be read.
    virtual bool CaptureScreen(const Rect& screenRect, ScreenImage& out) = 0;

    // --- window capture ---
    // Copies a screen rectangle from a top-level window's own contents, so that a window lying
    // over it does not hide the game where the desktop can read windows off-screen. The
    // rectangle is in screen pixels like CaptureScreen's and the image has its layout; the
    // parts of it outside the window read black when the window's own contents are read, the
    // screen's pixels when the desktop can only copy the screen. Contract: a vanished window is
    // NotAWindow; a window unmapped, minimised or resized while it is copied is Failed (and
    // `out` empty); neither ever crashes or leaks what the copy held. This default copies the
    // screen, for desktops that can do nothing better.
    virtual WindowCapture CaptureWindow(WindowId id, const Rect& screenRect, ScreenImage& out) {
        out = ScreenImage{};
        const std::optional<WindowInfo> info = GetWindow(id);
        if (!info) return WindowCapture::NotAWindow;
        if (!info->visible || info->minimised) return WindowCapture::Failed;
        return CaptureScreen(screenRect, out) ? WindowCapture::Captured : WindowCapture::Failed;
    }
    // How the last successful CaptureWindow read its pixels.
    virtual CaptureMethod LastCaptureMethod() { return CaptureMethod::Root; }

    // --- input ---
    // One absolute pointer move in normalised coordinates: 0 is the first and 65535 the last
    // pixel of the screen on each axis.
    virtual void MovePointerNormalised(int nx, int ny) = 0;
    virtual void PressButton(MouseButton button) = 0;
    virtual void ReleaseButton(MouseButton button) = 0;
    virtual void PressKey(Key key) = 0;
    virtual void ReleaseKey(Key key) = 0;
    virtual Point PointerPosition() = 0;
    // Whether the physical button is held down right now.
    virtual bool IsButtonDown(MouseButton button) = 0;
    // Whether the user swapped the buttons (the primary button is then the right one).
    virtual bool ButtonsSwapped() = 0;
    virtual bool IsCtrlDown() = 0;
    // Whether the user has taken the pointer from auto-play: on desktops that report the user's
    // pointer but not its buttons (Wayland's portals), a pointer that is not where the program
    // last put it. Desktops that report the buttons say false and leave it to the hold test.
    virtual bool PointerTakenByUser() { return false; }

    // --- the desktop as a whole ---
    // A sentence for the status line while this desktop cannot be read at all (screen sharing
    // refused, a scaled output); empty while it can.
    virtual std::string Problem() { return {}; }

    // --- the global stop key ---
    // Grabs the key named by `keyName` (an X keysym name such as "Pause" or "F12") on the whole
    // display, with any modifiers, so that its presses reach the program whichever window has the
    // focus. A new grab replaces the old one; an empty name only releases it. False when the name
    // names no key or another client holds that key; a desktop without global keys says false.
    virtual bool GrabGlobalKey(const std::string& keyName) {
        (void)keyName;
        return false;
    }
    // Presses of the grabbed key since the last call; the count is taken (reset to 0).
    virtual int TakeGlobalKeyPresses() { return 0; }
};

}  // namespace tavrin
