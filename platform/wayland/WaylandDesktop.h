#pragma once
// The desktop interface on a Wayland desktop, over one IScreenBackend. Wayland names no other
// client's windows, so the desktop shows one window: the output itself, which the locator
// searches for the game as it searches a browser window. What it cannot know it answers
// plainly: no stacking order (the output is the only window and the foreground one), no keys
// (the zoom reset is for browser windows only, and the output is none), no physical button.
//
// Clicks land only where the game shows. A picture of the output shows what covers the game, so
// a covered button does not match its template and is never planned; between the read and the
// press, TopLevelWindowAt compares a fresh picture around the point with the picture the read
// saw there, and answers kCoverWindow when they differ, which the guarded click treats as another
// window over the game (no press, "Game window is covered").
//
// Pictures after our own clicks: a desktop may apply pointer events well after they were sent
// (the portal passes them on one by one) and show the result later still, so a read right after
// a click could show the game from before it and plan the same click again, on a button that is
// about to go. The first capture after the program's pointer events therefore renews the picture
// (IScreenBackend::Renew) to one made after the events took effect and the game had a moment to
// answer; the fresh-picture check before a press renews without that moment.
//
// Taking the mouse back: where the backend knows the user's pointer (the portal's cursor
// metadata), a pointer that is not where auto-play put it means the user took the mouse, and
// PointerTakenByUser says so; elsewhere the program's Stop button and Esc stop play.
//
// Threads: callers serialise their calls (the board lock or the user-interface thread), as with
// the other desktops; the members here are guarded by one mutex all the same, since the
// control loop's pointer checks and the worker's clicks may overlap.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <thread>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/Desktop.h"
#include "platform/wayland/ScreenBackend.h"

namespace tavrin::wayland {

inline constexpr WindowId kOutputWindow = 0x0a11;  // the output, shown as the one window
inline constexpr WindowId kCoverWindow = 0x0c0e;   // what a fresh picture shows over the game
inline constexpr const char* kOutputClass = "wayland-output";
// PointerPosition before anything has told where the pointer is (no report, no move of ours): a
// point off the output, above and left of it, so that a click's "put the pointer back" sends
// nothing (MovePointerNormalised ignores positions left of or above the output).
inline constexpr Point kUnknownPointer{-1, -1};

class WaylandDesktop : public IDesktop {
public:
    // `clock` must outlive the desktop; the backend is owned. The backend may still be unstarted:
    // until Start succeeds the desktop shows no window.
    WaylandDesktop(std::unique_ptr<IScreenBackend> backend, IClock& clock);

    // Starts the backend (the desktop's dialog on a portal). False with a status text.
    bool Start(std::uint32_t timeoutMs, std::string& error);
    IScreenBackend& Backend() { return *m_backend; }
    // Whether the output's scale lets the reading map hold (scale 1).
    bool ScaleReadable();

    std::uint32_t TickCount() override { return m_clock.TickCount(); }
    void Sleep(std::uint32_t ms) override { m_clock.Sleep(ms); }

    std::vector<WindowInfo> TopLevelWindows() override;
    std::optional<WindowInfo> GetWindow(WindowId id) override;
    std::vector<std::string> DescendantTitles(WindowId) override { return {}; }
    WindowId TopLevelWindowAt(Point screen) override;
    bool IsWindow(WindowId id) override { return GetWindow(id).has_value(); }
    WindowId DesktopWindow() override { return kNoWindow; }

    WindowId ForegroundWindow() override;
    bool BringToFront(WindowId id) override { return IsWindow(id); }

    Size ScreenSize() override;
    int ColourDepth() override { return 24; }
    int LogicalDpi() override { return 96; }
    bool CaptureScreen(const Rect& screenRect, ScreenImage& out) override;

    void MovePointerNormalised(int nx, int ny) override;
    void PressButton(MouseButton button) override { SendButton(button, true); }
    void ReleaseButton(MouseButton button) override { SendButton(button, false); }
    void PressKey(Key) override {}
    void ReleaseKey(Key) override {}
    Point PointerPosition() override;
    bool IsButtonDown(MouseButton) override { return false; }
    bool ButtonsSwapped() override { return false; }
    bool IsCtrlDown() override { return false; }
    bool PointerTakenByUser() override;
    // Where pictures arrive by themselves, every new one counts as a change of the watched area
    // (changes elsewhere on the output are false alarms the change signal allows); a backend that
    // copies on request cannot tell a change without copying, and the reader reads on a clock.
    bool WatchArea(WindowId id, const Rect& screenRect) override;
    ~WaylandDesktop() override;
    // Why nothing can be read: the backend's start error, or an output scale other than 1.
    std::string Problem() override;

private:
    struct Picture {
        Rect rect;
        ScreenImage image;
    };
    // Whether a fresh picture around `pt` shows what the newest remembered picture showed there.
    bool ShowsWhatWasRead(Point pt);
    // Where our pointer events were sent since the last renewal: makes the next capture show
    // their effect, and the answer to them when `answerWithin` is above zero
    // (IScreenBackend::Renew). True when nothing was sent.
    bool Renew(std::chrono::milliseconds answerWithin);
    void SendButton(MouseButton button, bool down);
    void LogOnce(const std::string& what, const std::string& error);

    std::unique_ptr<IScreenBackend> m_backend;
    IClock& m_clock;
    std::recursive_mutex m_mutex;
    std::deque<Picture> m_read;          // the newest captures, newest first
    std::optional<Point> m_lastSet;      // where the program last put the pointer
    std::uint32_t m_lastSetTick = 0;
    bool m_inputSent = false;            // pointer events sent since the last renewal
    void StopWatcher();
    // The watcher: a thread that turns FrameSerial's growth into the change signal.
    std::thread m_watcher;
    std::mutex m_watchMutex;
    std::condition_variable m_watchWake;
    bool m_watchStop = false;  // under m_watchMutex
    std::string m_startError;            // the backend's reason while it is not started
    std::string m_lastError;             // logged once until another error or a success
};

}  // namespace tavrin::wayland
