#include "app/core/StrategyDiagnostics.h"

#include "engine/ChartCompare.h"
#include "engine/ModeAdvice.h"
#include "engine/Rules.h"
#include "engine/Shoe.h"

namespace tavrin {

std::vector<DiagnosticLine> StrategyLines(int adviceMode, const std::string& rulesWords) {
    std::vector<DiagnosticLine> lines;
    std::string why;
    std::optional<Rules> rules = ParseRules(rulesWords, &why);
    if (!rules) {
        lines.push_back({Verdict::Problem, "strategy", "the table's rules are not understood: " + why,
                         "correct the rules words; until then the advice uses the defaults"});
        rules = Rules{};
    }
    const bool chart = adviceMode == static_cast<int>(AdviceMode::kChart);
    lines.push_back({Verdict::Ok, "strategy",
                     std::string("advice: ") + AdviceModeName(adviceMode) + ", rules " + RulesWords(*rules), ""});
    ExactStrategy engine(*rules, Shoe::Decks(rules->decks));
    const std::vector<ChartDifference> differences = CompareBuiltinChart(DeriveChart(engine));
    if (differences.empty()) {
        lines.push_back({Verdict::Ok, "strategy", "the built-in chart is the exact best play for these rules", ""});
        return lines;
    }
    for (const ChartDifference& difference : differences)
        lines.push_back({chart ? Verdict::Warning : Verdict::Ok, "strategy", FormatDifference(difference),
                         chart ? "Options > Advice: Chart for the table's rules" : ""});
    return lines;
}

}  // namespace tavrin
