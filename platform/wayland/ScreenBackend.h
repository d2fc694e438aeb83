#pragma once
// A Wayland desktop as the program can reach it: pictures of one output (monitor) and one
// pointer on it. Wayland tells a client nothing about other clients' windows, so a backend
// offers only what the compositor lets it have: the wlroots screencopy and virtual-pointer
// protocols (platform/wayland/wlroots) or the ScreenCast and RemoteDesktop portals
// (platform/wayland/portal). WaylandDesktop turns one backend into the desktop interface.
//
// Coordinates: every position and rectangle here is in the output's buffer pixels, (0, 0) at
// the output's top-left corner, the space the captured pictures are in. A backend maps them to
// whatever its protocol takes, exactly at scale 1; at another scale it still maps the pixel
// but says so through OutputInfo::scale, and the desktop refuses to read.
//
// Threads: a backend is used from one thread at a time (the desktop's callers hold the board
// lock or are the user-interface thread); a backend with a thread of its own (PipeWire's loop)
// guards what that thread shares. Every call returns; none blocks longer than its timeout.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Desktop.h"
#include "platform/Geometry.h"

namespace tavrin::wayland {

struct OutputInfo {
    std::string name;       // "HDMI-A-1", "Virtual-1", or the portal stream's id as text
    Size size;              // in buffer pixels; 0x0 while no frame has come
    double scale = 1.0;     // the output's scale (buffer pixels per logical pixel); 1 when unknown
    bool scaleKnown = false;
};

// One fact for Diagnostics: "portal version" -> "ScreenCast 4, RemoteDesktop 1".
struct BackendFact {
    std::string topic;
    std::string finding;
    bool problem = false;
};

class IScreenBackend {
public:
    virtual ~IScreenBackend() = default;

    // "wlroots" or "portal".
    virtual std::string Name() const = 0;

    // Connects, asks for permission where the desktop asks the user (the portal's dialog), and
    // waits for the first picture, at most `timeoutMs`. False with `error` set to a sentence for
    // the status line and the log ("Screen sharing was not allowed", "The compositor offers no
    // screen copy") when the backend cannot be used; it may be started again later.
    virtual bool Start(std::uint32_t timeoutMs, std::string& error) = 0;
    virtual bool Started() const = 0;

    virtual OutputInfo Output() = 0;

    // The newest picture of the output, cut to `rect` (output pixels), in ScreenImage layout
    // (blue, green, red, x; rows bottom-up); the part outside the output reads black. A backend
    // that copies on request (screencopy) copies now; one that is sent frames (PipeWire) hands
    // the newest one it holds. False (and `out` empty) when there is no picture.
    virtual bool Capture(const Rect& rect, ScreenImage& out) = 0;

    // Makes the next Capture show the output as it is at or after this call: every pointer event
    // sent before the call has taken effect in the compositor, and the picture was made after
    // that. `answerWithin` above zero gives the programs under the pointer that long to answer the
    // input (a page's repaint after a click): the picture is then one made just after their answer,
    // or `answerWithin` after the events took effect when none came. Waits at most until
    // `deadline`; false when that could not be confirmed in time (Capture then hands the newest
    // picture it has). A backend that copies on request, on the connection its pointer events go
    // through, shows the output as it is at each copy already, and says true at once.
    virtual bool Renew(std::chrono::milliseconds answerWithin, std::chrono::steady_clock::time_point deadline) {
        (void)answerWithin;
        (void)deadline;
        return true;
    }

    // Counts the pictures of the output that differed from the one before (a PipeWire frame
    // arriving; a screencopy whose damage was not empty). Read from any thread.
    virtual std::uint64_t FrameSerial() = 0;
    // Whether pictures arrive by themselves as the output changes (a stream), so that watching
    // FrameSerial tells a change without copying; false for a backend that copies on request.
    virtual bool PushesFrames() const { return false; }

    // Pointer input at an output pixel. False with `error` set when the position is outside the
    // output or the compositor refused it; nothing is sent then.
    virtual bool MovePointer(double x, double y, std::string& error) = 0;
    virtual bool Button(MouseButton button, bool down, std::string& error) = 0;

    // Where the user's pointer is on the output, when the backend can know it (the portal's
    // cursor metadata); none otherwise.
    virtual std::optional<Point> CursorPosition() { return std::nullopt; }

    // The cost of the last Capture in microseconds, for Diagnostics and benchmarks.
    virtual std::uint32_t LastCaptureMicros() { return 0; }

    // What Diagnostics names: protocol or portal versions, interfaces found, whether permission
    // persists, and anything that stops the backend.
    virtual std::vector<BackendFact> Facts() = 0;
};

}  // namespace tavrin::wayland
