// tavrin-studio run as a user would: learn then check on frames written to disk, a wrong field
// reported on its own line with the last line counting, and bad input refused with one line
// naming the file, exit status 2 and nothing written.

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "tests/studio/StudioFrames.h"
#include "studio/Pack.h"
#include "studio/Pictures.h"
#include "capture/ReadingMap.h"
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

TEST_F(StudioCli, PicturesNamedOnceTeachAPackAndBadNamesOrMovedFramesAreRefused) {
    // The training frames without their labels, as recorded.
    const fs::path bare = s_dir / "bare";
    fs::create_directories(bare);
    std::vector<std::string> frames;
    for (std::size_t i = 0; i < s_train.size(); ++i) {
        const fs::path to = bare / fs::path(s_train[i]).filename();
        fs::copy_file(s_train[i], to, fs::copy_options::overwrite_existing);
        frames.push_back(to.string());
    }
    const fs::path pics = s_dir / "pics";
    std::vector<std::string> args = {"pictures"};
    args.insert(args.end(), frames.begin(), frames.end());
    args.insert(args.end(), {"--out", pics.string()});
    const test::ToolResult p = Studio(args);
    ASSERT_EQ(p.exitCode, 0) << p.err;
    EXPECT_TRUE(fs::exists(pics / "p0001.bmp"));

    // Every picture named from the frames' truth (their labels beside the originals).
    std::string error;
    studio::PictureSet set;
    ASSERT_TRUE(studio::ReadPictures(pics.string(), set, error)) << error;
    std::vector<studio::Frame> truth;
    ASSERT_TRUE(studio::LoadFrames(s_train, true, truth, error)) << error;
    for (std::size_t i = 0; i < truth.size(); ++i) truth[i].path = frames[i];
    std::vector<std::string> mixed;
    testing::NameAllFromTruth(set, truth, mixed);
    for (const std::string& m : mixed) ADD_FAILURE() << "a group of different things: " << m;
    auto writeNamed = [&](const studio::PictureSet& named, const fs::path& dir) {
        fs::create_directories(dir);
        for (const studio::Picture& pic : named.pictures) fs::copy_file(pics / pic.file, dir / pic.file, fs::copy_options::overwrite_existing);
        std::ofstream(dir / "pictures.json") << studio::PicturesToJson(named);
        return dir.string();
    };
    auto learn = [&](const std::string& dir, const fs::path& out) {
        return Studio({"learn", "--pictures", dir, "--out", out.string(), "--name", "night"});
    };

    const fs::path pack = s_dir / "named-pack";
    const test::ToolResult ok = learn(writeNamed(set, s_dir / "named"), pack);
    EXPECT_LE(ok.exitCode, 1) << ok.out << ok.err;
    EXPECT_TRUE(fs::exists(pack / "pack.json"));
    EXPECT_EQ(ok.out.find("unnamed: "), std::string::npos) << ok.out;
    EXPECT_NE(LastLine(ok.out).find("from 150 frames"), std::string::npos) << ok.out;

    // A picture left unnamed is listed with its suggestion, and the rest still learn.
    studio::PictureSet partly = set;
    partly.pictures[0].name.reset();
    const test::ToolResult some = learn(writeNamed(partly, s_dir / "partly"), s_dir / "partly-pack");
    EXPECT_LE(some.exitCode, 1);
    EXPECT_NE(some.out.find("unnamed: picture 1 (p0001.bmp"), std::string::npos) << some.out;

    // Bad input: an unknown name, names that contradict each other, a frame that moved.
    studio::PictureSet contradicting = set;
    for (studio::Picture& pic : contradicting.pictures)
        if (pic.part == studio::Part::Suit && pic.name && *pic.name != "nothing") {
            pic.name = "nothing";
            break;
        }
    std::string unknown = studio::PicturesToJson(set);
    const std::size_t value = unknown.rfind("\"name\": \"", unknown.find("\"part\": \"rank\"")) + 9;
    unknown.replace(value, unknown.find('"', value) - value, "Z");
    const fs::path unknownDir = s_dir / "unknown";
    writeNamed(set, unknownDir);
    std::ofstream(unknownDir / "pictures.json") << unknown;
    struct Case {
        const char* what;
        std::string dir;
        const char* says;
    } const cases[] = {
        {"unknown name", unknownDir.string(), "is not a name for a rank"},
        {"contradiction", writeNamed(contradicting, s_dir / "contradicting"), "the suit's picture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path out = s_dir / "never";
        const test::ToolResult r = learn(c.dir, out);
        EXPECT_EQ(r.exitCode, 2) << r.out;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(out));
    }
    // One frame moved two pixels to the right since its pictures were cut.
    CExtBitmap moved;
    ASSERT_TRUE(studio::LoadPicture(frames[7], moved, error));
    BmpImage shifted = BmpImage::Filled(moved.m_nWidth, moved.m_nHeight, 0);
    for (int y = 0; y < moved.m_nHeight; ++y)
        for (int x = 2; x < moved.m_nWidth; ++x) shifted.Set(x, y, moved.GetPixelColor(x - 2, y));
    WriteBmpFile(frames[7], shifted);
    const test::ToolResult m = learn((s_dir / "named").string(), s_dir / "never");
    EXPECT_EQ(m.exitCode, 2);
    EXPECT_NE(m.err.find(fs::path(frames[7]).filename().string() + ": its "), std::string::npos) << m.err;
    EXPECT_NE(m.err.find("moved"), std::string::npos) << m.err;
    EXPECT_FALSE(fs::exists(s_dir / "never"));
    fs::remove(frames[9]);
    const test::ToolResult gone = learn((s_dir / "named").string(), s_dir / "never");
    EXPECT_EQ(gone.exitCode, 2);
    EXPECT_NE(gone.err.find(fs::path(frames[9]).filename().string()), std::string::npos) << gone.err;
    EXPECT_FALSE(fs::exists(s_dir / "never"));
}

