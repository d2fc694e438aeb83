#include "platform/x11/WindowQuery.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstring>

#include "platform/x11/ErrorTrap.h"

namespace tavrin::x11 {

namespace {

constexpr long kIconicState = 3;       // ICCCM WM_STATE value of a minimised window
constexpr int kClientSearchDepth = 3;  // frame -> (plate ->) client, with room to spare
constexpr std::size_t kMaxDescendants = 20000;

// Frees what Xlib allocated, on every path.
struct XFreeDeleter {
    void operator()(void* p) const {
        if (p != nullptr) XFree(p);
    }
};

// A window property: raw bytes for format 8, native longs for format 32 (Xlib's convention).
struct Property {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    std::unique_ptr<unsigned char, XFreeDeleter> data;

    const long* Longs() const { return reinterpret_cast<const long*>(data.get()); }
    std::string Bytes() const {
        if (!data || format != 8) return {};
        return std::string(reinterpret_cast<const char*>(data.get()), count);
    }
};

// Reads up to maxLongs 32-bit units of a property of any (or the given) type. False when it is
// missing or the window is gone; errors land in the caller's trap.
bool ReadProperty(Display* dpy, Window w, Atom name, Atom type, long maxLongs, Property& out) {
    Atom actualType = 0;
    int actualFormat = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    int status = XGetWindowProperty(dpy, w, name, 0, maxLongs, False, type, &actualType,
                                    &actualFormat, &count, &after, &data);
    out.data.reset(data);
    if (status != Success || actualType == 0 || data == nullptr) return false;
    if (type != AnyPropertyType && actualType != type) return false;
    out.type = actualType;
    out.format = actualFormat;
    out.count = count;
    return true;
}

Window ReadWindowProperty(Display* dpy, Window w, Atom name) {
    Property p;
    if (!ReadProperty(dpy, w, name, XA_WINDOW, 1, p) || p.format != 32 || p.count < 1) return 0;
    return static_cast<Window>(p.Longs()[0]);
}

std::string Latin1ToUtf8(const std::string& latin1) {
    std::string out;
    out.reserve(latin1.size());
    for (unsigned char c : latin1) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// Cuts at the first NUL: list-valued text properties separate entries with it.
std::string FirstEntry(std::string s) {
    auto nul = s.find('\0');
    if (nul != std::string::npos) s.resize(nul);
    return s;
}

// _NET_WM_NAME (UTF-8), else WM_NAME in whatever encoding it was set.
std::string ReadTitle(XConnection& conn, Window w) {
    Display* dpy = conn.Dpy();
    Property p;
    if (ReadProperty(dpy, w, conn.At(kNetWmName), conn.At(kUtf8String), 4096, p) && p.format == 8)
        return FirstEntry(p.Bytes());

    XTextProperty text{};
    if (!XGetWMName(dpy, w, &text) || text.value == nullptr) return {};
    std::unique_ptr<unsigned char, XFreeDeleter> owned(text.value);
    if (text.format != 8) return {};
    std::string raw(reinterpret_cast<const char*>(text.value), text.nitems);
    if (text.encoding == conn.At(kUtf8String)) return FirstEntry(raw);
    if (text.encoding == XA_STRING) return Latin1ToUtf8(FirstEntry(raw));
    char** list = nullptr;
    int count = 0;
    if (Xutf8TextPropertyToTextList(dpy, &text, &list, &count) >= Success && list != nullptr) {
        std::string converted = count > 0 && list[0] != nullptr ? list[0] : "";
        XFreeStringList(list);
        return converted;
    }
    return FirstEntry(raw);
}

std::string ReadClassName(Display* dpy, Window w) {
    XClassHint hint{};
    if (!XGetClassHint(dpy, w, &hint)) return {};
    std::string cls = hint.res_class != nullptr ? hint.res_class : "";
    if (hint.res_name != nullptr) XFree(hint.res_name);
    if (hint.res_class != nullptr) XFree(hint.res_class);
    return cls;
}

WindowRole ReadRole(XConnection& conn, Window w) {
    Property p;
    if (!ReadProperty(conn.Dpy(), w, conn.At(kNetWmWindowType), XA_ATOM, 32, p) || p.format != 32)
        return WindowRole::Normal;
    const struct {
        AtomId atom;
        WindowRole role;
    } table[] = {
        {kTypeDesktop, WindowRole::Desktop},
        {kTypeDock, WindowRole::Dock},
        {kTypeToolbar, WindowRole::Toolbar},
        {kTypeMenu, WindowRole::Menu},
        {kTypeDropdownMenu, WindowRole::Menu},
        {kTypePopupMenu, WindowRole::Menu},
        {kTypeCombo, WindowRole::Menu},
        {kTypeSplash, WindowRole::Splash},
        {kTypeNotification, WindowRole::Notification},
        {kTypeTooltip, WindowRole::Tooltip},
        {kTypeDialog, WindowRole::Dialog},
    };
    // The list is in the client's order of preference; the first type we know decides.
    for (unsigned long i = 0; i < p.count; ++i) {
        Atom type = static_cast<Atom>(p.Longs()[i]);
        for (const auto& entry : table)
            if (conn.At(entry.atom) == type) return entry.role;
    }
    return WindowRole::Normal;
}

bool HasAtom(const Property& p, Atom atom) {
    if (p.format != 32) return false;
    for (unsigned long i = 0; i < p.count; ++i)
        if (static_cast<Atom>(p.Longs()[i]) == atom) return true;
    return false;
}

// Children bottom to top; empty on error. parentOut receives the parent when asked for.
std::vector<Window> Children(Display* dpy, Window w, Window* parentOut = nullptr) {
    Window root = 0, parent = 0;
    Window* kids = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(dpy, w, &root, &parent, &kids, &count)) return {};
    std::unique_ptr<Window, XFreeDeleter> owned(kids);
    if (parentOut != nullptr) *parentOut = parent;
    return std::vector<Window>(kids, kids + count);
}

// The ancestor of w that is a child of the root (w itself when it is one); 0 on error.
Window RootChildOf(XConnection& conn, Window w) {
    for (int guard = 0; guard < 64 && w != 0; ++guard) {
        Window root = 0, parent = 0;
        Window* kids = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(conn.Dpy(), w, &root, &parent, &kids, &count)) return 0;
        if (kids != nullptr) XFree(kids);
        if (parent == root || parent == 0) return w;
        w = parent;
    }
    return 0;
}

bool HasWmState(XConnection& conn, Window w) {
    Property p;
    return ReadProperty(conn.Dpy(), w, conn.At(kWmState), conn.At(kWmState), 2, p);
}

// The client window inside a root child: the window itself when it carries WM_STATE, else the
// nearest descendant that does (a frame of a reparenting manager), else the window itself (no
// manager at all, or an override-redirect window).
Window ClientOf(XConnection& conn, Window top) {
    if (HasWmState(conn, top)) return top;
    std::vector<Window> level{top};
    for (int depth = 0; depth < kClientSearchDepth && !level.empty(); ++depth) {
        std::vector<Window> next;
        for (Window w : level) {
            std::vector<Window> kids = Children(conn.Dpy(), w);
            for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
                if (HasWmState(conn, *it)) return *it;
                next.push_back(*it);
            }
        }
        level = std::move(next);
    }
    return top;
}

}  // namespace

