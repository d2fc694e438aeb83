// tavrin-advise: the blackjack advisor on the command line. See --help.

#include <algorithm>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "tools/advise/AdviseLine.h"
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

    AdviseQuery query;
    std::string error;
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
    const cli::Tool tool{"tavrin-advise", HelpText()};
    return cli::Run(tool, argc, argv, AdviseMain);
}
