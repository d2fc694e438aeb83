#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Board.h"
#include "engine/StrategyTables.h"
#include "tests/engine/BoardFixture.h"

namespace tavrin::test {
namespace {

struct AdviceCase {
    const char* what;
    std::vector<int> hand;
    std::vector<int> dealer;
    bool count;
    bool splitAAOnly;
    int trueCount;
    char advice;
};

char AdviceFor(const AdviceCase& c) {
    CTavrinBoard board;
    for (int rank : c.hand) board.m_handPlayer.Add(Card(rank, kSuitSpades));
    for (int rank : c.dealer) board.m_handDealer.Add(Card(rank, kSuitHearts));
    board.m_bCardCount = c.count;
    board.m_bSplitAAOnly = c.splitAAOnly;
    SetTrueCount(board, c.trueCount);
    return board.GetAdvice();
}

TEST(StrategyTest, BasicChartCases) {
    const AdviceCase cases[] = {
        {"no dealer card", {10, 6}, {}, false, false, 0, 'S'},
        {"no dealer card, counting", {5, 6}, {}, true, false, 0, 'S'},
        {"10-6 v 10", {10, 6}, {10}, false, false, 0, 'H'},
        {"10-6 v 6", {10, 6}, {6}, false, false, 0, 'S'},
        {"5-6 v A", {5, 6}, {A}, false, false, 0, 'H'},
        {"5-6 v 10", {5, 6}, {10}, false, false, 0, 'D'},
        {"5-6 v K reads column 10", {5, 6}, {K}, false, false, 0, 'D'},
        {"8-8 v A, split AA only", {8, 8}, {A}, false, true, 0, 'H'},
        {"8-8 v A", {8, 8}, {A}, false, false, 0, 'P'},
        {"A-A split AA only", {A, A}, {A}, false, true, 0, 'P'},
        {"A-7 v 3", {A, 7}, {3}, false, false, 0, 'D'},
        {"7-A v 3 (either order)", {7, A}, {3}, false, false, 0, 'D'},
        {"A-3-4 v 3: soft 18 D stands", {A, 3, 4}, {3}, false, false, 0, 'S'},
        {"A-3-4 v 2: soft 18 stands", {A, 3, 4}, {2}, false, false, 0, 'S'},
        {"K-Q is hard 20, no pair", {K, Q}, {6}, false, false, 0, 'S'},
        {"K-K is a pair of tens", {K, K}, {6}, false, false, 0, 'S'},
        {"A-K is row 17", {A, K}, {A}, false, false, 0, 'S'},
        {"A-A-9 v 6: hard 11 D becomes H", {A, A, 9}, {6}, false, false, 0, 'H'},
        {"2-3-4 v 3: hard 9 D becomes H", {2, 3, 4}, {3}, false, false, 0, 'H'},
        {"face-down up-card", {10, 6}, {Down, 5}, false, false, 0, 'S'},
        {"face-down up-card, pair", {8, 8}, {Down}, false, false, 0, 'S'},
        {"face-down up-card, counting", {8, 8}, {Down}, true, false, 0, 'S'},
        {"9-9 v 7 stands", {9, 9}, {7}, false, false, 0, 'S'},
        {"4-4 v 5 splits", {4, 4}, {5}, false, false, 0, 'P'},
        {"4-4 v 5, split AA only: hard 8", {4, 4}, {5}, false, true, 0, 'H'},
        // A face-down or unread card in the user's hand: the pair and soft rows would lie
        // outside the charts, so the hard row answers (chart total 17, stand).
        {"pair of face-down cards", {Down, Down}, {6}, false, false, 0, 'S'},
        {"pair of face-down cards, counting", {Down, Down}, {6}, true, false, 0, 'S'},
        {"ace with an unread card: hard 11", {A, 0}, {6}, false, false, 0, 'D'},
        {"pair of unread cards", {0, 0}, {6}, true, false, 0, 'H'},
    };
    for (const auto& c : cases) EXPECT_EQ(AdviceFor(c), c.advice) << c.what;
}

TEST(StrategyTest, CountDeviationCases) {
    const AdviceCase cases[] = {
        {"10-6 v 10 at -1", {10, 6}, {10}, true, false, -1, 'H'},
        {"10-6 v 10 at -5", {10, 6}, {10}, true, false, -5, 'H'},
        {"10-6 v 10 at 0", {10, 6}, {10}, true, false, 0, 'S'},
        {"8-8 v 10 at -13", {8, 8}, {10}, true, false, -13, 'P'},
        {"8-8 v J at -20", {8, 8}, {J}, true, false, -20, 'P'},
        {"8-8 v 10 at -12: hard 16 v 10 hits", {8, 8}, {10}, true, false, -12, 'H'},
        {"8-8 v 10 at 0: hard 16 v 10 stands", {8, 8}, {10}, true, false, 0, 'S'},
        {"5-5 v 7 at -16", {5, 5}, {7}, true, false, -16, 'P'},
        {"5-5 v 7 at -17: hard 10 v 7 hits", {5, 5}, {7}, true, false, -17, 'H'},
        {"5-5 v 7, split AA only", {5, 5}, {7}, true, true, 0, 'D'},
        {"6-2 v 2 at 14 hits", {6, 2}, {2}, true, false, 14, 'H'},
        {"8-2 v 2 is hard 10", {8, 2}, {2}, true, false, -11, 'H'},
        {"6-2 v 2 at 15 doubles", {6, 2}, {2}, true, false, 15, 'D'},
        {"3-3-2 v 2 at 15: D becomes H", {3, 3, 2}, {2}, true, false, 15, 'H'},
        {"A-8 v A at any count", {A, 8}, {A}, true, false, -20, 'S'},
        {"A-8 v A at 20", {A, 8}, {A}, true, false, 20, 'S'},
        {"A-A v 2 at -15 splits", {A, A}, {2}, true, false, -15, 'P'},
        // Ace-ace has chart total 2, outside the hard table: X falls back to S.
        {"A-A v 2 at -16: X with no hard row", {A, A}, {2}, true, false, -16, 'S'},
        {"A-2-5 v A (soft 18) at -6", {A, 2, 5}, {A}, true, false, -6, 'H'},
        {"A-2-5 v A (soft 18) at -5", {A, 2, 5}, {A}, true, false, -5, 'S'},
        {"10-7 v A at -10 hits", {10, 7}, {A}, true, false, -10, 'H'},
        {"10-7 v A at -9 stands", {10, 7}, {A}, true, false, -9, 'S'},
        {"K-Q v 6 stands", {K, Q}, {6}, true, false, -20, 'S'},
        {"A-7 v 8 at -21 hits", {A, 7}, {8}, true, false, -21, 'H'},
        {"A-7 v 8 at -20 stands", {A, 7}, {8}, true, false, -20, 'S'},
    };
    for (const auto& c : cases) EXPECT_EQ(AdviceFor(c), c.advice) << c.what;
}

// A soft 18's D cells (the basic A,7 row against 3 to 6, the count table's SD cells of that row)
// mean "double, otherwise stand": without the double it stands, while every other D hits.
TEST(StrategyTest, Soft18WithoutDoubleStands) {
    const AdviceCase cases[] = {
        {"A-7 v 4 doubles", {A, 7}, {4}, false, false, 0, 'D'},
        {"A-2-5 v 4 stands", {A, 2, 5}, {4}, false, false, 0, 'S'},
        {"A-3-4 v 6 stands", {A, 3, 4}, {6}, false, false, 0, 'S'},
        {"2-A-5 v 3 stands", {2, A, 5}, {3}, false, false, 0, 'S'},
        {"A-A-6 v 5 stands", {A, A, 6}, {5}, false, false, 0, 'S'},
        {"A-2-5 v 9 hits (an H cell)", {A, 2, 5}, {9}, false, false, 0, 'H'},
        {"A-2-4 v 4: soft 17 D hits", {A, 2, 4}, {4}, false, false, 0, 'H'},
        {"A-2-2 v 5: soft 15 D hits", {A, 2, 2}, {5}, false, false, 0, 'H'},
        {"5-3-3 v 6: hard 11 D hits", {5, 3, 3}, {6}, false, false, 0, 'H'},
        {"A-7 v 2 at 2 doubles", {A, 7}, {2}, true, false, 2, 'D'},
        {"A-2-5 v 2 at 2 stands", {A, 2, 5}, {2}, true, false, 2, 'S'},
        {"A-2-5 v 4 at 0 stands", {A, 2, 5}, {4}, true, false, 0, 'S'},
        {"A-2-5 v 6 at -13 stands", {A, 2, 5}, {6}, true, false, -13, 'S'},
        {"A-2-4 v 4 at 0: soft 17 D hits", {A, 2, 4}, {4}, true, false, 0, 'H'},
    };
    for (const auto& c : cases) EXPECT_EQ(AdviceFor(c), c.advice) << c.what;
}

TEST(StrategyTest, TrueCountIncludesRoundInProgress) {
    CTavrinBoard board;
    SetCards(board.m_handPlayer, {10, 6});
    SetCards(board.m_handDealer, {10});
    board.m_bCardCount = 1;
    board.m_nCardsLeft = 52;
    board.m_nRunningCount = 2;
    board.m_nRoundCount = -3;  // true count -1
    EXPECT_EQ(board.GetAdvice(), 'H');
    board.m_nRoundCount = -2;  // true count 0
    EXPECT_EQ(board.GetAdvice(), 'S');
}

TEST(ResolveEntryTest, PicksByTrueCount) {
    const struct {
        const char* entry;
        int trueCount;
        char letter;
    } cases[] = {
        {"H", -50, 'H'},     {"P", 50, 'P'},      {"X", 0, 'X'},
        {"14 HD", 14, 'H'},  {"14 HD", 15, 'D'},  {"-1 HS", -1, 'H'},
        {"-1 HS", 0, 'S'},   {"-13 PX", -13, 'P'}, {"-13 PX", -12, 'X'},
        {"-17 XP", -17, 'X'}, {"-17 XP", -16, 'P'}, {"0 SD", 0, 'S'},
        {"-S", -20, 'S'},    {"-S", 0, 'S'},      {"-S", 20, 'S'},
    };
    for (const auto& c : cases) {
        CTavrinBoard board;
        SetTrueCount(board, c.trueCount);
        EXPECT_EQ(board.ResolveEntry(c.entry), c.letter) << c.entry << " at " << c.trueCount;
    }
}

TEST(StrategyTablesTest, EveryEntryIsWellFormed) {
    // Every cell is a move letter or "index AB" with a parsable index and two move letters; the
    // one exception is the soft 19 against an ace cell.
    const auto check = [](const char (*table)[kEntrySize], int cells, const std::string& moves) {
        for (int i = 0; i < cells; ++i) {
            const std::string entry = table[i];
            SCOPED_TRACE(entry + " at cell " + std::to_string(i));
            ASSERT_LE(entry.size(), 6u);
            if (entry.size() == 1) {
                EXPECT_NE(moves.find(entry[0]), std::string::npos);
                continue;
            }
            if (entry == "-S") continue;
            const std::size_t space = entry.find(' ');
            ASSERT_NE(space, std::string::npos);
            ASSERT_EQ(entry.size(), space + 3);
            std::size_t used = 0;
            std::stoi(entry.substr(0, space), &used);
            EXPECT_EQ(used, space);
            EXPECT_NE(moves.find(entry[space + 1]), std::string::npos);
            EXPECT_NE(moves.find(entry[space + 2]), std::string::npos);
        }
    };
    check(kHardDeviations, 100, "HSD");
    check(kSoftDeviations, 80, "HSD");
    check(kPairDeviations, 100, "HSDPX");
    EXPECT_STREQ(kSoftDeviations[6 * 10 + 9], "-S");
    EXPECT_STREQ(kPairDeviations[6 * 10 + 8], "-13 PX");
}

}  // namespace
}  // namespace tavrin::test
