#include "platform/x11/testkit/TestDisplay.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#if __has_include(<X11/extensions/XRes.h>)
#include <X11/extensions/XRes.h>
#define TAVRIN_HAVE_XRES 1
#endif

#include <atomic>
#include <cstring>
#include <thread>

namespace tavrin::x11test {

namespace {

// UTF-8 to Latin-1 for the code points that have one; others become '?'.
std::string Utf8ToLatin1(const std::string& utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out.push_back(char(c));
            ++i;
        } else if ((c & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
            unsigned cp = ((c & 0x1F) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F);
            out.push_back(cp <= 0xFF ? char(cp) : '?');
            i += 2;
        } else {
            out.push_back('?');
            ++i;
            while (i < utf8.size() && (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) ++i;
        }
    }
    return out;
}

std::atomic<int> g_countedErrors{0};
XErrorHandler g_replacedHandler = nullptr;

int CountingHandler(Display*, XErrorEvent*) {
    g_countedErrors.fetch_add(1);
    return 0;
}

}  // namespace

struct TestDisplay::Impl {
    Display* dpy = nullptr;
    int screen = 0;
    Window root = 0;

    Atom Intern(const char* name) { return XInternAtom(dpy, name, False); }

    void SetTitle(Window w, const std::string& utf8, TitleProperty kind) {
        XDeleteProperty(dpy, w, Intern("_NET_WM_NAME"));
        XDeleteProperty(dpy, w, XA_WM_NAME);
        if (kind == TitleProperty::NoTitle) return;
        if (kind == TitleProperty::Both) {
            XChangeProperty(dpy, w, Intern("_NET_WM_NAME"), Intern("UTF8_STRING"), 8,
                            PropModeReplace, reinterpret_cast<const unsigned char*>(utf8.data()),
                            int(utf8.size()));
        }
        const std::string latin1 = Utf8ToLatin1(utf8);
        XChangeProperty(dpy, w, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(latin1.data()), int(latin1.size()));
    }
};

std::unique_ptr<TestDisplay> TestDisplay::Open(const std::string& displayName) {
    Display* dpy = XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str());
    if (dpy == nullptr) return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->dpy = dpy;
    impl->screen = DefaultScreen(dpy);
    impl->root = RootWindow(dpy, impl->screen);
    return std::unique_ptr<TestDisplay>(new TestDisplay(std::move(impl)));
}

