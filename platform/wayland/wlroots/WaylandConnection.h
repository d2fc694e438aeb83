#pragma once
// One client connection to a Wayland compositor, with waits that end: every wait for an event
// has a timeout, and a connection the compositor closed or killed with a protocol error stays
// broken (each later call fails at once with the same sentence).

#include <cstdint>
#include <functional>
#include <string>

struct wl_display;

namespace tavrin::wayland {

class WaylandConnection {
public:
    WaylandConnection() = default;
    WaylandConnection(const WaylandConnection&) = delete;
    WaylandConnection& operator=(const WaylandConnection&) = delete;
    ~WaylandConnection();

    // `display` is a socket name in $XDG_RUNTIME_DIR or an absolute path; empty takes
    // $WAYLAND_DISPLAY (wayland-0 when unset), as every Wayland client does.
    bool Connect(const std::string& display, std::string& error);
    void Disconnect();
    wl_display* Display() const { return display_; }
    bool Connected() const { return display_ != nullptr && !broken_; }

    // Sends what is queued.
    bool Flush(std::string& error);
    // Dispatches events until `done` says true or `timeoutMs` passes (false, error "...timed
    // out"), or the connection breaks (false).
    bool DispatchUntil(const std::function<bool()>& done, std::uint32_t timeoutMs, std::string& error);
    // Dispatches events for `ms` milliseconds; false only when the connection breaks.
    bool DispatchFor(std::uint32_t ms, std::string& error);
    // Waits until the compositor has handled every request sent so far.
    bool Roundtrip(std::uint32_t timeoutMs, std::string& error);

private:
    bool Broken(std::string& error);

    wl_display* display_ = nullptr;
    bool broken_ = false;
    std::string brokenWhy_;
};

}  // namespace tavrin::wayland
