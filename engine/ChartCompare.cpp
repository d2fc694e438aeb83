// The built-in chart against the derived one, cell by cell.

#include "engine/ChartCompare.h"

#include <algorithm>
#include <cstdio>

#include "engine/StrategyTables.h"

namespace tavrin {
namespace {

// The play a built-in letter makes in a cell: a double the rules do not allow there is a hit,
// or a stand on soft 18 (the built-in game's own fallback).
Play BuiltinPlay(char letter, const ChartCell& cell, ChartRow kind, int row) {
    switch (letter) {
        case 'H': return Play::kHit;
        case 'P': return cell.allowed[static_cast<int>(Play::kSplit)] ? Play::kSplit : Play::kHit;
        case 'D':
            if (cell.allowed[static_cast<int>(Play::kDouble)]) return Play::kDouble;
            return kind == ChartRow::kSoft && row == 18 ? Play::kStand : Play::kHit;
        default: return Play::kStand;
    }
}

void Check(std::vector<ChartDifference>& out, const ChartCell& cell, ChartRow kind, int row,
           int column, char letter) {
    if (cell.weight <= 0) return;
    const Play play = BuiltinPlay(letter, cell, kind, row);
    if (play == cell.best) return;
    ChartDifference difference;
    difference.kind = kind;
    difference.row = row;
    difference.column = column;
    difference.builtin = letter;
    difference.builtinPlay = play;
    difference.code = cell.code;
    difference.cost = cell.ev[static_cast<int>(cell.best)] - cell.ev[static_cast<int>(play)];
    out.push_back(difference);
}

}  // namespace

std::string ChartRowLabel(ChartRow kind, int row) {
    switch (kind) {
        case ChartRow::kHard: return "hard " + std::to_string(row);
        case ChartRow::kSoft: return "soft " + std::to_string(row);
        case ChartRow::kPair: {
            const std::string card = row == 11 ? "A" : row == 10 ? "T" : std::to_string(row);
            return card + "," + card;
        }
    }
    return "";
}

std::vector<ChartDifference> CompareBuiltinChart(const DerivedChart& chart) {
    std::vector<ChartDifference> out;
    for (int t = kHardFirst; t <= 20; ++t) {
        const int builtinRow = std::clamp(t, 8, 17) - 8;
        for (int c = 0; c < kChartUpCards; ++c)
            Check(out, chart.hard[t - kHardFirst][c], ChartRow::kHard, t, c,
                  kHardChart[builtinRow * kChartColumns + c]);
    }
    for (int t = kSoftFirst; t <= 20; ++t)
        for (int c = 0; c < kChartUpCards; ++c)
            Check(out, chart.soft[t - kSoftFirst][c], ChartRow::kSoft, t, c,
                  kSoftPairChart[(t - 13) * kChartColumns + c]);
    for (int p = 0; p < kPairRowsDerived; ++p)
        for (int c = 0; c < kChartUpCards; ++c)
            Check(out, chart.pair[p][c], ChartRow::kPair, p + 2, c,
                  kSoftPairChart[kPairChartOffset + p * kChartColumns + c]);
    return out;
}

std::string FormatDifference(const ChartDifference& d) {
    char cost[32];
    std::snprintf(cost, sizeof cost, "%.4f %%", d.cost * 100.0);
    return ChartRowLabel(d.kind, d.row) + " v " + ChartColumnLabel(d.column) + ": chart " +
           d.builtin + ", exact " + d.code + ", costs " + cost;
}

}  // namespace tavrin
