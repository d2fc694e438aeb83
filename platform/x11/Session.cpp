#include "platform/x11/Session.h"

#include <X11/extensions/XInput.h>

#include <cstring>

#include "platform/x11/ErrorTrap.h"

namespace tavrin::x11 {

bool ServerIsXWayland(XConnection& conn) {
    Display* dpy = conn.Dpy();
    int opcode = 0, event = 0, error = 0;
    if (!XQueryExtension(dpy, "XInputExtension", &opcode, &event, &error)) return false;
    ErrorTrap trap(dpy);
    int count = 0;
    XDeviceInfo* devices = XListInputDevices(dpy, &count);
    bool xwayland = false;
    for (int i = 0; i < count && devices != nullptr; ++i)
        if (devices[i].name != nullptr && std::strncmp(devices[i].name, "xwayland-", 9) == 0)
            xwayland = true;
    if (devices != nullptr) XFreeDeviceList(devices);
    return xwayland && !trap.Failed();
}

}  // namespace tavrin::x11
