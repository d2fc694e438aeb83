// The bet plan and the play plan, as the play step builds them from the table as read.

#include <gtest/gtest.h>

#include "autoplay/AutoPlayer.h"
#include "autoplay/Moves.h"
#include "platform/sim/SimDesktop.h"

namespace tavrin {
namespace {

MoveList BetPlan(int upClicks) {
    MoveList m(9, moves::BetDown());
    for (int i = 0; i < upClicks; ++i) m.push_back(moves::BetUp());
    m.push_back(moves::Deal());
    return m;
}
const MoveList kDealAlone = {moves::Deal()};

struct PlanFixture : ::testing::Test {
    SimDesktop desktop;
    CTavrinBoard board{desktop};

    void Betting(int betValue, int chipIndex, int betAmount) {
        board.m_bActionShown = true;
        board.m_bBetting = true;
        board.m_nBetValue = betValue;
        board.m_nChipIndex = chipIndex;
        board.m_nBetAmount = betAmount;
    }
    void Playing(std::initializer_list<int> ranks, int dealerRank) {
        board.m_bActionShown = true;
        board.m_bBetting = false;
        board.m_handPlayer.RemoveAll();
        for (int r : ranks) board.m_handPlayer.Add(Card(r, kSuitSpades));
        board.m_handDealer.RemoveAll();
        board.m_handDealer.Add(Card(dealerRank, kSuitHearts));
    }
    MoveList Plan() {
        AutoPlayer::PlanMoves(board);
        return board.m_arrMoves;
    }
};

TEST_F(PlanFixture, BetValueMode) {
    struct Case {
        const char* what;
        int betValue, chipIndex, amount;
        MoveList want;
    } cases[] = {
        {"Current", 0, 1, 10, kDealAlone},
        {"20 over a 10 bet", 4, 2, 10, BetPlan(3)},
        {"20 with the 20 label", 4, 4, 10, kDealAlone},
        {"20 with no label, amount 20", 4, 1, 20, kDealAlone},
        {"5 with no label", 1, 1, 0, kDealAlone},
        {"50", 6, 1, 5, BetPlan(9)},
        {"no selection", -1, 1, 15, BetPlan(0)},
        {"no selection, nothing on the table", -1, 1, 0, kDealAlone},
    };
    for (const Case& c : cases) {
        Betting(c.betValue, c.chipIndex, c.amount);
        EXPECT_EQ(Plan(), c.want) << c.what;
    }
}

TEST_F(PlanFixture, CountModeScalesTheBaseBet) {
    board.m_bCardCount = 1;
    board.m_nBaseBet = 1;  // 10
    struct Case {
        int runningCount;  // a full shoe: the true count is running / 6
        int chipIndex, amount;
        MoveList want;
        int units;
    } cases[] = {
        {6, 1, 5, BetPlan(1), 1},     // tc 1
        {18, 1, 5, BetPlan(2), 2},    // tc 3: amount 20
        {54, 1, 5, BetPlan(5), 5},    // tc 9: amount 50
        {18, 1, 20, kDealAlone, 2},   // the table already shows 20
        {18, 3, 5, BetPlan(2), 2},    // a chip label does not cut the count plan short
    };
    for (const Case& c : cases) {
        Betting(0, c.chipIndex, c.amount);
        board.m_nRunningCount = c.runningCount;
        board.m_nCardsLeft = 312;
        EXPECT_EQ(Plan(), c.want) << c.runningCount;
        EXPECT_EQ(board.m_nBetUnits, c.units);
        EXPECT_EQ(board.m_nWantedChip, 1);
    }

    board.m_nBaseBet = 0;  // 5: never a bet-up click
    Betting(0, 1, 10);
    board.m_nRunningCount = 54;
    EXPECT_EQ(Plan(), BetPlan(0));
    Betting(0, 1, 25);  // 5 x 5 units on the table already
    EXPECT_EQ(Plan(), kDealAlone);
}

TEST_F(PlanFixture, RandomBetIsKeptUntilAOneMovePlanWasPlayed) {
    std::srand(7);
    Betting(7, 1, 0);
    board.m_bNewRandomBet = true;
    Plan();
    const int drawn = board.m_nRandomBet;
    EXPECT_GE(drawn, 1);
    EXPECT_LE(drawn, 5);
    EXPECT_FALSE(board.m_bNewRandomBet);
    for (int i = 0; i < 20; ++i) {
        Plan();
        EXPECT_EQ(board.m_nRandomBet, drawn);
    }
}

TEST_F(PlanFixture, PlayPlan) {
    Playing({10}, 10);
    board.m_bHitShown = true;
    EXPECT_TRUE(Plan().empty()) << "one card: no plan";

    Playing({10, 6}, 10);
    board.m_bHitShown = true;
    EXPECT_EQ(Plan(), MoveList{moves::Hit()});
    board.m_bHitShown = false;
    EXPECT_TRUE(Plan().empty()) << "no hit button";

    Playing({10, 6}, 10);
    board.m_cardSleeve = Card(5, kSuitClubs);
    board.m_bUseWild = 1;
    EXPECT_EQ(Plan(), MoveList{moves::Sleeve()});
    board.m_bUseWild = 0;
    board.m_bHitShown = true;
    EXPECT_EQ(Plan(), MoveList{moves::Hit()});
    board.m_cardSleeve = Card();

    Playing({6, 5}, 6);  // 11 against 6: double
    board.m_bDoubleOffered = 1;
    EXPECT_EQ(Plan(), MoveList{moves::Double()});
    board.m_bDoubleOffered = 0;
    board.m_bHitShown = true;
    EXPECT_EQ(Plan(), MoveList{moves::Hit()});

    // A soft 18's D without a double button stands; with more than two cards it stands too.
    Playing({kRankAce, 7}, 4);
    board.m_bDoubleOffered = 0;
    EXPECT_EQ(Plan(), MoveList{moves::Stand()});
    board.m_bDoubleOffered = 1;
    EXPECT_EQ(Plan(), MoveList{moves::Double()});
    Playing({kRankAce, 2, 5}, 4);
    EXPECT_EQ(Plan(), MoveList{moves::Stand()});
    board.m_bDoubleOffered = 0;

    Playing({10, 8}, 6);
    EXPECT_EQ(Plan(), MoveList{moves::Stand()});
    Playing({8, 8}, 6);
    EXPECT_EQ(Plan(), MoveList{moves::Split()});

    board.m_bActionShown = false;
    EXPECT_TRUE(Plan().empty()) << "no action shown";
}

}  // namespace
}  // namespace tavrin
