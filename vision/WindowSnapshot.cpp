#include "vision/WindowSnapshot.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "vision/BmpFile.h"

namespace tavrin {

bool WindowSnapshot::Take(WindowId wnd) {
    LocateReadCycle cycle(*this);  // never replaced under another thread's cycle
    SnapshotPtr snap;
    const std::optional<WindowInfo> info = m_desktop.GetWindow(wnd);
    if (info) {
        const Rect& r = info->rect;
        auto img = std::make_shared<CxImage>();
        ScreenImage shot;
        // From the window's own contents: a window over it does not hide the anchor.
        if (m_desktop.CaptureWindow(wnd, Rect{r.left, r.top, r.right + 1, r.bottom + 1}, shot) ==
                WindowCapture::Captured &&
            img->CreateFromScreenImage(shot))
            snap = std::move(img);
    }
    const bool ok = snap != nullptr;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_image = std::move(snap);
    return ok;
}

SnapshotPtr WindowSnapshot::Current() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_image;
}

void WindowSnapshot::Release() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_image.reset();
}

bool CutRegion(const CxImage* snapshot, int left, int top, int right, int bottom, CxImage& out) {
    out.Destroy();
    const long long w = static_cast<long long>(right) - left + 1;
    const long long h = static_cast<long long>(bottom) - top + 1;
    if (w <= 0 || h <= 0 || w > kBmpMaxDimension || h > kBmpMaxDimension) return false;
    const int width = static_cast<int>(w), height = static_cast<int>(h);
    if (!out.Create(width, height, 24)) return false;
    const int sw = snapshot && snapshot->IsValid() && !snapshot->IsPalette() ? snapshot->GetWidth() : 0;
    const int sh = sw ? snapshot->GetHeight() : 0;
    for (int y = 0; y < height; ++y) {
        // Region row y (top-down) is stored as row height - 1 - y; it shows snapshot row top + y.
        std::uint8_t* dst = out.GetBits(height - 1 - y);
        std::memset(dst, 0, static_cast<std::size_t>(out.GetEffWidth()));
        const long long sy = static_cast<long long>(top) + y;
        if (sy < 0 || sy >= sh) continue;
        const std::uint8_t* src = snapshot->GetBits(static_cast<int>(sh - 1 - sy));
        const long long x0 = std::max<long long>(0, -static_cast<long long>(left));
        const long long x1 = std::min<long long>(width, static_cast<long long>(sw) - left);
        if (x1 > x0)
            std::memcpy(dst + x0 * 3, src + (left + x0) * 3, static_cast<std::size_t>(x1 - x0) * 3);
    }
    return true;
}

bool GrabRegion(const WindowSnapshot& snapshot, WindowId wnd, int left, int top, int right,
                int bottom, CxImage& out) {
    IDesktop& desktop = snapshot.Desktop();
    if (wnd == desktop.DesktopWindow()) {
        out.Destroy();
        const long long w = static_cast<long long>(right) - left + 1;
        const long long h = static_cast<long long>(bottom) - top + 1;
        if (w <= 0 || h <= 0 || w > kBmpMaxDimension || h > kBmpMaxDimension) return false;
        if (right == INT_MAX || bottom == INT_MAX) return false;
        ScreenImage shot;
        if (!desktop.CaptureScreen(Rect{left, top, right + 1, bottom + 1}, shot)) return false;
        return out.CreateFromScreenImage(shot);
    }
    const SnapshotPtr snap = snapshot.Current();
    return CutRegion(snap.get(), left, top, right, bottom, out);
}

}  // namespace tavrin
