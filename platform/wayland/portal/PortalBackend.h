#pragma once
// The Wayland backend for desktops that offer the ScreenCast and RemoteDesktop portals (GNOME,
// KDE Plasma): pictures of one window (where the desktop offers windows: the browser's, so that
// nothing else is read and clicks are checked against it) or of one monitor, from PipeWire, and
// pointer input through the portal (PointerMap says how positions are sent). The user allows it
// in the desktop's own dialog at Start; where the portal lets the permission persist, the restore
// token is kept so the next start asks no more (a window shared in a screen-cast session of its
// own keeps its token beside the other, WindowRestoreTokenPath).

#include <memory>
#include <string>

#include "platform/wayland/ScreenBackend.h"

namespace tavrin::wayland {

// `restoreTokenPath` is where the portal's restore token is kept between runs; empty for the
// default file under $XDG_STATE_HOME/tavrin/.
std::unique_ptr<IScreenBackend> MakePortalBackend(const std::string& restoreTokenPath = {});

// Whether the session bus has a desktop portal with screen cast, remote desktop and pointer
// control. False with `why` (when given) set to a sentence for Diagnostics otherwise. It may start
// the portal through D-Bus activation; it shows no dialog.
bool PortalAvailable(std::string* why);

}  // namespace tavrin::wayland
