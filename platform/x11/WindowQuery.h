#pragma once
// Reading the window tree and the window manager's EWMH properties. Every function expects the
// connection's lock to be held by the caller and runs its requests under its own error trap, so a
// window that vanishes half-way is answered as "not a window" (nullopt, false, empty, None).

#include <X11/Xlib.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/Desktop.h"
#include "platform/x11/XConnection.h"

namespace tavrin::x11 {

// Whether an EWMH window manager runs: the root names a check window that names itself.
bool WindowManagerRunning(XConnection& conn);

// Client windows in stacking order, topmost first: the manager's _NET_CLIENT_LIST_STACKING, or,
// with no EWMH manager, the root's children (each replaced by the client window it frames).
std::vector<Window> StackedClients(XConnection& conn);

// Class, title, visibility, minimised state, outer rectangle and role; nullopt when the window
// does not exist (any more).
std::optional<WindowInfo> DescribeWindow(XConnection& conn, Window window);

// Non-empty titles of every descendant, depth first in the order of the window tree.
std::vector<std::string> DescendantTitles(XConnection& conn, Window window);

// The client window that shows at a root point; the root for a bare part of the screen.
Window ClientAt(XConnection& conn, int x, int y);

bool WindowExists(XConnection& conn, Window window);

// The child of the root that holds the window: the manager's frame around a client, or the
// window itself when it is a child of the root. None when the window does not exist.
Window FrameOf(XConnection& conn, Window window);

// The manager's active window, else the top-level window that holds the input focus; None when
// neither is known.
Window ActiveWindow(XConnection& conn);

// Asks the manager to activate and raise the window (a _NET_ACTIVE_WINDOW request as a pager would
// send it) and raises it; without a manager, raises it and gives it the input focus. False when
// the window does not exist.
bool RequestActivation(XConnection& conn, Window window);

}  // namespace tavrin::x11
