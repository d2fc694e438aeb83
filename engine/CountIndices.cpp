// The index tables.

#include "engine/CountIndices.h"

namespace tavrin {
namespace {

constexpr int k2 = 0, k3 = 1, k4 = 2, k5 = 3, k6 = 4, k7 = 5, k9 = 7, kT = 8, kA = 9;
using enum ChartRow;

// Illustrious 18 without insurance (the insurance advice has its own +3), S17 shoe games.
constexpr CountIndex kIllustrious[] = {
    {kHard, 16, kT, 0, Play::kStand, "16 v T"},   {kHard, 15, kT, 4, Play::kStand, "15 v T"},
    {kPair, 10, k5, 5, Play::kSplit, "T,T v 5"},  {kPair, 10, k6, 4, Play::kSplit, "T,T v 6"},
    {kHard, 10, kT, 4, Play::kDouble, "10 v T"},  {kHard, 12, k3, 2, Play::kStand, "12 v 3"},
    {kHard, 12, k2, 3, Play::kStand, "12 v 2"},   {kHard, 11, kA, 1, Play::kDouble, "11 v A"},
    {kHard, 9, k2, 1, Play::kDouble, "9 v 2"},    {kHard, 10, kA, 4, Play::kDouble, "10 v A"},
    {kHard, 9, k7, 3, Play::kDouble, "9 v 7"},    {kHard, 16, k9, 5, Play::kStand, "16 v 9"},
    {kHard, 13, k2, -1, Play::kStand, "13 v 2", true},  {kHard, 12, k4, 0, Play::kStand, "12 v 4", true},
    {kHard, 12, k5, -2, Play::kStand, "12 v 5", true},  {kHard, 12, k6, -1, Play::kStand, "12 v 6", true},
    {kHard, 13, k3, -2, Play::kStand, "13 v 3", true},
};
// Where the H17 tables differ.
constexpr CountIndex kIllustriousH17[] = {
    {kHard, 11, kA, -1, Play::kDouble, "11 v A"},
    {kHard, 10, kA, 3, Play::kDouble, "10 v A"},
};
// Fab 4 late surrenders.
constexpr CountIndex kFab4[] = {
    {kHard, 14, kT, 3, Play::kSurrender, "14 v T"}, {kHard, 15, kT, 0, Play::kSurrender, "15 v T"},
    {kHard, 15, k9, 2, Play::kSurrender, "15 v 9"}, {kHard, 15, kA, 1, Play::kSurrender, "15 v A"},
};
constexpr CountIndex kFab4H17 = {kHard, 15, kA, -1, Play::kSurrender, "15 v A"};

bool Same(const CountIndex& entry, ChartRow kind, int row, int column) {
    return entry.kind == kind && entry.row == row && entry.column == column;
}

}  // namespace

const CountIndex* FindCountIndex(const Rules& rules, ChartRow kind, int row, int column) {
    if (rules.decks < 2) return nullptr;
    // A surrender index comes first: where the rules allow it, it is the stronger play.
    if (rules.surrender != Surrender::kNone) {
        if (rules.h17 && Same(kFab4H17, kind, row, column)) return &kFab4H17;
        for (const CountIndex& entry : kFab4)
            if (Same(entry, kind, row, column)) return &entry;
    }
    if (rules.h17)
        for (const CountIndex& entry : kIllustriousH17)
            if (Same(entry, kind, row, column)) return &entry;
    for (const CountIndex& entry : kIllustrious)
        if (Same(entry, kind, row, column)) return &entry;
    return nullptr;
}

}  // namespace tavrin
