// Every command-line tool as a user meets it: --help and --version, and a table of bad inputs per
// tool, each of which must end in one line on standard error that names the file and the reason,
// exit status 2, and never an abort.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/tools/RunTool.h"
#include "vision/BmpFile.h"

namespace tavrin::test {
namespace {

namespace fs = std::filesystem;

struct Tool {
    const char* name;
    const char* binary;
};

const std::vector<Tool>& BuiltTools() {
    static const std::vector<Tool> tools = {
#ifdef TOOL_TAVRIN_ADVISE
        {"tavrin-advise", TOOL_TAVRIN_ADVISE},
#endif
#ifdef TOOL_TAVRIN_READ
        {"tavrin-read", TOOL_TAVRIN_READ},
#endif
#ifdef TOOL_TAVRIN_RENDER
        {"tavrin-render", TOOL_TAVRIN_RENDER},
#endif
#ifdef TOOL_TAVRIN_ART
        {"tavrin-art", TOOL_TAVRIN_ART},
#endif
#ifdef TOOL_X11PROBE
        {"x11probe", TOOL_X11PROBE},
#endif
    };
    return tools;
}

// A refusal: exit 2, standard output empty, and the first line of standard error naming the
// tool and holding `what` (one line unless it is a usage mistake, which adds the --help hint).
void ExpectRefused(const ToolResult& r, const std::string& tool, const std::string& what,
                          const std::string& label) {
    SCOPED_TRACE(label);
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_EQ(r.out, "");
    const std::string first = r.err.substr(0, r.err.find('\n'));
    EXPECT_EQ(first.rfind(tool + ": ", 0), 0u) << r.err;
    EXPECT_NE(first.find(what), std::string::npos) << r.err;
    const auto lines = std::count(r.err.begin(), r.err.end(), '\n');
    const bool usage = r.err.find("--help'.") != std::string::npos;
    EXPECT_EQ(lines, usage ? 2 : 1) << r.err;
}

// The bad inputs: a folder, a FIFO, a file past the size limits, a truncated picture, JSON of the
// wrong shape, a picture of the wrong size.
class BadInputs : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::path(::testing::TempDir()) / ("badinput_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "folder");
        ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
        std::ofstream(Path("huge.bmp"));
        fs::resize_file(dir / "huge.bmp", 300u << 20);  // sparse, past the 256 MiB picture limit
        std::ofstream(Path("huge.json"));
        fs::resize_file(dir / "huge.json", 2u << 20);  // past the 1 MiB text limit
        const std::vector<std::uint8_t> small = EncodeBmp(BmpImage::Filled(4, 3, 0));
        ASSERT_TRUE(WriteBmpFile(dir / "small.bmp", BmpImage::Filled(4, 3, 0)));
        std::ofstream(Path("cut.bmp"), std::ios::binary)
            .write(reinterpret_cast<const char*>(small.data()), static_cast<std::streamsize>(small.size() - 7));
        std::ofstream(Path("list.json")) << "[1, 2]";
        std::ofstream(Path("empty.json")) << "{}";
        std::ofstream(Path("typo.json")) << R"({"screen": "table", "hits": true})";
        std::ofstream(Path("type.json")) << R"({"screen": "table", "window": {"width": "wide"}})";
        std::ofstream(Path("good.json")) << R"({"screen": "table", "player": ["10h", "6s"], "hit": true})";
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string Path(const std::string& name) const { return (dir / name).string(); }

    fs::path dir;
};

TEST(ToolsTest, EveryToolAnswersHelpAndVersion) {
    ASSERT_FALSE(BuiltTools().empty());
    for (const Tool& tool : BuiltTools()) {
        SCOPED_TRACE(tool.name);
        const ToolResult help = RunTool(tool.binary, {"--help"});
        EXPECT_EQ(help.exitCode, 0);
        EXPECT_EQ(help.out.rfind("Usage: " + std::string(tool.name), 0), 0u) << help.out;
        EXPECT_NE(help.out.find("Exit status"), std::string::npos);
        EXPECT_EQ(help.err, "");
        EXPECT_EQ(RunTool(tool.binary, {"-h"}).out, help.out);

        const ToolResult version = RunTool(tool.binary, {"--version"});
        EXPECT_EQ(version.exitCode, 0);
        EXPECT_EQ(version.out, std::string(tool.name) + " " + TAVRIN_VERSION + "\n");

        // An option no tool knows: a usage mistake, not a file name.
        ExpectRefused(RunTool(tool.binary, {"--no-such-option"}), tool.name, "no-such-option", "unknown option");
    }
}

#ifdef TOOL_TAVRIN_READ
TEST_F(BadInputs, Read) {
    const struct {
        std::vector<std::string> args;
        std::string what;
    } cases[] = {
        {{}, "no picture given"},
        {{Path("small.bmp"), Path("small.bmp")}, "one picture at a time"},
        {{Path("missing.bmp")}, Path("missing.bmp") + ": No such file or directory"},
        {{Path("folder")}, Path("folder") + ": Is a directory"},
        {{Path("fifo")}, Path("fifo") + ": not a regular file (a FIFO)"},
        {{Path("huge.bmp")}, Path("huge.bmp") + ": File too large"},
        {{Path("cut.bmp")}, Path("cut.bmp") + ": not a readable BMP picture"},
        {{Path("list.json")}, Path("list.json") + ": not a readable BMP picture"},
        {{Path("small.bmp")}, Path("small.bmp") + ": 4x3, a game-area capture is 510x500"},
        {{"--window", Path("folder")}, Path("folder") + ": Is a directory"},
        {{"--window", Path("cut.bmp")}, Path("cut.bmp") + ": not a readable BMP picture"},
        {{"--window", Path("fifo")}, "not a regular file (a FIFO)"},
    };
    for (const auto& c : cases)
        ExpectRefused(RunTool(TOOL_TAVRIN_READ, c.args), "tavrin-read", c.what, ::testing::PrintToString(c.args));

    // A small picture is a fine window snapshot: searched, nothing found, status 0.
    const ToolResult window = RunTool(TOOL_TAVRIN_READ, {"--window", Path("small.bmp")});
    EXPECT_EQ(window.exitCode, 0) << window.err;
    EXPECT_NE(window.out.find("\"anchor\": null"), std::string::npos) << window.out;
}
#endif

#ifdef TOOL_TAVRIN_RENDER
TEST_F(BadInputs, Render) {
    const std::string out = Path("out.bmp");
    const struct {
        std::vector<std::string> args;
        std::string what;
    } cases[] = {
        {{}, "expected SCENE.json and OUT.bmp"},
        {{Path("good.json")}, "expected SCENE.json and OUT.bmp"},
        {{Path("missing.json"), out}, Path("missing.json") + ": No such file or directory"},
        {{Path("folder"), out}, Path("folder") + ": Is a directory"},
        {{Path("fifo"), out}, Path("fifo") + ": not a regular file (a FIFO)"},
        {{Path("huge.json"), out}, Path("huge.json") + ": File too large"},
        {{Path("list.json"), out}, Path("list.json") + ": a scene must be a JSON object, not a list"},
        {{Path("empty.json"), out}, Path("empty.json") + ": 'screen' is required"},
        {{Path("typo.json"), out}, Path("typo.json") + ": unknown key 'hits'"},
        {{Path("type.json"), out}, Path("type.json") + ": 'window.width' must be a number, not a string"},
        {{Path("cut.bmp"), out}, Path("cut.bmp") + ": "},
        {{Path("good.json"), Path("folder")}, "cannot write " + Path("folder") + ": Is a directory"},
        {{Path("good.json"), Path("none/out.bmp")}, "cannot write " + Path("none/out.bmp") + ": No such file"},
    };
    for (const auto& c : cases)
        ExpectRefused(RunTool(TOOL_TAVRIN_RENDER, c.args), "tavrin-render", c.what, ::testing::PrintToString(c.args));
    EXPECT_FALSE(fs::exists(out)) << "nothing is written for a refused scene";

    const ToolResult good = RunTool(TOOL_TAVRIN_RENDER, {Path("good.json"), out});
    EXPECT_EQ(good.exitCode, 0) << good.err;
    BmpImage picture;
    ASSERT_TRUE(ReadBmpFile(out, picture));
    EXPECT_EQ(picture.width, 510);
    EXPECT_EQ(picture.height, 500);
}
#endif

#ifdef TOOL_TAVRIN_ADVISE
TEST_F(BadInputs, Advise) {
    ExpectRefused(RunTool(TOOL_TAVRIN_ADVISE, {}, "", Path("folder")), "tavrin-advise",
                  "cannot read the questions: Is a directory", "standard input is a folder");
    ExpectRefused(RunTool(TOOL_TAVRIN_ADVISE, {"--dealer", "Z", "--hand", "10,6"}), "tavrin-advise",
                  "bad dealer card", "bad card");
    ExpectRefused(RunTool(TOOL_TAVRIN_ADVISE, {"--bet", "--base-bet", "7"}), "tavrin-advise",
                  "--base-bet must be", "bad base bet");
    // Rules questions: a bad word is named, a question is required, a hand must be in the shoe.
    ExpectRefused(RunTool(TOOL_TAVRIN_ADVISE, {"--rules", "6D S19", "--edge"}), "tavrin-advise",
                  "unknown rules word \"S19\"", "unknown rules word");
    ExpectRefused(RunTool(TOOL_TAVRIN_ADVISE, {"--rules", "S17 H17", "--edge"}), "tavrin-advise",
                  "\"H17\" contradicts \"S17\"", "contradictory rules");
    ExpectRefused(RunTool(TOOL_TAVRIN_ADVISE, {"--rules", "6D"}), "tavrin-advise",
                  "--rules needs a question", "no question");
    ExpectRefused(RunTool(TOOL_TAVRIN_ADVISE, {"--rules", "6D", "--ev", "T,6 against T"}),
                  "tavrin-advise", "--ev needs \"HAND vs UP\"", "bad ev question");
    ExpectRefused(RunTool(TOOL_TAVRIN_ADVISE, {"--rules", "1D", "--ev", "A,A,A,A,A vs 6"}),
                  "tavrin-advise", "cannot value", "hand not in the shoe");

    // An endless line is cut off and answered "?", not held in memory whole.
    const ToolResult longLine = RunTool(TOOL_TAVRIN_ADVISE, {}, std::string(100000, '7') + "\n0 0 0 312 10 10,6\n");
    EXPECT_EQ(longLine.exitCode, 1);
    EXPECT_EQ(longLine.out, "?\nH\n");
    EXPECT_NE(longLine.err.find("line 1: longer than"), std::string::npos) << longLine.err;
}
#endif

#ifdef TOOL_TAVRIN_ART
TEST_F(BadInputs, Art) {
    ExpectRefused(RunTool(TOOL_TAVRIN_ART, {Path("good.json")}), "tavrin-art",
                  "cannot create " + Path("good.json") + "/res/bitmaps: Not a directory", "a file as the tree");
    ExpectRefused(RunTool(TOOL_TAVRIN_ART, {Path("a"), Path("b")}), "tavrin-art", "one SOURCE_DIR at most",
                  "two trees");
}
#endif

#ifdef TOOL_X11PROBE
TEST(ToolsTest, X11ProbeRefusesBadQuestionsBeforeOpeningTheDisplay) {
    const struct {
        std::vector<std::string> args;
        const char* what;
    } cases[] = {
        {{}, "which question?"},
        {{"pixels"}, "unknown question 'pixels'"},
        {{"at", "1"}, "at needs X and Y"},
        {{"at", "1", "y"}, "'y' is not a whole number"},
        {{"capture", "0", "0", "10", "10"}, "capture needs"},
        {{"capture", "0", "0", "99999999999", "10", "x.ppm"}, "is not a whole number"},
        {{"windows", "extra"}, "windows takes no operands"},
    };
    for (const auto& c : cases)
        ExpectRefused(RunTool(TOOL_X11PROBE, c.args), "x11probe", c.what, ::testing::PrintToString(c.args));
}
#endif

}  // namespace
}  // namespace tavrin::test
