// The advice in words: the letter agrees with what the play acts on, and the reason names the row,
// the up-card, the count index and the source.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Advice.h"
#include "engine/BetPlan.h"
#include "tests/engine/BoardFixture.h"

namespace tavrin::test {
namespace {

struct WordsCase {
    std::vector<int> hand;
    int up;
    bool count;
    int trueCount;
    const char* text;
};

TEST(AdviceTest, HandQuestionInWords) {
    const WordsCase cases[] = {
        {{10, 2}, 3, false, 0, "Hit \u2014 hard 12 against 3"},
        {{A, 6}, 5, false, 0, "Double \u2014 soft 17 against 5"},
        {{6, A}, 5, false, 0, "Double \u2014 soft 17 against 5"},
        {{8, 8}, A, false, 0, "Split \u2014 pair of 8s against ace"},
        {{A, A}, 6, false, 0, "Split \u2014 pair of aces against 6"},
        {{K, Q}, 6, false, 0, "Stand \u2014 hard 20 against 6"},
        {{2, 3}, 6, false, 0, "Hit \u2014 hard 5 against 6"},
        {{A, 2, 5}, 4, false, 0, "Stand \u2014 soft 18 against 4 (no double after two cards)"},
        {{2, 3, 4}, 3, false, 0, "Hit \u2014 hard 9 against 3 (no double after two cards)"},
        {{A, A, 9}, 6, false, 0, "Hit \u2014 hard 11 against 6 (no double after two cards)"},
        {{10, 6}, K, true, 4, "Stand \u2014 hard 16 against 10, true count +4 > index -1 (deviation)"},
        {{10, 6}, 10, true, -1, "Hit \u2014 hard 16 against 10, true count -1 \u2264 index -1 (basic)"},
        {{10, 2}, 7, true, 9, "Hit \u2014 hard 12 against 7"},  // a fixed cell names no count
        {{8, 8}, 10, true, -12,
         "Hit \u2014 hard 16 against 10, true count -12 \u2264 index -1 (deviation; 8s not split)"},
        {{A, 3, 4}, 3, true, 0,
         "Stand \u2014 soft 18 against 3, true count +0 > index -2 (basic; no double after two cards)"},
        {{A, 8}, 6, true, 0, "Double \u2014 soft 19 against 6, true count +0 > index -1 (deviation)"},
    };
    for (const WordsCase& c : cases) {
        CTavrinBoard board;
        for (int rank : c.hand) board.m_handPlayer.Add(Card(rank, kSuitSpades));
        SetCards(board.m_handDealer, {c.up, Down});
        board.m_bCardCount = c.count;
        SetTrueCount(board, c.trueCount);
        const Advice advice = ExplainAdvice(board, AdviceQuestion::kHand);
        EXPECT_EQ(advice.text, c.text);
        EXPECT_EQ(advice.letter, board.GetAdvice()) << c.text;
    }

    CTavrinBoard board;
    SetCards(board.m_handPlayer, {10, 6});
    EXPECT_EQ(ExplainAdvice(board, AdviceQuestion::kHand).text, "Stand \u2014 no dealer card");
    SetCards(board.m_handDealer, {Down});
    EXPECT_EQ(ExplainAdvice(board, AdviceQuestion::kHand).text, "Stand \u2014 dealer's up-card not read");
}

// The table question follows the play step: nothing without an action, the bet while betting,
// the sleeve card before the chart, and the double button decides a D.
TEST(AdviceTest, TableQuestionFollowsThePlan) {
    CTavrinBoard board;
    const auto words = [&] { return ExplainAdvice(board, AdviceQuestion::kTable); };
    SetCards(board.m_handPlayer, {A, 7});
    SetCards(board.m_handDealer, {4});
    EXPECT_EQ(words().letter, kAdviceNone) << "no action shown";
    EXPECT_EQ(words().text, "");

    board.m_bActionShown = true;
    board.m_bDoubleOffered = 1;
    EXPECT_EQ(words().text, "Double \u2014 soft 18 against 4");
    board.m_bDoubleOffered = 0;
    EXPECT_EQ(words().letter, 'S');
    EXPECT_EQ(words().text, "Stand \u2014 soft 18 against 4 (no double offered)");
    SetCards(board.m_handPlayer, {6, 5});
    EXPECT_EQ(words().text, "Hit \u2014 hard 11 against 4 (no double offered)");

    board.m_cardSleeve = Card(9, kSuitClubs);  // 11 + 9
    board.m_bUseWild = 1;
    EXPECT_EQ(words().letter, kAdviceUseSleeve);
    EXPECT_EQ(words().text, "Use the sleeve card \u2014 makes 20");
    board.m_bUseWild = 0;
    EXPECT_EQ(words().letter, 'H');

    SetCards(board.m_handPlayer, {10});
    EXPECT_EQ(words().letter, kAdviceNone) << "one card";

    board.m_bBetting = true;
    const struct {
        int betValue;
        bool count;
        int baseBet, trueCount;
        const char* text;
    } bets[] = {
        {0, false, 0, 0, "Keep the bet \u2014 Bet Value Current"},
        {3, false, 0, 0, "Bet 15 \u2014 Bet Value 15"},
        {6, false, 0, 0, "Bet 50 \u2014 Bet Value 50"},
        {-1, false, 0, 0, "Bet 5 \u2014 no Bet Value chosen"},
        {0, true, 1, 1, "Bet 10 \u2014 true count +1: 1 unit of 10"},
        {0, true, 1, 3, "Bet 20 \u2014 true count +3: 2 units of 10"},
        {0, true, 0, 9, "Bet 25 \u2014 true count +9: 5 units of 5"},
    };
    for (const auto& b : bets) {
        board.m_nBetValue = b.betValue;
        board.m_bCardCount = b.count;
        board.m_nBaseBet = b.baseBet;
        SetTrueCount(board, b.trueCount);
        EXPECT_EQ(words().letter, kAdviceBet);
        EXPECT_EQ(words().text, b.text);
    }
    board.m_bCardCount = 0;
    board.m_nBetValue = kBetValueRandom;
    board.m_bNewRandomBet = true;
    EXPECT_EQ(words().text, "Bet a random amount \u2014 Bet Value Random");
    board.m_bNewRandomBet = false;
    board.m_nRandomBet = 2;
    EXPECT_EQ(words().text, "Bet 10 \u2014 Bet Value Random");
}

TEST(AdviceTest, InsuranceQuestion) {
    CTavrinBoard board;
    const auto words = [&] { return ExplainAdvice(board, AdviceQuestion::kInsurance); };
    SetTrueCount(board, 2);
    EXPECT_EQ(words().letter, kAdviceDeclineInsurance);
    EXPECT_EQ(words().text, "Decline insurance \u2014 true count +2 < 3");
    SetTrueCount(board, 3);
    EXPECT_EQ(words().letter, kAdviceBuyInsurance);
    EXPECT_EQ(words().text, "Buy insurance \u2014 true count +3 \u2265 3");
    SetTrueCount(board, -4);
    board.m_bBuyInsurance = 1;
    EXPECT_EQ(words().text, "Buy insurance \u2014 Buy Insurance is on");
}

}  // namespace
}  // namespace tavrin::test
