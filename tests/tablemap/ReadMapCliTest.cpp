// tavrin-read --map run as a user would: a window capture of the fake table read to JSON, and a
// bad map or picture refused with one line and exit status 2.

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "tests/tablemap/FakeTable.h"
#include "tests/tools/RunTool.h"
#include "vision/BmpFile.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;

class ReadMapCli : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("tavrin-readmap-cli-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
        m_map = testing::WriteFakeMap(m_dir.string());
        testing::FakeScene scene;
        scene.dealer = {"9s", "X"};
        scene.player = {"Ah", "7d"};
        scene.playerTotals = {"18"};
        scene.buttons = {{"hit", "enabled"}, {"stand", "enabled"}, {"deal", "disabled"}};
        m_shot = (m_dir / "shot.bmp").string();
        const CExtBitmap img = testing::DrawFakeTable(scene);
        BmpImage bmp{img.m_nWidth, img.m_nHeight, {img.Bits(), img.Bits() + img.m_nWidth * img.m_nHeight * 4}};
        ASSERT_TRUE(WriteBmpFile(m_shot, bmp));
    }
    void TearDown() override { fs::remove_all(m_dir); }

    static test::ToolResult Read(std::vector<std::string> args) { return test::RunTool(TOOL_TAVRIN_READ, std::move(args)); }

    fs::path m_dir;
    std::string m_map, m_shot;
};

TEST_F(ReadMapCli, PrintsTheReadAsJson) {
    const auto r = Read({"--map", m_map, "--window", m_shot});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out,
              R"({"table": "Fake table", "dealer": ["9s", "X"], "hands": [{"cards": ["Ah", "7d"], "total": 18, "bet": 25}], )"
              R"("balance": 1250, "bet": 25, "buttons": {"chip-5": "absent", "deal": "disabled", "double": "absent", )"
              R"("hit": "enabled", "stand": "enabled"}, "flags": [], "doubtful": null, "origin": [50, 40], "others": {"seat-1": []}})"
              "\n");
}

TEST_F(ReadMapCli, RefusesBadInputWithOneLine) {
    std::string json = testing::FakeMapJson();
    json.replace(json.find("\"pictures/anchor.bmp\""), 21, "\"../../etc/anchor.bmp\"");
    const std::string bad = (m_dir / "bad.json").string();
    std::ofstream(bad) << json;
    struct Case {
        std::vector<std::string> args;
        std::string expect;
    };
    const Case cases[] = {
        {{"--map", bad, "--window", m_shot}, "pictures.anchor.file"},
        {{"--map", (m_dir / "none.json").string(), "--window", m_shot}, "none.json"},
        {{"--map", m_map, "--window", (m_dir / "none.bmp").string()}, "none.bmp"},
        {{"--map", m_map, "--window", m_map}, "not a readable picture"},
        {{"--map", m_map, m_shot}, "give --window"},
    };
    for (const Case& c : cases) {
        const auto r = Read(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.expect;
        EXPECT_TRUE(r.out.empty()) << r.out;
        EXPECT_NE(r.err.find(c.expect), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), c.expect == "give --window" ? 2 : 1) << r.err;
    }
}

}  // namespace
}  // namespace tavrin
