#pragma once
// An in-memory desktop for tests, tools and benchmarks: top-level windows with their own pixels,
// composed into one screen in stacking order; a settable colour depth; a pointer, two buttons and
// two keys; a fake millisecond clock whose sleeps advance it; and a log of every synthesised input
// event with its time.
//
// Thread safety: every member may be called from any thread. The input hook runs on the thread
// that sent the event, after the desktop's own lock has been released, so it may call back into
// the desktop (change a window's pixels, raise a window, ...).

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/Colour.h"
#include "platform/Desktop.h"

namespace tavrin {

// A picture in COLORREF values (0x00BBGGRR, as everywhere in the program), rows top-down,
// stride = width.
struct SimImage {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> px;

    SimImage() = default;
    SimImage(int w, int h, COLORREF fill = 0) : width(w), height(h), px(std::size_t(w) * h, fill) {}
    COLORREF At(int x, int y) const { return px[std::size_t(y) * width + x]; }
    void Set(int x, int y, COLORREF c) { px[std::size_t(y) * width + x] = c; }
};

struct SimWindowSpec {
    std::string className;
    std::string title;
    Rect rect;  // outer rectangle, screen pixels
    bool visible = true;
    bool minimised = false;
    WindowRole role = WindowRole::Normal;
    std::vector<std::string> descendantTitles;
    COLORREF fill = 0x00C0C0C0;       // the window's pixels until something is painted
    std::uint32_t pid = 0;            // the owning process the window names; 0 unknown
    bool above = false;               // kept above every window that is not (raising them does not lower it)
};

inline SimWindowSpec MakeWindowSpec(std::string className, std::string title, Rect rect,
                                    COLORREF fill = 0x00C0C0C0) {
    SimWindowSpec spec;
    spec.className = std::move(className);
    spec.title = std::move(title);
    spec.rect = rect;
    spec.fill = fill;
    return spec;
}

enum class SimEventKind { Move, ButtonDown, ButtonUp, KeyDown, KeyUp };

// One synthesised input event as the desktop received it.
struct SimEvent {
    std::uint32_t time = 0;  // fake clock, ms
    SimEventKind kind = SimEventKind::Move;
    Point pos;               // pointer position in screen pixels after the event
    int nx = 0;              // normalised coordinates of a move (0..65535)
    int ny = 0;
    MouseButton button = MouseButton::Left;
    Key key = Key::Control;
};

class SimDesktop final : public IDesktop {
public:
    static constexpr WindowId kDesktopId = 1;

    explicit SimDesktop(Size screen = {1920, 1080}, int depth = 32);

    // --- scripting the desktop ---
    // A new top-level window, placed at the top of the stacking order (not made foreground).
    WindowId AddWindow(const SimWindowSpec& spec);
    void RemoveWindow(WindowId id);
    void SetTitle(WindowId id, const std::string& title);
    void SetVisible(WindowId id, bool visible);
    void SetMinimised(WindowId id, bool minimised);
    void SetRect(WindowId id, const Rect& rect);  // keeps the pixels that still fit
    void SetDescendantTitles(WindowId id, std::vector<std::string> titles);
    // Raises without activating; a window not kept above stays below those that are.
    void Raise(WindowId id);
    // Activates without raising (a window manager may do either).
    void SetForeground(WindowId id);
    // Replaces the window's pixels; the image is clipped or padded with the fill colour to the
    // window's size, its (0, 0) at the window's top-left corner.
    void SetWindowPixels(WindowId id, const SimImage& image);
    // Draws an image into the window at window coordinates (x, y), clipped to the window.
    void PaintWindow(WindowId id, int x, int y, const SimImage& image);
    SimImage WindowPixels(WindowId id);

    void SetScreenSize(Size size);
    void SetColourDepth(int bits);  // 8, 16, 24 or 32
    void SetBackground(COLORREF colour);

    // The user's physical buttons and the swapped-buttons setting.
    void SetUserButton(MouseButton button, bool down);
    // The user presses a key somewhere on the desktop: counted when it is the grabbed global key.
    void PressUserKey(const std::string& keyName);
    // The global key grabbed now ("" for none); names in `heldElsewhere` fail to grab.
    std::string GrabbedKey();
    void SetKeyHeldElsewhere(const std::string& keyName);
    void SetButtonsSwapped(bool swapped);
    void SetUserPointer(Point p);  // moves the pointer without logging an event

