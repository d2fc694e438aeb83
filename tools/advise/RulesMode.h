#pragma once
// tavrin-advise's questions about a rule set, answered by the exact engine:
//   --rules "WORDS" --edge             the player's value off the top; last line "ev -0.4029%"
//   --rules "WORDS" --chart            the total-dependent chart in codes
//   --rules "WORDS" --ev "T,6 vs T"    every play's value for one hand
//   --rules "WORDS" --compare-builtin  where the built-in chart is not the best play, and its cost
// Several questions may be asked at once; they are answered in the order chart, ev, compare,
// edge.

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Rules.h"

namespace tavrin::advise {

struct RulesQuery {
    Rules rules;
    bool edge = false;
    bool chart = false;
    bool compareBuiltin = false;
    std::vector<std::string> ev;  // "HAND vs UP" questions, in order
};

// Whether the arguments ask a rules question (they hold --rules).
bool HasRulesArg(const std::vector<std::string_view>& args);

// Parses --rules WORDS (required), --edge, --chart, --ev HAND, --compare-builtin, as "--name
// value" or "--name=value". False with a one-line reason on a bad argument, bad rules words or
// no question.
bool ParseRulesArgs(const std::vector<std::string_view>& args, RulesQuery& query, std::string& error);

// "T,6 vs T", "A,7 vs A", "8,8 v 6": cards A 2..9 T 10 J Q K separated by commas, "vs" or "v",
// the up-card. Value indexes out. False with a reason on anything else.
bool ParseEvQuestion(std::string_view text, std::vector<int>& hand, int& up, std::string& error);

// Answers the query on `out`. False with a reason (and nothing more printed) when an --ev hand
// cannot be valued (not in the shoe, bust).
bool RunRulesQuery(const RulesQuery& query, std::ostream& out, std::string& error);

// The text for --help.
const char* RulesHelpText();

}  // namespace tavrin::advise