TestDisplay::TestDisplay(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

TestDisplay::~TestDisplay() {
    // Leaves the pointer mapping as it found it for the next test on the same display.
    SetButtonsSwapped(false);
    XCloseDisplay(m_impl->dpy);
}

WindowId TestDisplay::Create(const TestWindowSpec& spec) {
    Impl& d = *m_impl;
    XSetWindowAttributes attrs{};
    attrs.background_pixel = spec.background;
    attrs.override_redirect = spec.overrideRedirect ? True : False;
    attrs.event_mask = ButtonPressMask | StructureNotifyMask;
    Window parent = spec.parent != kNoWindow ? Window(spec.parent) : d.root;
    Window w = XCreateWindow(
        d.dpy, parent, spec.rect.left, spec.rect.top, unsigned(std::max(spec.rect.Width(), 1)),
        unsigned(std::max(spec.rect.Height(), 1)), 0, CopyFromParent, InputOutput, CopyFromParent,
        CWBackPixel | CWOverrideRedirect | CWEventMask, &attrs);
    XClassHint hint{};
    std::string instance = spec.instance, cls = spec.className;
    hint.res_name = instance.data();
    hint.res_class = cls.data();
    XSetClassHint(d.dpy, w, &hint);
    XSizeHints size{};
    size.flags = USPosition | USSize;
    size.x = spec.rect.left;
    size.y = spec.rect.top;
    size.width = spec.rect.Width();
    size.height = spec.rect.Height();
    XSetWMNormalHints(d.dpy, w, &size);
    d.SetTitle(w, spec.title, spec.titleProperty);
    if (spec.pid != 0) {
        const long pid = long(spec.pid);
        XChangeProperty(d.dpy, w, d.Intern("_NET_WM_PID"), XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&pid), 1);
    }
    if (spec.above) {
        const Atom above = d.Intern("_NET_WM_STATE_ABOVE");
        XChangeProperty(d.dpy, w, d.Intern("_NET_WM_STATE"), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&above), 1);
    }
    if (!spec.windowType.empty()) {
        Atom type = d.Intern(spec.windowType.c_str());
        XChangeProperty(d.dpy, w, d.Intern("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&type), 1);
    }
    if (spec.map) XMapRaised(d.dpy, w);
    XSync(d.dpy, False);
    return w;
}

void TestDisplay::Resize(WindowId id, int width, int height) {
    XResizeWindow(m_impl->dpy, Window(id), unsigned(std::max(width, 1)),
                  unsigned(std::max(height, 1)));
    XSync(m_impl->dpy, False);
}

#ifdef TAVRIN_HAVE_XRES
namespace {

// Pixmaps held by the clients `wanted` accepts (by resource base and mask); -1 when the server
// has no X-Resource extension, or when no client was accepted.
template <class Wanted>
long CountPixmaps(Display* dpy, Wanted wanted) {
    int event = 0, error = 0;
    if (!XResQueryExtension(dpy, &event, &error)) return -1;
    XResClient* clients = nullptr;
    int count = 0;
    if (!XResQueryClients(dpy, &count, &clients)) return -1;
    const Atom pixmapType = XInternAtom(dpy, "PIXMAP", False);
    long pixmaps = -1;
    for (int i = 0; i < count; ++i) {
        if (!wanted(clients[i])) continue;
        if (pixmaps < 0) pixmaps = 0;
        XResType* types = nullptr;
        int typeCount = 0;
        if (!XResQueryClientResources(dpy, clients[i].resource_base, &typeCount, &types)) continue;
        for (int t = 0; t < typeCount; ++t)
            if (types[t].resource_type == pixmapType) pixmaps += types[t].count;
        XFree(types);
    }
    XFree(clients);
    return pixmaps;
}

}  // namespace
#endif

long TestDisplay::ServerPixmapCount() {
#ifndef TAVRIN_HAVE_XRES
    return -1;
#else
    const long n = CountPixmaps(m_impl->dpy, [](const XResClient&) { return true; });
    return n < 0 ? 0 : n;
#endif
}

long TestDisplay::ClientPixmapCount(std::uint64_t resourceId) {
#ifndef TAVRIN_HAVE_XRES
    (void)resourceId;
    return -1;
#else
    return CountPixmaps(m_impl->dpy, [resourceId](const XResClient& c) {
        return (resourceId & ~c.resource_mask) == c.resource_base;
    });
#endif
}

void TestDisplay::PretendWindowManager(WindowId active) {
    Impl& d = *m_impl;
    Window check = XCreateSimpleWindow(d.dpy, d.root, 0, 0, 1, 1, 0, 0, 0);
    const Atom checkAtom = d.Intern("_NET_SUPPORTING_WM_CHECK");
    XChangeProperty(d.dpy, d.root, checkAtom, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&check), 1);
    XChangeProperty(d.dpy, check, checkAtom, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&check), 1);
    Window w = Window(active);
    XChangeProperty(d.dpy, d.root, d.Intern("_NET_ACTIVE_WINDOW"), XA_WINDOW, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&w), 1);
    XSync(d.dpy, False);
}

void TestDisplay::Destroy(WindowId id) {
    XDestroyWindow(m_impl->dpy, Window(id));
    XSync(m_impl->dpy, False);
}

void TestDisplay::Map(WindowId id) {
    XMapRaised(m_impl->dpy, Window(id));
    XSync(m_impl->dpy, False);
}

