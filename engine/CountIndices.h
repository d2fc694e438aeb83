#pragma once
// The Illustrious 18 and Fab 4 Hi-Lo index plays for multi-deck games, from the published tables
// (S17, with the H17 tables' differences): at a true count of `index` or more the hand takes
// `play`; below it a hit where `hitBelow` is set (the stands the chart already makes, which a
// low count turns into hits), otherwise the chart's own play.

#include "engine/DerivedChart.h"

namespace tavrin {

struct CountIndex {
    ChartRow kind;
    int row;         // hard total, or pair card value (10 for tens)
    int column;      // chart column 0..9 (2..9, T, A)
    int index;       // the true count from which `play` is right
    Play play;
    const char* name;  // "16 v T"
    bool hitBelow = false;
};

// The index that decides this cell under the rules, or nullptr. Fab 4 surrenders only when the
// rules allow surrender; none for a single deck.
const CountIndex* FindCountIndex(const Rules& rules, ChartRow kind, int row, int column);

}  // namespace tavrin
