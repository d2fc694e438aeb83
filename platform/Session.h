#pragma once
// What kind of desktop session the program runs in, as the session's environment says. A
// Wayland session shows X11 programs through XWayland: the program sees, reads and clicks only
// the windows of X11 programs there, so a browser must run as one.

#include <functional>
#include <string>

namespace tavrin {

enum class SessionType { X11, Wayland, Unknown };

struct SessionInfo {
    SessionType type = SessionType::Unknown;
    std::string waylandDisplay;  // WAYLAND_DISPLAY; empty outside Wayland
    std::string x11Display;      // DISPLAY; empty without an X server to connect to
    std::string desktop;         // XDG_CURRENT_DESKTOP, for the report only
    // An X server in a Wayland session is XWayland.
    bool ViaXWayland() const { return type == SessionType::Wayland && !x11Display.empty(); }
};

// WAYLAND_DISPLAY or XDG_SESSION_TYPE=wayland make a Wayland session; XDG_SESSION_TYPE=x11 or a
// DISPLAY alone an X11 one. `env` reads a variable (null when unset); the process environment
// by default.
SessionInfo DetectSession(const std::function<const char*(const char*)>& env = {});

const char* SessionTypeName(SessionType type);

}  // namespace tavrin
