// Locating the game in the browser window: the search rotation, the fast follow of small scrolls,
// the zoom reset, the board's FindGame and GetGameRect, and the end-of-game panel.

#include <gtest/gtest.h>

#include "capture/GameLocator.h"
#include "capture/GameScreen.h"
#include "tests/support/SceneDesktop.h"
#include "vision/WindowSnapshot.h"

namespace tavrin {
namespace {

using testsupport::SceneDesktop;
using testsupport::SceneFrom;

struct LocateFixture : ::testing::Test {
    SceneDesktop scene;
    SimDesktop& desktop = scene.desktop;
    GameScreen screen{desktop};
    scene::Scene table = SceneFrom(R"({"screen": "table", "betting": true, "betAmount": 10})");

    void ShowAt(int x, int y) {
        scene.gameX = x;
        scene.gameY = y;
        scene.Show(table);
    }
    // Locates until found; the number of calls it took, or 0 after `limit` calls.
    int CallsToFind(int limit = 12) {
        for (int i = 1; i <= limit; ++i)
            if (screen.LocateGameArea()) return i;
        return 0;
    }
    std::vector<SimEvent> Keys() {
        std::vector<SimEvent> out;
        for (const auto& e : desktop.Events())
            if (e.kind == SimEventKind::KeyDown || e.kind == SimEventKind::KeyUp) out.push_back(e);
        return out;
    }
};

// A window manager may put a frame's invisible shadow margin past the screen's edge (weston
// does), so the window's top-left corner lies off the screen. The window is pinned by the corner
// of it that shows, and the game, once located, stays located.
TEST(LocateOffScreenCorner, AWindowWhoseCornerIsOffTheScreenKeepsTheGameLocated) {
    SceneDesktop scene(Rect{-12, -12, 1214, 1085});
    GameScreen screen{scene.desktop};
    scene.gameX = 300;
    scene.gameY = 300;
    scene.Show(SceneFrom(R"({"screen": "table", "betting": true, "betAmount": 10})"));
    int found = 0;
    for (int i = 0; i < 12 && !found; ++i) found = screen.LocateGameArea() ? i + 1 : 0;
    ASSERT_GT(found, 0);
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(screen.LocateGameArea()) << "call " << i << " after it was found";
}

TEST_F(LocateFixture, SearchesOneRegionPerCallThenFollowsSmallScrolls) {
    ShowAt(700, 500);  // anchor at (837, 541): the bottom-right quarter, the fourth region
    EXPECT_EQ(CallsToFind(), 4);
    EXPECT_EQ(screen.m_nOriginX.load(), 837);
    EXPECT_EQ(screen.m_nOriginY.load(), 541);

    // Scrolls of up to 19 pixels either way are found again by the next call.
    for (Point d : {Point{19, 19}, Point{-19, -19}, Point{-19, 19}, Point{19, -19}}) {
        const int x = scene.gameX + d.x, y = scene.gameY + d.y;
        ShowAt(x, y);
        EXPECT_TRUE(screen.LocateGameArea()) << d.x << "," << d.y;
        EXPECT_EQ(screen.m_nOriginX.load(), x + 137);
        EXPECT_EQ(screen.m_nOriginY.load(), y + 41);
    }

    // A jump of 20 loses it; the rotation starts again and finds it within six calls.
    ShowAt(scene.gameX + 20, scene.gameY);
    EXPECT_FALSE(screen.LocateGameArea());
    EXPECT_EQ(screen.m_nOriginX.load(), 0);
    const int calls = CallsToFind();
    EXPECT_GE(calls, 1);
    EXPECT_LE(calls, 6);
}

TEST_F(LocateFixture, EveryRegionOfTheRotationIsSearched) {
    // Game places whose anchor only the given region (1-6) holds, in a 1280 x 900 window.
    struct Case {
        int gameX, gameY, region;
    } cases[] = {{100, 150, 1}, {900, 150, 2}, {100, 600, 3}, {900, 600, 4}, {503, 650, 5}, {100, 409, 6}};
    for (const Case& c : cases) {
        GameScreen fresh(desktop);  // a search from the start
        ShowAt(c.gameX, c.gameY);
        int calls = 0;
        for (int i = 1; i <= 12 && calls == 0; ++i)
            if (fresh.LocateGameArea()) calls = i;
        EXPECT_EQ(calls, c.region) << "region " << c.region;
    }
}

TEST_F(LocateFixture, HoldingTheButtonStopsTheSearchBeforeItLooks) {
    ShowAt(100, 150);
    desktop.SetUserButton(MouseButton::Left, true);
    const int captures = desktop.CaptureCount();
    EXPECT_FALSE(screen.LocateGameArea());
    EXPECT_EQ(desktop.CaptureCount(), captures);
    desktop.SetUserButton(MouseButton::Left, false);
    EXPECT_TRUE(screen.LocateGameArea());
}

TEST_F(LocateFixture, OneControlZeroPerNewBrowserWindowThreeSecondsOnWhileInFront) {
    ShowAt(100, 150);
    ASSERT_TRUE(screen.LocateGameArea());  // found now
    desktop.Advance(2999);
    screen.LocateGameArea();
    EXPECT_TRUE(Keys().empty()) << "too early";

    const WindowId other = desktop.AddWindow(MakeWindowSpec("Term", "", {0, 0, 10, 10}));
    desktop.SetForeground(other);
    desktop.Advance(1);
    screen.LocateGameArea();
    EXPECT_TRUE(Keys().empty()) << "not in front";
    EXPECT_EQ(std::string(screen.WaitingStatus()), " waiting");

    desktop.SetForeground(scene.browser);
    desktop.Advance(5000);
    for (int i = 0; i < 3; ++i) screen.LocateGameArea();
    auto keys = Keys();
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_TRUE(keys[0].kind == SimEventKind::KeyDown && keys[0].key == Key::Control);
    EXPECT_TRUE(keys[1].kind == SimEventKind::KeyDown && keys[1].key == Key::Zero);
    EXPECT_TRUE(keys[2].kind == SimEventKind::KeyUp && keys[2].key == Key::Zero);
    EXPECT_TRUE(keys[3].kind == SimEventKind::KeyUp && keys[3].key == Key::Control);
    EXPECT_EQ(std::string(screen.WaitingStatus()), " Waiting");
}

TEST(LocateZoom, AWindowOfAnotherClassGetsNoControlZero) {
    SceneDesktop scene(SceneDesktop::kBrowserRect, "XTerm");
    GameScreen screen(scene.desktop);
    scene.Show(SceneFrom(R"({"screen": "table"})"));
    screen.LocateGameArea();
    scene.desktop.Advance(10000);
    screen.LocateGameArea();
    for (const auto& e : scene.desktop.Events()) EXPECT_NE(e.kind, SimEventKind::KeyDown);
    EXPECT_FALSE(screen.ZoomResetPending());
}

TEST_F(LocateFixture, GameRectFollowsTheWindowAndTheAnchor) {
    CTavrinBoard board(desktop);
    board.SetDesktop(&desktop);
    GameLocator locator;
    board.SetLocator(&locator);
    board.m_screen = std::make_shared<GameScreen>(desktop);
    desktop.SetRect(scene.browser, {100, 200, 1380, 1100});
    board.m_hGameWnd = scene.browser;
    board.m_screen->m_nOriginX = 150;
    board.m_screen->m_nOriginY = 60;
    Rect rc;
    board.GetGameRect(rc);
    EXPECT_EQ(rc, (Rect{113, 219, 623, 719}));
    board.m_screen->m_nOriginX = 0;
    board.m_screen->m_nOriginY = 0;
    board.GetGameRect(rc);
    EXPECT_EQ(rc, (Rect{100, 200, 1380, 1100}));
}

TEST_F(LocateFixture, FindGameStatuses) {
    CTavrinBoard board(desktop);
    board.SetDesktop(&desktop);
    board.m_screen = std::make_shared<GameScreen>(desktop);
    desktop.SetMinimised(scene.browser, true);
    EXPECT_FALSE(board.FindGame());
    EXPECT_EQ(board.m_strStatus, "Game Not Found");

    desktop.SetMinimised(scene.browser, false);
    EXPECT_TRUE(board.FindGame());
    EXPECT_EQ(board.m_hGameWnd.load(), scene.browser);
    EXPECT_EQ(board.m_hLastGameWnd.load(), scene.browser);
    EXPECT_EQ(board.m_strStatus, " Waiting");

    // Lost but still a window: waiting for it to come back.
    board.m_hGameWnd = kNoWindow;
    desktop.SetMinimised(scene.browser, true);
    EXPECT_FALSE(board.FindGame());
    EXPECT_EQ(board.m_strStatus, " Waiting");
}

TEST_F(LocateFixture, EndOfGamePanelIsFoundReadAndClickedAway) {
    scene.resultPanel = 250;
    ShowAt(300, 200);
    ASSERT_NE(CallsToFind(), 0);
    int ox = 0, oy = 0;
    screen.GetOrigin(ox, oy);
    LocateReadCycle cycle(screen.Snapshot());
    EXPECT_TRUE(screen.CheckResultPanel(false));
    EXPECT_EQ(screen.ReadResultAmount(), 250);
    EXPECT_TRUE(desktop.Events().empty());

    // Every click lands inside the button with a margin of 3 px, so that a hit rectangle one
    // pixel off the picture still takes it.
    const Rect win = desktop.GetWindow(scene.browser)->rect;
    const Rect inner{win.left + ox + 14, win.top + oy - 3, win.left + ox + 120, win.top + oy + 18};
    for (int i = 0; i < 200; ++i) {
        desktop.ClearEvents();
        desktop.SetUserPointer({3, 4});
        ASSERT_TRUE(screen.CheckResultPanel(true));
        SimEvent down;
        for (const auto& e : desktop.Events())
            if (e.kind == SimEventKind::ButtonDown) down = e;
        ASSERT_TRUE(inner.Contains(down.pos)) << down.pos.x << "," << down.pos.y;
    }
    EXPECT_EQ(desktop.PointerPosition(), (Point{3, 4}));
    EXPECT_FALSE(desktop.SyntheticButtonDown(MouseButton::Left));

    // The table screen has no such panel.
    scene.resultPanel.reset();
    ShowAt(300, 200);
    ASSERT_TRUE(screen.LocateGameArea());
    EXPECT_FALSE(screen.CheckResultPanel(false));
}

// The night skin draws its own anchor and panel: neither the game nor its end-of-game panel is
// found there by the stock anchor images, wherever they are searched.
TEST_F(LocateFixture, NightSkinIsNeverLocated) {
    ShowAt(300, 200);
    ASSERT_NE(CallsToFind(), 0);  // classic at the same place: found, and the origin kept

    scene.skin = "night";
    scene.resultPanel = 250;
    ShowAt(300, 200);
    EXPECT_FALSE(screen.CheckResultPanel(false));
    EXPECT_EQ(CallsToFind(), 0);
    scene.resultPanel.reset();
    ShowAt(300, 200);
    EXPECT_EQ(CallsToFind(), 0);
    EXPECT_TRUE(desktop.Events().empty());
}

}  // namespace
}  // namespace tavrin