void TestDisplay::Unmap(WindowId id) {
    XWithdrawWindow(m_impl->dpy, Window(id), m_impl->screen);
    XSync(m_impl->dpy, False);
}

void TestDisplay::Iconify(WindowId id) {
    XIconifyWindow(m_impl->dpy, Window(id), m_impl->screen);
    XSync(m_impl->dpy, False);
}

void TestDisplay::Raise(WindowId id) {
    XRaiseWindow(m_impl->dpy, Window(id));
    XSync(m_impl->dpy, False);
}

void TestDisplay::SetTitle(WindowId id, const std::string& utf8) {
    m_impl->SetTitle(Window(id), utf8, TitleProperty::Both);
    XSync(m_impl->dpy, False);
}

void TestDisplay::ShowPixels(WindowId id, int width, int height,
                             const std::vector<std::uint32_t>& rgb) {
    const std::uint64_t background = PrepareBackground(id, width, height, rgb);
    if (background == 0) return;
    ShowBackground(id, background);
    XFreePixmap(m_impl->dpy, Pixmap(background));  // the window keeps its own reference
    XSync(m_impl->dpy, False);
}

std::uint64_t TestDisplay::PrepareBackground(WindowId id, int width, int height,
                                             const std::vector<std::uint32_t>& rgb) {
    Impl& d = *m_impl;
    if (width <= 0 || height <= 0 || rgb.size() < std::size_t(width) * height) return 0;
    const int depth = DefaultDepth(d.dpy, d.screen);
    Pixmap pixmap =
        XCreatePixmap(d.dpy, Window(id), unsigned(width), unsigned(height), unsigned(depth));
    // A client-side image in the server's own pixel format, filled through the visual's masks.
    Visual* visual = DefaultVisual(d.dpy, d.screen);
    XImage* image = XCreateImage(d.dpy, visual, unsigned(depth), ZPixmap, 0, nullptr,
                                 unsigned(width), unsigned(height), 32, 0);
    std::vector<char> storage(std::size_t(image->bytes_per_line) * height);
    image->data = storage.data();
    auto scale = [](std::uint32_t value8, unsigned long mask) {
        if (mask == 0) return 0ul;
        int shift = __builtin_ctzl(mask);
        unsigned long max = mask >> shift;
        return ((value8 * max + 127) / 255) << shift;
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint32_t c = rgb[std::size_t(y) * width + x];
            XPutPixel(image, x, y,
                      scale((c >> 16) & 255, visual->red_mask) |
                          scale((c >> 8) & 255, visual->green_mask) |
                          scale(c & 255, visual->blue_mask));
        }
    }
    GC gc = XCreateGC(d.dpy, pixmap, 0, nullptr);
    XPutImage(d.dpy, pixmap, gc, image, 0, 0, 0, 0, unsigned(width), unsigned(height));
    image->data = nullptr;  // owned by `storage`
    XDestroyImage(image);
    XFreeGC(d.dpy, gc);
    XSync(d.dpy, False);
    return pixmap;
}

void TestDisplay::ShowBackground(WindowId id, std::uint64_t background) {
    Impl& d = *m_impl;
    XSetWindowBackgroundPixmap(d.dpy, Window(id), Pixmap(background));
    XClearWindow(d.dpy, Window(id));
    XSync(d.dpy, False);
}

void TestDisplay::Repaint(WindowId id, const Rect& r) {
    Impl& d = *m_impl;
    if (r.IsEmpty()) return;
    XClearArea(d.dpy, Window(id), r.left, r.top, unsigned(r.Width()), unsigned(r.Height()), False);
    XSync(d.dpy, False);
}

