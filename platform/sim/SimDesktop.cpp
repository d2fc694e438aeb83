#include "platform/sim/SimDesktop.h"

#include <algorithm>
#include <cmath>
#include <thread>
#include <utility>

#include "platform/Input.h"

namespace tavrin {
namespace {

int ButtonIndex(MouseButton b) { return b == MouseButton::Left ? 0 : 1; }
int KeyIndex(Key k) { return k == Key::Control ? 0 : 1; }

// What a display of the given depth can show of a 24-bit colour.
COLORREF Quantise(COLORREF c, int depth) {
    int r = RedOf(c), g = GreenOf(c), b = BlueOf(c);
    if (depth == 16) {  // 5-6-5, expanded back by repeating the high bits
        r = (r & 0xF8) | (r >> 5);
        g = (g & 0xFC) | (g >> 6);
        b = (b & 0xF8) | (b >> 5);
    } else if (depth == 8) {  // 3-3-2
        r = (r & 0xE0) | ((r & 0xE0) >> 3) | ((r & 0xE0) >> 6);
        g = (g & 0xE0) | ((g & 0xE0) >> 3) | ((g & 0xE0) >> 6);
        b = (b & 0xC0) | ((b & 0xC0) >> 2) | ((b & 0xC0) >> 4) | ((b & 0xC0) >> 6);
    }
    return MakeColour(r, g, b);
}

// One pixel of a screen copy: blue, green, red, unused.
void PutPixel(std::uint8_t* p, COLORREF c) {
    p[0] = std::uint8_t(BlueOf(c));
    p[1] = std::uint8_t(GreenOf(c));
    p[2] = std::uint8_t(RedOf(c));
    p[3] = 0;
}

}  // namespace

SimDesktop::SimDesktop(Size screen, int depth) : m_size(screen), m_depth(depth) {}

SimDesktop::Window* SimDesktop::Find(WindowId id) {
    for (auto& w : m_windows)
        if (w.info.id == id) return &w;
    return nullptr;
}

void SimDesktop::KeepAboveOnTopLocked() {
    std::stable_partition(m_windows.begin(), m_windows.end(), [](const Window& w) { return w.above; });
}

WindowId SimDesktop::AddWindow(const SimWindowSpec& spec) {
    const WindowId id = InsertWindow(spec);
    NotifyStructure();
    return id;
}

void SimDesktop::NotifyStructure() {
    bool watching;
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        watching = m_watched != kNoWindow;
    }
    if (watching) Changes().Notify();
}

WindowId SimDesktop::InsertWindow(const SimWindowSpec& spec) {
    std::lock_guard<std::mutex> hold(m_mutex);
    Window w;
    w.info.id = m_nextId++;
    w.info.className = spec.className;
    w.info.title = spec.title;
    w.info.visible = spec.visible;
    w.info.minimised = spec.minimised;
    w.info.rect = spec.rect;
    w.info.role = spec.role;
    w.info.pid = spec.pid;
    w.above = spec.above;
    w.descendants = spec.descendantTitles;
    w.fill = spec.fill;
    w.pixels = SimImage(std::max(0, spec.rect.Width()), std::max(0, spec.rect.Height()), spec.fill);
    const WindowId id = w.info.id;
    m_windows.insert(m_windows.begin(), std::move(w));
    KeepAboveOnTopLocked();
    m_dirty = true;
    return id;
}

void SimDesktop::RemoveWindow(WindowId id) {
    bool lostWatch = false;
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        std::erase_if(m_windows, [id](const Window& w) { return w.info.id == id; });
        if (m_foreground == id) m_foreground = kNoWindow;
        if (m_watched == id) {  // the watch goes with its window, and the reader is told
            m_watched = kNoWindow;
            Changes().SetWatching(false);
            lostWatch = true;
        }
        m_dirty = true;
    }
    if (lostWatch) Changes().Notify();
    NotifyStructure();
}

void SimDesktop::SetTitle(WindowId id, const std::string& title) {
    std::lock_guard<std::mutex> hold(m_mutex);
    if (auto* w = Find(id)) w->info.title = title;
}

