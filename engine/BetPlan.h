#pragma once
// The betting phase's rules, shared by the play step (which clicks them) and the advice in words
// (which states them): the bet-up move, the count's bet units and the Bet Value list.

#include "engine/Card.h"

namespace tavrin {

// Hint marker on the panel and click point in the game area's click frame.
inline Move BetUpMove() { return Move(102, 136, 348, 452); }

// Count mode: bet units for a true count (1 up to +1, then one more unit every two points, at
// most 5 from +8).
inline int BetUnitsForCount(int trueCount) {
    if (trueCount <= 1) return 1;
    if (trueCount <= 3) return 2;
    if (trueCount <= 5) return 3;
    if (trueCount <= 7) return 4;
    return 5;
}

// The Bet Value list's fixed bets, indexes 1..6: amount, wanted chip (chip index - 1) and the
// bet-up clicks that raise a bet of 5 to it. Index 0 is "Current" and 7 "Random".
struct BetValue {
    int amount;
    int wantedChip;
    int upClicks;
};
inline constexpr BetValue kBetValues[] = {{5, 0, 0},  {10, 1, 1}, {15, 2, 2},
                                          {20, 3, 3}, {25, 4, 4}, {50, 5, 9}};
inline constexpr int kBetValueCurrent = 0;
inline constexpr int kBetValueRandom = 7;

}  // namespace tavrin
