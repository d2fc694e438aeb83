#pragma once
// The chart or table lookup behind a move letter, shared by GetAdvice (the letter) and
// ExplainAdvice (the letter and where it came from), so that the words can never name a different
// cell than the one that chose the move.

#include "engine/Board.h"

namespace tavrin::strategy {

enum class RowKind { kNone, kHard, kSoft, kPair };

struct Lookup {
    // False when the dealer has no card or the up-card is outside every column (face down,
    // unread): the letter is then S and nothing else is set.
    bool looked = false;
    int column = -1;        // dealer up-card value - 2
    RowKind kind = RowKind::kNone;  // the row that gave `letter`; kNone when no row applied (S)
    int row = 0;            // index within that chart
    char hard = 'S';        // the hard row's letter (S when the chart total is off the chart)
    bool hardLooked = false;
    const char* hardEntry = nullptr;  // count mode: the hard deviation entry
    const char* entry = nullptr;      // count mode: the entry that gave `letter`
    bool notSplit = false;  // a pair entry said X, so the hand is played by its hard row
    char letter = 'S';      // before the two-card rule for doubles
};

// Looks the hand up in the basic charts (count = false) or the deviation tables (count = true),
// whatever the board's Card Count option says. Caller holds the board lock.
Lookup LookUp(const CTavrinBoard& board, bool count);

// Whether the hand is a soft 18 (an ace counted 11 and a total of 18): the one hand whose D means
// "double, otherwise stand".
bool IsSoft18(const CTavrinBoard& board);

}  // namespace tavrin::strategy