void SimDesktop::SetVisible(WindowId id, bool visible) {
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        if (auto* w = Find(id)) w->info.visible = visible;
        m_dirty = true;
    }
    NotifyStructure();
}

void SimDesktop::SetMinimised(WindowId id, bool minimised) {
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        if (auto* w = Find(id)) w->info.minimised = minimised;
        m_dirty = true;
    }
    NotifyStructure();
}

void SimDesktop::SetRect(WindowId id, const Rect& rect) {
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        auto* w = Find(id);
        if (!w) return;
        SimImage resized(std::max(0, rect.Width()), std::max(0, rect.Height()), w->fill);
        for (int y = 0; y < std::min(resized.height, w->pixels.height); ++y)
            for (int x = 0; x < std::min(resized.width, w->pixels.width); ++x)
                resized.Set(x, y, w->pixels.At(x, y));
        w->pixels = std::move(resized);
        w->info.rect = rect;
        m_dirty = true;
    }
    NotifyStructure();
}

void SimDesktop::SetDescendantTitles(WindowId id, std::vector<std::string> titles) {
    std::lock_guard<std::mutex> hold(m_mutex);
    if (auto* w = Find(id)) w->descendants = std::move(titles);
}

void SimDesktop::Raise(WindowId id) {
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        auto it = std::find_if(m_windows.begin(), m_windows.end(),
                               [id](const Window& w) { return w.info.id == id; });
        if (it == m_windows.end()) return;
        std::rotate(m_windows.begin(), it, it + 1);
        KeepAboveOnTopLocked();
        m_dirty = true;
    }
    NotifyStructure();
}

void SimDesktop::SetForeground(WindowId id) {
    std::lock_guard<std::mutex> hold(m_mutex);
    m_foreground = id;
}

void SimDesktop::SetWindowPixels(WindowId id, const SimImage& image) {
    bool changed = false;
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        auto* w = Find(id);
        if (!w) return;
        std::fill(w->pixels.px.begin(), w->pixels.px.end(), w->fill);
        for (int y = 0; y < std::min(image.height, w->pixels.height); ++y)
            std::copy_n(&image.px[std::size_t(y) * image.width], std::min(image.width, w->pixels.width),
                        &w->pixels.px[std::size_t(y) * w->pixels.width]);
        m_dirty = true;
        changed = TouchesWatchLocked(id, Rect{0, 0, w->pixels.width, w->pixels.height});
    }
    if (changed) Changes().Notify();
}

void SimDesktop::PaintWindow(WindowId id, int x0, int y0, const SimImage& image) {
    bool changed = false;
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        auto* w = Find(id);
        if (!w) return;
        for (int y = 0; y < image.height; ++y) {
            int wy = y0 + y;
            if (wy < 0 || wy >= w->pixels.height) continue;
            for (int x = 0; x < image.width; ++x) {
                int wx = x0 + x;
                if (wx >= 0 && wx < w->pixels.width) w->pixels.Set(wx, wy, image.At(x, y));
            }
        }
        m_dirty = true;
        changed = TouchesWatchLocked(id, Rect{x0, y0, x0 + image.width, y0 + image.height});
    }
    if (changed) Changes().Notify();
}

bool SimDesktop::TouchesWatchLocked(WindowId id, const Rect& painted) const {
    if (id != m_watched || m_watched == kNoWindow) return false;
    const Rect& a = m_watchArea;
    return painted.left < a.right && a.left < painted.right && painted.top < a.bottom &&
           a.top < painted.bottom && !painted.IsEmpty();
}

void SimDesktop::SetChangeSignalAvailable(bool available) {
    std::lock_guard<std::mutex> hold(m_mutex);
    m_changeSignal = available;
    if (!available) {
        m_watched = kNoWindow;
        Changes().SetWatching(false);
    }
}

WindowId SimDesktop::WatchedWindow() {
    std::lock_guard<std::mutex> hold(m_mutex);
    return m_watched;
}

Rect SimDesktop::WatchedAreaInWindow() {
    std::lock_guard<std::mutex> hold(m_mutex);
    return m_watchArea;
}

