#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "tools/advise/AdviseLine.h"

namespace tavrin::advise {
namespace {

TEST(AdviseLineTest, ParsesGoodLines) {
    AdviseQuery q;
    std::string error;
    ASSERT_TRUE(ParseAdviseLine("1 0 -5 200 10 10,6", q, error)) << error;
    EXPECT_TRUE(q.bCardCount);
    EXPECT_FALSE(q.bSplitAAOnly);
    EXPECT_EQ(q.nRunningCount, -5);
    EXPECT_EQ(q.nCardsLeft, 200);
    ASSERT_TRUE(q.bHasDealer);
    EXPECT_EQ(q.dealer.m_nRank, 10);
    ASSERT_EQ(q.hand.size(), 2u);
    EXPECT_EQ(q.hand[0].m_nRank, 10);
    EXPECT_EQ(q.hand[1].m_nRank, 6);

    ASSERT_TRUE(ParseAdviseLine("\t0  1 +3 312\tX  A,j,Q,k,x,2\r", q, error)) << error;
    EXPECT_TRUE(q.bSplitAAOnly);
    EXPECT_EQ(q.nRunningCount, 3);
    EXPECT_EQ(q.dealer.m_nRank, kRankFaceDown);
    const int ranks[] = {kRankAce, kRankJack, kRankQueen, kRankKing, kRankFaceDown, 2};
    ASSERT_EQ(q.hand.size(), 6u);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(q.hand[i].m_nRank, ranks[i]);

    ASSERT_TRUE(ParseAdviseLine("0 0 0 312 - -", q, error)) << error;
    EXPECT_FALSE(q.bHasDealer);
    EXPECT_TRUE(q.hand.empty());
}

TEST(AdviseLineTest, RejectsMalformedLines) {
    const struct {
        const char* line;
        const char* reasonHas;
    } cases[] = {
        {"", "found 0"},
        {"   \t", "found 0"},
        {"0 0 0 312 10", "found 5"},
        {"0 0 0 312 10 10,6 extra", "found 7"},
        {"2 0 0 312 10 10,6", "COUNT"},
        {"00 0 0 312 10 10,6", "COUNT"},
        {"0 yes 0 312 10 10,6", "SPLITAA"},
        {"0 0 1.5 312 10 10,6", "RUNNING"},
        {"0 0 - 312 10 10,6", "RUNNING"},
        {"0 0 + 312 10 10,6", "RUNNING"},
        {"0 0 99999999999 312 10 10,6", "RUNNING"},
        {"0 0 0 3x 10 10,6", "CARDSLEFT"},
        {"0 0 0 312 1 10,6", "dealer"},
        {"0 0 0 312 11 10,6", "dealer"},
        {"0 0 0 312 10,6 10,6", "dealer"},
        {"0 0 0 312 10 10,,6", "empty card"},
        {"0 0 0 312 10 10,6,", "empty card"},
        {"0 0 0 312 10 ,10", "empty card"},
        {"0 0 0 312 10 10,T", "bad card"},
        {"0 0 0 312 10 10,-", "bad card"},
        {"0 0 0 312 10 010", "bad card"},
    };
    for (const auto& c : cases) {
        AdviseQuery q;
        q.nRunningCount = 77;
        std::string error;
        EXPECT_FALSE(ParseAdviseLine(c.line, q, error)) << c.line;
        EXPECT_NE(error.find(c.reasonHas), std::string::npos) << c.line << " -> " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
        EXPECT_EQ(q.nRunningCount, 77) << "a failed parse leaves the query alone";
    }
}

TEST(AdviseLineTest, RunLinesAnswersInOrderAndFlagsBadLines) {
    std::istringstream in(
        "0 0 0 312 10 10,6\n"
        "0 0 0 312 6 10,6\n"
        "bad line\n"
        "1 0 -13 52 10 8,8\n"
        "1 0 0 312 10 8,8\n"
        "0 0 0 312 - 10,6\n");
    std::ostringstream out, err;
    EXPECT_EQ(RunLines(in, out, err), 1);
    EXPECT_EQ(out.str(), "H\nS\n?\nP\nS\nS\n");
    const std::string reasons = err.str();
    EXPECT_EQ(reasons.rfind("line 3: ", 0), 0u) << reasons;
    EXPECT_EQ(std::count(reasons.begin(), reasons.end(), '\n'), 1);

    std::istringstream good("0 0 0 312 A 5,6\n0 1 0 312 A 8,8");  // no final newline
    std::ostringstream out2, err2;
    EXPECT_EQ(RunLines(good, out2, err2), 0);
    EXPECT_EQ(out2.str(), "H\nH\n");
    EXPECT_TRUE(err2.str().empty());
}

TEST(AdviseLineTest, EachLineStandsAlone) {
    // The board is reused between lines; nothing of one line may leak into the next.
    std::istringstream in(
        "1 1 -20 52 10 8,8\n"   // count on, split AA only, low count: hard 16 hits
        "0 0 0 312 10 8,8\n");  // basic chart, pairs split
    std::ostringstream out, err;
    EXPECT_EQ(RunLines(in, out, err), 0);
    EXPECT_EQ(out.str(), "H\nP\n");
}

TEST(AdviseArgsTest, ParsesOneQuestion) {
    AdviseQuery q;
    std::string error;
    ASSERT_EQ(ParseAdviseArgs({"--dealer", "10", "--hand", "10,6"}, q, error), ArgsResult::kQuery)
        << error;
    EXPECT_FALSE(q.bCardCount);
    EXPECT_EQ(q.nCardsLeft, 312);
    EXPECT_EQ(q.hand.size(), 2u);

    ASSERT_EQ(ParseAdviseArgs({"--count", "--running=5", "--cards-left", "200", "--dealer=A",
                               "--hand", "8,8", "--split-aa-only"},
                              q, error),
              ArgsResult::kQuery)
        << error;
    EXPECT_TRUE(q.bCardCount);
    EXPECT_TRUE(q.bSplitAAOnly);
    EXPECT_EQ(q.nRunningCount, 5);
    EXPECT_EQ(q.nCardsLeft, 200);
    EXPECT_EQ(q.dealer.m_nRank, kRankAce);

    EXPECT_EQ(ParseAdviseArgs({"--hand", "2,3", "--help"}, q, error), ArgsResult::kHelp);
}

TEST(AdviseArgsTest, RejectsBadArguments) {
    const std::vector<std::vector<std::string_view>> cases = {
        {},
        {"--dealer", "10"},
        {"--hand", "10,6"},
        {"--dealer", "10", "--hand"},
        {"--dealer", "Z", "--hand", "10,6"},
        {"--dealer", "10", "--hand", "10,,6"},
        {"--dealer", "10", "--hand", "10,6", "--running", "many"},
        {"--dealer", "10", "--hand", "10,6", "--cards-left="},
        {"--dealer", "10", "--hand", "10,6", "--count=1"},
        {"--dealer", "10", "--hand", "10,6", "--verbose"},
        {"10", "10,6"},
        {"--dealer", "10", "--hand", "10,6", "--sleeve", "X"},
        {"--bet", "--base-bet", "30"},
        {"--bet", "--bet-value", "7"},
        {"--insurance=1"},
    };
    for (const auto& args : cases) {
        AdviseQuery q;
        std::string error;
        EXPECT_EQ(ParseAdviseArgs(args, q, error), ArgsResult::kError)
            << ::testing::PrintToString(args);
        EXPECT_FALSE(error.empty());
    }
}

TEST(AdviseArgsTest, MoveNames) {
    EXPECT_STREQ(MoveName('H'), "hit");
    EXPECT_STREQ(MoveName('S'), "stand");
    EXPECT_STREQ(MoveName('D'), "double down");
    EXPECT_STREQ(MoveName('P'), "split");
}

}  // namespace
}  // namespace tavrin::advise
