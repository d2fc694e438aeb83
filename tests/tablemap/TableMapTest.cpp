// Table maps: the loader's refusals, and reads of a fake table drawn here (fanned and overlapping
// cards, split hands, numbers with '$' and ',', buttons in two states, a flag), with the
// self-checks that make a read doubtful.

#include <filesystem>
#include <fstream>
#include <memory>

#include <gtest/gtest.h>

#include "tablemap/TableMap.h"
#include "tablemap/TableRead.h"
#include "tests/tablemap/FakeTable.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;
using namespace tablemap;

class TableMapTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = fs::temp_directory_path() / ("tavrin-tablemap-" + std::to_string(::getpid()));
        fs::create_directories(s_dir);
        const std::string path = testing::WriteFakeMap(s_dir.string());
        auto map = std::make_shared<TableMap>();
        std::string error;
        ASSERT_TRUE(LoadTableMap(path, *map, error)) << error;
        s_reader = std::make_shared<TableReader>(map);
    }
    static void TearDownTestSuite() {
        s_reader.reset();
        fs::remove_all(s_dir);
    }

    static TableRead Read(const testing::FakeScene& scene) { return s_reader->Read(testing::DrawFakeTable(scene)); }
    static std::vector<std::string> Names(const std::vector<SeenCard>& cards) {
        std::vector<std::string> out;
        for (const SeenCard& c : cards) out.push_back(CardName(c.card));
        return out;
    }
    // The fake map's text with one piece replaced.
    static std::string Edited(const std::string& from, const std::string& to) {
        std::string j = testing::FakeMapJson();
        const auto at = j.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) j.replace(at, from.size(), to);
        return j;
    }

    static inline fs::path s_dir;
    static inline std::shared_ptr<TableReader> s_reader;
};

TEST_F(TableMapTest, LoadsTheFakeMapWithItsPictures) {
    TableMap map;
    std::string error;
    ASSERT_TRUE(LoadTableMap((s_dir / "map.json").string(), map, error)) << error;
    EXPECT_EQ(map.name, "Fake table");
    EXPECT_EQ(map.rules, "6D S17 DAS 3:2 PEEK");
    EXPECT_EQ(map.width, 900);
    ASSERT_NE(map.Picture("rank-A"), nullptr);
    EXPECT_EQ(map.Picture("rank-A")->image.m_nWidth, 7);
    EXPECT_EQ(map.FindButton("chip-5")->value, 500);
    EXPECT_TRUE(map.TitleMatches("My Fake Blackjack - Browser"));
    EXPECT_FALSE(map.TitleMatches("Fake table - Editor"));
    EXPECT_FALSE(map.TitleMatches("Something else"));
    // A read straight from a map the caller holds.
    testing::FakeScene scene;
    scene.dealer = {"Qh"};
    EXPECT_EQ(Names(ReadTable(testing::DrawFakeTable(scene), map).dealer), (std::vector<std::string>{"Qh"}));
    // What learning writes reads back the same.
    TableMap again;
    ASSERT_TRUE(ParseTableMap(TableMapToJson(map), s_dir.string(), true, again, error)) << error;
    EXPECT_EQ(TableMapToJson(again), TableMapToJson(map));
}