bool WindowManagerRunning(XConnection& conn) {
    ErrorTrap trap(conn.Dpy());
    Window check = ReadWindowProperty(conn.Dpy(), conn.Root(), conn.At(kNetSupportingWmCheck));
    if (check == 0) return false;
    // A manager that died leaves the root's property behind; its check window is then gone.
    Window self = ReadWindowProperty(conn.Dpy(), check, conn.At(kNetSupportingWmCheck));
    return !trap.Failed() && self == check;
}

std::vector<Window> StackedClients(XConnection& conn) {
    Display* dpy = conn.Dpy();
    if (WindowManagerRunning(conn)) {
        ErrorTrap trap(dpy);
        Property p;
        if (ReadProperty(dpy, conn.Root(), conn.At(kNetClientListStacking), XA_WINDOW, 1 << 16,
                         p) &&
            p.format == 32) {
            std::vector<Window> list;
            list.reserve(p.count);
            // The property runs bottom to top.
            for (unsigned long i = p.count; i-- > 0;)
                list.push_back(static_cast<Window>(p.Longs()[i]));
            return list;
        }
    }
    ErrorTrap trap(dpy);
    std::vector<Window> tops = Children(dpy, conn.Root());
    std::vector<Window> list;
    list.reserve(tops.size());
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
        // A window that vanished while its frame was searched is dropped with it.
        Window client = ClientOf(conn, *it);
        if (std::find(list.begin(), list.end(), client) == list.end()) list.push_back(client);
    }
    return list;
}