bool SimDesktop::WatchArea(WindowId id, const Rect& screenRect) {
    std::lock_guard<std::mutex> hold(m_mutex);
    m_watched = kNoWindow;
    m_watchArea = Rect{};
    Changes().SetWatching(false);
    const Window* w = Find(id);
    if (!m_changeSignal || w == nullptr || screenRect.IsEmpty()) return false;
    Changes().SetWatching(true);
    const Rect& wr = w->info.rect;
    m_watched = id;
    m_watchArea = Rect{screenRect.left - wr.left, screenRect.top - wr.top, screenRect.right - wr.left,
                       screenRect.bottom - wr.top};
    return true;
}

SimImage SimDesktop::WindowPixels(WindowId id) {
    std::lock_guard<std::mutex> hold(m_mutex);
    auto* w = Find(id);
    return w ? w->pixels : SimImage();
}

void SimDesktop::SetScreenSize(Size size) {
    std::lock_guard<std::mutex> hold(m_mutex);
    m_size = size;
    m_dirty = true;
}

void SimDesktop::SetColourDepth(int bits) {
    std::lock_guard<std::mutex> hold(m_mutex);
    m_depth = bits;
}

void SimDesktop::SetBackground(COLORREF colour) {
    std::lock_guard<std::mutex> hold(m_mutex);
    m_background = colour;
    m_dirty = true;
}

void SimDesktop::SetUserButton(MouseButton button, bool down) {
    std::lock_guard<std::mutex> hold(m_mutex);
    m_userDown[ButtonIndex(button)] = down;
}

void SimDesktop::SetButtonsSwapped(bool swapped) {
    std::lock_guard<std::mutex> hold(m_mutex);
    m_swapped = swapped;
}

void SimDesktop::SetUserPointer(Point p) {
    std::lock_guard<std::mutex> hold(m_mutex);
    m_pointer = p;
}

void SimDesktop::SetInputHook(std::function<void(const SimEvent&)> hook) {
    std::lock_guard<std::mutex> hold(m_mutex);
    m_hook = std::move(hook);
}

std::vector<SimEvent> SimDesktop::Events() {
    std::lock_guard<std::mutex> hold(m_mutex);
    return m_events;
}

void SimDesktop::ClearEvents() {
    std::lock_guard<std::mutex> hold(m_mutex);
    m_events.clear();
}

bool SimDesktop::SyntheticButtonDown(MouseButton button) {
    std::lock_guard<std::mutex> hold(m_mutex);
    return m_synthDown[ButtonIndex(button)];
}

bool SimDesktop::SyntheticKeyDown(Key key) {
    std::lock_guard<std::mutex> hold(m_mutex);
    return m_keyDown[KeyIndex(key)];
}

void SimDesktop::Sleep(std::uint32_t ms) {
    m_tick.fetch_add(ms);
    // Lets another thread that shares this clock run, as a real sleep would.
    std::this_thread::yield();
}

std::vector<WindowInfo> SimDesktop::TopLevelWindows() {
    std::lock_guard<std::mutex> hold(m_mutex);
    std::vector<WindowInfo> out;
    out.reserve(m_windows.size());
    for (const auto& w : m_windows) out.push_back(w.info);
    return out;
}

std::optional<WindowInfo> SimDesktop::GetWindow(WindowId id) {
    std::lock_guard<std::mutex> hold(m_mutex);
    if (id == kDesktopId) {
        WindowInfo d;
        d.id = kDesktopId;
        d.className = "#desktop";
        d.visible = true;
        d.rect = Rect{0, 0, m_size.width, m_size.height};
        d.role = WindowRole::Desktop;
        return d;
    }
    if (auto* w = Find(id)) return w->info;
    return std::nullopt;
}

std::vector<std::string> SimDesktop::DescendantTitles(WindowId id) {
    std::lock_guard<std::mutex> hold(m_mutex);
    if (auto* w = Find(id)) return w->descendants;
    return {};
}

WindowId SimDesktop::TopLevelWindowAt(Point p) {
    std::lock_guard<std::mutex> hold(m_mutex);
    // As on a real display: nothing shows at a point off the screen, whatever window reaches there.
    if (!Rect{0, 0, m_size.width, m_size.height}.Contains(p)) return kNoWindow;
    for (const auto& w : m_windows)
        if (w.info.visible && !w.info.minimised && w.info.rect.Contains(p)) return w.info.id;
    return kDesktopId;
}

