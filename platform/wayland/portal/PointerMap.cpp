#include "PointerMap.h"

namespace tavrin::wayland {

PointerMap PointerMap::Choose(const PortalStream& pointerStream, const std::optional<PortalStream>& window) {
    PointerMap map;
    map.node_ = pointerStream.nodeId;
    if (!window) return map;
    map.kind_ = Kind::ThroughScreen;
    // Both places in the desktop's space: the window's place on the screen is their difference.
    if (window->position && pointerStream.position)
        map.origin_ = PortalPosition{static_cast<double>(window->position->x - pointerStream.position->x),
                                     static_cast<double>(window->position->y - pointerStream.position->y)};
    return map;
}

std::optional<PortalPosition> PointerMap::ToPortal(Point pixel, double scale) const {
    const double s = scale > 0 ? scale : 1.0;
    if (kind_ == Kind::PictureStream) return PortalPosition{pixel.x / s, pixel.y / s};
    if (!origin_) return std::nullopt;
    return PortalPosition{origin_->x + pixel.x / s, origin_->y + pixel.y / s};
}

PortalPosition PointerMap::OriginFrom(PortalPosition sent, Point seen, double scale) {
    const double s = scale > 0 ? scale : 1.0;
    return PortalPosition{sent.x - seen.x / s, sent.y - seen.y / s};
}

}  // namespace tavrin::wayland
