#include "app/core/BackendChoice.h"

namespace tavrin {

const char* BackendKindName(BackendKind kind) {
    switch (kind) {
        case BackendKind::X11: return "x11";
        case BackendKind::Wlroots: return "wlroots";
        case BackendKind::Portal: return "portal";
        case BackendKind::None: break;
    }
    return "none";
}

BackendDecision ChooseBackend(const BackendFacts& f) {
    if (f.setting == "x11") {
        if (f.x11Reachable) return {BackendKind::X11, "DesktopBackend=x11"};
        return {BackendKind::None, "DesktopBackend=x11, but no X11 display answers"};
    }
    if (f.setting == "wlroots") {
        if (f.wlrootsOffered) return {BackendKind::Wlroots, "DesktopBackend=wlroots"};
        return {BackendKind::None, "DesktopBackend=wlroots, but the compositor offers no screen copy and virtual pointer"};
    }
    if (f.setting == "portal") {
        if (f.portalOffered) return {BackendKind::Portal, "DesktopBackend=portal"};
        return {BackendKind::None, "DesktopBackend=portal, but no ScreenCast and RemoteDesktop portal answers"};
    }
    if (f.session != SessionType::Wayland) {
        if (f.x11Reachable) return {BackendKind::X11, "an X11 session"};
        return {BackendKind::None, "no X11 display answers and this is no Wayland session"};
    }
    if (f.x11Reachable && f.x11ShowsBrowser)
        return {BackendKind::X11, "a browser shows through XWayland"};
    if (f.wlrootsOffered)
        return {BackendKind::Wlroots, "a Wayland session whose compositor offers screen copy and a virtual pointer"};
    if (f.portalOffered)
        return {BackendKind::Portal, "a Wayland session with the ScreenCast and RemoteDesktop portals"};
    if (f.x11Reachable)
        return {BackendKind::X11, "a Wayland session with neither screen copy nor the portals: XWayland windows only"};
    return {BackendKind::None, "a Wayland session with neither screen copy, the portals nor XWayland"};
}

}  // namespace tavrin
