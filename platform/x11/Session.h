#pragma once
// What kind of X server this is. Expects the connection's lock to be held.

#include "platform/x11/XConnection.h"

namespace tavrin::x11 {

// XWayland names its input devices "xwayland-pointer:N", "xwayland-keyboard:N", ...; no other
// server does. (Newer XWayland also announces an extension of its name; 22.1 does not.)
bool ServerIsXWayland(XConnection& conn);

}  // namespace tavrin::x11
