#pragma once
// Opens the desktop the program reads and clicks through: the X11 desktop, or a Wayland desktop
// over the wlroots protocols or the portals, as the DesktopBackend option and the session say
// (app/core/BackendChoice). The window toolkit's platform follows: an X window while an X server
// answers (so the program's own windows are X windows it can tell apart), a Wayland one when
// none does.

#include <memory>
#include <string>

#include "app/core/BackendChoice.h"
#include "app/core/Diagnostics.h"
#include "platform/Desktop.h"

namespace tavrin {

class X11Desktop;
namespace wayland {
class WaylandDesktop;
}

struct OpenedDesktop {
    std::unique_ptr<IDesktop> desktop;  // null when no backend could be had
    BackendDecision decision;
    X11Desktop* x11 = nullptr;                  // the same object, when it is the X11 desktop
    wayland::WaylandDesktop* wayland = nullptr; // the same object, when it is a Wayland desktop
    bool x11Reachable = false;
};

// Gathers the facts and opens the chosen backend; a Wayland backend is not started yet.
OpenedDesktop OpenDesktop(const std::string& setting);

// Starts a Wayland desktop's backend (the portal's dialog); true for an X11 desktop. The
// reason of a failure is logged and stays the desktop's Problem().
bool StartDesktop(OpenedDesktop& opened, std::uint32_t timeoutMs);

// What Diagnostics names about the backend in use.
DesktopBackendReport BackendReport(const OpenedDesktop& opened);

}  // namespace tavrin