TEST_F(TableMapTest, RefusesBadMapsNamingThePlace) {
    struct Case {
        std::string from, to, expect;
    };
    const Case cases[] = {
        {"\"format\": 1", "\"format\": 2", "format"},
        {"\"pictures/anchor.bmp\"", "\"/etc/anchor.bmp\"", "pictures.anchor.file"},
        {"\"pictures/anchor.bmp\"", "\"../anchor.bmp\"", "pictures.anchor.file"},
        {"\"pictures/anchor.bmp\"", "\"pictures/../../x.bmp\"", "relative path inside"},
        {"\"seat-1\": {\"rect\": [20, 300, 150, 140]", "\"seat-1\": {\"rect\": [150, 300, 150, 140]",
         "overlaps the card region"},
        {"\"hit\": {", "\"hot\": {", "buttons.hot: unknown button"},
        {"\"balance\": {", "\"purse\": {", "numbers.purse: unknown number field"},
        {"\"align\": \"left\"", "\"align\": \"middle\"", "numbers.balance.align"},
        {"\"align\": \"left\"", "\"colour\": \"left\"", "unknown key 'colour'"},
        {"\"picture\": \"shuffle\"", "\"picture\": \"shuffel\"", "flags.shuffle.picture: unknown picture 'shuffel'"},
        {"\"rank\": \"A\"", "\"rank\": \"1\"", "unknown rank"},
        {"\"dealer\": {", "\"croupier\": {", "the dealer's card region"},
        {"\"balance\": {", "\"win\": {", "the map needs the balance"},
        {"\"rect\": [300, 60, 360, 120]", "\"rect\": [800, 60, 360, 120]", "outside the table"},
        {"\"rules\": \"6D S17 DAS 3:2 PEEK\"", "\"rules\": \"6D; rm -rf\"", "rules"},
        {"\"rules\": \"6D S17 DAS 3:2 PEEK\"", "\"rules\": \"6D S17 H17\"", "H17"},
        {"\"rules\": \"6D S17 DAS 3:2 PEEK\"", "\"rules\": \"6D S17 DAS 7:5\"", "7:5"},
        {"\"split\": \"side-by-side\", \"handGap\": 100", "\"split\": \"side-by-side\"", "handGap"},
    };
    for (const Case& c : cases) {
        TableMap map;
        std::string error;
        EXPECT_FALSE(ParseTableMap(Edited(c.from, c.to), s_dir.string(), false, map, error)) << c.to;
        EXPECT_NE(error.find(c.expect), std::string::npos) << c.to << " -> " << error;
    }
    // A map without hit and stand (the places play needs).
    std::string j = testing::FakeMapJson();
    TableMap map;
    std::string error;
    j.replace(j.find("\"hit\":"), 6, "\"split\":");
    EXPECT_FALSE(ParseTableMap(j, s_dir.string(), false, map, error));
    EXPECT_NE(error.find("hit button"), std::string::npos) << error;
    EXPECT_FALSE(ParseTableMap("{\"format\": 1", s_dir.string(), false, map, error));
    EXPECT_NE(error.find("not JSON"), std::string::npos) << error;
}

TEST_F(TableMapTest, ReadsFannedCardsSplitHandsNumbersButtonsAndFlags) {
    testing::FakeScene scene;
    scene.dealer = {"Ks", "X"};
    scene.player = {"10h", "7d"};
    scene.player2 = {"10c", "Ah", "9s"};
    scene.seat = {"2d", "3c", "4h", "5s"};
    scene.playerTotals = {"17", "20"};
    scene.balance = "$1,250";
    scene.bet = "25";
    scene.buttons = {{"hit", "enabled"}, {"stand", "enabled"}, {"double", "disabled"}};
    scene.flags = {"shuffle"};
    const TableRead r = Read(scene);
    ASSERT_TRUE(r.found) << r.doubtful.value_or("");
    EXPECT_EQ(r.originX, 50);
    EXPECT_EQ(r.originY, 40);
    EXPECT_EQ(Names(r.dealer), (std::vector<std::string>{"Ks", "X"}));
    ASSERT_EQ(r.hands.size(), 2u);
    EXPECT_EQ(Names(r.hands[0].cards), (std::vector<std::string>{"10h", "7d"}));
    EXPECT_EQ(Names(r.hands[1].cards), (std::vector<std::string>{"10c", "Ah", "9s"}));
    EXPECT_EQ(r.hands[0].total, 17);
    EXPECT_EQ(r.hands[1].total, 20);
    EXPECT_EQ(Names(r.others.at("seat-1")), (std::vector<std::string>{"2d", "3c", "4h", "5s"}));
    EXPECT_EQ(r.balance, 125000);
    EXPECT_EQ(r.bet, 2500);
    EXPECT_EQ(r.buttons.at("hit"), ButtonState::Enabled);
    EXPECT_EQ(r.buttons.at("double"), ButtonState::Disabled);
    EXPECT_EQ(r.buttons.at("deal"), ButtonState::Absent);
    EXPECT_EQ(r.flags, (std::vector<std::string>{"shuffle"}));
    EXPECT_FALSE(r.doubtful) << *r.doubtful;
    const std::string json = TableReadToJson(r);
    EXPECT_NE(json.find(R"("dealer": ["Ks", "X"], "hands": [{"cards": ["10h", "7d"], "total": 17, "bet": null}, )"), std::string::npos) << json;
    EXPECT_NE(json.find(R"("balance": 1250, "bet": 25, "buttons": {"chip-5": "absent", "deal": "absent", "double": "disabled", "hit": "enabled", )"), std::string::npos) << json;
    EXPECT_NE(json.find(R"("flags": ["shuffle"], "doubtful": null)"), std::string::npos) << json;
}

