#include <gtest/gtest.h>

#include <algorithm>

#include "platform/Desktop.h"
#include "vision/CxImage.h"

namespace tavrin {
namespace {

TEST(CxImage, CreateRoundsBitsAndComputesStride) {
    struct Case {
        int width, bits;
        int wantBits, wantStride, wantColours;
    };
    const Case cases[] = {
        {1, 24, 24, 4, 0},   {3, 24, 24, 12, 0},  {5, 32, 24, 16, 0}, {10, 0, 1, 4, 2},
        {33, 1, 1, 8, 2},    {9, 2, 4, 8, 16},    {3, 3, 4, 4, 16},   {5, 5, 8, 8, 256},
        {4, 8, 8, 4, 256},   {7, 9, 24, 24, 0},
    };
    for (const Case& c : cases) {
        CxImage img;
        ASSERT_NE(img.Create(c.width, 3, c.bits), nullptr);
        EXPECT_EQ(img.GetBpp(), c.wantBits) << c.width << "x" << c.bits;
        EXPECT_EQ(img.GetEffWidth(), c.wantStride) << c.width << "x" << c.bits;
        EXPECT_EQ(img.GetNumColors(), c.wantColours);
        EXPECT_EQ(img.IsPalette(), c.wantColours != 0);
        EXPECT_EQ(img.GetDibSize(), 40u + c.wantColours * 4u + c.wantStride * 3u);
        // Header as a device-independent bitmap carries it.
        const std::uint8_t* dib = img.GetDib();
        EXPECT_EQ(dib[0], 40);
        EXPECT_EQ(dib[14], c.wantBits);
        EXPECT_EQ(dib[24] | (dib[25] << 8), 3780);
        for (int i = 0; i < c.wantColours; ++i) EXPECT_EQ(img.GetPaletteColor(i), RgbQuad{});
    }
}

TEST(CxImage, FailuresLeaveTheirTexts) {
    CxImage img;
    EXPECT_EQ(img.Create(0, 5, 24), nullptr);
    EXPECT_EQ(img.GetLastError(), "CxImage::Create : width and height must be greater than zero");
    EXPECT_EQ(img.Create(5, -1, 24), nullptr);
    EXPECT_EQ(img.Create(1 << 20, 1 << 20, 24), nullptr);
    EXPECT_EQ(img.GetLastError(), "CxImage::Create can't allocate memory");
    EXPECT_FALSE(img.CreateFromScreenImage(ScreenImage{}));
    EXPECT_EQ(img.GetLastError(), "GetDIBits failed");
    EXPECT_FALSE(img.IsValid());
    EXPECT_EQ(img.GetBits(0), nullptr);
    EXPECT_EQ(img.GetPixelColor(0, 0), RgbQuad{});
}

TEST(CxImage, GetBitsAddressesBottomUpRows) {
    CxImage img;
    img.Create(2, 3, 24);
    EXPECT_EQ(img.GetBits(0), img.GetDib() + 40);
    EXPECT_EQ(img.GetBits(2), img.GetDib() + 40 + 2 * 8);
    EXPECT_EQ(img.GetBits(3), nullptr);
    EXPECT_EQ(img.GetBits(-1), nullptr);
    img.SetPixelColor(1, 2, MakeColour(10, 20, 30));  // COLORREF form: red in the low byte
    EXPECT_EQ(img.GetBits(2)[3], 30);
    EXPECT_EQ(img.GetBits(2)[5], 10);
}

TEST(CxImage, OutsideReads) {
    CxImage rgb;
    rgb.Create(2, 2, 24);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) rgb.SetPixelColor(x, y, RgbQuad{1, 2, static_cast<std::uint8_t>(10 * y + x)});
    EXPECT_EQ(rgb.GetPixelColor(5, 0).red, 0);   // bottom-left pixel
    EXPECT_EQ(rgb.GetPixelColor(-1, 1), (RgbQuad{1, 2, 0}));
    EXPECT_EQ(rgb.GetPixelColor(1, 1).red, 11);
    rgb.SetBackgroundIndex(3);
    rgb.SetBackgroundColor(RgbQuad{7, 7, 7});
    EXPECT_EQ(rgb.GetPixelColor(9, 9), (RgbQuad{7, 7, 7}));