std::optional<WindowInfo> DescribeWindow(XConnection& conn, Window w) {
    if (w == 0) return std::nullopt;
    Display* dpy = conn.Dpy();
    ErrorTrap trap(dpy);
    XWindowAttributes attr{};
    if (!XGetWindowAttributes(dpy, w, &attr)) return std::nullopt;
    int x = 0, y = 0;
    Window child = 0;
    if (!XTranslateCoordinates(dpy, w, conn.Root(), 0, 0, &x, &y, &child)) return std::nullopt;

    WindowInfo info;
    info.id = w;
    info.className = ReadClassName(dpy, w);
    info.title = ReadTitle(conn, w);
    info.role = ReadRole(conn, w);
    Property pid;
    if (ReadProperty(dpy, w, conn.At(kNetWmPid), XA_CARDINAL, 1, pid) && pid.format == 32 &&
        pid.count == 1)
        info.pid = static_cast<std::uint32_t>(pid.Longs()[0]);

    Property state;
    bool hidden = ReadProperty(dpy, w, conn.At(kNetWmState), XA_ATOM, 64, state) &&
                  HasAtom(state, conn.At(kNetWmStateHidden));
    Property wmState;
    bool iconic = ReadProperty(dpy, w, conn.At(kWmState), conn.At(kWmState), 2, wmState) &&
                  wmState.format == 32 && wmState.count >= 1 && wmState.Longs()[0] == kIconicState;
    info.minimised = hidden || iconic;
    info.visible = attr.map_state == IsViewable && attr.c_class == InputOutput && !hidden;

    // The outer rectangle: the client grown by the manager's frame extents, else the reparenting
    // frame's own geometry, else the window with its border.
    const int bw = attr.border_width;
    Rect rect{x - bw, y - bw, x + attr.width + bw, y + attr.height + bw};
    Property extents;
    if (ReadProperty(dpy, w, conn.At(kNetFrameExtents), XA_CARDINAL, 4, extents) &&
        extents.format == 32 && extents.count == 4) {
        const long* e = extents.Longs();  // left, right, top, bottom
        rect = Rect{rect.left - int(e[0]), rect.top - int(e[2]), rect.right + int(e[1]),
                    rect.bottom + int(e[3])};
    } else if (Window frame = RootChildOf(conn, w); frame != 0 && frame != w) {
        XWindowAttributes fa{};
        if (XGetWindowAttributes(dpy, frame, &fa)) {
            rect = Rect{fa.x, fa.y, fa.x + fa.width + 2 * fa.border_width,
                        fa.y + fa.height + 2 * fa.border_width};
        }
    }
    info.rect = rect;
    if (trap.Failed()) return std::nullopt;
    return info;
}

