// tavrin-advise: the blackjack advisor on the command line. See --help.

#include <algorithm>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "tools/advise/AdviseLine.h"
#include "tools/advise/RulesMode.h"
#include "tools/cli/ToolCli.h"

namespace {

using namespace tavrin;
using namespace tavrin::advise;

int AdviseMain(const cli::Tool& tool, const std::vector<std::string>& all) {
    std::vector<std::string_view> args(all.begin(), all.end());
    const auto explainAt = std::remove(args.begin(), args.end(), std::string_view("--explain"));
    const bool explain = explainAt != args.end();
    args.erase(explainAt, args.end());

    if (args.empty()) {
        std::ios::sync_with_stdio(false);
        return RunLines(std::cin, std::cout, std::cerr, explain);
    }

    std::string error;
    if (HasRulesArg(args)) {
        if (explain) return cli::UsageError(tool, "--explain does not go with --rules");
        RulesQuery rules;
        if (!ParseRulesArgs(args, rules, error)) return cli::UsageError(tool, error);
        if (!RunRulesQuery(rules, std::cout, error)) return cli::Fail(tool, error);
        std::cout.flush();
        return std::cout ? 0 : cli::Fail(tool, "cannot write the answer");
    }

    AdviseQuery query;
    switch (ParseAdviseArgs(args, query, error)) {
        case ArgsResult::kHelp:
            std::cout << tool.help;
            return 0;
        case ArgsResult::kError:
            return cli::UsageError(tool, error);
        case ArgsResult::kQuery:
            break;
    }
    CTavrinBoard board;
    const Advice advice = advise::Advise(board, query);
    if (explain)
        std::cout << advice.text << '\n';
    else
        std::cout << advice.letter << ' ' << MoveName(advice.letter) << '\n';
    std::cout.flush();
    return std::cout ? 0 : cli::Fail(tool, "cannot write the answer");
}

}  // namespace

int main(int argc, char** argv) {
    static const std::string help = std::string(HelpText()) + RulesHelpText();
    const cli::Tool tool{"tavrin-advise", help.c_str()};
    return cli::Run(tool, argc, argv, AdviseMain);
}