    // Called after each synthesised event, outside the desktop's lock.
    void SetInputHook(std::function<void(const SimEvent&)> hook);

    // --- what happened ---
    std::vector<SimEvent> Events();
    void ClearEvents();
    // Whether a synthesised press of the button has not been released yet.
    bool SyntheticButtonDown(MouseButton button);
    bool SyntheticKeyDown(Key key);
    int CaptureCount() const { return m_captures.load(); }

    // --- clock ---
    void Advance(std::uint32_t ms) { m_tick.fetch_add(ms); }

    // --- IClock ---
    std::uint32_t TickCount() override { return m_tick.load(); }
    void Sleep(std::uint32_t ms) override;

    // --- IDesktop ---
    std::vector<WindowInfo> TopLevelWindows() override;
    std::optional<WindowInfo> GetWindow(WindowId id) override;
    std::vector<std::string> DescendantTitles(WindowId id) override;
    WindowId TopLevelWindowAt(Point screen) override;
    bool IsWindow(WindowId id) override;
    WindowId DesktopWindow() override { return kDesktopId; }
    WindowId ForegroundWindow() override;
    bool BringToFront(WindowId id) override;
    Size ScreenSize() override;
    int ColourDepth() override;
    int LogicalDpi() override { return 96; }
    bool CaptureScreen(const Rect& screenRect, ScreenImage& out) override;
    // The window's own pixels, as a compositing desktop keeps them: covered parts read as the
    // window shows them, the rest of the rectangle black.
    WindowCapture CaptureWindow(WindowId id, const Rect& screenRect, ScreenImage& out) override;
    CaptureMethod LastCaptureMethod() override { return m_lastMethod.load(); }
    void MovePointerNormalised(int nx, int ny) override;
    void PressButton(MouseButton button) override;
    void ReleaseButton(MouseButton button) override;
    void PressKey(Key key) override;
    void ReleaseKey(Key key) override;
    Point PointerPosition() override;
    bool IsButtonDown(MouseButton button) override;
    bool ButtonsSwapped() override;
    bool IsCtrlDown() override;
    // A desktop that reports the user's pointer but not its buttons (Wayland): tests say when
    // the user took the pointer, and what the desktop as a whole cannot do.
    void SetPointerTakenByUser(bool taken) { m_pointerTaken = taken; }
    bool PointerTakenByUser() override { return m_pointerTaken.load(); }
    void SetProblem(const std::string& problem) {
        std::lock_guard<std::recursive_mutex> hold(m_problemMutex);
        m_problem = problem;
    }
    std::string Problem() override {
        std::lock_guard<std::recursive_mutex> hold(m_problemMutex);
        return m_problem;
    }

    bool GrabGlobalKey(const std::string& keyName) override;
    int TakeGlobalKeyPresses() override;

private:
    struct Window {
        WindowInfo info;
        bool above = false;
        std::vector<std::string> descendants;
        COLORREF fill = 0;
        SimImage pixels;
    };

    Window* Find(WindowId id);  // caller holds m_mutex
    void ComposeLocked();       // rebuilds m_screen when m_dirty
    void KeepAboveOnTopLocked();  // windows kept above go first, each group in its order
    void Log(SimEvent ev);      // takes the lock, then calls the hook outside it

    mutable std::mutex m_mutex;
    std::vector<Window> m_windows;  // stacking order, topmost first
    WindowId m_nextId = 100;
    WindowId m_foreground = kNoWindow;
    Size m_size;
    int m_depth;
    COLORREF m_background = MakeColour(0x20, 0x40, 0x60);
    SimImage m_screen;
    bool m_dirty = true;

    Point m_pointer;
    bool m_userDown[2] = {false, false};
    bool m_synthDown[2] = {false, false};
    bool m_keyDown[2] = {false, false};
    std::string m_grabbedKey;       // under m_mutex
    std::string m_keyHeldElsewhere;  // under m_mutex
    int m_globalKeyPresses = 0;     // under m_mutex
    std::atomic<bool> m_pointerTaken{false};
    std::recursive_mutex m_problemMutex;
    std::string m_problem;
    bool m_swapped = false;
    std::vector<SimEvent> m_events;
    std::function<void(const SimEvent&)> m_hook;

    std::atomic<std::uint32_t> m_tick{1000000};
    std::atomic<int> m_captures{0};
    std::atomic<CaptureMethod> m_lastMethod{CaptureMethod::Unknown};
};

}  // namespace tavrin
