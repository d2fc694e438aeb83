// The Advice setting's computed modes on the board: the rules' chart, the count indices over it,
// the exact play for the cards seen, and the values in words.

#include <gtest/gtest.h>

#include "engine/Advice.h"
#include "engine/Board.h"
#include "tests/engine/BoardFixture.h"

namespace tavrin {
namespace {

using test::A;
using test::K;
using test::SetCards;
using test::SetTrueCount;

constexpr int kModeRulesChart = 1, kModeIndices = 2, kModeExact = 3;

// With the default rules the computed chart is the built-in one: every two-card hand against
// every up-card gets the same letter in both modes.
TEST(ModeAdvice, RulesChartForTheDefaultRulesIsTheBuiltinChart) {
    CTavrinBoard board;
    const int ranks[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, A};
    for (int up : ranks)
        for (int a : ranks)
            for (int b : ranks) {
                SetCards(board.m_handDealer, {up});
                SetCards(board.m_handPlayer, {a, b});
                board.m_nAdvice = 0;
                const char builtin = board.GetAdvice();
                board.m_nAdvice = kModeRulesChart;
                EXPECT_EQ(board.GetAdvice(), builtin) << a << "," << b << " v " << up;
            }
}

TEST(ModeAdvice, RulesChartFollowsTheTablesRules) {
    CTavrinBoard board;
    board.m_nAdvice = kModeRulesChart;
    board.m_strRules = "6D H17 DAS";
    SetCards(board.m_handDealer, {A});
    SetCards(board.m_handPlayer, {6, 5});
    EXPECT_EQ(board.GetAdvice(), 'D');
    SetCards(board.m_handPlayer, {6, 3, 2});  // three cards: the double becomes a hit
    EXPECT_EQ(board.GetAdvice(), 'H');
    SetCards(board.m_handDealer, {2});
    SetCards(board.m_handPlayer, {A, 7});
    EXPECT_EQ(board.GetAdvice(), 'D');
    SetCards(board.m_handPlayer, {A, 3, 4});  // soft 18 of three cards: Ds stands
    EXPECT_EQ(board.GetAdvice(), 'S');
    // Unreadable words leave the defaults: the built-in play.
    board.m_strRules = "6D S99";
    SetCards(board.m_handDealer, {A});
    SetCards(board.m_handPlayer, {6, 5});
    EXPECT_EQ(board.GetAdvice(), 'H');
}

TEST(ModeAdvice, WordsNameTheSourceAndEveryPlaysValue) {
    CTavrinBoard board;
    board.m_nAdvice = kModeRulesChart;
    SetCards(board.m_handDealer, {K});
    SetCards(board.m_handPlayer, {10, 6});
    const Advice advice = ExplainAdvice(board, AdviceQuestion::kHand);
    EXPECT_EQ(advice.letter, 'H');
    EXPECT_EQ(advice.text,
              "Hit \u2014 hard 16 against 10 (chart for 6D S17 DAS DOA SP4 NS PEEK 3:2): "
              "Hit -53.5 % \u00b7 Stand -54.1 % \u00b7 Double -106.9 %");

    board.m_strRules = "6D S17 DAS LS";
    const Advice surrender = ExplainAdvice(board, AdviceQuestion::kHand);
    EXPECT_EQ(surrender.letter, 'H');  // the play step has no surrender: the cell's other play
    EXPECT_NE(surrender.text.find("surrender where the table offers it"), std::string::npos)
        << surrender.text;
    EXPECT_NE(surrender.text.find("Surrender -50.0 % \u00b7 Hit -53.5 %"), std::string::npos)
        << surrender.text;
}

TEST(ModeAdvice, CountIndicesDecideTheirCells) {
    CTavrinBoard board;
    board.m_nAdvice = kModeIndices;
    const struct {
        int up;
        std::initializer_list<int> hand;
        int tc;
        char letter;
    } cases[] = {
        {10, {10, 6}, 0, 'S'},  {10, {10, 6}, -1, 'H'}, {3, {10, 2}, 2, 'S'},  {3, {10, 2}, 1, 'H'},
        {6, {K, 10}, 4, 'P'},   {6, {K, K}, 3, 'S'},    {A, {6, 4}, 4, 'D'},   {A, {6, 4}, 3, 'H'},
        {2, {10, 3}, -1, 'S'},  {2, {10, 3}, -2, 'H'},  {9, {10, 6}, 5, 'S'},  {7, {10, 6}, 9, 'H'},
    };
    for (const auto& c : cases) {
        SetCards(board.m_handDealer, {c.up});
        SetCards(board.m_handPlayer, c.hand);
        SetTrueCount(board, c.tc);
        EXPECT_EQ(board.GetAdvice(), c.letter) << "up " << c.up << " tc " << c.tc;
    }
    // A pair of a king and a ten is no pair for the built-in chart but two tens for the engine.
    SetCards(board.m_handDealer, {6});
    SetCards(board.m_handPlayer, {K, 10});
    SetTrueCount(board, 4);
    EXPECT_NE(ExplainAdvice(board, AdviceQuestion::kHand).text.find("index T,T v 6: Split at +4 or more"),
              std::string::npos);
}

TEST(ModeAdvice, ExactForThisShoeUsesTheCardsSeen) {
    CTavrinBoard board;
    board.m_nAdvice = kModeExact;
    SetCards(board.m_handDealer, {10});
    SetCards(board.m_handPlayer, {10, 6});
    EXPECT_EQ(board.GetAdvice(), 'H');
    // Seen: most of the small cards. Drawing to 16 now busts too often.
    for (int v = 1; v <= 5; ++v) board.m_arrSeen[v] = 16;
    EXPECT_EQ(board.GetAdvice(), 'S');
    EXPECT_NE(ExplainAdvice(board, AdviceQuestion::kHand).text.find("(exact for this shoe): Stand"),
              std::string::npos);
    // A continuous shuffler forgets them.
    board.m_strRules = "CSM";
    EXPECT_EQ(board.GetAdvice(), 'H');
}

TEST(ModeAdvice, TheBoardCountsTheCardsSeenSinceTheShuffle) {
    CTavrinBoard board;
    SetCards(board.m_handDealer, {A, 5});
    SetCards(board.m_cardsOnTable, {K, 10, 2, test::Down});
    board.CountRound();
    board.CountRound();  // every read recomputes the round: counted once
    board.EndRound();
    board.EndRound();    // folded once
    EXPECT_EQ(board.m_arrSeen[kAceIndex], 1);
    EXPECT_EQ(board.m_arrSeen[kTenIndex], 2);
    EXPECT_EQ(board.m_arrSeen[ValueIndex(5)], 1);
    EXPECT_EQ(board.m_arrSeen[ValueIndex(2)], 1);
    board.ResetShoe();
    for (int v = 0; v < kValueCount; ++v) EXPECT_EQ(board.m_arrSeen[v], 0);
}

TEST(ModeAdvice, HandsItCannotReadFallBackToTheBuiltinChart) {
    CTavrinBoard board;
    board.m_nAdvice = kModeExact;
    SetCards(board.m_handDealer, {test::Down});
    SetCards(board.m_handPlayer, {10, 6});
    EXPECT_EQ(board.GetAdvice(), 'S');  // the built-in rule for an unread up-card
    SetCards(board.m_handDealer, {10});
    SetCards(board.m_handPlayer, {10, 6, 9});  // bust
    board.m_nAdvice = 0;
    const char builtin = board.GetAdvice();
    board.m_nAdvice = kModeExact;
    EXPECT_EQ(board.GetAdvice(), builtin);
    board.m_nAdvice = 7;  // out of range: the built-in chart
    SetCards(board.m_handPlayer, {10, 6});
    EXPECT_EQ(board.GetAdvice(), 'H');
}

}  // namespace
}  // namespace tavrin