bool SimDesktop::IsWindow(WindowId id) {
    std::lock_guard<std::mutex> hold(m_mutex);
    return id == kDesktopId || Find(id) != nullptr;
}

WindowId SimDesktop::ForegroundWindow() {
    std::lock_guard<std::mutex> hold(m_mutex);
    return m_foreground;
}

bool SimDesktop::BringToFront(WindowId id) {
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        if (!Find(id)) return false;
        m_foreground = id;
    }
    Raise(id);
    return true;
}

Size SimDesktop::ScreenSize() {
    std::lock_guard<std::mutex> hold(m_mutex);
    return m_size;
}

int SimDesktop::ColourDepth() {
    std::lock_guard<std::mutex> hold(m_mutex);
    return m_depth;
}

void SimDesktop::ComposeLocked() {
    if (!m_dirty) return;
    m_screen = SimImage(m_size.width, m_size.height, m_background);
    // Bottom of the stack first, so that upper windows overwrite lower ones.
    for (auto it = m_windows.rbegin(); it != m_windows.rend(); ++it) {
        const Window& w = *it;
        if (!w.info.visible || w.info.minimised) continue;
        const Rect& r = w.info.rect;
        int x0 = std::max(0, r.left), x1 = std::min(m_size.width, r.left + w.pixels.width);
        int y0 = std::max(0, r.top), y1 = std::min(m_size.height, r.top + w.pixels.height);
        if (x1 <= x0) continue;
        for (int y = y0; y < y1; ++y)
            std::copy_n(&w.pixels.px[std::size_t(y - r.top) * w.pixels.width + (x0 - r.left)],
                        x1 - x0, &m_screen.px[std::size_t(y) * m_size.width + x0]);
    }
    m_dirty = false;
}

bool SimDesktop::CaptureScreen(const Rect& rc, ScreenImage& out) {
    out = ScreenImage{};
    if (rc.IsEmpty()) return false;
    std::lock_guard<std::mutex> hold(m_mutex);
    m_captures.fetch_add(1);
    ComposeLocked();
    out.width = rc.Width();
    out.height = rc.Height();
    out.depth = m_depth;
    out.pixels.assign(std::size_t(out.width) * out.height * 4, 0);
    const bool exact = m_depth >= 24;
    for (int row = 0; row < out.height; ++row) {
        int sy = rc.top + row;
        if (sy < 0 || sy >= m_size.height) continue;
        // Row 0 of the output is the bottom row of the rectangle.
        std::uint8_t* dst = &out.pixels[std::size_t(out.height - 1 - row) * out.width * 4];
        const COLORREF* src = &m_screen.px[std::size_t(sy) * m_size.width];
        int xs = std::max(0, rc.left), xe = std::min(m_size.width, rc.right);
        for (int sx = xs; sx < xe; ++sx) {
            PutPixel(dst + std::size_t(sx - rc.left) * 4, exact ? src[sx] : Quantise(src[sx], m_depth));
        }
    }
    return true;
}

WindowCapture SimDesktop::CaptureWindow(WindowId id, const Rect& rc, ScreenImage& out) {
    out = ScreenImage{};
    std::lock_guard<std::mutex> hold(m_mutex);
    const Window* w = Find(id);
    if (w == nullptr) return WindowCapture::NotAWindow;
    if (rc.IsEmpty() || !w->info.visible || w->info.minimised) return WindowCapture::Failed;
    m_captures.fetch_add(1);
    out.width = rc.Width();
    out.height = rc.Height();
    out.depth = m_depth;
    out.pixels.assign(std::size_t(out.width) * out.height * 4, 0);
    const bool exact = m_depth >= 24;
    const Rect& wr = w->info.rect;
    for (int row = 0; row < out.height; ++row) {
        const int wy = rc.top + row - wr.top;
        if (wy < 0 || wy >= w->pixels.height) continue;
        std::uint8_t* dst = &out.pixels[std::size_t(out.height - 1 - row) * out.width * 4];
        for (int col = 0; col < out.width; ++col) {
            const int wx = rc.left + col - wr.left;
            if (wx < 0 || wx >= w->pixels.width) continue;
            const COLORREF px = w->pixels.At(wx, wy);
            PutPixel(dst + std::size_t(col) * 4, exact ? px : Quantise(px, m_depth));
        }
    }
    m_lastMethod = CaptureMethod::Composite;
    return WindowCapture::Captured;
}

