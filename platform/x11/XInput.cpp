#include "platform/x11/XInput.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace tavrin::x11 {

namespace {

unsigned int PhysicalNumber(MouseButton button) {
    return button == MouseButton::Left ? 1u : 3u;
}

// The logical button that a physical button produces under the current pointer mapping.
unsigned int LogicalNumber(XConnection& conn, unsigned int physical) {
    unsigned char map[256];
    int count = XGetPointerMapping(conn.Dpy(), map, sizeof map);
    if (count >= int(physical)) return map[physical - 1];
    return physical;
}

bool KeycodeDown(const char keys[32], KeyCode code) {
    return code != 0 && (static_cast<unsigned char>(keys[code / 8]) >> (code % 8)) & 1;
}

}  // namespace

bool HasXTest(XConnection& conn) {
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    return XTestQueryExtension(conn.Dpy(), &eventBase, &errorBase, &major, &minor) == True;
}

void FakeMotion(XConnection& conn, int x, int y) {
    XTestFakeMotionEvent(conn.Dpy(), conn.ScreenNumber(), x, y, CurrentTime);
    // Synced, so that "sent" means "in the server's input stream" before the caller's next pause.
    XSync(conn.Dpy(), False);
}

void FakeButton(XConnection& conn, MouseButton button, bool press) {
    XTestFakeButtonEvent(conn.Dpy(), PhysicalNumber(button), press ? True : False, CurrentTime);
    XSync(conn.Dpy(), False);
}

void FakeKey(XConnection& conn, Key key, bool press) {
    KeyCode code = XKeysymToKeycode(conn.Dpy(), key == Key::Control ? XK_Control_L : XK_0);
    if (code == 0) return;
    XTestFakeKeyEvent(conn.Dpy(), code, press ? True : False, CurrentTime);
    XSync(conn.Dpy(), False);
}

Point QueryPointerPosition(XConnection& conn) {
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, winX = 0, winY = 0;
    unsigned int mask = 0;
    if (!XQueryPointer(conn.Dpy(), conn.Root(), &root, &child, &rootX, &rootY, &winX, &winY, &mask))
        return Point{};
    return Point{rootX, rootY};
}

bool PhysicalButtonDown(XConnection& conn, MouseButton button) {
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, winX = 0, winY = 0;
    unsigned int mask = 0;
    XQueryPointer(conn.Dpy(), conn.Root(), &root, &child, &rootX, &rootY, &winX, &winY, &mask);
    // The pointer state holds logical buttons (Button1Mask is bit 8, up to Button5Mask).
    unsigned int logical = LogicalNumber(conn, PhysicalNumber(button));
    if (logical < 1 || logical > 5) return false;
    return (mask & (Button1Mask << (logical - 1))) != 0;
}

bool PointerButtonsSwapped(XConnection& conn) {
    return LogicalNumber(conn, 1) == 3;
}

bool ControlKeyDown(XConnection& conn) {
    char keys[32] = {};
    XQueryKeymap(conn.Dpy(), keys);
    return KeycodeDown(keys, XKeysymToKeycode(conn.Dpy(), XK_Control_L)) ||
           KeycodeDown(keys, XKeysymToKeycode(conn.Dpy(), XK_Control_R));
}

}  // namespace tavrin::x11
