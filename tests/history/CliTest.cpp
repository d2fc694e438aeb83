// tavrin-history run as a user would: the summary's last line for all sessions and for the last
// one, the CSV exports, the file found through XDG_DATA_HOME, and the failures that must be one
// line and exit status 2 without touching the file.

#include <cstdlib>

#include "history/HistoryDb.h"
#include "tests/history/HistoryFixture.h"
#include "tests/tools/RunTool.h"

namespace tavrin::history {
namespace {

using test::HistoryDirTest;
using test::NumberedHand;
using test::RunTool;

class CliTest : public HistoryDirTest {
protected:
    void SetUp() override {
        HistoryDirTest::SetUp();
        setenv("XDG_DATA_HOME", PathOf("data").c_str(), 1);
        m_file = PathOf("data/tavrin/history.sqlite");
    }
    // Two sessions: hands 1..3 (+10, +15, -20) then hands 4..5 (+25, +30) and one game of 250 tokens.
    void MakeHistory() {
        HistoryDb db;
        ASSERT_TRUE(db.Open(m_file).ok);
        for (const auto& [first, last] : {std::pair{1, 3}, std::pair{4, 5}}) {
            SessionRecord s;
            s.startedAt = 1700000000000LL;
            ASSERT_TRUE(db.BeginSession(s));
            for (int seq = first; seq <= last; ++seq) ASSERT_TRUE(db.WriteHand(NumberedHand(seq, s.id)));
            if (first == 4) ASSERT_TRUE(db.WriteGame({s.id, 1, 1700000009000LL, 250}));
        }
    }
    static std::string LastLine(const std::string& text) {
        const std::size_t end = text.size() > 0 && text.back() == '\n' ? text.size() - 1 : text.size();
        return text.substr(text.rfind('\n', end - 1) + 1, end - text.rfind('\n', end - 1) - 1);
    }
    std::string m_file;
    const std::string m_tool = TOOL_TAVRIN_HISTORY;
};

TEST_F(CliTest, SummaryOfAllSessionsAndOfTheLast) {
    MakeHistory();
    // NumberedHand: result is -bet when seq % 3 == 0, else +bet, with bet 5 * (1 + seq % 10).
    auto r = RunTool(m_tool, {"summary"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(LastLine(r.out), "hands 5 net 60") << r.out;
    EXPECT_NE(r.out.find("End-of-game tokens: 250 over 1 games"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Advice followed:"), std::string::npos) << r.out;
    r = RunTool(m_tool, {"summary", "--session", "last"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(LastLine(r.out), "hands 2 net 55") << r.out;
    r = RunTool(m_tool, {"summary", "--session", "1"});
    EXPECT_EQ(LastLine(r.out), "hands 3 net 5") << r.out;
}

TEST_F(CliTest, ExportsHandsAndDecisionsAsCsv) {
    MakeHistory();
    const std::string hands = PathOf("hands.csv"), decisions = PathOf("decisions.csv");
    auto r = RunTool(m_tool, {"export", "hands", hands});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::string csv = test::ReadWholeFile(hands);
    EXPECT_EQ(csv.substr(0, csv.find("\r\n")),
              "session,game,seq,played_at,bet,player_cards,player_final,dealer_cards,up_card,sleeve_card,"
              "insurance_offered,insurance_taken,result,true_count");
    int lines = 0;
    for (std::size_t at = 0; (at = csv.find("\r\n", at)) != std::string::npos; at += 2) ++lines;
    EXPECT_EQ(lines, 6);
    r = RunTool(m_tool, {"export", "decisions", decisions, "--session", "last"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    csv = test::ReadWholeFile(decisions);
    EXPECT_NE(csv.find(",Hit — hand 4,"), std::string::npos) << csv;  // no comma: unquoted
    EXPECT_EQ(csv.find("hand 1"), std::string::npos);
}

TEST_F(CliTest, NoHistoryYetIsZeroHands) {
    auto r = RunTool(m_tool, {"summary", "--session", "last"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(LastLine(r.out), "hands 0 net 0");
    EXPECT_FALSE(std::filesystem::exists(m_file));  // reading never creates one
}

TEST_F(CliTest, FailuresAreOneLineAndLeaveTheFileAlone) {
    std::filesystem::create_directories(PathOf("data/tavrin"));
    std::ofstream(m_file) << "this is not a database, it is a sentence of plain text";
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const Case cases[] = {
        {{}, "say summary or export"},
        {{"report"}, "unknown command report"},
        {{"export", "games", "x.csv"}, "export hands or decisions"},
        {{"export", "hands"}, "export needs"},
        {{"summary", "--session", "yesterday"}, "--session takes last"},
        {{"summary", "--session"}, "--session needs a value"},
        {{"summary", "--bogus"}, "unknown option --bogus"},
        {{"summary"}, "not a database"},
        {{"export", "hands", "/nonexistent-folder/x.csv", "--file", PathOf("none.sqlite")}, "cannot write"},
    };
    for (const Case& c : cases) {
        const auto r = RunTool(m_tool, c.args);
        EXPECT_EQ(r.exitCode, 2) << c.says;
        EXPECT_EQ(r.err.rfind("tavrin-history: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
    EXPECT_EQ(test::ReadWholeFile(m_file), "this is not a database, it is a sentence of plain text");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(PathOf("data/tavrin")), {}), 1);
    const auto help = RunTool(m_tool, {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("hands N net M"), std::string::npos);
}

}  // namespace
}  // namespace tavrin::history
