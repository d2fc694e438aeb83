#pragma once
// A history that looks like real play, for the window's tests, its picture in the guide and the
// benchmarks: sessions of hands with random cards and results, a decision or two per hand with
// the odd departure from the advice, an insurance question now and then, a game every 10 hands.

#include <random>
#include <string>

#include <sqlite3.h>

#include "history/HistoryDb.h"

namespace tavrin::test {

inline std::string RandomCard(std::mt19937& r) {
    static const char* kRanks[] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"};
    static const char kSuits[] = {'D', 'H', 'S', 'C'};
    return std::string(kRanks[r() % 13]) + kSuits[r() % 4];
}

// Writes `sessions` sessions of `hands` hands each to `path` (created, or added to). One
// transaction per session keeps large histories quick to make. False when the file cannot be
// written.
inline bool WriteSampleHistory(const std::string& path, int sessions, int hands, unsigned seed = 7,
                               std::int64_t startMs = 1765000000000LL) {
    history::HistoryDb db;
    if (!db.Open(path).ok) return false;
    std::mt19937 r(seed);
    std::int64_t t = startMs;
    static const char kMoves[] = {'H', 'S', 'D', 'P'};
    for (int s = 0; s < sessions; ++s) {
        history::SessionRecord session;
        session.startedAt = t;
        session.settings = "CardCount=1; BetValue=3";
        if (!db.BeginSession(session)) return false;
        sqlite3_exec(db.Handle(), "BEGIN", nullptr, nullptr, nullptr);
        for (int i = 1; i <= hands; ++i) {
            history::HandRecord h;
            h.sessionId = session.id;
            h.game = 1 + (i - 1) / 10;
            h.seq = i;
            h.playedAt = t += 4000 + static_cast<int>(r() % 4000);
            h.bet = 5 * (1 + static_cast<int>(r() % 4));
            h.playerCards = RandomCard(r) + " " + RandomCard(r);
            h.playerFinal = h.playerCards;
            h.upCard = RandomCard(r);
            h.dealerCards = h.upCard + " " + RandomCard(r);
            h.trueCount = static_cast<int>(r() % 9) - 4;
            h.insuranceOffered = h.upCard[0] == 'A';
            if (h.insuranceOffered) h.insuranceTaken = h.trueCount >= 3;
            // A slight edge to the player keeps the curve interesting without a trend of its own.
            const int roll = static_cast<int>(r() % 100);
            h.result = roll < 44 ? h.bet : roll < 53 ? 0 : roll < 57 ? h.bet * 3 / 2 : roll < 60 ? 2 * h.bet : -h.bet;
            const int decisions = 1 + static_cast<int>(r() % 2);
            for (int d = 1; d <= decisions; ++d) {
                history::DecisionRecord rec;
                rec.order = d;
                rec.cardsInView = h.playerCards + " vs " + h.upCard + " ??";
                rec.advice = kMoves[r() % 4];
                rec.reason = std::string(rec.advice == 'H' ? "Hit" : rec.advice == 'S' ? "Stand"
                                         : rec.advice == 'D' ? "Double" : "Split") + " — by the chart";
                rec.trueCount = h.trueCount;
                const int follow = static_cast<int>(r() % 100);
                rec.move = follow < 90 ? rec.advice : follow < 96 ? kMoves[r() % 4] : history::kMoveUnknown;
                rec.byAutoPlay = follow % 2 == 0;
                h.decisions.push_back(rec);
            }
            if (!db.WriteHand(h)) return false;
            if (i % 10 == 0 && !db.WriteGame({session.id, h.game, h.playedAt + 2000, 50 + static_cast<int>(r() % 200)}))
                return false;
        }
        sqlite3_exec(db.Handle(), "COMMIT", nullptr, nullptr, nullptr);
        db.EndSession(session.id, t + 1000);
        t += 3600 * 1000 * 20;  // the next session the next day
    }
    return true;
}

}  // namespace tavrin::test