std::vector<std::string> DescendantTitles(XConnection& conn, Window w) {
    std::vector<std::string> titles;
    if (w == 0) return titles;
    ErrorTrap trap(conn.Dpy());
    // Depth first, children in the tree's order; a child that vanishes takes its subtree along.
    std::vector<Window> stack;
    std::vector<Window> kids = Children(conn.Dpy(), w);
    stack.assign(kids.rbegin(), kids.rend());
    std::size_t visited = 0;
    while (!stack.empty() && visited++ < kMaxDescendants) {
        Window current = stack.back();
        stack.pop_back();
        std::string title = ReadTitle(conn, current);
        if (!title.empty()) titles.push_back(std::move(title));
        kids = Children(conn.Dpy(), current);
        stack.insert(stack.end(), kids.rbegin(), kids.rend());
    }
    return titles;
}

Window ClientAt(XConnection& conn, int x, int y) {
    Display* dpy = conn.Dpy();
    ErrorTrap trap(dpy);
    std::vector<Window> tops = Children(dpy, conn.Root());
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
        XWindowAttributes a{};
        if (!XGetWindowAttributes(dpy, *it, &a)) continue;
        if (a.map_state != IsViewable || a.c_class != InputOutput) continue;
        const int outerW = a.width + 2 * a.border_width, outerH = a.height + 2 * a.border_width;
        if (x < a.x || y < a.y || x >= a.x + outerW || y >= a.y + outerH) continue;
        return ClientOf(conn, *it);
    }
    return conn.Root();
}

Window FrameOf(XConnection& conn, Window w) {
    if (w == 0) return 0;
    ErrorTrap trap(conn.Dpy());
    const Window frame = RootChildOf(conn, w);
    return trap.Failed() ? 0 : frame;
}

bool WindowExists(XConnection& conn, Window w) {
    if (w == 0) return false;
    ErrorTrap trap(conn.Dpy());
    XWindowAttributes attr{};
    return XGetWindowAttributes(conn.Dpy(), w, &attr) != 0 && !trap.Failed();
}

Window ActiveWindow(XConnection& conn) {
    Display* dpy = conn.Dpy();
    if (WindowManagerRunning(conn)) {
        ErrorTrap trap(dpy);
        Window active = ReadWindowProperty(dpy, conn.Root(), conn.At(kNetActiveWindow));
        if (!trap.Failed()) return active;
        return 0;
    }
    ErrorTrap trap(dpy);
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(dpy, &focus, &revert);
    if (focus == None || focus == PointerRoot || focus == conn.Root()) return 0;
    Window top = RootChildOf(conn, focus);
    if (top == 0) return 0;
    Window client = ClientOf(conn, top);
    return trap.Failed() ? 0 : client;
}

bool RequestActivation(XConnection& conn, Window w) {
    if (!WindowExists(conn, w)) return false;
    const bool managed = WindowManagerRunning(conn);
    Display* dpy = conn.Dpy();
    ErrorTrap trap(dpy);
    if (managed) {
        XEvent ev{};
        ev.xclient.type = ClientMessage;
        ev.xclient.serial = 0;
        ev.xclient.send_event = True;
        ev.xclient.display = dpy;
        ev.xclient.window = w;
        ev.xclient.message_type = conn.At(kNetActiveWindow);
        ev.xclient.format = 32;
        ev.xclient.data.l[0] = 2;  // source: a pager, so focus-stealing prevention lets it through
        ev.xclient.data.l[1] = CurrentTime;
        ev.xclient.data.l[2] = 0;
        XSendEvent(dpy, conn.Root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &ev);
        XRaiseWindow(dpy, w);
    } else {
        XRaiseWindow(dpy, w);
        XWindowAttributes attr{};
        if (XGetWindowAttributes(dpy, w, &attr) && attr.map_state == IsViewable)
            XSetInputFocus(dpy, w, RevertToParent, CurrentTime);
    }
    return !trap.Failed();
}

}  // namespace tavrin::x11
