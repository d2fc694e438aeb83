#pragma once
// Which desktop backend the program reads and clicks through, decided from facts gathered at
// start, so that the rule runs (and is tested) without any desktop.

#include <string>

#include "platform/Session.h"

namespace tavrin {

enum class BackendKind { X11, Wlroots, Portal, None };
const char* BackendKindName(BackendKind kind);

struct BackendFacts {
    std::string setting = "auto";   // the DesktopBackend option
    SessionType session = SessionType::Unknown;
    bool x11Reachable = false;      // an X server (or XWayland) answered
    bool x11ShowsBrowser = false;   // a browser window is among its top-level windows
    bool wlrootsOffered = false;    // the compositor offers screencopy and a virtual pointer
    bool portalOffered = false;     // the ScreenCast and RemoteDesktop portals answer
};

struct BackendDecision {
    BackendKind kind = BackendKind::None;
    std::string why;  // one sentence for the log and Diagnostics
};

// "x11", "wlroots", "portal" force that backend (None with the reason when it cannot be had);
// anything else is "auto": X11 outside Wayland, and on Wayland X11 while a browser shows there
// (the browser runs through XWayland), else wlroots, else the portal, else X11 if reachable.
BackendDecision ChooseBackend(const BackendFacts& facts);

}  // namespace tavrin
