#pragma once
// The records of the hand history, as the recorder builds them and the database stores them.
// Plain values: no database handle, no toolkit. Times are milliseconds since the Unix epoch (UTC).
// Cards are written as text, one card a word: rank 2..10, J, Q, K, A followed by the suit letter
// D, H, S, C ("10H", "AS"); a face-down card is "??" and a card whose suit was not read has no
// suit letter.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavrin::history {

// Move letters stored with a decision: the advice letters H S D P U (sleeve) and, for the move
// made, the same letters or kMoveUnknown when the reads do not tell what happened.
inline constexpr char kMoveUnknown = '?';

struct DecisionRecord {
    int order = 0;               // 1, 2, ... within the hand
    std::string cardsInView;     // the user's hand, then " vs " and the dealer's cards
    char advice = kMoveUnknown;  // the advice letter
    std::string reason;          // the advice in words ("Hit — hard 12 against 3")
    int trueCount = 0;
    char move = kMoveUnknown;    // the move made, or kMoveUnknown
    bool byAutoPlay = false;     // clicked by the program (auto-play or Play Hint)
};

struct HandRecord {
    std::int64_t sessionId = 0;  // filled by the database
    int game = 1;                // game number within the session, from 1
    int seq = 1;                 // hand number within the session, from 1
    std::int64_t playedAt = 0;   // time of the deal
    int bet = 0;
    std::string playerCards;     // the two cards dealt
    std::string playerFinal;     // the user's cards as last seen
    std::string dealerCards;     // the dealer's cards as last seen
    std::string upCard;
    std::string sleeveCard;      // the Up Your Sleeve card held at the deal, "" for none
    bool insuranceOffered = false;
    std::optional<bool> insuranceTaken;  // unknown when the player answered the prompt
    int result = 0;              // chips won (+) or lost (-) in the round, insurance included
    int trueCount = 0;           // at the deal
    std::vector<DecisionRecord> decisions;
};

// An end-of-game result: tokens, a currency apart from the chips of the rounds.
struct GameRecord {
    std::int64_t sessionId = 0;
    int game = 1;
    std::int64_t endedAt = 0;
    int tokens = 0;
};

struct SessionRecord {
    std::int64_t id = 0;
    std::int64_t startedAt = 0;
    std::int64_t endedAt = 0;    // 0 while open (or when the program was killed)
    std::string settings;        // "Key=value" pairs separated by "; "
    std::string pack;            // the template pack in use, "" for the embedded one
};

// Milliseconds since the epoch, now.
std::int64_t NowMs();

}  // namespace tavrin::history
