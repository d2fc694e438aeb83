// The statistics of a set of hands and their CSV: chips and tokens apart, advice followed and the
// departures with their cost, groups by starting hand and true count, insurance, RFC 4180 quoting.

#include "history/Csv.h"
#include "history/Summary.h"
#include "tests/history/HistoryFixture.h"
#include "tests/history/SampleHistory.h"

namespace tavrin::history {
namespace {

HandRow Hand(int seq, const char* player, const char* dealer, int bet, int result, int tc = 0) {
    HandRow h;
    h.id = seq;
    h.sessionId = 1;
    h.seq = seq;
    h.playedAt = 1700000000000LL + seq * 60000LL;
    h.bet = bet;
    h.playerCards = player;
    h.dealerCards = dealer;
    h.result = result;
    h.trueCount = tc;
    return h;
}

DecisionRow Decision(int seq, char advice, char move, int handResult) {
    DecisionRow d;
    d.sessionId = 1;
    d.handSeq = seq;
    d.advice = advice;
    d.move = move;
    d.handResult = handResult;
    d.cardsInView = "10H 6S vs 10C ??";
    d.reason = "Hit — hard 16 against 10";
    return d;
}

TEST(Summary, ChipsTokensAdviceGroupsAndInsurance) {
    std::vector<HandRow> hands = {
        Hand(1, "10H 6S", "10C 9D", 10, -10, -4),
        Hand(2, "8S 8D", "6C 10D 9H", 10, 20, 0),
        Hand(3, "AH 7C", "9C 9D", 20, -20, 5),
        Hand(4, "KH QS", "AC KD", 10, -5, 3),  // insured against a blackjack: -10 + 10 ... + stake
    };
    hands[3].insuranceOffered = true;
    hands[3].insuranceTaken = 1;
    const std::vector<DecisionRow> decisions = {
        Decision(1, 'H', 'S', -10),  // departure, lost: costs 10
        Decision(2, 'P', 'P', 20),
        Decision(3, 'S', 'H', -20),  // departure, lost: costs 20
        Decision(3, 'S', '?', -20),  // not seen: neither followed nor departed
        Decision(4, 'S', 'D', 5),    // departure, not lost: costs nothing
    };
    const std::vector<GameRow> games = {{1, 1, 1700000000000LL + 300000, 250}};
    const Summary s = Summarize(hands, decisions, games);

    EXPECT_EQ(s.hands, 4);
    EXPECT_EQ(s.net, -15);
    EXPECT_EQ(s.bestWin, 20);
    EXPECT_EQ(s.tokens, 250);
    EXPECT_EQ(s.games, 1);
    EXPECT_EQ(s.decisions, 4);
    EXPECT_EQ(s.followed, 1);
    EXPECT_EQ(s.unknownMoves, 1);
    ASSERT_EQ(s.departures.size(), 3u);
    EXPECT_EQ(s.departureCost, 30);
    EXPECT_EQ(s.departures[2].cost, 0);
    EXPECT_EQ(s.bankroll, (std::vector<int>{-10, 10, -10, -15}));

    ASSERT_EQ(s.byClass.size(), 3u);
    EXPECT_EQ(s.byClass[0].name, "hard");
    EXPECT_EQ(s.byClass[0].hands, 2);
    EXPECT_EQ(s.byClass[1].name, "soft");
    EXPECT_EQ(s.byClass[1].net, -20);
    EXPECT_EQ(s.byClass[2].name, "pair");
    EXPECT_EQ(s.byClass[2].net, 20);
    ASSERT_EQ(s.byTrueCount.size(), 3u);  // -4 and +5 fall into the end buckets, +5 beside +3
    EXPECT_EQ(s.byTrueCount[0].name, "<= -3");
    EXPECT_EQ(s.byTrueCount[1].name, "0");
    EXPECT_EQ(s.byTrueCount[2].name, ">= +3");
    EXPECT_EQ(s.byTrueCount[2].hands, 2);

    EXPECT_EQ(s.insuranceOffered, 1);
    EXPECT_EQ(s.insuranceTaken, 1);
    EXPECT_EQ(s.insuranceNet, 10);  // stake 5, paid 2 to 1 against the dealer's blackjack

    ASSERT_EQ(s.sessions.size(), 1u);
    EXPECT_EQ(s.sessions[0].hands, 4);
    EXPECT_EQ(s.sessions[0].tokens, 250);
    EXPECT_EQ(s.sessions[0].playedMs, 300000 - 60000);

    const std::string text = FormatSummary(s);
    EXPECT_EQ(text.substr(text.rfind('\n', text.size() - 2) + 1), "hands 4 net -15\n");
    EXPECT_NE(text.find("Advice followed: 1 of 4"), std::string::npos) << text;
}

TEST(Summary, StartingHandClasses) {
    EXPECT_STREQ(StartingHandClass("8S 8D"), "pair");
    EXPECT_STREQ(StartingHandClass("AS AD"), "pair");
    EXPECT_STREQ(StartingHandClass("KS QD"), "hard");
    EXPECT_STREQ(StartingHandClass("10S 10D"), "pair");
    EXPECT_STREQ(StartingHandClass("6C AD"), "soft");
}

TEST(Csv, Rfc4180Quoting) {
    EXPECT_EQ(CsvField("plain"), "plain");
    EXPECT_EQ(CsvField("a,b"), "\"a,b\"");
    EXPECT_EQ(CsvField("say \"hi\""), "\"say \"\"hi\"\"\"");
    EXPECT_EQ(CsvField("two\nlines"), "\"two\nlines\"");
    EXPECT_EQ(CsvRecord({"a", "", "c,d"}), "a,,\"c,d\"\r\n");

    DecisionRow d = Decision(7, 'H', 'S', -10);
    d.reason = "Hit — hard 16, \"really\"";
    const std::string csv = DecisionsCsv({d});
    EXPECT_EQ(csv.substr(0, csv.find("\r\n")),
              "session,hand_seq,order,cards_in_view,advice,reason,true_count,move,made_by,hand_result");
    EXPECT_NE(csv.find(",\"Hit — hard 16, \"\"really\"\"\",0,S,player,-10\r\n"), std::string::npos) << csv;
    const std::string hands = HandsCsv({Hand(1, "10H 6S", "10C 9D", 10, -10)});
    EXPECT_NE(hands.find("\r\n1,0,1,2023-11-14T22:14:20Z,10,10H 6S,,10C 9D,,,0,,-10,0\r\n"), std::string::npos)
        << hands;
}

}  // namespace
}  // namespace tavrin::history