std::vector<ReceivedPress> TestDisplay::TakeButtonPresses(WindowId id,
                                                          std::chrono::milliseconds wait) {
    Impl& d = *m_impl;
    std::vector<ReceivedPress> presses;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        XSync(d.dpy, False);
        XEvent ev;
        while (XCheckTypedWindowEvent(d.dpy, Window(id), ButtonPress, &ev)) {
            presses.push_back(ReceivedPress{ev.xbutton.x, ev.xbutton.y, ev.xbutton.x_root,
                                            ev.xbutton.y_root, ev.xbutton.button});
        }
        if (!presses.empty() || std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return presses;
}

void TestDisplay::SetButtonsSwapped(bool swapped) {
    Impl& d = *m_impl;
    unsigned char map[256];
    int count = XGetPointerMapping(d.dpy, map, sizeof map);
    if (count < 3) return;
    for (int i = 0; i < count; ++i) map[i] = static_cast<unsigned char>(i + 1);
    if (swapped) std::swap(map[0], map[2]);
    // The server refuses with MappingBusy while a button is held; try for a moment.
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (XSetPointerMapping(d.dpy, map, count) == MappingSuccess) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    XSync(d.dpy, False);
}

void TestDisplay::SetRootResources(const std::string& resources) {
    Impl& d = *m_impl;
    if (resources.empty()) {
        XDeleteProperty(d.dpy, d.root, XA_RESOURCE_MANAGER);
    } else {
        XChangeProperty(d.dpy, d.root, XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(resources.data()),
                        int(resources.size()));
    }
    XSync(d.dpy, False);
}

bool TestDisplay::WindowManagerRunning() {
    Impl& d = *m_impl;
    Atom check = d.Intern("_NET_SUPPORTING_WM_CHECK");
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool running = XGetWindowProperty(d.dpy, d.root, check, 0, 1, False, XA_WINDOW, &type, &format,
                                      &count, &after, &data) == Success &&
                   data != nullptr && count == 1;
    if (data != nullptr) XFree(data);
    return running;
}

bool TestDisplay::Viewable(WindowId id) {
    XWindowAttributes attr{};
    return XGetWindowAttributes(m_impl->dpy, Window(id), &attr) && attr.map_state == IsViewable;
}

Point TestDisplay::ClientOrigin(WindowId id) {
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(m_impl->dpy, Window(id), m_impl->root, 0, 0, &x, &y, &child);
    return Point{x, y};
}

Size TestDisplay::ScreenSize() {
    return Size{DisplayWidth(m_impl->dpy, m_impl->screen),
                DisplayHeight(m_impl->dpy, m_impl->screen)};
}

void TestDisplay::Sync() {
    XSync(m_impl->dpy, False);
}

void TestDisplay::TypeKey(const std::string& keysymName) {
    const KeyCode code = XKeysymToKeycode(m_impl->dpy, XStringToKeysym(keysymName.c_str()));
    if (code == 0) return;
    XTestFakeKeyEvent(m_impl->dpy, code, True, CurrentTime);
    XTestFakeKeyEvent(m_impl->dpy, code, False, CurrentTime);
    XSync(m_impl->dpy, False);
}

bool TestDisplay::GrabKey(const std::string& keysymName) {
    const KeyCode code = XKeysymToKeycode(m_impl->dpy, XStringToKeysym(keysymName.c_str()));
    if (code == 0) return false;
    XGrabKey(m_impl->dpy, code, AnyModifier, m_impl->root, True, GrabModeAsync, GrabModeAsync);
    XSync(m_impl->dpy, False);
    return true;
}

void TestDisplay::ProvokeError() {
    // An id no client allocated: the server answers BadWindow.
    XMapWindow(m_impl->dpy, Window(0x3FFFFFF));
    XSync(m_impl->dpy, False);
}

void TestDisplay::InstallCountingErrorHandler() {
    g_countedErrors.store(0);
    g_replacedHandler = XSetErrorHandler(&CountingHandler);
}

void TestDisplay::UninstallCountingErrorHandler() {
    XSetErrorHandler(g_replacedHandler);
}

int TestDisplay::CountedErrors() {
    return g_countedErrors.load();
}

}  // namespace tavrin::x11test
