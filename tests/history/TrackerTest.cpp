// Hands from a stream of reads: one hand per round whatever the number of reads, its decisions
// with the advice and the move, the result, pushes, end-of-game tokens apart, insurance.

#include "history/HandTracker.h"
#include "tests/history/HistoryFixture.h"

namespace tavrin::history {
namespace {

using test::C;
using test::Turn;

class Table {
public:
    // The board's running tally and games as the reader leaves them.
    int totalWon = 0;
    int games = 0;
    HandTracker tracker;
    HandTracker::Output out;

    void Read(TableView v, char advice = '\0', const char* text = "") {
        v.totalWon = totalWon;
        v.games = games;
        v.advice = advice;
        v.adviceText = text;
        tracker.OnRead(v, out);
    }
    void Betting(int bet = 10) {
        TableView v;
        v.onTable = true;
        v.betting = true;
        v.betAmount = bet;
        Read(v);
    }
    void Result(std::vector<SeenCard> player, std::vector<SeenCard> dealer, int amount) {
        totalWon += amount;
        TableView v = Turn(std::move(player), std::move(dealer));
        v.hitShown = v.standShown = false;
        Read(v);
    }
    void Prompt(bool clicked, char insurance) {
        TableView v;
        v.promptClicked = clicked;
        v.insuranceAdvice = insurance;
        Read(v);
    }
};

TEST(HandTracker, PlayerHandWithHitAndStandIsOneHandWhateverTheReads) {
    Table t;
    t.Betting();
    t.Betting();
    for (int i = 0; i < 3; ++i) t.Read(Turn({C(5, 2), C(4, 1)}, {C(10, 3), C(101, 0)}), 'D', "Double — hard 9 against 10");
    // The user hit instead; reads of the new situation repeat.
    for (int i = 0; i < 2; ++i) t.Read(Turn({C(5, 2), C(4, 1), C(7, 4)}, {C(10, 3), C(101, 0)}), 'S', "Stand — hard 16");
    t.Result({C(5, 2), C(4, 1), C(7, 4)}, {C(10, 3), C(9, 2)}, -10);
    t.Result({C(5, 2), C(4, 1), C(7, 4)}, {C(10, 3), C(9, 2)}, 0);  // later reads of the result add nothing
    t.Betting();

    ASSERT_EQ(t.out.hands.size(), 1u);
    const HandRecord& h = t.out.hands[0];
    EXPECT_EQ(h.seq, 1);
    EXPECT_EQ(h.game, 1);
    EXPECT_EQ(h.bet, 10);
    EXPECT_EQ(h.playerCards, "5H 4D");
    EXPECT_EQ(h.playerFinal, "5H 4D 7C");
    EXPECT_EQ(h.dealerCards, "10S 9H");
    EXPECT_EQ(h.upCard, "10S");
    EXPECT_EQ(h.result, -10);
    EXPECT_FALSE(h.insuranceOffered);
    ASSERT_EQ(h.decisions.size(), 2u);
    EXPECT_EQ(h.decisions[0].advice, 'D');
    EXPECT_EQ(h.decisions[0].move, 'H');
    EXPECT_EQ(h.decisions[0].reason, "Double — hard 9 against 10");
    EXPECT_EQ(h.decisions[0].cardsInView, "5H 4D vs 10S ??");
    EXPECT_FALSE(h.decisions[0].byAutoPlay);
    EXPECT_EQ(h.decisions[1].advice, 'S');
    EXPECT_EQ(h.decisions[1].move, 'S');
}

TEST(HandTracker, PushClosesAtTheBettingPhaseAndHandsAreNumbered) {
    Table t;
    t.Betting();
    t.Read(Turn({C(10), C(8)}, {C(10), C(101)}), 'S');
    t.Result({C(10), C(8)}, {C(10), C(8)}, 0);
    EXPECT_TRUE(t.out.hands.empty());  // a push reads as 0: the hand waits for the next bet
    t.Betting();
    t.Read(Turn({C(10), C(9)}, {C(6), C(101)}), 'S');
    t.Result({C(10), C(9)}, {C(6), C(10), C(8)}, 10);
    ASSERT_EQ(t.out.hands.size(), 2u);
    EXPECT_EQ(t.out.hands[0].result, 0);
    EXPECT_EQ(t.out.hands[0].decisions.at(0).move, 'S');
    EXPECT_EQ(t.out.hands[1].seq, 2);
    EXPECT_EQ(t.out.hands[1].result, 10);
}

TEST(HandTracker, ClickedMoveIsRecordedAsAutoPlay) {
    Table t;
    t.Betting();
    t.Read(Turn({C(8), C(8)}, {C(10), C(101)}), 'P', "Split — a pair of 8s");
    t.tracker.OnClicked('P');
    t.Read(Turn({C(8), C(8)}, {C(10), C(101)}), 'P');  // the game has not moved yet
    t.Read(Turn({C(8), C(3)}, {C(10), C(101)}), 'H');
    t.tracker.OnClicked('H');
    t.Read(Turn({C(8), C(3), C(9)}, {C(10), C(101)}), 'S');
    t.tracker.OnClicked('S');
    t.Read(Turn({C(8, 2), C(10)}, {C(10), C(101)}), 'S');  // the second split hand
    t.tracker.OnClicked('S');
    t.Result({C(8, 2), C(10)}, {C(10), C(7)}, 20);
    ASSERT_EQ(t.out.hands.size(), 1u);
    const auto& d = t.out.hands[0].decisions;
    ASSERT_EQ(d.size(), 4u);
    const char moves[] = {'P', 'H', 'S', 'S'};
    for (std::size_t i = 0; i < d.size(); ++i) {
        EXPECT_EQ(d[i].move, moves[i]) << i;
        EXPECT_TRUE(d[i].byAutoPlay) << i;
        EXPECT_EQ(d[i].order, static_cast<int>(i) + 1);
    }
    EXPECT_EQ(t.out.hands[0].playerCards, "8S 8S");
    EXPECT_EQ(t.out.hands[0].playerFinal, "8H 10S");
}

TEST(HandTracker, EndOfGameTokensAreAGameNotAHand) {
    Table t;
    t.Betting();
    t.Read(Turn({C(10), C(9)}, {C(6), C(101)}), 'S');
    t.Result({C(10), C(9)}, {C(6), C(10), C(8)}, 10);
    // The badge: not the table; the tally grows by the tokens and counts a game.
    t.totalWon += 250;
    t.games += 1;
    t.Read(TableView{});
    t.Betting();
    t.Read(Turn({C(10), C(7)}, {C(9), C(101)}), 'S');
    t.Result({C(10), C(7)}, {C(9), C(10)}, -10);
    ASSERT_EQ(t.out.hands.size(), 2u);
    ASSERT_EQ(t.out.games.size(), 1u);
    EXPECT_EQ(t.out.games[0].tokens, 250);
    EXPECT_EQ(t.out.games[0].game, 1);
    EXPECT_EQ(t.out.hands[0].game, 1);
    EXPECT_EQ(t.out.hands[1].game, 2);
    EXPECT_EQ(t.out.hands[0].result + t.out.hands[1].result, 0);
}

TEST(HandTracker, InsuranceTakenOnlyWhenTheProgramAnswered) {
    for (const bool clicked : {true, false}) {
        Table t;
        t.Betting();
        t.Prompt(clicked, 'Y');
        t.Read(Turn({C(10), C(9)}, {C(14), C(101)}), 'S');
        t.Result({C(10), C(9)}, {C(14), C(7)}, -15);
        ASSERT_EQ(t.out.hands.size(), 1u);
        EXPECT_TRUE(t.out.hands[0].insuranceOffered);
        if (clicked)
            EXPECT_EQ(t.out.hands[0].insuranceTaken, std::optional<bool>(true));
        else
            EXPECT_FALSE(t.out.hands[0].insuranceTaken.has_value());
    }
}

TEST(HandTracker, RoundSeenOnlyAtItsResultIsStillAHand) {
    Table t;
    t.Betting();
    t.Result({C(14), C(13)}, {C(9), C(7)}, 15);  // a blackjack: no decision at all
    ASSERT_EQ(t.out.hands.size(), 1u);
    EXPECT_TRUE(t.out.hands[0].decisions.empty());
    EXPECT_EQ(t.out.hands[0].result, 15);
    t.Result({C(14), C(13)}, {C(9), C(7)}, 0);
    EXPECT_EQ(t.out.hands.size(), 1u);
}

}  // namespace
}  // namespace tavrin::history
