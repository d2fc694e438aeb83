// The kinds of X server a session gives: XWayland is recognised as such, and a window manager
// that keeps no client lists (weston's for XWayland) still lets the desktop list, describe and
// find its windows.

#include "platform/Input.h"
#include "tests/x11/DesktopFixture.h"

namespace tavrin::x11test {
namespace {

using SessionTest = DesktopFixture;

TEST_F(SessionTest, XWaylandIsRecognised) {
    EXPECT_EQ(desktop->IsXWayland(), ServerOptions::WestonRequested());
}

TEST_F(SessionTest, AManagerWithoutClientListsStillShowsItsWindows) {
    if (ServerOptions::WestonRequested()) GTEST_SKIP() << "the real such manager runs here";
    ServerOptions options;
    options.windowManager = false;
    Start(options);
    TestWindowSpec spec;
    spec.title = "Lower";
    spec.rect = {100, 100, 700, 600};
    const WindowId lower = CreateShown(spec);
    spec.title = "Upper";
    spec.rect = {400, 300, 1000, 800};
    const WindowId upper = CreateShown(spec);
    apps->PretendWindowManager(lower);
    ASSERT_TRUE(desktop->HasWindowManager());

    std::vector<WindowId> ids;  // the shown ones; the manager's own check window is listed too
    for (const WindowInfo& w : desktop->TopLevelWindows())
        if (w.visible) ids.push_back(w.id);
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(ids[0], upper);  // topmost first, from the window tree's stacking
    EXPECT_EQ(ids[1], lower);
    EXPECT_EQ(Listed(lower)->title, "Lower");
    EXPECT_EQ(desktop->ForegroundWindow(), lower);
    EXPECT_EQ(desktop->TopLevelWindowAt({150, 150}), lower);
    EXPECT_EQ(desktop->TopLevelWindowAt({500, 400}), upper);
}

// XTest input reaches an X11 program shown through XWayland, at the pixel aimed at.
TEST_F(SessionTest, AClickLandsInTheWindowUnderThePointer) {
    TestWindowSpec spec;
    spec.title = "Target";
    spec.rect = {300, 200, 900, 700};
    const WindowId target = CreateShown(spec);
    const Point origin = apps->ClientOrigin(target);
    ASSERT_EQ(desktop->TopLevelWindowAt({origin.x + 120, origin.y + 80}), target);
    MovePointerTo(*desktop, {origin.x + 120, origin.y + 80});
    desktop->PressButton(MouseButton::Left);
    desktop->ReleaseButton(MouseButton::Left);
    const auto presses = apps->TakeButtonPresses(target, std::chrono::milliseconds(3000));
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0].x, 120);
    EXPECT_EQ(presses[0].y, 80);
    EXPECT_EQ(presses[0].button, 1u);
}

}  // namespace
}  // namespace tavrin::x11test