void SimDesktop::Log(SimEvent ev) {
    std::function<void(const SimEvent&)> hook;
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        ev.time = m_tick.load();
        ev.pos = m_pointer;
        switch (ev.kind) {
            case SimEventKind::ButtonDown: m_synthDown[ButtonIndex(ev.button)] = true; break;
            case SimEventKind::ButtonUp: m_synthDown[ButtonIndex(ev.button)] = false; break;
            case SimEventKind::KeyDown: m_keyDown[KeyIndex(ev.key)] = true; break;
            case SimEventKind::KeyUp: m_keyDown[KeyIndex(ev.key)] = false; break;
            case SimEventKind::Move: break;
        }
        m_events.push_back(ev);
        hook = m_hook;
    }
    if (hook) hook(ev);
}

void SimDesktop::MovePointerNormalised(int nx, int ny) {
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        m_pointer = Point{NormalisedToPixel(nx, m_size.width), NormalisedToPixel(ny, m_size.height)};
    }
    SimEvent ev;
    ev.kind = SimEventKind::Move;
    ev.nx = nx;
    ev.ny = ny;
    Log(ev);
}

void SimDesktop::PressButton(MouseButton button) {
    SimEvent ev;
    ev.kind = SimEventKind::ButtonDown;
    ev.button = button;
    Log(ev);
}

void SimDesktop::ReleaseButton(MouseButton button) {
    SimEvent ev;
    ev.kind = SimEventKind::ButtonUp;
    ev.button = button;
    Log(ev);
}

void SimDesktop::PressKey(Key key) {
    SimEvent ev;
    ev.kind = SimEventKind::KeyDown;
    ev.key = key;
    Log(ev);
}

void SimDesktop::ReleaseKey(Key key) {
    SimEvent ev;
    ev.kind = SimEventKind::KeyUp;
    ev.key = key;
    Log(ev);
}

Point SimDesktop::PointerPosition() {
    std::lock_guard<std::mutex> hold(m_mutex);
    return m_pointer;
}

bool SimDesktop::IsButtonDown(MouseButton button) {
    std::lock_guard<std::mutex> hold(m_mutex);
    int i = ButtonIndex(button);
    return m_userDown[i] || m_synthDown[i];
}

bool SimDesktop::ButtonsSwapped() {
    std::lock_guard<std::mutex> hold(m_mutex);
    return m_swapped;
}

bool SimDesktop::IsCtrlDown() {
    std::lock_guard<std::mutex> hold(m_mutex);
    return m_keyDown[KeyIndex(Key::Control)];
}

bool SimDesktop::GrabGlobalKey(const std::string& keyName) {
    std::lock_guard<std::mutex> hold(m_mutex);
    m_grabbedKey.clear();
    m_globalKeyPresses = 0;
    if (keyName.empty() || keyName == m_keyHeldElsewhere) return false;
    m_grabbedKey = keyName;
    return true;
}

int SimDesktop::TakeGlobalKeyPresses() {
    std::lock_guard<std::mutex> hold(m_mutex);
    return std::exchange(m_globalKeyPresses, 0);
}

void SimDesktop::PressUserKey(const std::string& keyName) {
    std::lock_guard<std::mutex> hold(m_mutex);
    if (!m_grabbedKey.empty() && keyName == m_grabbedKey) ++m_globalKeyPresses;
}

std::string SimDesktop::GrabbedKey() {
    std::lock_guard<std::mutex> hold(m_mutex);
    return m_grabbedKey;
}

void SimDesktop::SetKeyHeldElsewhere(const std::string& keyName) {
    std::lock_guard<std::mutex> hold(m_mutex);
    m_keyHeldElsewhere = keyName;
}

}  // namespace tavrin
