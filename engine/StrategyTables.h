#pragma once
// The basic-strategy charts and the count-deviation tables. Every chart and table has ten
// columns, one per dealer up-card value 2..11 (column = value - 2); row r, column k is cell
// r * 10 + k.

namespace tavrin {

inline constexpr int kChartColumns = 10;
inline constexpr int kHardRows = 10;  // chart totals 8..17
inline constexpr int kSoftRows = 8;   // ace with 2..9 (soft 13..20)
inline constexpr int kPairRows = 10;  // pair card value 2..11

// Hard chart: 100 letters (the trailing NUL is not part of the chart).
extern const char kHardChart[kHardRows * kChartColumns + 1];
// Soft chart (80 letters) followed by the pair chart (100 letters): 180 letters.
extern const char kSoftPairChart[(kSoftRows + kPairRows) * kChartColumns + 1];
inline constexpr int kPairChartOffset = kSoftRows * kChartColumns;

// Deviation entries: a single move letter, or a signed index, one space and two letters
// ("14 HD"): the first letter at a true count up to the index, the second above it.
inline constexpr int kEntrySize = 7;  // at most six characters and the NUL
extern const char kHardDeviations[kHardRows * kChartColumns][kEntrySize];
extern const char kSoftDeviations[kSoftRows * kChartColumns][kEntrySize];
extern const char kPairDeviations[kPairRows * kChartColumns][kEntrySize];

}  // namespace tavrin
