// The generated art: what is committed is exactly what the generator draws (so a second run
// writes the same bytes), and every reference picture has its fixed size and key colours.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <gtest/gtest.h>

#include "tools/art/GameSprites.h"
#include "tools/art/LayoutJson.h"
#include "tools/art/Templates.h"
#include "vision/BmpFile.h"

namespace tavrin {
namespace {

std::vector<std::uint8_t> FileBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::filesystem::path kRoot = TAVRIN_SOURCE_DIR;

TEST(Generator, CommittedFilesAreWhatTheGeneratorDraws) {
    const auto first = art::AllResourceBitmaps();
    const auto again = art::AllResourceBitmaps();
    for (const auto& [id, pic] : first) {
        const auto bytes = EncodeBmp(pic.ToBmp());
        EXPECT_EQ(bytes, EncodeBmp(again.at(id).ToBmp())) << id << " differs between two runs";
        EXPECT_EQ(bytes, FileBytes(kRoot / "res" / "bitmaps" / (std::to_string(id) + ".bmp"))) << id;
    }
    for (art::TableSkin skin : art::AllSkins())
        for (const auto& [name, pic] : art::AllGameSprites(skin))
            EXPECT_EQ(EncodeBmp(pic.ToBmp()), FileBytes(kRoot / "practice" / "skins" / art::SkinName(skin) / name))
                << art::SkinName(skin) << "/" << name;
    std::ifstream in(kRoot / "practice" / "layout.json", std::ios::binary);
    std::stringstream layout;
    layout << in.rdbuf();
    EXPECT_EQ(layout.str(), art::LayoutJson());
}

TEST(Generator, ReferencePicturesHaveTheirFixedSizes) {
    struct Size {
        int id, w, h;
    };
    static const Size kSizes[] = {
        {202, 9, 15}, {203, 8, 15}, {204, 9, 14}, {207, 10, 12}, {210, 11, 10}, {211, 9, 17}, {213, 11, 15},
        {214, 10, 15}, {215, 9, 15}, {219, 9, 13}, {220, 10, 11}, {224, 10, 17}, {225, 10, 16}, {227, 9, 16},
        {5500, 9, 4}, {5501, 10, 4}, {5502, 10, 4}, {5503, 9, 4}, {5509, 8, 13}, {2000, 7, 10}, {2001, 5, 10},
        {2004, 7, 9}, {2009, 6, 10}, {5208, 5, 10}, {5213, 4, 10}, {700, 11, 12}, {701, 6, 13}, {704, 9, 13},
        {705, 7, 12}, {706, 5, 9}, {709, 5, 9}, {5109, 6, 7}, {5552, 43, 3}, {5561, 22, 4}, {5560, 16, 6},
        {5554, 14, 6}, {5537, 13, 5}, {5538, 7, 6}, {5539, 12, 4}, {5548, 9, 2}, {5534, 21, 12}, {5559, 20, 11},
        {5540, 24, 13}, {5541, 19, 13}, {5542, 17, 11}, {5122, 14, 2}, {5549, 7, 6}, {5555, 21, 5},
        {5551, 35, 4}, {5146, 10, 10}, {5222, 5, 4}, {5121, 30, 26}, {130, 30, 26}, {5203, 57, 23},
        {5150, 31, 27}, {3567, 31, 27}, {5543, 24, 26}, {5547, 24, 26}, {5093, 74, 28}, {5207, 57, 18},
        {5176, 56, 29}, {5557, 45, 26}, {5558, 45, 26}, {152, 13, 13}, {153, 7, 23}, {154, 8, 23},
        {577, 227, 328}, {50, 105, 31}, {73, 105, 31}, {574, 23, 23}, {575, 143, 14}, {576, 143, 14},
        {565, 11, 9}, {568, 11, 9}, {137, 16, 16}, {138, 16, 16}};
    const auto all = art::AllResourceBitmaps();
    for (const Size& s : kSizes) {
        ASSERT_TRUE(all.count(s.id)) << s.id;
        EXPECT_EQ(all.at(s.id).Width(), s.w) << s.id;
        EXPECT_EQ(all.at(s.id).Height(), s.h) << s.id;
    }
    for (int id = 50; id <= 73; ++id) EXPECT_TRUE(all.count(id)) << id;
}

TEST(Generator, KeyColoursSitWhereTheyMustAndNowhereElse) {
    const auto all = art::AllResourceBitmaps();
    // The minus: four pure-red rows, the stroke, two white rows.
    const art::Canvas& minus = all.at(5109);
    for (int x = 0; x < 6; ++x) {
        for (int y = 0; y < 4; ++y) EXPECT_EQ(minus.At(x, y), art::kPureRed);
        EXPECT_EQ(minus.At(x, 5), art::kWhite);
        EXPECT_EQ(minus.At(x, 6), art::kWhite);
    }
    // Pictures drawn with their top-left colour as transparent have pure red there.
    for (int id : {5121, 130, 5150, 3567, 5203, 5543, 5544, 5556, 5545, 5546, 5547, 5093, 5207, 5176, 5557, 5558})
        EXPECT_EQ(all.at(id).At(0, 0), art::kPureRed) << id;
    // Card glyph templates compare every pixel: no white key inside them.
    for (int id = 202; id <= 227; ++id)
        for (const art::Rgb& p : all.at(id).Pixels()) ASSERT_FALSE(p == art::kWhite) << id;
}

}  // namespace
}  // namespace tavrin
