#include "vision/WindowSnapshot.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "vision/BmpFile.h"

namespace tavrin {
namespace {

std::mutex g_cycleMutex;        // one locate-read cycle at a time
std::mutex g_snapshotMutex;     // guards the pointer below, not the image
SnapshotPtr g_hWindowSnapshot;  // the program-wide snapshot
thread_local LocateReadCycle* t_cycle = nullptr;

void Publish(SnapshotPtr snap) {
    std::lock_guard<std::mutex> lock(g_snapshotMutex);
    g_hWindowSnapshot = std::move(snap);
}

}  // namespace

LocateReadCycle::LocateReadCycle() : m_outer(t_cycle) {
    if (m_outer == nullptr) m_lock = std::unique_lock<std::mutex>(g_cycleMutex);
    t_cycle = this;
}

LocateReadCycle::~LocateReadCycle() {
    // A joined cycle hands what it took on to the cycle it joined.
    if (m_outer != nullptr && m_pinned) m_outer->m_pinned = m_pinned;
    t_cycle = m_outer;
}

bool SnapshotWindow(IDesktop& desktop, WindowId wnd) {
    SnapshotPtr snap;
    const std::optional<WindowInfo> info = desktop.GetWindow(wnd);
    if (info) {
        const Rect& r = info->rect;
        auto img = std::make_shared<CxImage>();
        ScreenImage shot;
        if (desktop.CaptureScreen(Rect{r.left, r.top, r.right + 1, r.bottom + 1}, shot) &&
            img->CreateFromScreenImage(shot))
            snap = std::move(img);
    }
    const bool ok = snap != nullptr;
    if (t_cycle != nullptr) t_cycle->m_pinned = snap ? snap : std::make_shared<const CxImage>();
    Publish(std::move(snap));
    return ok;
}

SnapshotPtr CurrentSnapshot() {
    if (t_cycle != nullptr && t_cycle->m_pinned) return t_cycle->m_pinned;
    std::lock_guard<std::mutex> lock(g_snapshotMutex);
    return g_hWindowSnapshot;
}

void ReleaseWindowSnapshot() { Publish(nullptr); }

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

bool GrabRegion(IDesktop& desktop, WindowId wnd, int left, int top, int right, int bottom,
                CxImage& out) {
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
    const SnapshotPtr snap = CurrentSnapshot();
    return CutRegion(snap.get(), left, top, right, bottom, out);
}

}  // namespace tavrin
