#pragma once
// The total-dependent chart derived from the exact engine: one play per (hand total, up-card),
// the one with the best value over every two-card hand of that total, weighted by how often each
// is dealt. Rows: hard 5..21, soft 13..21, pairs 2,2..A,A; columns: up-cards 2..9, T, A.
//
// Cell codes:
//   H hit, S stand
//   D double (hit when doubling is not possible), Ds double (stand when it is not)
//   P split (when no more hands may be made, play the total), Ph split (hit when no more hands)
//   R surrender (split when surrender is not offered), Rh surrender (else hit), Rs (else stand)

#include <array>
#include <string>
#include <vector>

#include "engine/ExactStrategy.h"

namespace tavrin {

inline constexpr int kChartUpCards = 10;
inline constexpr int kHardFirst = 5, kHardLast = 21;
inline constexpr int kSoftFirst = 13, kSoftLast = 21;
inline constexpr int kPairRowsDerived = 10;  // 2,2 .. T,T, A,A

enum class ChartRow { kHard, kSoft, kPair };

struct ChartCell {
    // Weighted values per hand dealt (unconditional: a peeked blackjack counts in), per play.
    std::array<double, kPlayCount> ev{};
    std::array<bool, kPlayCount> allowed{};
    Play best = Play::kStand;
    std::string code = "S";
    double weight = 0;  // the chance of the cell's hands with this up-card, off the top
};

struct DerivedChart {
    std::array<std::array<ChartCell, kChartUpCards>, kHardLast - kHardFirst + 1> hard;
    std::array<std::array<ChartCell, kChartUpCards>, kSoftLast - kSoftFirst + 1> soft;
    std::array<std::array<ChartCell, kChartUpCards>, kPairRowsDerived> pair;

    // Row `row` (a hard or soft total, or for pairs the pair card's value 2..11), column 0..9.
    const ChartCell* Cell(ChartRow kind, int row, int column) const;
};

// The value index of chart column 0..9 (up-cards 2..9, T, A) and its label.
int ChartColumnValue(int column);
const char* ChartColumnLabel(int column);

// The chart for the engine's rules and shoe.
DerivedChart DeriveChart(ExactStrategy& engine);

// The code of a cell from its values (see above).
std::string CellCode(const ChartCell& cell);

// The chart as text: a header line of up-cards, then the hard, soft and pair rows.
std::string FormatChart(const DerivedChart& chart);

}  // namespace tavrin
