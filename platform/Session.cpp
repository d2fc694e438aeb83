#include "platform/Session.h"

#include <cstdlib>

namespace tavrin {

SessionInfo DetectSession(const std::function<const char*(const char*)>& env) {
    auto get = [&](const char* name) -> std::string {
        const char* v = env ? env(name) : std::getenv(name);
        return v != nullptr ? std::string(v) : std::string();
    };
    SessionInfo info;
    info.waylandDisplay = get("WAYLAND_DISPLAY");
    info.x11Display = get("DISPLAY");
    info.desktop = get("XDG_CURRENT_DESKTOP");
    const std::string type = get("XDG_SESSION_TYPE");
    if (!info.waylandDisplay.empty() || type == "wayland")
        info.type = SessionType::Wayland;
    else if (type == "x11" || !info.x11Display.empty())
        info.type = SessionType::X11;
    return info;
}

const char* SessionTypeName(SessionType type) {
    switch (type) {
        case SessionType::X11: return "X11";
        case SessionType::Wayland: return "Wayland";
        default: return "unknown";
    }
}

}  // namespace tavrin
