#pragma once
// The strategy lines of Diagnostics: which advice is in use, for which rules, and each cell where
// the built-in game's fixed chart is not the exact best play for those rules, with its cost (the
// same list as `tavrin-advise --rules R --compare-builtin`).

#include <string>
#include <vector>

#include "app/core/Diagnostics.h"

namespace tavrin {

// `adviceMode` is the Advice option (0 "Chart" .. 3 "Exact for this shoe"); `rulesWords` the
// table's rules, empty for the defaults. Words the rules parser refuses give one problem line
// naming the word (the advice then uses the defaults). With "Chart" a difference is a warning
// whose fix is the computed chart; with a computed mode it is a plain fact, since the advice
// already follows the exact play. Computes the full chart: about a tenth of a second.
std::vector<DiagnosticLine> StrategyLines(int adviceMode, const std::string& rulesWords);

}  // namespace tavrin
