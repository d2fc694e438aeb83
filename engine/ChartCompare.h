#pragma once
// Where the built-in game's fixed chart differs from the exact best play for a rule set, and
// what each difference costs.

#include <string>
#include <vector>

#include "engine/DerivedChart.h"

namespace tavrin {

struct ChartDifference {
    ChartRow kind = ChartRow::kHard;
    int row = 0;         // hard or soft total, or the pair card's value 2..11
    int column = 0;      // 0..9 for up-cards 2..9, T, A
    char builtin = 'S';  // the built-in chart's letter (H, S, D, P)
    Play builtinPlay = Play::kStand;  // what that letter plays here (a D not allowed: hit/stand)
    std::string code;    // the derived chart's code
    double cost = 0;     // best value minus the built-in play's, per hand of the cell dealt
};

// Every cell of the derived chart (hard 5..20, soft 13..20, pairs) where the built-in chart's
// play is not the best one, in chart order.
std::vector<ChartDifference> CompareBuiltinChart(const DerivedChart& chart);

// "hard 16 v T: chart H, exact Rh, costs 0.0370 %" (the cost in percent of the bet).
std::string FormatDifference(const ChartDifference& difference);

// "hard 16", "soft 18", "8,8", "A,A".
std::string ChartRowLabel(ChartRow kind, int row);

}  // namespace tavrin
