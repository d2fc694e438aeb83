#include <gtest/gtest.h>

#include <climits>

#include "engine/BetPlan.h"
#include "engine/Board.h"
#include "tests/engine/BoardFixture.h"

namespace tavrin::test {
namespace {

TEST(CountingTest, DecksLeft) {
    const struct {
        int cardsLeft, decks;
    } cases[] = {{312, 6}, {400, 6}, {261, 6}, {260, 5}, {53, 2}, {52, 1},
                 {1, 1},   {0, 1},   {-10, 1}, {INT_MIN, 1}, {INT_MAX, 6}};
    for (const auto& c : cases) {
        CTavrinBoard board;
        board.m_nCardsLeft = c.cardsLeft;
        EXPECT_EQ(board.GetDecksLeft(), c.decks) << c.cardsLeft;
    }
}

TEST(CountingTest, TrueCountTruncatesTowardZero) {
    const struct {
        int running, round, cardsLeft, trueCount;
    } cases[] = {
        {7, 0, 104, 3}, {-7, 0, 104, -3}, {5, -1, 156, 1}, {0, 0, 312, 0},
        {-5, 0, 312, 0}, {12, 0, 312, 2}, {-13, 0, 52, -13},
    };
    for (const auto& c : cases) {
        CTavrinBoard board;
        board.m_nRunningCount = c.running;
        board.m_nRoundCount = c.round;
        board.m_nCardsLeft = c.cardsLeft;
        EXPECT_EQ(board.GetTrueCount(), c.trueCount)
            << c.running << " + " << c.round << " over " << c.cardsLeft;
    }
}

TEST(CountingTest, CountRoundWeighsDealerAndSeatsNotHandOrSleeve) {
    CTavrinBoard board;
    SetCards(board.m_handDealer, {K, 5, Down});
    board.CountRound();
    EXPECT_EQ(board.m_nRoundCount, 0);
    EXPECT_EQ(board.m_nRoundCards, 3);

    // The user's cards are in both m_handPlayer and m_cardsOnTable; they count once.
    SetCards(board.m_handPlayer, {2, 3});
    SetCards(board.m_cardsOnTable, {2, 3, 7, 8, 9, A, 10, 6});
    board.m_cardSleeve = Card(4, kSuitHearts);
    board.m_nRoundCount = 99;  // recomputed, not added to
    board.CountRound();
    EXPECT_EQ(board.m_nRoundCount, 0 + (1 + 1 + 0 + 0 + 0 - 1 - 1 + 1));
    EXPECT_EQ(board.m_nRoundCards, 3 + 8);
    EXPECT_EQ(board.m_nRunningCount, 0);  // only EndRound folds
}

TEST(CountingTest, EndRoundFoldsOnceAcrossReadsOfOneBettingPhase) {
    CTavrinBoard board;
    board.m_nRunningCount = 4;
    SetCards(board.m_handDealer, {2, 3});
    SetCards(board.m_cardsOnTable, {4, 5, 6});
    board.CountRound();
    board.EndRound();
    EXPECT_EQ(board.m_nRunningCount, 9);
    EXPECT_EQ(board.m_nCardsLeft, 307);
    EXPECT_EQ(board.m_nRoundCount, 0);
    EXPECT_EQ(board.m_nRoundCards, 0);
    board.EndRound();  // a second read of the same betting phase
    EXPECT_EQ(board.m_nRunningCount, 9);
    EXPECT_EQ(board.m_nCardsLeft, 307);
}

TEST(CountingTest, ShuffleDuringBettingPhaseRead) {
    CTavrinBoard board;
    board.m_nRunningCount = 6;
    board.m_nCardsLeft = 100;
    SetCards(board.m_handDealer, {2, K});
    SetCards(board.m_cardsOnTable, {5, 5, 9});
    board.CountRound();  // the last read of the round: +2, 5 cards
    ASSERT_EQ(board.m_nRoundCount, 2);

    // The new-shoe notice is seen by a betting-phase read: reset first, then the read ends by
    // folding the round; the cards still held come off the fresh shoe, the count stays 0.
    board.ResetShoe();
    EXPECT_EQ(board.m_nRunningCount, 0);
    EXPECT_EQ(board.m_nRoundCount, 0);
    EXPECT_EQ(board.m_nRoundCards, 5);
    EXPECT_EQ(board.m_nCardsLeft, 312);
    board.EndRound();
    EXPECT_EQ(board.m_nRunningCount, 0);
    EXPECT_EQ(board.m_nCardsLeft, 307);
    EXPECT_EQ(board.GetTrueCount(), 0);
}

TEST(BetPlanTest, BaseBetAndItsClicks) {
    const struct {
        int index, bet, clicks;
    } cases[] = {{0, 5, 0}, {1, 10, 1}, {2, 15, 2}, {3, 20, 3}, {4, 25, 4},
                 {5, 50, 9}, {6, 50, 0}, {-1, 50, 0}};
    for (const auto& c : cases) {
        CTavrinBoard board;
        board.m_nBaseBet = c.index;
        board.m_arrMoves = {Move(1, 2, 3, 4)};
        EXPECT_EQ(board.GetBaseBet(), c.bet) << c.index;
        board.AddBaseBetClicks();
        ASSERT_EQ(board.m_arrMoves.size(), 1u + c.clicks) << c.index;
        for (int i = 1; i <= c.clicks; ++i) EXPECT_EQ(board.m_arrMoves[i], BetUpMove());
    }
    EXPECT_EQ(BetUpMove(), Move(102, 136, 348, 452));
}

}  // namespace
}  // namespace tavrin::test
