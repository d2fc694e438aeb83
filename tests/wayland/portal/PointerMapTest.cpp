// Which way pointer positions are sent follows from the streams the portal reported, and each way
// puts a picture pixel where the desktop reads it.

#include <gtest/gtest.h>

#include "platform/wayland/portal/PointerMap.h"

namespace tavrin::wayland {
namespace {

PortalStream Stream(std::uint32_t node, std::uint32_t type, std::optional<Point> position = std::nullopt) {
    PortalStream s;
    s.nodeId = node;
    s.sourceType = type;
    s.size = Size{1920, 1080};
    s.position = position;
    return s;
}

TEST(PointerMapTest, TheRemoteDesktopsOwnStreamTakesItsOwnCoordinates) {
    // A monitor, or a window the remote-desktop session shared itself (GNOME's way).
    for (const std::uint32_t type : {kSourceMonitor, kSourceWindow, 0u}) {
        const PointerMap map = PointerMap::Choose(Stream(44, type), std::nullopt);
        EXPECT_EQ(map.kind(), PointerMap::Kind::PictureStream);
        EXPECT_EQ(map.node(), 44u);
        const auto at = map.ToPortal(Point{300, 200}, 1.0);
        ASSERT_TRUE(at);
        EXPECT_DOUBLE_EQ(at->x, 300);
        EXPECT_DOUBLE_EQ(at->y, 200);
        const auto scaled = map.ToPortal(Point{300, 200}, 2.0);  // picture pixels per stream unit
        EXPECT_DOUBLE_EQ(scaled->x, 150);
        EXPECT_DOUBLE_EQ(scaled->y, 100);
    }
}

TEST(PointerMapTest, AWindowSharedApartIsReachedThroughTheScreen) {
    // KDE's way: positions name the remote-desktop session's (last) screen stream and add the
    // window's place on that screen; unknown until found, unless both streams give a position.
    PointerMap map = PointerMap::Choose(Stream(40, kSourceMonitor), Stream(52, kSourceWindow));
    EXPECT_EQ(map.kind(), PointerMap::Kind::ThroughScreen);
    EXPECT_EQ(map.node(), 40u);
    EXPECT_FALSE(map.ToPortal(Point{10, 10}, 1.0));

    // The pointer sent to (700, 400) showed at the window's pixel (500, 280): the window is at (200, 120).
    map.SetOrigin(PointerMap::OriginFrom(PortalPosition{700, 400}, Point{500, 280}, 1.0));
    const auto at = map.ToPortal(Point{0, 0}, 1.0);
    ASSERT_TRUE(at);
    EXPECT_DOUBLE_EQ(at->x, 200);
    EXPECT_DOUBLE_EQ(at->y, 120);
    const auto last = map.ToPortal(Point{639, 399}, 1.0);
    EXPECT_DOUBLE_EQ(last->x, 839);
    EXPECT_DOUBLE_EQ(last->y, 519);
    // At scale 2 the window's pixels are half units of the screen's logical space.
    map.SetOrigin(PointerMap::OriginFrom(PortalPosition{700, 400}, Point{1000, 560}, 2.0));
    EXPECT_DOUBLE_EQ(map.ToPortal(Point{10, 20}, 2.0)->x, 205);
    EXPECT_DOUBLE_EQ(map.ToPortal(Point{10, 20}, 2.0)->y, 130);

    // Both positions given: the window's place on the screen is their difference.
    const PointerMap placed =
        PointerMap::Choose(Stream(40, kSourceMonitor, Point{1920, 0}), Stream(52, kSourceWindow, Point{2020, 50}));
    ASSERT_TRUE(placed.origin());
    EXPECT_DOUBLE_EQ(placed.origin()->x, 100);
    EXPECT_DOUBLE_EQ(placed.origin()->y, 50);
    // The window's position alone says nothing about the screen's: found by the pointer then.
    EXPECT_FALSE(PointerMap::Choose(Stream(40, kSourceMonitor), Stream(52, kSourceWindow, Point{5, 5})).origin());
}

}  // namespace
}  // namespace tavrin::wayland