TEST_F(StudioCli, CutPanelCutsTheEndOfGamePanelsEdgeAndCheckListsWhatAPackLacks) {
    // The classic table's panel, plain and lit: the edges cut from them are the built-in ones.
    scene::Scene s;
    s.screen = scene::Screen::Blank;
    s.window = scene::WindowView{};
    s.window->resultPanel = 125;
    const fs::path shot = s_dir / "panel.bmp";
    WriteBmpFile(shot, testing::RenderWindow("classic", s));
    const fs::path pack = s_dir / "panel-pack";
    const std::string gx = std::to_string(s.window->gameX), gy = std::to_string(s.window->gameY);

    const test::ToolResult off = Studio({"cut-panel", shot.string(), "2000", gy, "--out", pack.string()});
    EXPECT_EQ(off.exitCode, 2);
    EXPECT_FALSE(fs::exists(pack));
    const test::ToolResult ok = Studio({"cut-panel", shot.string(), gx, gy, "--out", pack.string()});
    ASSERT_EQ(ok.exitCode, 0) << ok.err;
    BmpImage cut;
    ASSERT_TRUE(ReadBmpFile(pack / "153.bmp", cut));
    CExtBitmap builtIn;
    TemplateSet::Embedded()->Load(readmap::kEdgeImageA, builtIn);
    ASSERT_EQ(cut.width, builtIn.m_nWidth);
    for (int y = 0; y < cut.height; ++y)
        for (int x = 0; x < cut.width; ++x) EXPECT_EQ(cut.At(x, y), builtIn.GetPixelColor(x, y)) << x << ", " << y;

    // check: every template but the panel edge is the built-in one.
    const test::ToolResult c = Studio({"check", pack.string(), s_unseen[0]});
    EXPECT_NE(c.out.find("lacks: anchor (152, "), std::string::npos) << c.out;
    EXPECT_EQ(c.out.find("lacks: panel edge (153, "), std::string::npos) << c.out;
    EXPECT_NE(c.out.find("lacks: panel edge lit (154, "), std::string::npos) << c.out;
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
