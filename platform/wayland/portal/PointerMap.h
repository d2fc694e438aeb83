#pragma once
// Where a pointer event must name a position so that it lands on a given pixel of the shared
// picture. Desktops read NotifyPointerMotionAbsolute two ways, and which one applies follows from
// what the portal reported at start, never from the desktop's name:
// - the picture's own stream: the remote-desktop session shared the picture itself (a monitor, or
//   a window where the desktop maps positions into it, as GNOME does); positions are the stream's
//   coordinates, picture pixels divided by the picture's scale;
// - through the screen: the remote-desktop session shared only screens although a window was
//   asked (KDE Plasma), and the window came from a screen-cast session of its own. The desktop
//   then ignores the stream an event names and adds the position of the last screen stream it
//   started, in logical units: positions are the window's place on that screen plus the pixel.
//   The window's place comes from the streams' positions where the portal gives both, or is
//   found by the pointer (PortalBackend moves the pointer and reads where the window's stream
//   reports it).

#include <cstdint>
#include <optional>

#include "PortalSession.h"
#include "platform/Geometry.h"

namespace tavrin::wayland {

struct PortalPosition {
    double x = 0;
    double y = 0;
};

class PointerMap {
public:
    enum class Kind { PictureStream, ThroughScreen };

    // `pointerStream` is the remote-desktop session's (last) stream; `window` the stream of the
    // screen-cast session that shares the picture when there is one.
    static PointerMap Choose(const PortalStream& pointerStream, const std::optional<PortalStream>& window);

    Kind kind() const { return kind_; }
    // The stream every event names: the remote-desktop session's.
    std::uint32_t node() const { return node_; }
    // Through the screen: where the picture's top-left pixel lies on the screen stream, in the
    // portal's units; none until found.
    const std::optional<PortalPosition>& origin() const { return origin_; }
    void SetOrigin(PortalPosition origin) { origin_ = origin; }
    // Forgets the window's place (it may have moved): it is found again before the next use.
    void ClearOrigin() { origin_.reset(); }

    // The portal's position for the picture pixel `pixel`, at `scale` picture pixels per unit
    // (1 where not known); none while the window's place is not known.
    std::optional<PortalPosition> ToPortal(Point pixel, double scale) const;
    // The window's place when the portal position `sent` showed in the window's stream at the
    // picture pixel `seen`.
    static PortalPosition OriginFrom(PortalPosition sent, Point seen, double scale);

private:
    Kind kind_ = Kind::PictureStream;
    std::uint32_t node_ = 0;
    std::optional<PortalPosition> origin_;
};

}  // namespace tavrin::wayland
