#include <limits>
#include <utility>

#include <gtest/gtest.h>

#include "platform/Desktop.h"
#include "tests/vision/TestImages.h"
#include "vision/ExtBitmap.h"

namespace tavrin {
namespace {

using test::FromRows;
using test::Solid;

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0;

TEST(ExtBitmap, FreshAndReleasedImagesReadBlack) {
    CExtBitmap empty;
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(empty.GetSize(), (Size{0, 0}));
    EXPECT_EQ(empty.GetPixelColor(0, 0), 0u);
    EXPECT_FALSE(empty.Release());

    CExtBitmap b = Solid(3, 2, MakeColour(1, 2, 3));
    EXPECT_EQ(b.GetPixelColor(2, 1), MakeColour(1, 2, 3));
    EXPECT_TRUE(b.Release());
    EXPECT_EQ(b.GetSize(), (Size{3, 2}));  // the size outlives the pixels
    EXPECT_EQ(b.GetPixelColor(0, 0), 0u);
    EXPECT_FALSE(b.Release());
}

TEST(ExtBitmap, PixelLayoutIsBgrxBottomUp) {
    CExtBitmap b = Solid(2, 2, kBlack);
    b.SetPixelColor(1, 0, MakeColour(0x11, 0x22, 0x33));  // top-right
    const std::uint8_t* bits = b.Bits();
    // Top row is the second row in memory; pixel 1 of it starts at byte (1 * 2 + 1) * 4.
    EXPECT_EQ(bits[12], 0x33);
    EXPECT_EQ(bits[13], 0x22);
    EXPECT_EQ(bits[14], 0x11);
    EXPECT_EQ(b.GetPixelColor(1, 0), 0x332211u);
}

TEST(ExtBitmap, AddressingFollowsTheFlatBuffer) {
    // 3x3 with a distinct colour per pixel: colour = 10 * y + x + 1 in the red byte.
    CExtBitmap b = Solid(3, 3, kBlack);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) b.SetPixelColor(x, y, MakeColour(10 * y + x + 1, 0, 0));
    struct Case {
        int x, y;
        COLORREF want;
    };
    const Case cases[] = {
        {0, 0, 1},   {2, 2, 23},
        {3, 1, 1},   // past the right edge: (0, 0), the start of the row above
        {4, 2, 12},  // (1, 1)
        {-1, 1, 23}, // negative x: the end of the row below, (2, 2)
        {3, 0, 0},   // past the end of the buffer: black
        {-1, 2, 0},  // before the start of the buffer: black
        {0, 3, 0},   {0, -1, 0}, {1000000, 1000000, 0}, {-2147483647, 5, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(b.GetPixelColor(c.x, c.y), c.want) << c.x << "," << c.y;
}

class MatchAtTest : public ::testing::Test {
protected:
    // A 4x4 capture: a dark gray 2x2 square at (1, 1) on white.
    CExtBitmap image = FromRows({"wwww", "wddw", "wddw", "wwww"},
                                {{'w', kWhite}, {'d', MakeColour(40, 40, 40)}});
};

TEST_F(MatchAtTest, KeyAndToleranceRules) {
    CExtBitmap tmpl = FromRows({"kd", "dd"}, {{'k', kWhite}, {'d', MakeColour(40, 40, 40)}});
    EXPECT_TRUE(tmpl.MatchAt(image, 1, 1, g_clrTemplateKey, 0.0));
    EXPECT_FALSE(tmpl.MatchAt(image, 0, 0, g_clrTemplateKey, 0.0));

    // Distance from (40,40,40) to (43,44,40) is exactly 5: passes at 5, fails at 4.99.
    CExtBitmap near = Solid(1, 1, MakeColour(43, 44, 40));
    EXPECT_TRUE(near.MatchAt(image, 1, 1, g_clrTemplateKey, 5.0));
    EXPECT_FALSE(near.MatchAt(image, 1, 1, g_clrTemplateKey, 4.99));
    // Distance sqrt(2) from (41,41,40): the bound is the distance itself, not its square.
    CExtBitmap diag = Solid(1, 1, MakeColour(41, 41, 40));
    EXPECT_TRUE(diag.MatchAt(image, 1, 1, g_clrTemplateKey, 1.4143));
    EXPECT_FALSE(diag.MatchAt(image, 1, 1, g_clrTemplateKey, 1.4142));
}

TEST_F(MatchAtTest, TemplatesThatCompareNothingNeverMatch) {
    EXPECT_FALSE(Solid(3, 3, kWhite).MatchAt(image, 0, 0, g_clrTemplateKey, 441.8));
    EXPECT_FALSE(CExtBitmap().MatchAt(image, 0, 0, g_clrTemplateKey, 441.8));
    // A red-keyed template whose every pixel is pure red.
    EXPECT_FALSE(Solid(2, 2, g_clrDigitKey).MatchAt(image, 0, 0, g_clrDigitKey, 441.8));
    // But a white template does compare under the red key.
    EXPECT_TRUE(Solid(2, 1, kWhite).MatchAt(image, 0, 0, g_clrDigitKey, 0.0));
}

TEST_F(MatchAtTest, PlacementsOutsideTheImage) {
    CExtBitmap black = Solid(1, 2, kBlack);
    // Reaching below the bottom or above the top compares black.
    EXPECT_FALSE(black.MatchAt(image, 0, 3, g_clrTemplateKey, 10.0));  // (0,3) white, (0,4) black
    CExtBitmap whiteOverBlack = FromRows({"w", "b"}, {{'w', MakeColour(250, 250, 250)}, {'b', kBlack}});
    EXPECT_TRUE(whiteOverBlack.MatchAt(image, 0, 3, g_clrTemplateKey, 10.0));
    CExtBitmap blackOverWhite = FromRows({"b", "w"}, {{'w', MakeColour(250, 250, 250)}, {'b', kBlack}});
    EXPECT_TRUE(blackOverWhite.MatchAt(image, 0, -1, g_clrTemplateKey, 10.0));

    // Reaching past the right edge compares the start of the row above: (4, 2) is (0, 1), white,
    // and (5, 2) is (1, 1), dark.
    CExtBitmap wd = FromRows({"wd"}, {{'w', MakeColour(250, 250, 250)}, {'d', MakeColour(40, 40, 40)}});
    EXPECT_TRUE(wd.MatchAt(image, 4, 2, g_clrTemplateKey, 10.0));

    // Placements at the ends of the int range read black without overflowing.
    const int big = std::numeric_limits<int>::max(), small = std::numeric_limits<int>::min();
    for (auto [x, y] : {std::pair{0, big}, {big, big}, {small, small}, {big, small}}) {
        EXPECT_TRUE(black.MatchAt(image, x, y, g_clrTemplateKey, 0.0)) << x << "," << y;
        EXPECT_FALSE(wd.MatchAt(image, x, y, g_clrTemplateKey, 10.0)) << x << "," << y;
    }
}

TEST(ExtBitmap, AdoptCaptureTakesTheRowsWithoutCopying) {
    ScreenImage shot;
    shot.width = 2;
    shot.height = 1;
    shot.depth = 32;
    shot.pixels = {1, 2, 3, 0, 4, 5, 6, 0};
    const std::uint8_t* rows = shot.pixels.data();
    CExtBitmap b;
    ASSERT_TRUE(b.AdoptCapture(std::move(shot)));
    EXPECT_EQ(b.Bits(), rows);
    EXPECT_FALSE(b.m_bOwnsBits);
    EXPECT_EQ(b.GetPixelColor(1, 0), MakeColour(6, 5, 4));

    ScreenImage tooShort;
    tooShort.width = 2;
    tooShort.height = 2;
    tooShort.pixels.resize(8);
    EXPECT_FALSE(b.AdoptCapture(std::move(tooShort)));
    EXPECT_TRUE(b.IsEmpty());
}

}  // namespace
}  // namespace tavrin
