// The reader's rules that a single random scene does not show: what carries from one read to the
// next, the guards before the capture, and the cards the scan cannot read.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>

#include "platform/sim/SimDesktop.h"
#include "tests/art/SceneFixture.h"
#include "tools/art/GameLayout.h"
#include "tools/art/GameSprites.h"
#include "capture/GameReader.h"

namespace tavrin {
namespace {

using scene::Scene;

struct Fixture : ::testing::Test {
    GameReader reader;
    CTavrinBoard board;
    Fixture() { board.SetReader(&reader); }
    void Read(const Scene& s, int depth = 32) {
        CExtBitmap image;
        testing::RenderCapture(s, image);
        reader.ReadCapture(board, image, depth);
    }
};

TEST_F(Fixture, WordedLossIsTalliedOnceUntilABettingPhase) {
    Scene s;
    s.result = -25;
    Read(s);
    EXPECT_EQ(board.m_nTotalWon, -25);
    EXPECT_TRUE(board.m_bResultCounted);
    Read(s);  // the same message on the next read is not added again
    EXPECT_EQ(board.m_nTotalWon, -25);
    Scene betting;
    betting.betting = true;
    Read(betting);
    Read(s);  // the read right after a betting phase still reads no result
    EXPECT_EQ(board.m_nTotalWon, -25);
    Read(s);
    EXPECT_EQ(board.m_nTotalWon, -50);
    EXPECT_EQ(board.m_nBestWin, 0);
}

TEST_F(Fixture, NewShoeResetsTheCountAndSkipsTheResult) {
    board.m_nRunningCount = 7;
    board.m_nCardsLeft = 100;
    Scene s;
    s.newShoe = true;
    s.result = 40;
    Read(s);
    EXPECT_EQ(board.m_nTotalWon, 0);
    EXPECT_EQ(board.m_nRunningCount, 0);
    EXPECT_FALSE(board.m_bResultCounted);
}

TEST_F(Fixture, FaceDownCardReadsAsRank101WithoutSuit) {
    Scene s;
    s.dealer = {Card(10, 3), Card(kRankFaceDown, 0)};
    Read(s);
    ASSERT_EQ(board.m_handDealer.GetCount(), 2);
    EXPECT_EQ(board.m_handDealer[1].m_nRank, kRankFaceDown);
    EXPECT_EQ(board.m_handDealer[1].m_nSuit, kSuitNone);
}

TEST_F(Fixture, HiddenSuitPipReadsAsClubs) {
    Scene s;
    s.player = {Card(9, 2)};
    art::Canvas c = testing::Renderer().RenderGame(s);
    c.FillRect(195, 228 + 21, 10, 9, art::kFelt);  // something covers the pip
    CExtBitmap image;
    testing::ToCapture(c, image);
    reader.ReadCapture(board, image, 32);
    ASSERT_EQ(board.m_handPlayer.GetCount(), 1);
    EXPECT_EQ(board.m_handPlayer[0].m_nRank, 9);
    EXPECT_EQ(board.m_handPlayer[0].m_nSuit, kSuitClubs);
}

TEST_F(Fixture, CardCloserThanSeventeenPixelsIsNotRead) {
    Scene s;
    s.player = {Card(5, 3)};
    art::Canvas c = testing::Renderer().RenderGame(s);
    const art::Canvas& second = testing::Renderer().Sprite("card_8d.bmp");
    c.Draw(second, 195 - art::layout::kGlyphDX + 12, 228 - art::layout::kGlyphDY);
    c.Draw(testing::Renderer().Sprite("card_5s.bmp"), 195 - art::layout::kGlyphDX, 228 - art::layout::kGlyphDY);
    CExtBitmap image;
    testing::ToCapture(c, image);
    reader.ReadCapture(board, image, 32);
    EXPECT_EQ(board.m_handPlayer.GetCount(), 1);
}

TEST_F(Fixture, NoChipLabelGivesIndexOne) {
    Scene s;
    s.chip = 5;
    Read(s);
    EXPECT_EQ(board.m_nChipIndex, 1);
}

TEST_F(Fixture, NonTableScreensCountAndDropTheWindowAfterTen) {
    Scene blank;
    blank.screen = scene::Screen::Blank;
    board.m_hGameWnd = 42;
    for (int i = 0; i < 10; ++i) Read(blank);
    EXPECT_EQ(board.m_hGameWnd, 42u);
    EXPECT_EQ(board.m_strStatus, " Waiting");
    Read(blank);
    EXPECT_EQ(board.m_hGameWnd, 0u);
    EXPECT_FALSE(board.m_bOnTable);
}

TEST_F(Fixture, EightBitDisplayNeverReadsTheTable) {
    Read(Scene{}, 8);
    EXPECT_FALSE(board.m_bOnTable);
    EXPECT_EQ(board.m_strStatus, "Game Not Found");
}

// The read's fingerprint for the repeated-click check: the same picture gives the same number,
// and each change a game's screen makes gives another: one channel of one pixel anywhere (the
// first byte, the middle, the last bytes after the last whole block), two stripes of pixels
// swapped, and changes of +d, -2d, +d sixteen pixels apart, which plain sums would not tell.
// Reads of steps that play no moves never click and are never the same picture.
TEST_F(Fixture, TheReadHashTellsEveryChangeOfThePicture) {
    Scene s;
    s.player = {Card(9, 2), Card(5, 3)};
    CExtBitmap image;
    testing::RenderCapture(s, image);
    reader.ReadCapture(board, image, 32);
    const std::uint64_t watching = board.m_nReadHash;
    reader.ReadCapture(board, image, 32);
    EXPECT_NE(board.m_nReadHash, watching);
    board.m_bPlayMoves = true;
    reader.ReadCapture(board, image, 32);
    const std::uint64_t same = board.m_nReadHash;
    reader.ReadCapture(board, image, 32);
    EXPECT_EQ(board.m_nReadHash, same);
    const std::size_t n = static_cast<std::size_t>(image.m_nWidth) * image.m_nHeight * 4;
    struct Change {
        const char* what;
        std::function<void(std::uint8_t*)> apply;
    } const changes[] = {
        {"the first byte", [](std::uint8_t* p) { p[0] ^= 1; }},
        {"a middle pixel's green", [n](std::uint8_t* p) { p[n / 2 + 1] += 3; }},
        {"the last byte", [n](std::uint8_t* p) { p[n - 1] ^= 0x80; }},
        {"two stripes swapped", [](std::uint8_t* p) { std::swap_ranges(p + 64000, p + 64064, p + 64128); }},
        {"+d, -2d, +d", [](std::uint8_t* p) {
             p[70000] += 4;
             p[70064] -= 8;
             p[70128] += 4;
         }},
    };
    std::set<std::uint64_t> hashes = {same};
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        CExtBitmap changed;
        changed.Create(image.m_nWidth, image.m_nHeight);
        std::copy(image.Bits(), image.Bits() + n, changed.MutableBits());
        c.apply(changed.MutableBits());
        reader.ReadCapture(board, changed, 32);
        EXPECT_TRUE(hashes.insert(board.m_nReadHash).second);
    }
}

// ReadGame end to end on the in-memory desktop: the capture, the button guard, the 8-bit guard.
struct DesktopFixture : Fixture {
    SimDesktop desktop;
    WindowId wnd = 0;
    DesktopFixture() {
        board.SetDesktop(&desktop);
        reader.SetCapture([](IDesktop& d, const Rect& rc, CExtBitmap& image, int& depth) {
            ScreenImage shot;
            depth = d.ColourDepth();
            return d.CaptureScreen(rc, shot) && image.AdoptCapture(std::move(shot));
        });
        wnd = desktop.AddWindow(MakeWindowSpec("Browser", "Blackjack", Rect{100, 100, 900, 800}));
        Scene s;
        s.player = {Card(14, 3), Card(13, 2)};
        const art::Canvas c = testing::Renderer().RenderGame(s);
        SimImage img(c.Width(), c.Height());
        for (int y = 0; y < c.Height(); ++y)
            for (int x = 0; x < c.Width(); ++x) {
                const art::Rgb p = c.At(x, y);
                img.Set(x, y, MakeColour(p.r, p.g, p.b));
            }
        desktop.PaintWindow(wnd, 50, 60, img);
        board.m_hLastGameWnd = wnd;
    }
    const Rect rcGame{150, 160, 660, 660};
};

TEST_F(DesktopFixture, ReadsTheTableOffTheScreen) {
    board.ReadGame(rcGame);
    EXPECT_TRUE(board.m_bOnTable);
    EXPECT_EQ(board.m_handPlayer.GetCount(), 2);
    EXPECT_EQ(board.m_strStatus, "Monitoring game");
}

TEST_F(DesktopFixture, HeldMouseButtonTakesNoCapture) {
    desktop.SetUserButton(MouseButton::Left, true);
    board.m_bOnTable = true;
    board.ReadGame(rcGame);
    EXPECT_FALSE(board.m_bOnTable);
    EXPECT_EQ(board.m_strStatus, " Waiting");
    EXPECT_EQ(desktop.CaptureCount(), 0);
}

TEST_F(DesktopFixture, EightBitDisplaySaysSo) {
    desktop.SetColourDepth(8);
    board.ReadGame(rcGame);
    EXPECT_FALSE(board.m_bOnTable);
    EXPECT_EQ(board.m_strStatus, "256 color mode is not supported");
    EXPECT_EQ(board.m_hGameWnd, 0u);
}

}  // namespace
}  // namespace tavrin
