#pragma once
// The move advice of the *Advice* setting's modes beyond the built-in chart:
//   kRulesChart   the total-dependent chart computed for the table's rules
//   kCountIndices that chart, with the Illustrious 18 and Fab 4 Hi-Lo indices (multi-deck S17 or
//                 H17, published tables) deciding the cells they cover
//   kExactShoe    the best play for the cards still in the shoe
// Every mode also gives each play's exact value for the hand, as words: "Stand -15.4 % · Hit
// -21.3 %". The letter is one the play step can make (H, S, D, P); a surrender, which the table
// may not offer, is named in the words and played by the cell's fallback.

#include <string>
#include <vector>

#include "engine/Rules.h"
#include "engine/Shoe.h"

namespace tavrin {

enum class AdviceMode { kChart = 0, kRulesChart = 1, kCountIndices = 2, kExactShoe = 3 };
inline constexpr int kAdviceModeCount = 4;

// "Chart", "Chart for the table's rules", "Count indices", "Exact for this shoe"; the option's
// list in this order. Out of range: "Chart".
const char* AdviceModeName(int mode);

struct ModeAdviceQuestion {
    AdviceMode mode = AdviceMode::kRulesChart;
    Rules rules;
    std::vector<int> hand;   // value indexes, two or more
    int up = -1;             // value index
    int trueCount = 0;       // Hi-Lo true count, for kCountIndices
    // kExactShoe: the cards seen since the shuffle (by value index), the hand and up-card of this
    // round not among them.
    std::array<int, kValueCount> seen{};
};

struct ModeAdvice {
    bool valid = false;   // false: the question cannot be answered (then use the built-in chart)
    char letter = 'S';    // H, S, D or P
    std::string source;   // "chart for 6D H17 DAS LS", "index 16 v T: stand at 0 or more", "exact for this shoe"
    std::string values;   // "Stand -15.4 % · Hit -21.3 %"
    bool surrenderBest = false;
};

// The advice for the question. Charts are computed once per rule set and kept (thread-safe).
ModeAdvice AdviseByMode(const ModeAdviceQuestion& question);

}  // namespace tavrin
