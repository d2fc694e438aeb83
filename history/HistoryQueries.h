#pragma once
// Reading the history back: the rows the statistics, the command line and the exports use.
// Each loader runs one query with bound parameters and returns false with `error` set when the
// file cannot be read.

#include <cstdint>
#include <string>
#include <vector>

#include "history/HistoryDb.h"

namespace tavrin::history {

// Which hands: one session, or a time range, or everything (zeros).
struct HistoryFilter {
    std::int64_t sessionId = 0;  // 0: every session
    std::int64_t fromMs = 0;     // hands played at or after; 0: no lower bound
    std::int64_t toMs = 0;       // hands played before; 0: no upper bound
};

struct HandRow {
    std::int64_t id = 0;
    std::int64_t sessionId = 0;
    int game = 0;
    int seq = 0;
    std::int64_t playedAt = 0;
    int bet = 0;
    std::string playerCards;
    std::string playerFinal;
    std::string dealerCards;
    std::string upCard;
    std::string sleeveCard;
    bool insuranceOffered = false;
    int insuranceTaken = -1;  // -1 unknown, 0 declined, 1 bought
    int result = 0;
    int trueCount = 0;
};

struct DecisionRow {
    std::int64_t handId = 0;
    std::int64_t sessionId = 0;
    int handSeq = 0;
    int order = 0;
    std::string cardsInView;
    char advice = '?';
    std::string reason;
    int trueCount = 0;
    char move = '?';
    bool byAutoPlay = false;
    int handResult = 0;
};

struct GameRow {
    std::int64_t sessionId = 0;
    int game = 0;
    std::int64_t endedAt = 0;
    int tokens = 0;
};

bool LoadSessions(HistoryDb& db, std::vector<SessionRecord>& out, std::string& error);
bool LoadHands(HistoryDb& db, const HistoryFilter& filter, std::vector<HandRow>& out, std::string& error);
bool LoadDecisions(HistoryDb& db, const HistoryFilter& filter, std::vector<DecisionRow>& out,
                   std::string& error);
bool LoadGames(HistoryDb& db, const HistoryFilter& filter, std::vector<GameRow>& out, std::string& error);
// The newest session that holds a hand or a game; 0 when there is none.
std::int64_t LastSessionId(HistoryDb& db);

}  // namespace tavrin::history

namespace tavrin::history {

// Per-session totals straight from the file (one grouped query, whatever the number of hands).
struct SessionTotals {
    std::int64_t id = 0;
    std::int64_t startedAt = 0;   // the session's start
    std::int64_t firstHand = 0;
    std::int64_t lastHand = 0;
    int hands = 0;
    int net = 0;
    int bestWin = 0;
    int games = 0;
    int tokens = 0;
};
bool LoadSessionTotals(HistoryDb& db, std::vector<SessionTotals>& out, std::string& error);

}  // namespace tavrin::history
