#include "WaylandConnection.h"

#include <poll.h>
#include <wayland-client.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace tavrin::wayland {

namespace {

using Clock = std::chrono::steady_clock;

int MillisLeft(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left <= 0 ? 0 : static_cast<int>(left);
}

}  // namespace

WaylandConnection::~WaylandConnection() { Disconnect(); }

bool WaylandConnection::Connect(const std::string& display, std::string& error) {
    Disconnect();
    const char* name = display.empty() ? nullptr : display.c_str();
    display_ = wl_display_connect(name);
    if (display_ == nullptr) {
        const int err = errno;
        std::string shown = display;
        if (shown.empty()) {
            const char* env = std::getenv("WAYLAND_DISPLAY");
            shown = env != nullptr && *env != '\0' ? env : "wayland-0";
        }
        error = "Cannot connect to the Wayland display " + shown + ": " + std::strerror(err);
        return false;
    }
    broken_ = false;
    brokenWhy_.clear();
    return true;
}

void WaylandConnection::Disconnect() {
    if (display_ != nullptr) {
        wl_display_flush(display_);
        wl_display_disconnect(display_);
    }
    display_ = nullptr;
    broken_ = false;
    brokenWhy_.clear();
}

bool WaylandConnection::Broken(std::string& error) {
    if (!broken_) {
        broken_ = true;
        const int err = display_ != nullptr ? wl_display_get_error(display_) : 0;
        if (display_ == nullptr) {
            brokenWhy_ = "Not connected to the Wayland display";
        } else if (err == EPROTO) {
            const wl_interface* iface = nullptr;
            std::uint32_t id = 0;
            const std::uint32_t code = wl_display_get_protocol_error(display_, &iface, &id);
            brokenWhy_ = "The compositor ended the connection over a protocol error (" +
                         std::string(iface != nullptr ? iface->name : "unknown") + " error " +
                         std::to_string(code) + ")";
        } else {
            brokenWhy_ = "The compositor closed the connection";
        }
    }
    error = brokenWhy_;
    return false;
}

bool WaylandConnection::Flush(std::string& error) {
    if (display_ == nullptr || broken_) return Broken(error);
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(1);
    while (wl_display_flush(display_) < 0) {
        if (errno != EAGAIN) return Broken(error);
        // The socket is full: wait until the compositor reads.
        pollfd pfd{wl_display_get_fd(display_), POLLOUT, 0};
        const int left = MillisLeft(deadline);
        if (left == 0 || (poll(&pfd, 1, left) < 0 && errno != EINTR)) {
            error = "The compositor stopped reading requests";
            return false;
        }
    }
    return true;
}

bool WaylandConnection::DispatchUntil(const std::function<bool()>& done, std::uint32_t timeoutMs,
                                      std::string& error) {
    if (display_ == nullptr || broken_) return Broken(error);
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (wl_display_dispatch_pending(display_) < 0) return Broken(error);
        if (done && done()) return true;
        while (wl_display_prepare_read(display_) != 0) {
            if (wl_display_dispatch_pending(display_) < 0) return Broken(error);
        }
        if (done && done()) {
            wl_display_cancel_read(display_);
            return true;
        }
        if (wl_display_flush(display_) < 0 && errno != EAGAIN) {
            wl_display_cancel_read(display_);
            return Broken(error);
        }
        const int left = MillisLeft(deadline);
        if (left == 0) {
            wl_display_cancel_read(display_);
            error = "The compositor did not answer in time";
            return false;
        }
        pollfd pfd{wl_display_get_fd(display_), POLLIN, 0};
        const int ready = poll(&pfd, 1, left);
        if (ready <= 0) {
            wl_display_cancel_read(display_);
            if (ready < 0 && errno != EINTR) return Broken(error);
            continue;  // a timeout is noticed at the top of the next turn
        }
        if (wl_display_read_events(display_) < 0) return Broken(error);
    }
}

bool WaylandConnection::DispatchFor(std::uint32_t ms, std::string& error) {
    if (DispatchUntil(nullptr, ms, error)) return true;  // never: nothing is ever done
    return Connected();
}

bool WaylandConnection::Roundtrip(std::uint32_t timeoutMs, std::string& error) {
    if (display_ == nullptr || broken_) return Broken(error);
    bool done = false;
    static const wl_callback_listener listener = {
        [](void* data, wl_callback* callback, std::uint32_t) {
            *static_cast<bool*>(data) = true;
            wl_callback_destroy(callback);
        },
    };
    wl_callback* callback = wl_display_sync(display_);
    if (callback == nullptr) return Broken(error);
    wl_callback_add_listener(callback, &listener, &done);
    if (DispatchUntil([&done] { return done; }, timeoutMs, error)) return true;
    // A callback still pending must not write to `done` once this frame is gone. (A broken
    // connection dispatches nothing more.)
    if (!done && !broken_) wl_callback_destroy(callback);
    return false;
}

}  // namespace tavrin::wayland
