#pragma once
// The statistics of a set of hands: what the Statistics window shows and `tavrin-history summary`
// prints. Chips won in rounds (the hands' results) and tokens from end-of-game results are kept
// apart: they are different currencies.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "history/HistoryQueries.h"

namespace tavrin::history {

struct SessionSummary {
    std::int64_t id = 0;
    std::int64_t startedAt = 0;
    std::int64_t playedMs = 0;  // first hand to last hand (or game end)
    int hands = 0;
    int net = 0;
    int bestWin = 0;
    int games = 0;
    int tokens = 0;
};

// One group of hands (a starting hand class, a true count).
struct GroupRow {
    std::string name;
    int hands = 0;
    int net = 0;
};

// A decision where the move made was not the advice (unknown moves are not departures).
struct Departure {
    std::int64_t sessionId = 0;
    int handSeq = 0;
    std::string cardsInView;
    char advice = '?';
    char move = '?';
    std::string reason;
    int cost = 0;  // chips lost by the hand when it was lost; 0 when it was not
};

struct Summary {
    int hands = 0;
    int net = 0;      // chips won in rounds
    int bestWin = 0;
    int games = 0;
    int tokens = 0;   // end-of-game tokens
    int decisions = 0;  // decisions whose move is known
    int followed = 0;   // of those, the ones that followed the advice
    int unknownMoves = 0;
    int departureCost = 0;
    std::vector<Departure> departures;
    std::vector<GroupRow> byClass;      // hard, soft, pair
    std::vector<GroupRow> byTrueCount;  // "<= -3", "-2" ... "+2", ">= +3"
    int insuranceOffered = 0;
    int insuranceTaken = 0;
    int insuranceNet = 0;
    std::vector<SessionSummary> sessions;
    std::vector<int> bankroll;          // the running net after each hand, in order
};

Summary Summarize(const std::vector<HandRow>& hands, const std::vector<DecisionRow>& decisions,
                  const std::vector<GameRow>& games);

// The same summary computed by the file itself: grouped queries instead of every row, so that a
// history of any size loads in the time of a few scans (the window and the command line use it).
// The sessions are those holding hands or games within the filter. False with `error` set when the
// file cannot be read.
bool LoadSummary(HistoryDb& db, const HistoryFilter& filter, Summary& out, std::string& error);

// "hard", "soft" or "pair" for the two cards dealt ("8S 8D", "AH 6C").
const char* StartingHandClass(std::string_view playerCards);

// The summary as text, ending with the line "hands N net M".
std::string FormatSummary(const Summary& summary);

// A time in milliseconds since the epoch as UTC, by a strftime format.
std::string FormatUtc(std::int64_t ms, const char* format);
// "2026-12-13 05:40" in UTC.
std::string FormatTime(std::int64_t ms);

}  // namespace tavrin::history
