// High-DPI sizing, the web-address filter and the Rooms table.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/core/WindowRules.h"
#include "settings/Config.h"

namespace tavrin::test {
namespace {

TEST(DpiSizing, FollowsTheDisplayResolution) {
    const Size skin{227, 328};
    EXPECT_FALSE(DpiWindowSize(96, 96, skin));
    EXPECT_FALSE(DpiWindowSize(72, 120, skin));  // the mean counts: 96
    EXPECT_EQ(DpiWindowSize(120, 120, skin), (Size{233, 387}));
    EXPECT_EQ(DpiWindowSize(97, 97, skin), (Size{233, 387}));
    EXPECT_EQ(DpiWindowSize(144, 144, skin), (Size{233, 396}));
    EXPECT_EQ(DpiWindowSize(192, 192, skin), (Size{233, 455}));
}

TEST(WebAddress, OnlyHttpAndHttpsPagesOpen) {
    for (const char* ok : {"https://tavrin.example/", "http://example.org/rooms?id=3&x=1",
                           "HTTPS://Example.org", "https://a.b:8080/c#d"})
        EXPECT_TRUE(IsWebAddress(ok)) << ok;
    for (const char* bad : {"", "https://", "file:///etc/passwd", "/usr/bin/xterm", "javascript:alert(1)",
                            "https:///path", "http://host/with space", "mailto:a@b",
                            "ftp://example.org", "https://evil\n.example", "--help",
                            "x-scheme-handler://foo"})
        EXPECT_FALSE(IsWebAddress(bad)) << bad;
}

class Rooms : public ::testing::Test {
protected:
    void SetUp() override {
        m_path = std::filesystem::temp_directory_path() /
                 ("tavrin-rooms-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                  ".ini");
    }
    void TearDown() override { std::filesystem::remove(m_path); }
    CConfig Write(const std::string& text) {
        std::ofstream(m_path) << text;
        return CConfig(m_path.string());
    }
    std::filesystem::path m_path;
};

TEST_F(Rooms, ItemsFollowTheSectionInFileOrder) {
    RoomsTable table;
    const auto items = table.Build(Write("[OPTIONS]\nAlwaysHint=1\n[PogoRooms]\nA=x\nB=y\nA=z\n"));
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].command, 50000);
    EXPECT_EQ(items[0].text, "A");
    EXPECT_EQ(items[1].command, 50001);
    EXPECT_EQ(items[1].text, "B");
    EXPECT_EQ(table.AddressFor(50001), "y");
    EXPECT_EQ(table.AddressFor(50002), "z");  // a repeated key is its own item
    EXPECT_FALSE(table.AddressFor(50003));
}

TEST_F(Rooms, NoSectionGivesNoItems) {
    RoomsTable table;
    EXPECT_TRUE(table.Build(Write("[OPTIONS]\nAlwaysHint=1\n")).empty());
    EXPECT_FALSE(table.AddressFor(50000));
}

TEST(RoomsRange, ItemsBeyondTheRoutedRangeDoNothing) {
    std::vector<std::string> keys(2005, "r"), values(2005, "https://example.org/");
    RoomsTable table;
    const auto items = table.Build(keys, values);
    ASSERT_EQ(items.size(), 2005u);
    EXPECT_EQ(items[2000].command, 52000);
    EXPECT_TRUE(table.AddressFor(52000));
    EXPECT_FALSE(table.AddressFor(52001));
}

}  // namespace
}  // namespace tavrin::test
