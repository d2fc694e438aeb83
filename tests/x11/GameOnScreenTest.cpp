// The whole path on a real X server with a real window manager: a browser-like window of the
// test's own shows a rendered game screen; the board finds that window, locates the game area in
// it, captures and reads the table, and its play step clicks where the game's Hit button is.

#include <gtest/gtest.h>

#include "autoplay/AutoPlayer.h"
#include "capture/GameLocator.h"
#include "capture/GameScreen.h"
#include "engine/Board.h"
#include "practice/render/SceneRenderer.h"
#include "tests/x11/DesktopFixture.h"
#include "capture/GameReader.h"

namespace tavrin::x11test {
namespace {

std::vector<std::uint32_t> ToRgb(const art::Canvas& canvas) {
    std::vector<std::uint32_t> out;
    out.reserve(canvas.Pixels().size());
    for (const art::Rgb& p : canvas.Pixels())
        out.push_back(std::uint32_t(p.r) << 16 | p.g << 8 | p.b);
    return out;
}

Card C(const char* text) {
    Card card;
    EXPECT_TRUE(scene::ParseCard(text, card)) << text;
    return card;
}

using GameOnScreenTest = DesktopFixture;

TEST_F(GameOnScreenTest, FoundLocatedReadAndClickedThroughTheRealDesktop) {
    scene::SceneRenderer renderer;
    std::string error;
    ASSERT_TRUE(renderer.Load(scene::DefaultPracticeDir(), error)) << error;
    // Hard 16 against a dealer's 10, Hit and Stand offered: basic strategy hits.
    scene::Scene table;
    table.screen = scene::Screen::Table;
    table.dealer = {C("10h"), C("X")};
    table.player = {C("9s"), C("7d")};
    table.hit = true;
    table.stand = true;
    table.betAmount = 5;
    table.window = scene::WindowView{};  // 1280 x 900, game area at (380, 200)
    const art::Canvas picture = renderer.RenderWindow(table);
    ASSERT_EQ(picture.Width(), 1280);

    TestWindowSpec spec;
    spec.title = "Casino Island Blackjack - Chromium";
    spec.instance = "chromium";
    spec.className = "Chromium";
    spec.rect = {200, 80, 200 + picture.Width(), 80 + picture.Height()};
    WindowId browser = CreateShown(spec);
    apps->ShowPixels(browser, picture.Width(), picture.Height(), ToRgb(picture));
    const Point client = apps->ClientOrigin(browser);
    const Rect gameArea{client.x + 380, client.y + 200, client.x + 380 + 510, client.y + 200 + 500};

    CTavrinBoard board;
    GameLocator locator;
    AutoPlayer player;
    GameReader reader;
    reader.SetCapture([](IDesktop& d, const Rect& rc, CExtBitmap& image, int& depth) {
        return image.CaptureScreen(d, rc, depth);
    });
    board.SetDesktop(desktop.get());
    board.m_screen = std::make_shared<GameScreen>(*desktop);
    board.SetLocator(&locator);
    board.SetReader(&reader);
    board.SetPlayer(&player);

    // Found: the foremost large ordinary window.
    ASSERT_TRUE(board.FindGame());
    EXPECT_EQ(board.m_hGameWnd.load(), browser);

    // Located: the search visits one region of the window per read until it meets the anchor.
    bool read = false;
    for (int i = 0; i < 7 && !read; ++i) read = board.ReadGameLocked();
    ASSERT_TRUE(read) << board.m_strStatus;
    Rect rc;
    board.GetGameRect(rc);
    EXPECT_EQ(rc, gameArea);

    // Read: the table as drawn.
    {
        std::lock_guard<std::recursive_mutex> hold(board.m_lock);
        EXPECT_TRUE(board.m_bOnTable);
        EXPECT_EQ(board.m_nColorDepth, 32);
        ASSERT_GE(board.m_handPlayer.GetCount(), 2);
        EXPECT_EQ(board.m_handPlayer[0].m_nRank, 9);
        EXPECT_EQ(board.m_handPlayer[1].m_nRank, 7);
        ASSERT_GE(board.m_handDealer.GetCount(), 1);
        EXPECT_EQ(board.m_handDealer[0].m_nRank, 10);
        EXPECT_TRUE(board.m_bHitShown);
        EXPECT_TRUE(board.m_bStandShown);
        EXPECT_FALSE(board.m_bBetting);
    }

    // Clicked: the play step reads again, plans Hit and presses the primary button at the Hit
    // button's click point, (218, 441) of the click frame, which sits 8 pixels left of and 6
    // above the capture frame; then the pointer goes back to where the user left it.
    const Point userPointer{20, 1000};
    desktop->MovePointerNormalised(int(65535.0 / 1919 * userPointer.x),
                                   int(65535.0 / 1079 * userPointer.y));
    board.m_bPlayMoves = true;
    ASSERT_TRUE(board.PlayStep(true)) << board.m_strStatus;
    {
        std::lock_guard<std::recursive_mutex> hold(board.m_lock);
        ASSERT_EQ(board.m_arrMoves.size(), 1u);
    }
    auto presses = apps->TakeButtonPresses(browser, std::chrono::milliseconds(3000));
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0].button, 1u);
    EXPECT_EQ(presses[0].rootX, gameArea.left - 8 + 218);
    EXPECT_EQ(presses[0].rootY, gameArea.top - 6 + 441);
    EXPECT_EQ(presses[0].x, 380 - 8 + 218);
    EXPECT_EQ(presses[0].y, 200 - 6 + 441);
    EXPECT_EQ(desktop->PointerPosition(), userPointer);
    EXPECT_EQ(desktop->ForegroundWindow(), browser);
    EXPECT_FALSE(desktop->IsButtonDown(MouseButton::Left));
}

}  // namespace
}  // namespace tavrin::x11test
