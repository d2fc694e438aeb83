#include <gtest/gtest.h>

#include <filesystem>

#include "tests/vision/TestImages.h"
#include "vision/BmpFile.h"
#include "vision/ExtBitmap.h"
#include "vision/Resources.h"

namespace tavrin {
namespace {

using test::RawBmp;

TEST(BmpFile, RoundTripsOddWidths) {
    for (int w : {1, 2, 3, 5}) {
        BmpImage img = BmpImage::Filled(w, 3, 0);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < w; ++x) img.Set(x, y, MakeColour(x * 40, y * 70, 200));
        BmpImage back;
        ASSERT_TRUE(DecodeBmp(EncodeBmp(img), back)) << w;
        EXPECT_EQ(back.width, w);
        EXPECT_EQ(back.height, 3);
        EXPECT_EQ(back.pixels, img.pixels) << w;
    }
}

TEST(BmpFile, ReadsTopDownAnd32BitFiles) {
    // 1x2, 32 bits, top-down: the first stored row is the top one.
    RawBmp raw;
    raw.width = 1;
    raw.height = -2;
    raw.bits = 32;
    raw.data = {1, 2, 3, 9, 4, 5, 6, 9};
    CExtBitmap b;
    ASSERT_TRUE(b.LoadFromBmp(raw.Bytes()));
    EXPECT_EQ(b.GetPixelColor(0, 0), MakeColour(3, 2, 1));
    EXPECT_EQ(b.GetPixelColor(0, 1), MakeColour(6, 5, 4));

    raw.height = 2;  // bottom-up: the first stored row is the bottom one
    ASSERT_TRUE(b.LoadFromBmp(raw.Bytes()));
    EXPECT_EQ(b.GetPixelColor(0, 1), MakeColour(3, 2, 1));
}

TEST(BmpFile, RefusesMalformedFiles) {
    struct Case {
        const char* what;
        RawBmp raw;
        std::size_t cut = 0;  // bytes removed from the end
    };
    auto with = [](auto change) {
        RawBmp r;
        change(r);
        return r;
    };
    const Case cases[] = {
        {"8-bit palette", with([](RawBmp& r) { r.bits = 8; r.coloursUsed = 256; })},
        {"16 bits", with([](RawBmp& r) { r.bits = 16; })},
        {"RLE compression", with([](RawBmp& r) { r.compression = 1; })},
        {"bitfields", with([](RawBmp& r) { r.bits = 32; r.compression = 3; })},
        {"colour table on 24 bits", with([](RawBmp& r) { r.coloursUsed = 2; })},
        {"two planes", with([](RawBmp& r) { r.planes = 2; })},
        {"zero width", with([](RawBmp& r) { r.width = 0; })},
        {"negative width", with([](RawBmp& r) { r.width = -2; })},
        {"zero height", with([](RawBmp& r) { r.height = 0; })},
        {"absurd width", with([](RawBmp& r) { r.width = 1 << 30; r.data = {0}; })},
        {"absurd height", with([](RawBmp& r) { r.height = -2147483647 - 1; r.data = {0}; })},
        {"core header", with([](RawBmp& r) { r.infoSize = 12; })},
        {"pixels cut short", RawBmp{}, 1},
        {"file size beyond the data", with([](RawBmp& r) { r.fileSize = 1000; })},
        {"image size too small", with([](RawBmp& r) { r.imageSize = 8; })},
        {"offset inside the header", with([](RawBmp& r) { r.dataOffset = 20; })},
        {"offset past the end", with([](RawBmp& r) { r.dataOffset = 4000; r.data = {0}; })},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes = c.raw.Bytes();
        bytes.resize(bytes.size() - c.cut);
        BmpImage img;
        EXPECT_FALSE(DecodeBmp(bytes, img)) << c.what;
        EXPECT_TRUE(img.IsEmpty()) << c.what;
        CExtBitmap b;
        EXPECT_FALSE(b.LoadFromBmp(bytes)) << c.what;
        EXPECT_TRUE(b.IsEmpty()) << c.what;
    }
    BmpImage img;
    EXPECT_TRUE(DecodeBmp(RawBmp{}.Bytes(), img));  // the unbroken base case decodes
    for (std::size_t n : {0, 2, 53}) {
        std::vector<std::uint8_t> head = RawBmp{}.Bytes();
        head.resize(n);
        EXPECT_FALSE(DecodeBmp(head, img)) << n;
    }
}

TEST(BmpFile, WritesAndReadsFiles) {
    const auto path = std::filesystem::path(::testing::TempDir()) / "vision_bmp_roundtrip.bmp";
    BmpImage img = BmpImage::Filled(3, 2, MakeColour(9, 8, 7));
    ASSERT_TRUE(WriteBmpFile(path, img));
    BmpImage back;
    ASSERT_TRUE(ReadBmpFile(path, back));
    EXPECT_EQ(back.pixels, img.pixels);
    std::filesystem::remove(path);
    EXPECT_FALSE(ReadBmpFile(path, back));
}

TEST(Resources, UnknownIdsAreEmptyAndEveryEmbeddedPictureLoads) {
    CExtBitmap b;
    EXPECT_TRUE(FindResource(-1).empty());
    EXPECT_FALSE(b.LoadFromResource(999999));
    EXPECT_TRUE(b.IsEmpty());
    const std::vector<int> ids = ResourceIds();
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    for (int id : ids) {
        EXPECT_TRUE(b.LoadFromResource(id)) << id;
        EXPECT_GT(b.GetSize().width, 0) << id;
    }
}

}  // namespace
}  // namespace tavrin
