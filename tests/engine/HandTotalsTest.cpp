#include <gtest/gtest.h>

#include <vector>

#include "engine/Board.h"
#include "tests/engine/BoardFixture.h"

namespace tavrin::test {
namespace {

TEST(CardTest, GetValueMapsRankCodes) {
    const struct {
        int rank, value;
    } cases[] = {{2, 2}, {9, 9}, {10, 10}, {J, 10}, {Q, 10}, {K, 10}, {A, 11},
                 {0, 0}, {Down, 101}};
    for (const auto& c : cases) EXPECT_EQ(Card(c.rank, kSuitHearts).GetValue(), c.value) << c.rank;
}

TEST(CardTest, NewCardIsAllZeroAndCopiesEveryField) {
    Card card;
    EXPECT_EQ(card.m_nRank, 0);
    EXPECT_EQ(card.m_nSuit, 0);
    card = Card(7, kSuitClubs);
    card.m_nX = 12;
    card.m_nY = 34;
    const Card copy = card;
    EXPECT_EQ(copy.m_nRank, 7);
    EXPECT_EQ(copy.m_nSuit, kSuitClubs);
    EXPECT_EQ(copy.m_nX, 12);
    EXPECT_EQ(copy.m_nY, 34);
}

struct TotalsCase {
    std::vector<int> hand;
    int chart, soft, hard;
};

TEST(HandTotalsTest, ChartSoftAndHardTotals) {
    const TotalsCase cases[] = {
        {{}, 8, 0, 0},
        {{2, 3}, 8, 5, 5},          // below 8 shares the row of 8
        {{A, A}, 2, 12, 2},         // bust with aces as 11, recounted, no floor after
        {{A, A, 9}, 11, 21, 11},
        {{10, 6}, 16, 16, 16},
        {{10, 9}, 17, 19, 19},      // capped
        {{10, 8, 7}, 17, 25, 25},   // bust hands are capped too
        {{A, 6}, 17, 17, 7},
        {{A, 5}, 16, 16, 6},
        {{A, K}, 17, 21, 11},
        {{A, 2, 3}, 16, 16, 6},
        {{A, 7, 8}, 16, 26, 16},    // bust as soft, recounted hard
        {{K, Q}, 17, 20, 20},
        {{10, Down}, 17, 111, 111}, // a face-down card is far outside the soft range
    };
    for (const auto& c : cases) {
        CTavrinBoard board;
        for (int rank : c.hand) board.m_handPlayer.Add(Card(rank, kSuitSpades));
        SCOPED_TRACE(::testing::PrintToString(c.hand));
        EXPECT_EQ(board.GetChartTotal(), c.chart);
        EXPECT_EQ(board.GetSoftTotal(), c.soft);
        EXPECT_EQ(board.GetHardTotal(), c.hard);
    }
}

struct SleeveCase {
    std::vector<int> hand;
    int sleeve, hardWith, softWith;
};

TEST(HandTotalsTest, TotalsWithSleeveCard) {
    const SleeveCase cases[] = {
        {{10, 6}, 0, 16, 16},   // empty slot adds nothing
        {{10, 6}, 5, 21, 21},
        {{10, 6}, K, 26, 26},
        {{10, 6}, A, 17, 27},   // no ace in hand: the sleeve ace is 11 in the soft total
        {{A, 6}, A, 8, 18},     // ace in hand: the sleeve ace adds 1
        {{9, Q}, A, 20, 30},
        {{A, A}, 9, 11, 21},
    };
    for (const auto& c : cases) {
        CTavrinBoard board;
        for (int rank : c.hand) board.m_handPlayer.Add(Card(rank, kSuitSpades));
        board.m_cardSleeve = Card(c.sleeve, c.sleeve ? kSuitHearts : kSuitNone);
        SCOPED_TRACE(::testing::PrintToString(c.hand) + " + " + std::to_string(c.sleeve));
        EXPECT_EQ(board.GetHardTotalWithSleeve(), c.hardWith);
        EXPECT_EQ(board.GetSoftTotalWithSleeve(), c.softWith);
    }
}

TEST(MoveTest, ListsCompareOnFirstFourFieldsAndLength) {
    Move a(1, 2, 3, 4);
    Move b(1, 2, 3, 4);
    b.reserved5 = 9;
    b.reserved7 = true;
    b.reserved8 = 0;
    b.reserved9 = 5;
    b.reserved10 = 0;
    EXPECT_EQ(MoveList({a, a}), MoveList({a, b}));
    EXPECT_NE(MoveList({a}), MoveList({a, b}));
    EXPECT_NE(MoveList({}), MoveList({a}));
    EXPECT_NE(MoveList({a}), MoveList({Move(1, 2, 3, 5)}));
    EXPECT_NE(MoveList({a}), MoveList({Move(0, 2, 3, 4)}));
}

TEST(MoveTest, BoardSnapshotAndUnchanged) {
    CTavrinBoard board;
    board.m_arrMoves = {Move(1, 2, 3, 4)};
    EXPECT_FALSE(board.MovesUnchanged());
    board.SnapshotMoves();
    EXPECT_TRUE(board.MovesUnchanged());
    board.m_arrMoves[0].reserved10 = 7;  // ignored by equality
    EXPECT_TRUE(board.MovesUnchanged());
    board.ClearMoves();
    EXPECT_FALSE(board.MovesUnchanged());
}

}  // namespace
}  // namespace tavrin::test