TEST_F(TableMapTest, CardsOverlapUpToTheirCornersAndCentsRead) {
    testing::FakeScene scene;
    scene.fan = 12;  // each card covers all of the one before but its corner
    scene.player = {"2c", "3d", "4h", "5s", "6c", "7d", "8h", "9s"};
    scene.balance = "$1,234.5";
    scene.tableX = 0;
    scene.tableY = 0;  // the table at the window's corner
    const TableRead r = Read(scene);
    ASSERT_EQ(r.hands.size(), 1u);
    EXPECT_EQ(Names(r.hands[0].cards), (std::vector<std::string>{"2c", "3d", "4h", "5s", "6c", "7d", "8h", "9s"}));
    EXPECT_EQ(r.balance, 123450);
    EXPECT_EQ(r.hands[0].bet, 2500);  // one hand: the bet is its bet
}

// A character drawn a little unlike its picture (text at another fraction of a pixel blends a few
// pixels of its edges with the ground) matches no picture within tolerance, yet reads as itself
// and never as another digit; a character no picture names reads as nothing.
TEST_F(TableMapTest, CharactersDrawnOffTheirPicturesReadAsThemselvesOnly) {
    const NumberField& balance = *s_reader->Map().Number("balance");
    // "$d": the digit after the 5-pixel '$' and its 1-pixel gap, in window coordinates.
    const int dx = 50 + 20 + 3 + 6, dy = 40 + 580 + 6;
    const COLORREF ink = MakeColour(240, 230, 120), ground = MakeColour(25, 25, 35);
    auto findsAt = [&](const CExtBitmap& img) {
        std::vector<std::string> values;
        for (const Found& f : s_reader->FindChars(img, 50, 40, balance))
            if (f.x >= dx - 1 && f.x <= dx + 1) values.push_back(f.picture->value);
        return values;
    };
    for (char d = '0'; d <= '9'; ++d) {
        testing::FakeScene scene;
        scene.balance = std::string("$") + d;
        CExtBitmap img = testing::DrawFakeTable(scene);
        int blended = 0;
        for (int y = dy; y < dy + 7 && blended < 3; ++y)
            for (int x = dx; x < dx + 5 && blended < 3; ++x)
                if (img.GetPixelColor(x, y) == ink && (x + y) % 2 == 0) {
                    img.SetPixelColor(x, y, MakeColour(132, 127, 77));
                    ++blended;
                }
        ASSERT_EQ(blended, 3) << d;
        EXPECT_EQ(findsAt(img), std::vector<std::string>{std::string(1, d)}) << d;
        EXPECT_EQ(s_reader->Read(img).balance, (d - '0') * 100LL) << d;
    }
    testing::FakeScene scene;
    scene.balance = "$8";
    CExtBitmap img = testing::DrawFakeTable(scene);
    for (int y = dy; y < dy + 7; ++y)
        for (int x = dx; x < dx + 5; ++x) img.SetPixelColor(x, y, (x + y) % 2 ? ink : ground);
    EXPECT_TRUE(findsAt(img).empty());
    EXPECT_FALSE(s_reader->Read(img).balance);
}

