// Teaching a table map through tavrin-studio as a user would: a map with places and an anchor
// only, recorded frames of the fake table (some with a face-down card), pictures cut and named (here from what each frame was
// drawn with), learnt into a map that reads unseen frames right; bad input refused with exit
// status 2 and nothing written.

#include <filesystem>
#include <fstream>
#include <map>

#include <gtest/gtest.h>

#include "studio/MapTeach.h"
#include "tests/tablemap/FakeTable.h"
#include "tests/tools/RunTool.h"
#include "vision/BmpFile.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;

// The fake map with its places and anchor only: what a user has drawn before naming pictures.
std::string TeachingMap() {
    std::string j = testing::FakeMapJson();
    // Buttons lose their pictures; pictures keep the anchor and the flag's (not there yet).
    for (const char* b : {"deal", "hit", "stand", "double", "chip-5"}) {
        const std::string refs = std::string(", \"enabled\": \"") + b + "-on\", \"disabled\": \"" + b + "-off\"";
        j.erase(j.find(refs), refs.size());
    }
    const auto from = j.find(",\n    \"back\"");
    j.replace(from, j.rfind("}}") - from, "");
    return j;
}

// The total the fake table prints beside a hand: aces count one.
int HardTotal(const std::vector<std::string>& cards) {
    int total = 0;
    for (const std::string& c : cards) {
        const std::string r = c.substr(0, c.size() - 1);
        total += r == "A" ? 1 : (r == "J" || r == "Q" || r == "K") ? 10 : std::stoi(r);
    }
    return total;
}

class StudioMapCli : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = fs::temp_directory_path() / ("tavrin-studio-map-" + std::to_string(::getpid()));
        fs::create_directories(s_dir / "teach");
        testing::WriteFakeMap((s_dir / "teach").string(), TeachingMap());
        const char* ranks[] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"};
        const char suits[] = {'d', 'h', 's', 'c'};
        const char* balances[] = {"$1,234.5", "$567,890", "$0.25", "$9,876", "$310.75", "$42", "$1,000.5", "$86"};
        int card = 0;
        auto next = [&] {
            const int c = card++;
            return std::string(ranks[c % 13]) + suits[(c / 13 + c) % 4];
        };
        for (int k = 0; k < 12; ++k) {
            testing::FakeScene s;
            s.dealer = {next(), k % 4 == 1 ? std::string("X") : next()};
            s.player = {next(), next()};
            if (k % 3 == 0) s.player2 = {next(), next(), next()};
            if (k % 2 == 0) s.seat = {next(), next()};
            s.balance = balances[k % 8];
            s.bet = std::to_string(5 + 5 * k);
            s.playerTotals = {std::to_string(HardTotal(s.player))};
            s.buttons = {{"deal", k % 2 ? "enabled" : "disabled"}, {"hit", k % 2 ? "disabled" : "enabled"},
                         {"stand", k % 3 ? "enabled" : "disabled"}, {"double", k % 3 ? "disabled" : "enabled"},
                         {"chip-5", k % 2 ? "enabled" : "disabled"}};
            if (k % 2) s.flags = {"shuffle"};
            const std::string path = (s_dir / ("f" + std::to_string(k) + ".bmp")).string();
            const CExtBitmap img = testing::DrawFakeTable(s);
            WriteBmpFile(path, BmpImage{img.m_nWidth, img.m_nHeight, {img.Bits(), img.Bits() + img.m_nWidth * img.m_nHeight * 4}});
            (k < 8 ? s_train : s_unseen).push_back(path);
            s_scenes[path] = s;
        }
    }
    static void TearDownTestSuite() { fs::remove_all(s_dir); }

    static test::ToolResult Studio(std::vector<std::string> args) { return test::RunTool(TOOL_TAVRIN_STUDIO, std::move(args)); }

    // What the frame drawn from `s` shows at a cut.
    static std::string NameOf(const std::string& part, const studio::MapSeen& seen) {
        const testing::FakeScene& s = s_scenes.at(seen.frame);
        if (part == "button") return s.buttons.count(seen.field) ? s.buttons.at(seen.field) : "absent";
        if (part == "flag") return s.flags.empty() ? "not-shown" : "shown";
        if (part == "back") return "X";  // nothing else on the fake table is a block of ink on a card
        if (part == "char") {
            std::string text = seen.field == "balance" ? s.balance : seen.field == "bet" ? s.bet : "";
            for (const std::string& t : seen.field == "player-total" ? s.playerTotals : std::vector<std::string>{}) text += t;
            return std::string(1, text[text.size() - 1 - static_cast<std::size_t>(seen.index)]);
        }
        std::vector<std::string> cards = seen.field == "dealer" ? s.dealer : seen.field == "seat-1" ? s.seat : s.player;
        if (seen.field == "player") cards.insert(cards.end(), s.player2.begin(), s.player2.end());
        const std::string& c = cards.at(static_cast<std::size_t>(seen.index));
        return part == "rank" ? c.substr(0, c.size() - 1) : c.substr(c.size() - 1);
    }

    static inline fs::path s_dir;
    static inline std::vector<std::string> s_train, s_unseen;
    static inline std::map<std::string, testing::FakeScene> s_scenes;
};

