#pragma once
// Small window and mouse helpers of the window search and the main window's supervision.

#include <optional>

#include "platform/Desktop.h"
#include "platform/Geometry.h"
#include "platform/Input.h"

namespace tavrin {

// Which logical button IsMouseButtonDown asks about.
using MouseRole = ButtonRole;

// Whether the primary (or secondary) button is held down right now, honouring swapped buttons.
bool IsMouseButtonDown(IDesktop& desktop, MouseRole role = MouseRole::Primary);

bool SamePoint(int x1, int y1, int x2, int y2);
float PointDistance(int x1, int y1, int x2, int y2);

// The top-level window a window belongs to; kNoWindow for kNoWindow. The desktop interface only
// names top-level windows, so any other id is its own top-level window.
WindowId GetTopLevelWindow(IDesktop& desktop, WindowId wnd);

// Window coordinates to screen coordinates (adds the outer rectangle's left and top); nullopt
// when the window is gone.
std::optional<Point> WindowToScreen(IDesktop& desktop, WindowId wnd, int x, int y);

}  // namespace tavrin
