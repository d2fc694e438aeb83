#include "vision/WindowHelpers.h"

#include <cmath>

namespace tavrin {

bool IsMouseButtonDown(IDesktop& desktop, MouseRole role) { return IsButtonRoleDown(desktop, role); }

bool SamePoint(int x1, int y1, int x2, int y2) { return x1 == x2 && y1 == y2; }

float PointDistance(int x1, int y1, int x2, int y2) {
    const float dx = static_cast<float>(x2 - x1);
    const float dy = static_cast<float>(y2 - y1);
    return std::sqrt(dx * dx + dy * dy);
}

WindowId GetTopLevelWindow(IDesktop& /*desktop*/, WindowId wnd) { return wnd; }

std::optional<Point> WindowToScreen(IDesktop& desktop, WindowId wnd, int x, int y) {
    const std::optional<WindowInfo> info = desktop.GetWindow(wnd);
    if (!info) return std::nullopt;
    return Point{x + info->rect.left, y + info->rect.top};
}

}  // namespace tavrin
