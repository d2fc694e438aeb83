#include "platform/x11/X11Desktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "log/Log.h"
#include "platform/x11/DamageWatch.h"
#include "platform/x11/ErrorTrap.h"
#include "platform/x11/NormalisedCoords.h"
#include "platform/x11/ScreenCapture.h"
#include "platform/x11/Session.h"
#include "platform/x11/WindowCapture.h"
#include "platform/x11/WindowQuery.h"
#include "platform/x11/XConnection.h"
#include "platform/x11/XInput.h"

namespace tavrin {

using namespace x11;

namespace {

// A single capture never exceeds this many pixels (a 8192 x 8192 area); larger requests are
// refused instead of allocating gigabytes.
constexpr long long kMaxCapturePixels = 1LL << 26;
// How long BringToFront waits for the manager to report the window active.
constexpr auto kActivationWait = std::chrono::milliseconds(200);

// "Xft.dpi:\t96" (or 96.0) in the root's resource database; 0 when absent or absurd.
int XftDpi(const std::string& resources) {
    std::istringstream lines(resources);
    std::string line;
    while (std::getline(lines, line)) {
        const std::string key = "Xft.dpi:";
        if (line.compare(0, key.size(), key) != 0) continue;
        const char* value = line.c_str() + key.size();
        char* end = nullptr;
        double dpi = std::strtod(value, &end);
        if (end != value && dpi >= 1.0 && dpi <= 1000.0) return int(std::lround(dpi));
    }
    return 0;
}

}  // namespace

struct X11Desktop::State {
    std::string displayName;  // as the connection names it, for the damage connection
    std::unique_ptr<XConnection> conn;
    std::unique_ptr<ScreenCapture> capture;
    std::unique_ptr<WindowCapturer> windowCapture;
    bool xtest = false;
    int grabbedKeycode = 0;  // 0: no global key grabbed
    // The change signal, opened at the first WatchArea; under watchMutex (never the connection's
    // lock: the damage connection is another one).
    std::mutex watchMutex;
    std::unique_ptr<DamageWatch> damage;
    bool damageTried = false;
    // Captures taken, counted in the log at debug level so a still table can be seen to cost none.
    std::atomic<std::uint64_t> captures{0};
};

std::unique_ptr<X11Desktop> X11Desktop::Open(const std::string& displayName) {
    auto conn = XConnection::Open(displayName);
    if (!conn) return nullptr;
    auto state = std::make_unique<State>();
    state->displayName = DisplayString(conn->Dpy());
    state->xtest = HasXTest(*conn);
    state->capture = std::make_unique<ScreenCapture>(*conn);
    state->windowCapture = std::make_unique<WindowCapturer>(*conn, *state->capture);
    state->conn = std::move(conn);
    return std::unique_ptr<X11Desktop>(new X11Desktop(std::move(state)));
}

X11Desktop::X11Desktop(std::unique_ptr<State> state) : m_state(std::move(state)) {}

X11Desktop::~X11Desktop() {
    {
        std::lock_guard<std::mutex> hold(m_state->watchMutex);
        m_state->damage.reset();  // ends its thread before the signal it counts in goes away
    }
    auto lock = m_state->conn->Lock();
    m_state->windowCapture.reset();  // undoes its redirects
    m_state->capture.reset();  // detaches the shared-memory segment while the connection is open
}

std::uint32_t X11Desktop::TickCount() {
    return SystemClock().TickCount();
}
void X11Desktop::Sleep(std::uint32_t ms) {
    SystemClock().Sleep(ms);
}

// Every operation: take the connection's lock, answer "nothing" once the server is gone.
#define TAVRIN_X11_LOCK(fallback)       \
    XConnection& conn = *m_state->conn; \
    auto lock = conn.Lock();            \
    if (!conn.Alive()) return fallback

std::vector<WindowInfo> X11Desktop::TopLevelWindows() {
    TAVRIN_X11_LOCK({});
    std::vector<WindowInfo> windows;
    for (Window w : StackedClients(conn)) {
        if (!conn.Alive()) return {};
        // A window that vanished since the list was read is simply left out.
        if (auto info = DescribeWindow(conn, w)) windows.push_back(std::move(*info));
    }
    return windows;
}

std::optional<WindowInfo> X11Desktop::GetWindow(WindowId id) {
    TAVRIN_X11_LOCK(std::nullopt);
    return DescribeWindow(conn, Window(id));
}

std::vector<std::string> X11Desktop::DescendantTitles(WindowId id) {
    TAVRIN_X11_LOCK({});
    return x11::DescendantTitles(conn, Window(id));
}

WindowId X11Desktop::TopLevelWindowAt(Point screen) {
    TAVRIN_X11_LOCK(kNoWindow);
    Display* dpy = conn.Dpy();
    const Rect bounds{0, 0, DisplayWidth(dpy, conn.ScreenNumber()),
                      DisplayHeight(dpy, conn.ScreenNumber())};
    if (!bounds.Contains(screen)) return kNoWindow;
    return ClientAt(conn, screen.x, screen.y);
}

bool X11Desktop::IsWindow(WindowId id) {
    TAVRIN_X11_LOCK(false);
    return WindowExists(conn, Window(id));
}

WindowId X11Desktop::DesktopWindow() {
    TAVRIN_X11_LOCK(kNoWindow);
    return conn.Root();
}

WindowId X11Desktop::ForegroundWindow() {
    TAVRIN_X11_LOCK(kNoWindow);
    return ActiveWindow(conn);
}

bool X11Desktop::BringToFront(WindowId id) {
    {
        TAVRIN_X11_LOCK(false);
        if (!RequestActivation(conn, Window(id))) return false;
        if (!WindowManagerRunning(conn)) return true;
    }
    // The manager acts asynchronously; give it a moment so that input sent right after lands on
    // the raised window. The lock is not held while waiting.
    const auto deadline = std::chrono::steady_clock::now() + kActivationWait;
    while (std::chrono::steady_clock::now() < deadline) {
        if (ForegroundWindow() == id) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return IsWindow(id);
}

Size X11Desktop::ScreenSize() {
    TAVRIN_X11_LOCK(Size{});
    return Size{DisplayWidth(conn.Dpy(), conn.ScreenNumber()),
                DisplayHeight(conn.Dpy(), conn.ScreenNumber())};
}

int X11Desktop::ColourDepth() {
    TAVRIN_X11_LOCK(0);
    return m_state->capture->BitsPerPixel();
}

int X11Desktop::LogicalDpi() {
    TAVRIN_X11_LOCK(96);
    Display* dpy = conn.Dpy();
    // Read the root's resource database afresh: a settings daemon may change Xft.dpi at any time.
    std::string resources;
    {
        ErrorTrap trap(dpy);
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(dpy, conn.Root(), XA_RESOURCE_MANAGER, 0, 1 << 20, False, XA_STRING,
                               &type, &format, &count, &after, &data) == Success &&
            data != nullptr && format == 8)
            resources.assign(reinterpret_cast<const char*>(data), count);
        if (data != nullptr) XFree(data);
    }
    if (int dpi = XftDpi(resources); dpi > 0) return dpi;
    const int mm = DisplayWidthMM(dpy, conn.ScreenNumber());
    if (mm <= 0) return 96;
    return int(std::lround(DisplayWidth(dpy, conn.ScreenNumber()) * 25.4 / mm));
}

bool X11Desktop::CaptureScreen(const Rect& screenRect, ScreenImage& out) {
    out = ScreenImage{};
    if (screenRect.IsEmpty()) return false;
    const long long pixels = (long long)screenRect.Width() * screenRect.Height();
    if (pixels > kMaxCapturePixels) return false;
    TAVRIN_X11_LOCK(false);
    ScreenImage image;
    image.width = screenRect.Width();
    image.height = screenRect.Height();
    image.depth = m_state->capture->BitsPerPixel();
    image.pixels.assign(std::size_t(pixels) * 4, 0);
    if (!m_state->capture->Capture(screenRect, image)) return false;
    LogDebug(LogCategory::Platform, "capture " + std::to_string(m_state->captures.fetch_add(1) + 1) + ": screen");
    out = std::move(image);
    return true;
}

WindowCapture X11Desktop::CaptureWindow(WindowId id, const Rect& screenRect, ScreenImage& out) {
    out = ScreenImage{};
    if (id == kNoWindow) return WindowCapture::NotAWindow;
    TAVRIN_X11_LOCK(WindowCapture::Failed);
    if (screenRect.IsEmpty()) {
        return WindowExists(conn, Window(id)) ? WindowCapture::Failed : WindowCapture::NotAWindow;
    }
    const long long pixels = (long long)screenRect.Width() * screenRect.Height();
    if (pixels > kMaxCapturePixels) return WindowCapture::Failed;
    ScreenImage image;
    image.width = screenRect.Width();
    image.height = screenRect.Height();
    image.depth = m_state->capture->BitsPerPixel();
    image.pixels.assign(std::size_t(pixels) * 4, 0);
    const WindowCapture result = m_state->windowCapture->Capture(Window(id), screenRect, image);
    if (result == WindowCapture::Captured) {
        LogDebug(LogCategory::Platform, "capture " + std::to_string(m_state->captures.fetch_add(1) + 1) + ": window");
        out = std::move(image);
    }
    return result;
}

CaptureMethod X11Desktop::LastCaptureMethod() {
    TAVRIN_X11_LOCK(CaptureMethod::Unknown);
    return m_state->windowCapture->LastMethod();
}

void X11Desktop::MovePointerNormalised(int nx, int ny) {
    TAVRIN_X11_LOCK();
    if (!m_state->xtest) return;
    Display* dpy = conn.Dpy();
    FakeMotion(conn, NormalisedToPixel(nx, DisplayWidth(dpy, conn.ScreenNumber())),
               NormalisedToPixel(ny, DisplayHeight(dpy, conn.ScreenNumber())));
}

void X11Desktop::PressButton(MouseButton button) {
    TAVRIN_X11_LOCK();
    if (m_state->xtest) FakeButton(conn, button, true);
}

void X11Desktop::ReleaseButton(MouseButton button) {
    TAVRIN_X11_LOCK();
    if (m_state->xtest) FakeButton(conn, button, false);
}

void X11Desktop::PressKey(Key key) {
    TAVRIN_X11_LOCK();
    if (m_state->xtest) FakeKey(conn, key, true);
}

void X11Desktop::ReleaseKey(Key key) {
    TAVRIN_X11_LOCK();
    if (m_state->xtest) FakeKey(conn, key, false);
}

Point X11Desktop::PointerPosition() {
    TAVRIN_X11_LOCK(Point{});
    return QueryPointerPosition(conn);
}

bool X11Desktop::IsButtonDown(MouseButton button) {
    TAVRIN_X11_LOCK(false);
    return PhysicalButtonDown(conn, button);
}

bool X11Desktop::ButtonsSwapped() {
    TAVRIN_X11_LOCK(false);
    return PointerButtonsSwapped(conn);
}

bool X11Desktop::IsCtrlDown() {
    TAVRIN_X11_LOCK(false);
    return ControlKeyDown(conn);
}

bool X11Desktop::GrabGlobalKey(const std::string& keyName) {
    TAVRIN_X11_LOCK(false);
    Display* dpy = conn.Dpy();
    if (m_state->grabbedKeycode != 0) {
        ErrorTrap trap(dpy);
        XUngrabKey(dpy, m_state->grabbedKeycode, AnyModifier, conn.Root());
        XSync(dpy, False);
        m_state->grabbedKeycode = 0;
    }
    if (keyName.empty()) return false;
    const KeySym sym = XStringToKeysym(keyName.c_str());
    if (sym == NoSymbol) return false;
    const KeyCode code = XKeysymToKeycode(dpy, sym);
    if (code == 0) return false;
    ErrorTrap trap(dpy);
    // Any modifiers: Num Lock or Caps Lock being on must not make the key dead.
    XGrabKey(dpy, code, AnyModifier, conn.Root(), True, GrabModeAsync, GrabModeAsync);
    XSync(dpy, False);
    if (trap.Failed()) return false;  // BadAccess: another client holds the key
    // Drop presses that were queued before this grab.
    XEvent ev;
    while (XCheckTypedEvent(dpy, KeyPress, &ev)) {}
    m_state->grabbedKeycode = code;
    return true;
}

int X11Desktop::TakeGlobalKeyPresses() {
    TAVRIN_X11_LOCK(0);
    Display* dpy = conn.Dpy();
    int presses = 0;
    XEvent ev;
    // Only key events come to this connection's root: the grab is the only key selection it has.
    while (XCheckTypedEvent(dpy, KeyPress, &ev))
        if (m_state->grabbedKeycode != 0 && int(ev.xkey.keycode) == m_state->grabbedKeycode) ++presses;
    while (XCheckTypedEvent(dpy, KeyRelease, &ev)) {}
    return presses;
}

bool X11Desktop::WatchArea(WindowId id, const Rect& screenRect) {
    std::lock_guard<std::mutex> hold(m_state->watchMutex);
    if (!m_state->damageTried) {
        m_state->damageTried = true;
        const char* env = std::getenv("TAVRIN_CHANGE_SIGNAL");
        if (env != nullptr && std::string(env) == "0")
            LogInfo(LogCategory::Platform, "change signal: off (TAVRIN_CHANGE_SIGNAL=0); the table is read on a clock");
        else
            m_state->damage = DamageWatch::Open(m_state->displayName, Changes());
    }
    if (!m_state->damage) return false;
    return m_state->damage->Watch(Window(id), screenRect) && id != kNoWindow && !screenRect.IsEmpty();
}

bool X11Desktop::HasWindowManager() {
    TAVRIN_X11_LOCK(false);
    return WindowManagerRunning(conn);
}

void X11Desktop::SetCapturePath(CapturePath path) {
    TAVRIN_X11_LOCK();
    m_state->capture->SetPath(path);
}

void X11Desktop::SetWindowCapturePath(WindowCapturePath path) {
    TAVRIN_X11_LOCK();
    m_state->windowCapture->SetPath(path);
}

bool X11Desktop::HasComposite() {
    TAVRIN_X11_LOCK(false);
    return m_state->windowCapture->CompositeAvailable();
}

bool X11Desktop::IsXWayland() {
    TAVRIN_X11_LOCK(false);
    return ServerIsXWayland(conn);
}

std::uint64_t X11Desktop::ConnectionResourceId() {
    TAVRIN_X11_LOCK(0);
    return XAllocID(conn.Dpy());
}

bool X11Desktop::LastCaptureUsedSharedMemory() {
    TAVRIN_X11_LOCK(false);
    return m_state->capture->LastUsedSharedMemory();
}

bool X11Desktop::Connected() {
    XConnection& conn = *m_state->conn;
    auto lock = conn.Lock();
    return conn.Alive();
}

#undef TAVRIN_X11_LOCK

}  // namespace tavrin