TEST_F(TableMapTest, DoubtfulReads) {
    {
        testing::FakeScene scene;
        scene.player = {"10h", "7d"};
        scene.playerTotals = {"15"};
        const TableRead r = Read(scene);
        ASSERT_TRUE(r.doubtful);
        EXPECT_NE(r.doubtful->find("hand 1's total shows 15 but the cards read make 17"), std::string::npos) << *r.doubtful;
    }
    {
        testing::FakeScene scene;  // a soft total printed either way agrees
        scene.player = {"Ah", "6d"};
        scene.playerTotals = {"17"};
        scene.dealer = {"9s", "7c"};
        scene.dealerTotal = "16";
        EXPECT_FALSE(Read(scene).doubtful);
        scene.playerTotals = {"7"};
        EXPECT_FALSE(Read(scene).doubtful);
        scene.dealerTotal = "19";
        EXPECT_NE(Read(scene).doubtful.value_or("").find("dealer's total"), std::string::npos);
    }
    {
        testing::FakeScene scene;  // a card whose rank no picture names
        scene.dealer = {"Ks", "?h"};
        const TableRead r = Read(scene);
        ASSERT_TRUE(r.doubtful);
        EXPECT_NE(r.doubtful->find("dealer: a card at"), std::string::npos) << *r.doubtful;
        EXPECT_NE(r.doubtful->find("matches no rank picture"), std::string::npos) << *r.doubtful;
    }
    {
        testing::FakeScene scene;
        scene.anchorTwice = true;
        const TableRead r = Read(scene);
        EXPECT_FALSE(r.found);
        EXPECT_NE(r.doubtful.value_or("").find("anchor 'anchor' matches 2 times"), std::string::npos) << r.doubtful.value_or("");
    }
    {
        testing::FakeScene scene;
        scene.tableX = 2000;  // off the window
        const TableRead r = Read(scene);
        EXPECT_FALSE(r.found);
        EXPECT_EQ(r.doubtful.value_or(""), "table not found: anchor 'anchor' not found");
    }
}

TEST(BalanceCheckerTest, PassesBetsAndResultsAndCatchesOtherMoves) {
    auto read = [](long long balance, long long bet, int hands = 1) {
        TableRead r;
        r.found = true;
        r.balance = balance;
        r.bet = bet;
        for (int i = 0; i < hands; ++i) r.hands.push_back({{}, std::nullopt, bet});
        return r;
    };
    BalanceChecker check;
    EXPECT_FALSE(check.Check(read(100000, 0, 0)));
    EXPECT_FALSE(check.Check(read(97500, 2500)));    // a bet of 25 placed
    EXPECT_FALSE(check.Check(read(95000, 5000)));    // doubled
    EXPECT_FALSE(check.Check(read(105000, 0, 0)));   // won: twice the stake back
    EXPECT_FALSE(check.Check(read(102500, 2500)));   // bet again
    EXPECT_FALSE(check.Check(read(108750, 0, 0)));   // blackjack at 3:2 with the stake back
    EXPECT_FALSE(check.Check(read(106250, 2500)));
    const auto why = check.Check(read(106260, 2500)); // a misread digit
    ASSERT_TRUE(why);
    EXPECT_NE(why->find("moved by 0.1"), std::string::npos) << *why;
    // Split hands: one won, one lost, stakes back on the win.
    BalanceChecker split;
    EXPECT_FALSE(split.Check(read(90000, 1000, 2)));
    EXPECT_FALSE(split.Check(read(92000, 0, 0)));
}

}  // namespace
}  // namespace tavrin