    CxImage pal;
    pal.Create(4, 1, 8);
    pal.SetPaletteColor(1, RgbQuad{0, 0, 255});
    pal.SetPaletteColor(2, RgbQuad{0, 255, 0});
    pal.SetPixelIndex(0, 0, 2);
    EXPECT_EQ(pal.GetPixelIndex(9, 0), 2);  // the first byte of the rows
    EXPECT_EQ(pal.GetPixelColor(9, 0), (RgbQuad{0, 255, 0}));
    pal.SetBackgroundIndex(1);
    EXPECT_EQ(pal.GetPixelIndex(-1, 0), 1);
    EXPECT_EQ(pal.GetPixelColor(-1, 0), (RgbQuad{0, 0, 255}));
}

TEST(CxImage, PackedIndexLayouts) {
    CxImage four;
    four.Create(3, 1, 4);
    four.SetPixelIndex(0, 0, 0xA);
    four.SetPixelIndex(1, 0, 0x5);
    four.SetPixelIndex(2, 0, 0xF);
    EXPECT_EQ(four.GetBits(0)[0], 0xA5);
    EXPECT_EQ(four.GetBits(0)[1] & 0xF0, 0xF0);
    EXPECT_EQ(four.GetPixelIndex(0, 0), 0xA);
    EXPECT_EQ(four.GetPixelIndex(1, 0), 0x5);
    four.SetPixelIndex(0, 0, 0x3);  // keeps the neighbour's nibble
    EXPECT_EQ(four.GetBits(0)[0], 0x35);

    CxImage one;
    one.Create(10, 1, 1);
    std::fill(one.GetBits(0), one.GetBits(0) + one.GetEffWidth(), 0);
    one.SetPixelIndex(0, 0, 1);
    one.SetPixelIndex(9, 0, 1);
    EXPECT_EQ(one.GetBits(0)[0], 0x80);
    EXPECT_EQ(one.GetBits(0)[1], 0x40);
    EXPECT_EQ(one.GetPixelIndex(9, 0), 1);
    EXPECT_EQ(one.GetPixelIndex(8, 0), 0);

    CxImage rgb;
    rgb.Create(2, 1, 24);
    rgb.SetPixelIndex(0, 0, 5);  // no palette: nothing happens
    EXPECT_EQ(rgb.GetPixelIndex(0, 0), 0);
}

TEST(CxImage, NearestIndexPrefersTheLowerOfEqualEntriesAndCaches) {
    CxImage pal;
    pal.Create(2, 2, 8);
    pal.SetPaletteColor(4, RgbQuad{10, 10, 10});
    pal.SetPaletteColor(7, RgbQuad{10, 10, 10});
    pal.SetPaletteColor(9, RgbQuad{200, 200, 200});
    EXPECT_EQ(pal.GetNearestIndex(RgbQuad{10, 10, 10}), 4);
    EXPECT_EQ(pal.GetNearestIndex(RgbQuad{190, 190, 190}), 9);
    EXPECT_EQ(pal.GetNearestIndex(RgbQuad{1, 0, 0}), 0);  // entry 0 is black, the nearest
    pal.SetPixelColor(1, 1, RgbQuad{199, 201, 200});
    EXPECT_EQ(pal.GetPixelIndex(1, 1), 9);
    EXPECT_EQ(pal.GetPixelColor(1, 1), (RgbQuad{200, 200, 200}));
}

TEST(CxImage, CopiesAreDeep) {
    CxImage a;
    a.Create(1, 1, 24);
    a.SetPixelColor(0, 0, RgbQuad{1, 2, 3});
    CxImage b = a;
    b.SetPixelColor(0, 0, RgbQuad{9, 9, 9});
    EXPECT_EQ(a.GetPixelColor(0, 0), (RgbQuad{1, 2, 3}));
    CxImage c = std::move(b);
    EXPECT_FALSE(b.IsValid());
    EXPECT_EQ(c.GetPixelColor(0, 0), (RgbQuad{9, 9, 9}));
}

}  // namespace
}  // namespace tavrin