namespace tavrin::history {
namespace {

class LoadSummaryTest : public test::HistoryDirTest {};

void ExpectSame(const Summary& a, const Summary& b) {
    EXPECT_EQ(a.hands, b.hands);
    EXPECT_EQ(a.net, b.net);
    EXPECT_EQ(a.bestWin, b.bestWin);
    EXPECT_EQ(a.games, b.games);
    EXPECT_EQ(a.tokens, b.tokens);
    EXPECT_EQ(a.decisions, b.decisions);
    EXPECT_EQ(a.followed, b.followed);
    EXPECT_EQ(a.unknownMoves, b.unknownMoves);
    EXPECT_EQ(a.departureCost, b.departureCost);
    ASSERT_EQ(a.departures.size(), b.departures.size());
    for (std::size_t i = 0; i < a.departures.size(); ++i) {
        EXPECT_EQ(a.departures[i].handSeq, b.departures[i].handSeq);
        EXPECT_EQ(a.departures[i].move, b.departures[i].move);
        EXPECT_EQ(a.departures[i].cost, b.departures[i].cost);
    }
    ASSERT_EQ(a.byClass.size(), b.byClass.size());
    for (std::size_t i = 0; i < a.byClass.size(); ++i) {
        EXPECT_EQ(a.byClass[i].name, b.byClass[i].name);
        EXPECT_EQ(a.byClass[i].hands, b.byClass[i].hands);
        EXPECT_EQ(a.byClass[i].net, b.byClass[i].net);
    }
    ASSERT_EQ(a.byTrueCount.size(), b.byTrueCount.size());
    for (std::size_t i = 0; i < a.byTrueCount.size(); ++i) {
        EXPECT_EQ(a.byTrueCount[i].name, b.byTrueCount[i].name);
        EXPECT_EQ(a.byTrueCount[i].net, b.byTrueCount[i].net);
    }
    EXPECT_EQ(a.insuranceOffered, b.insuranceOffered);
    EXPECT_EQ(a.insuranceTaken, b.insuranceTaken);
    EXPECT_EQ(a.insuranceNet, b.insuranceNet);
    EXPECT_EQ(a.bankroll, b.bankroll);
    ASSERT_EQ(a.sessions.size(), b.sessions.size());
    for (std::size_t i = 0; i < a.sessions.size(); ++i) {
        EXPECT_EQ(a.sessions[i].id, b.sessions[i].id);
        EXPECT_EQ(a.sessions[i].hands, b.sessions[i].hands);
        EXPECT_EQ(a.sessions[i].net, b.sessions[i].net);
        EXPECT_EQ(a.sessions[i].bestWin, b.sessions[i].bestWin);
        EXPECT_EQ(a.sessions[i].games, b.sessions[i].games);
        EXPECT_EQ(a.sessions[i].tokens, b.sessions[i].tokens);
    }
}

// The file's grouped queries give what the rows give, for every kind of filter.
TEST_F(LoadSummaryTest, AgreesWithTheRows) {
    const std::string path = PathOf("history.sqlite");
    ASSERT_TRUE(test::WriteSampleHistory(path, 3, 150));
    HistoryDb db;
    ASSERT_TRUE(db.Open(path).ok);
    const HistoryFilter filters[] = {{}, {2, 0, 0}, {0, 1765000000000LL + 3600LL * 1000 * 20, 0}, {-1, 0, 0}};
    for (const HistoryFilter& f : filters) {
        SCOPED_TRACE("session " + std::to_string(f.sessionId) + " from " + std::to_string(f.fromMs));
        std::vector<HandRow> hands;
        std::vector<DecisionRow> decisions;
        std::vector<GameRow> games;
        std::string error;
        ASSERT_TRUE(LoadHands(db, f, hands, error) && LoadDecisions(db, f, decisions, error) &&
                    LoadGames(db, f, games, error));
        Summary fromFile;
        ASSERT_TRUE(LoadSummary(db, f, fromFile, error)) << error;
        ExpectSame(fromFile, Summarize(hands, decisions, games));
    }
}

}  // namespace
}  // namespace tavrin::history
