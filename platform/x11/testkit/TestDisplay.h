#pragma once
// A second, independent connection that plays "other applications" for tests of the desktop
// layer: it creates windows with chosen titles, classes, types, sizes and pixels, iconifies,
// raises and destroys them, records the button presses they receive and changes the pointer
// mapping. X-free interface, so tests need no X11 header.
//
// Not thread-safe: one thread per TestDisplay.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Desktop.h"

namespace tavrin::x11test {

enum class TitleProperty {
    Both,          // _NET_WM_NAME (UTF-8) and WM_NAME
    WmNameLatin1,  // only WM_NAME, as a Latin-1 STRING (the title is given in UTF-8)
    NoTitle,
};

struct TestWindowSpec {
    std::string title = "Test window";
    TitleProperty titleProperty = TitleProperty::Both;
    std::string instance = "tavrin-test";
    std::string className = "TavrinTest";
    Rect rect{100, 100, 500, 400};  // asked-for client rectangle; a manager may move it
    std::string windowType;         // e.g. "_NET_WM_WINDOW_TYPE_DOCK"; empty for none
    bool overrideRedirect = false;
    bool map = true;
    std::uint32_t background = 0x808080;  // 0xRRGGBB
    WindowId parent = kNoWindow;          // a child of another window instead of the root
    std::uint32_t pid = 0;                // _NET_WM_PID when not 0
    bool above = false;                   // asks the manager to keep it above the others
};

struct ReceivedPress {
    int x = 0, y = 0;  // window coordinates
    int rootX = 0, rootY = 0;
    unsigned int button = 0;  // logical button number
};

class TestDisplay {
  public:
    static std::unique_ptr<TestDisplay> Open(const std::string& displayName = {});
    ~TestDisplay();
    TestDisplay(const TestDisplay&) = delete;
    TestDisplay& operator=(const TestDisplay&) = delete;

    WindowId Create(const TestWindowSpec& spec);
    void Destroy(WindowId id);
    void Map(WindowId id);
    void Unmap(WindowId id);  // withdraws a managed window
    void Iconify(WindowId id);
    void Raise(WindowId id);
    void SetTitle(WindowId id, const std::string& utf8);
    // Asks for a new client size (the manager may adjust it).
    void Resize(WindowId id, int width, int height);

    // Shows an image as the window's background (0xRRGGBB per pixel, rows top-down), so the
    // server repaints it by itself whenever the window is exposed.
    void ShowPixels(WindowId id, int width, int height, const std::vector<std::uint32_t>& rgb);

    // The same in two steps, so that a benchmark can switch pictures in one quick request: the
    // image goes to the server once as a background (an id for ShowBackground; 0 when refused),
    // and ShowBackground puts one on the window and repaints it, waiting for the server.
    std::uint64_t PrepareBackground(WindowId id, int width, int height, const std::vector<std::uint32_t>& rgb);
    void ShowBackground(WindowId id, std::uint64_t background);

    // Repaints a rectangle of the window (window coordinates) from its background, as an
    // application redrawing part of itself does; the server reports it as damage of that part.
    void Repaint(WindowId id, const Rect& windowRect);

    // Button presses the window received since the last call, waiting up to `wait` for the first.
    std::vector<ReceivedPress> TakeButtonPresses(WindowId id, std::chrono::milliseconds wait);

    // Swaps logical buttons 1 and 3 (a left-handed user) or restores the identity mapping.
    void SetButtonsSwapped(bool swapped);
    // Replaces the root's RESOURCE_MANAGER property (empty: deletes it).
    void SetRootResources(const std::string& resources);
    bool WindowManagerRunning();
    // Plays a minimal EWMH manager, as weston's is for XWayland: a check window and
    // _NET_ACTIVE_WINDOW on the root, and neither _NET_CLIENT_LIST nor _NET_CLIENT_LIST_STACKING.
    void PretendWindowManager(WindowId active);
    // Pixmaps that every client of the server holds, by the X-Resource extension; -1 when the
    // server does not offer it.
    long ServerPixmapCount();
    // Pixmaps that the client owning the resource id holds; -1 when unknown.
    long ClientPixmapCount(std::uint64_t resourceId);
    bool Viewable(WindowId id);
    // Where the window's own (0, 0) is on the screen, whatever frame a manager put around it.
    Point ClientOrigin(WindowId id);
    Size ScreenSize();
    void Sync();

    // Types a key (an X keysym name) as the user would, through XTest: press, then release.
    void TypeKey(const std::string& keysymName);
    // Grabs a key on the root for this connection, as another program holding a hot key does.
    bool GrabKey(const std::string& keysymName);

    // Sends a request that fails with BadWindow on this connection and waits for the error.
    void ProvokeError();
    // Installs a process-wide X error handler that counts errors, as a toolkit (Qt) installs its
    // own; the count says how many errors reached it. Uninstall puts back the one it replaced.
    static void InstallCountingErrorHandler();
    static void UninstallCountingErrorHandler();
    static int CountedErrors();

  private:
    struct Impl;
    explicit TestDisplay(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

// Polls `done` every few milliseconds until it holds or `timeout` passes; returns its last value.
template <class Pred>
bool WaitUntil(Pred done, std::chrono::milliseconds timeout = std::chrono::milliseconds(3000));

}  // namespace tavrin::x11test

#include <thread>

template <class Pred>
bool tavrin::x11test::WaitUntil(Pred done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return done();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}