TEST_F(StudioMapCli, TeachesAMapThatReadsUnseenFrames) {
    const std::string teach = (s_dir / "teach" / "map.json").string();
    const std::string pics = (s_dir / "pics").string();
    std::vector<std::string> args = {"pictures", "--map", teach, "--out", pics};
    args.insert(args.end(), s_train.begin(), s_train.end());
    auto r = Studio(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;

    // Name every picture from what its first place shows, and check every other place agrees.
    studio::MapCutSet set;
    std::string error;
    ASSERT_TRUE(studio::ReadMapCuts(pics, set, error)) << error;
    for (studio::MapCutGroup& g : set.groups) {
        g.name = NameOf(g.part, g.seen[0]);
        for (const studio::MapSeen& s : g.seen) EXPECT_EQ(NameOf(g.part, s), g.name) << g.file << " in " << s.frame << " " << s.field;
    }
    ASSERT_TRUE(studio::WriteMapCuts(pics, set, error)) << error;

    const std::string learnt = (s_dir / "learnt" / "map.json").string();
    fs::create_directories(s_dir / "learnt");
    r = Studio({"learn", "--map", teach, "--pictures", pics, "--out", learnt});
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    EXPECT_EQ(r.out.find("note:"), std::string::npos) << r.out;

    args = {"check", "--map", learnt};
    args.insert(args.end(), s_unseen.begin(), s_unseen.end());
    r = Studio(args);
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("frames read 4 of 4"), std::string::npos) << r.out;

    const auto read = test::RunTool(TOOL_TAVRIN_READ, {"--map", learnt, "--window", s_unseen[1]});
    ASSERT_EQ(read.exitCode, 0) << read.err;
    const testing::FakeScene& s = s_scenes.at(s_unseen[1]);
    EXPECT_NE(read.out.find("\"dealer\": [\"" + s.dealer[0] + "\", \"X\"]"), std::string::npos) << read.out;
    const std::string hand = "\"hands\": [{\"cards\": [\"" + s.player[0] + "\", \"" + s.player[1] + "\"], \"total\": " + s.playerTotals[0] + ",";
    EXPECT_NE(read.out.find(hand), std::string::npos) << read.out;
    EXPECT_NE(read.out.find("\"balance\": 567890, \"bet\": 50"), std::string::npos) << read.out;
    EXPECT_NE(read.out.find("\"deal\": \"enabled\", \"double\": \"enabled\", \"hit\": \"disabled\""), std::string::npos) << read.out;
    EXPECT_NE(read.out.find("\"flags\": [\"shuffle\"], \"doubtful\": null"), std::string::npos) << read.out;
}

TEST_F(StudioMapCli, RefusesBadInputAndWritesNothing) {
    const std::string teach = (s_dir / "teach" / "map.json").string();
    const std::string pics = (s_dir / "bad-pics").string();
    ASSERT_EQ(Studio({"pictures", "--map", teach, "--out", pics, s_train[0]}).exitCode, 0);
    studio::MapCutSet set;
    std::string error;
    ASSERT_TRUE(studio::ReadMapCuts(pics, set, error)) << error;
    std::string json = studio::MapCutsToJson(set);
    json.replace(json.find("\"name\": null"), 12, "\"name\": \"Z\"");
    std::ofstream(fs::path(pics) / "pictures.json") << json;
    const std::string out = (s_dir / "never" / "map.json").string();
    auto r = Studio({"learn", "--map", teach, "--pictures", pics, "--out", out});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("unknown name 'Z'"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(s_dir / "never"));

    std::string overlapping = TeachingMap();
    overlapping.replace(overlapping.find("[20, 300, 150, 140]"), 19, "[150, 300, 150, 140]");
    const std::string bad = (s_dir / "teach" / "overlap.json").string();
    std::ofstream(bad) << overlapping;
    r = Studio({"pictures", "--map", bad, "--out", (s_dir / "never").string(), s_train[0]});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("overlaps the card region"), std::string::npos) << r.err;
    r = Studio({"check", "--map", bad, s_train[0]});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_FALSE(fs::exists(s_dir / "never"));
}

}  // namespace
}  // namespace tavrin
