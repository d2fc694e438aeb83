// tavrin-studio run as a user would: learn then check on frames written to disk, a wrong field
// reported on its own line with the last line counting, and bad input refused with one line
// naming the file, exit status 2 and nothing written.

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "tests/studio/StudioFrames.h"
#include "studio/Pack.h"
#include "tests/tools/RunTool.h"
#include "vision/BmpFile.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;

class StudioCli : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = fs::temp_directory_path() / ("tavrin-studio-cli-" + std::to_string(::getpid()));
        fs::create_directories(s_dir);
        s_train = testing::WriteFrames(testing::MakeFrames("night", 150, 21), (s_dir / "train").string());
        s_unseen = testing::WriteFrames(testing::MakeFrames("night", 6, 22), (s_dir / "unseen").string());
    }
    static void TearDownTestSuite() { fs::remove_all(s_dir); }

    static test::ToolResult Studio(std::vector<std::string> args) { return test::RunTool(TOOL_TAVRIN_STUDIO, std::move(args)); }
    static std::string LastLine(const std::string& out) {
        std::string s = out;
        while (!s.empty() && s.back() == '\n') s.pop_back();
        return s.substr(s.rfind('\n') == std::string::npos ? 0 : s.rfind('\n') + 1);
    }

    static inline fs::path s_dir;
    static inline std::vector<std::string> s_train, s_unseen;
};

TEST_F(StudioCli, LearnThenCheckCountsFieldsAndReportsEachWrongOne) {
    const std::string pack = (s_dir / "pack").string();
    std::vector<std::string> learn = {"learn"};
    learn.insert(learn.end(), s_train.begin(), s_train.end());
    learn.insert(learn.end(), {"--out", pack, "--name", "night"});
    const test::ToolResult l = Studio(learn);
    EXPECT_EQ(l.exitCode, 0) << l.out << l.err;
    EXPECT_TRUE(fs::exists(fs::path(pack) / "pack.json"));

    std::vector<std::string> check = {"check", pack};
    check.insert(check.end(), s_unseen.begin(), s_unseen.end());
    const test::ToolResult c = Studio(check);
    EXPECT_EQ(c.exitCode, 0) << c.out;
    EXPECT_EQ(LastLine(c.out), "fields right 84 of 84");

    // One frame labelled with a card it does not show: exactly that field is wrong.
    const fs::path frame = s_dir / "liar.bmp";
    fs::copy_file(s_unseen[0], frame, fs::copy_options::overwrite_existing);
    std::ofstream(s_dir / "liar.json") << R"({"onTable": true, "dealer": ["Ah", "Ah", "Ah", "Ah", "Ah", "Ah"], "hit": true, "stand": true})";
    const test::ToolResult bad = Studio({"check", pack, frame.string()});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_EQ(bad.out.substr(0, bad.out.find(" read ")), "liar.bmp: dealer") << bad.out;
    EXPECT_NE(LastLine(bad.out).find(" of 4"), std::string::npos) << bad.out;
}

TEST_F(StudioCli, BadInputIsOneLineNamingTheFileExitTwoAndNothingWritten) {
    const fs::path bad = s_dir / "bad";
    fs::create_directories(bad);
    auto frameWith = [&](const std::string& name, const std::string& labels) {
        fs::copy_file(s_train[0], bad / (name + ".bmp"), fs::copy_options::overwrite_existing);
        std::ofstream(bad / (name + ".json")) << labels;
        return (bad / (name + ".bmp")).string();
    };
    std::ofstream(bad / "small.bmp") << "";
    {
        BmpImage tiny = BmpImage::Filled(20, 10, 0);
        WriteBmpFile(bad / "tiny.bmp", tiny);
        std::ofstream(bad / "tiny.json") << "{}";
    }
    struct Case {
        const char* what;
        std::vector<std::string> frames;
        std::string named;  // the file the message names
    } const cases[] = {
        {"unreadable picture", {(bad / "small.bmp").string()}, "small.bmp"},
        {"missing picture", {(bad / "absent.bmp").string()}, "absent.bmp"},
        {"wrong size", {(bad / "tiny.bmp").string()}, "tiny.bmp"},
        {"labels that do not parse", {frameWith("broken", "{\"hit\": tru")}, "broken.json"},
        {"unknown card name", {frameWith("card", R"({"dealer": ["11h"]})")}, "card.json"},
        {"no labels", {[&] { fs::copy_file(s_train[0], bad / "bare.bmp", fs::copy_options::overwrite_existing); return (bad / "bare.bmp").string(); }()}, "bare.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path out = s_dir / "never";
        std::vector<std::string> args = {"learn", s_train[0]};
        args.insert(args.end(), c.frames.begin(), c.frames.end());
        args.insert(args.end(), {"--out", out.string()});
        const test::ToolResult r = Studio(args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_FALSE(fs::exists(out));

        std::vector<std::string> check = {"check", (s_dir / "pack").string()};
        check.insert(check.end(), c.frames.begin(), c.frames.end());
        EXPECT_EQ(Studio(check).exitCode, 2);
    }
    const test::ToolResult noPack = Studio({"check", (bad / "nopack").string(), s_train[0]});
    EXPECT_EQ(noPack.exitCode, 2);
    EXPECT_NE(noPack.err.find("nopack"), std::string::npos);
}

TEST_F(StudioCli, CutAnchorsCutsWhereTheUserSaysAndRefusesAPlaceThatDoesNotFit) {
    // A window capture: the frame pasted at (40, 30) of a larger grey picture.
    CExtBitmap frame;
    std::string error;
    ASSERT_TRUE(studio::LoadPicture(s_train[0], frame, error));
    BmpImage window = BmpImage::Filled(700, 600, 0x00808080);
    for (int y = 0; y < frame.m_nHeight; ++y)
        for (int x = 0; x < frame.m_nWidth; ++x) window.Set(40 + x, 30 + y, frame.GetPixelColor(x, y));
    const fs::path shot = s_dir / "window.bmp";
    WriteBmpFile(shot, window);
    const fs::path pack = s_dir / "anchors";

    const test::ToolResult off = Studio({"cut-anchors", shot.string(), "300", "300", "--out", pack.string()});
    EXPECT_EQ(off.exitCode, 2);
    EXPECT_NE(off.err.find("window.bmp"), std::string::npos);
    EXPECT_FALSE(fs::exists(pack));

    const test::ToolResult ok = Studio({"cut-anchors", shot.string(), "40", "30", "--out", pack.string()});
    ASSERT_EQ(ok.exitCode, 0) << ok.err;
    EXPECT_TRUE(fs::exists(pack / "152.bmp"));
    TemplateSet set;
    studio::PackManifest m;
    EXPECT_TRUE(studio::LoadPack(pack.string(), set, m, error)) << error;
}

}  // namespace
}  // namespace tavrin
