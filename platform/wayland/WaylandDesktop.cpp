#include "platform/wayland/WaylandDesktop.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>

#include "log/Log.h"
#include "platform/Input.h"

namespace tavrin::wayland {

namespace {

// The fresh-picture check: a patch this size around the point, compared with the read picture.
constexpr int kPatchHalfWidth = 12;
constexpr int kPatchHalfHeight = 8;
// A pixel differs when one channel moved by more than this (a repaint of the same face, a
// compositor's rounding and the game's own glow stay below it; another window does not).
constexpr int kPixelTolerance = 40;
// The patch differs when more than this share of its pixels does.
constexpr double kDifferentShare = 0.3;
// How many of the newest captures are kept as what was read.
constexpr std::size_t kPicturesKept = 4;
// The user's pointer counts as taken once it is this far from where auto-play put it, and only
// once the last move is old enough for the cursor metadata to show it.
constexpr int kTakenDistance = 8;
constexpr std::uint32_t kMoveSettleMs = 250;
// After the program's own pointer events, a read waits until they have taken effect and then for
// the game's answer (its repaint) up to this long, so that it shows the game after a click rather
// than from before it (measured on headless mutter under load: the page answered within 180 ms
// of the compositor applying a click in nine cases of ten, 256 ms at most). The fresh-picture
// check before a press waits for the events only.
constexpr auto kAnswerWait = std::chrono::milliseconds(400);
// The longest a renewal may hold a read or a press back.
constexpr auto kRenewWait = std::chrono::milliseconds(1500);

const std::uint8_t* PixelAt(const ScreenImage& img, int x, int y) {
    // Rows are stored bottom-up.
    return img.pixels.data() + (static_cast<std::size_t>(img.height - 1 - y) * img.width + x) * 4;
}

}  // namespace

WaylandDesktop::WaylandDesktop(std::unique_ptr<IScreenBackend> backend, IClock& clock)
    : m_backend(std::move(backend)), m_clock(clock) {}

WaylandDesktop::~WaylandDesktop() { StopWatcher(); }

void WaylandDesktop::StopWatcher() {
    if (!m_watcher.joinable()) return;
    {
        std::lock_guard<std::mutex> hold(m_watchMutex);
        m_watchStop = true;
    }
    m_watchWake.notify_all();
    m_watcher.join();
    m_watchStop = false;
}

bool WaylandDesktop::WatchArea(WindowId id, const Rect& screenRect) {
    const bool can = id == kOutputWindow && !screenRect.IsEmpty() && m_backend->PushesFrames() &&
                     IsWindow(kOutputWindow);
    if (!can) {
        Changes().SetWatching(false);
        StopWatcher();
        return false;
    }
    Changes().SetWatching(true);
    if (m_watcher.joinable()) return true;
    // Taken here, not in the thread: a frame that comes after WatchArea returns must count.
    const std::uint64_t first = m_backend->FrameSerial();
    m_watcher = std::thread([this, first] {
        // A frame a little over a 60 Hz period old is seen: polling an atomic counter costs
        // nothing next to a read, and the backend's own thread is never held up by a waker.
        constexpr auto kPeriod = std::chrono::milliseconds(8);
        std::uint64_t seen = first;
        std::unique_lock<std::mutex> lock(m_watchMutex);
        while (!m_watchWake.wait_for(lock, kPeriod, [this] { return m_watchStop; })) {
            const std::uint64_t now = m_backend->FrameSerial();
            if (now == seen) continue;
            const std::uint64_t grown = now > seen ? now - seen : 1;
            seen = now;
            lock.unlock();
            Changes().Notify(grown);
            lock.lock();
        }
    });
    return true;
}

bool WaylandDesktop::Start(std::uint32_t timeoutMs, std::string& error) {
    std::lock_guard<std::recursive_mutex> hold(m_mutex);
    if (m_backend->Started()) return true;
    if (!m_backend->Start(timeoutMs, error)) {
        m_startError = error;
        LogWarning(LogCategory::Platform, "Wayland backend " + m_backend->Name() + " did not start: " + error);
        return false;
    }
    m_startError.clear();
    const OutputInfo out = m_backend->Output();
    LogInfo(LogCategory::Platform, "Wayland backend " + m_backend->Name() + ": output " + out.name + " " +
                                       std::to_string(out.size.width) + "x" + std::to_string(out.size.height) +
                                       " at scale " + std::to_string(out.scale));
    return true;
}

bool WaylandDesktop::ScaleReadable() {
    const OutputInfo out = m_backend->Output();
    return std::abs(out.scale - 1.0) < 1e-6;
}

std::string WaylandDesktop::Problem() {
    std::lock_guard<std::recursive_mutex> hold(m_mutex);
    if (!m_backend->Started())
        return m_startError.empty() ? std::string("Screen sharing has not started") : m_startError;
    if (!ScaleReadable()) {
        const int percent = static_cast<int>(std::lround(m_backend->Output().scale * 100.0));
        return "The screen is scaled to " + std::to_string(percent) +
               " %: Tavrin reads the game only at 100 % (set the display's scale to 100 %)";
    }
    return {};
}

std::optional<WindowInfo> WaylandDesktop::GetWindow(WindowId id) {
    if (id != kOutputWindow || !m_backend->Started()) return std::nullopt;
    // At another scale the game's pixels are not the reading map's: nothing is read or clicked.
    if (!ScaleReadable()) return std::nullopt;
    const OutputInfo out = m_backend->Output();
    if (out.size.width <= 0 || out.size.height <= 0) return std::nullopt;
    WindowInfo w;
    w.id = kOutputWindow;
    w.className = kOutputClass;
    w.title = "Screen " + (out.name.empty() ? std::string("1") : out.name);
    w.visible = true;
    w.rect = Rect{0, 0, out.size.width, out.size.height};
    return w;
}

std::vector<WindowInfo> WaylandDesktop::TopLevelWindows() {
    std::optional<WindowInfo> w = GetWindow(kOutputWindow);
    if (!w) return {};
    return {*w};
}

WindowId WaylandDesktop::ForegroundWindow() { return IsWindow(kOutputWindow) ? kOutputWindow : kNoWindow; }

Size WaylandDesktop::ScreenSize() {
    if (!m_backend->Started()) return Size{};
    return m_backend->Output().size;
}

bool WaylandDesktop::CaptureScreen(const Rect& screenRect, ScreenImage& out) {
    std::lock_guard<std::recursive_mutex> hold(m_mutex);
    out = ScreenImage{};
    if (!m_backend->Started() || screenRect.IsEmpty()) return false;
    // A read after our clicks shows their effect; where that cannot be confirmed, the newest
    // picture is read all the same (the press on it is checked against a renewed one).
    if (!Renew(kAnswerWait)) LogOnce("renewal", "the compositor did not confirm the pointer's last events in time");
    if (!m_backend->Capture(screenRect, out)) {
        out = ScreenImage{};
        return false;
    }
    m_read.push_front(Picture{screenRect, out});
    if (m_read.size() > kPicturesKept) m_read.pop_back();
    return true;
}

bool WaylandDesktop::ShowsWhatWasRead(Point pt) {
    const Picture* seen = nullptr;
    for (const Picture& p : m_read) {
        if (p.rect.Contains(pt) && p.image.width == p.rect.Width() && p.image.height == p.rect.Height()) {
            seen = &p;
            break;
        }
    }
    // Nothing read there to compare with: the output's picture is the only truth, and the plan
    // came from it.
    if (seen == nullptr) return true;
    const Rect patch{std::max(pt.x - kPatchHalfWidth, seen->rect.left), std::max(pt.y - kPatchHalfHeight, seen->rect.top),
                     std::min(pt.x + kPatchHalfWidth, seen->rect.right), std::min(pt.y + kPatchHalfHeight, seen->rect.bottom)};
    ScreenImage fresh;
    if (!Renew(std::chrono::milliseconds(0))) {
        LogOnce("fresh picture", "the compositor did not confirm the pointer's last events in time");
        return false;
    }
    if (!m_backend->Capture(patch, fresh) || fresh.width != patch.Width() || fresh.height != patch.Height()) {
        LogOnce("fresh picture", "no picture of the output to check a press against");
        return false;
    }
    int differing = 0;
    for (int y = 0; y < patch.Height(); ++y) {
        for (int x = 0; x < patch.Width(); ++x) {
            const std::uint8_t* a = PixelAt(fresh, x, y);
            const std::uint8_t* b = PixelAt(seen->image, patch.left - seen->rect.left + x, patch.top - seen->rect.top + y);
            const int d = std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
            if (d > kPixelTolerance) ++differing;
        }
    }
    return differing <= static_cast<int>(kDifferentShare * patch.Width() * patch.Height());
}

WindowId WaylandDesktop::TopLevelWindowAt(Point screen) {
    std::lock_guard<std::recursive_mutex> hold(m_mutex);
    const std::optional<WindowInfo> out = GetWindow(kOutputWindow);
    if (!out || !out->rect.Contains(screen)) return kNoWindow;
    return ShowsWhatWasRead(screen) ? kOutputWindow : kCoverWindow;
}

bool WaylandDesktop::Renew(std::chrono::milliseconds answerWithin) {
    if (!m_inputSent) return true;
    m_inputSent = false;
    return m_backend->Renew(answerWithin, std::chrono::steady_clock::now() + kRenewWait);
}

void WaylandDesktop::MovePointerNormalised(int nx, int ny) {
    std::lock_guard<std::recursive_mutex> hold(m_mutex);
    // A position left of or above the output: where PointerPosition said it knows none.
    if (nx < 0 || ny < 0) return;
    const Size size = ScreenSize();
    if (size.width <= 0 || size.height <= 0) return;
    const Point pt{NormalisedToPixel(nx, size.width), NormalisedToPixel(ny, size.height)};
    std::string error;
    if (!m_backend->MovePointer(pt.x, pt.y, error)) {
        LogOnce("pointer move", error);
        return;
    }
    m_inputSent = true;
    m_lastError.clear();
    m_lastSet = pt;
    m_lastSetTick = m_clock.TickCount();
}

void WaylandDesktop::SendButton(MouseButton button, bool down) {
    std::lock_guard<std::recursive_mutex> hold(m_mutex);
    std::string error;
    if (!m_backend->Button(button, down, error)) {
        LogOnce(down ? "button press" : "button release", error);
        return;
    }
    m_inputSent = true;
}

Point WaylandDesktop::PointerPosition() {
    std::lock_guard<std::recursive_mutex> hold(m_mutex);
    if (const std::optional<Point> cursor = m_backend->CursorPosition()) return *cursor;
    return m_lastSet.value_or(kUnknownPointer);
}

bool WaylandDesktop::PointerTakenByUser() {
    std::lock_guard<std::recursive_mutex> hold(m_mutex);
    if (!m_lastSet) return false;
    const std::optional<Point> cursor = m_backend->CursorPosition();
    if (!cursor || m_clock.TickCount() - m_lastSetTick < kMoveSettleMs) return false;
    return std::abs(cursor->x - m_lastSet->x) > kTakenDistance || std::abs(cursor->y - m_lastSet->y) > kTakenDistance;
}

void WaylandDesktop::LogOnce(const std::string& what, const std::string& error) {
    const std::string line = what + " failed: " + error;
    if (line == m_lastError) return;
    m_lastError = line;
    LogWarning(LogCategory::Platform, "Wayland " + m_backend->Name() + ": " + line);
}

}  // namespace tavrin::wayland
