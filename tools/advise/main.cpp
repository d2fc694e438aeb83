// tavrin-advise: the blackjack advisor on the command line. See --help.

#include <algorithm>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "tools/advise/AdviseLine.h"

int main(int argc, char** argv) {
    using namespace tavrin;
    using namespace tavrin::advise;

    std::vector<std::string_view> args(argv + 1, argv + argc);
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
            std::cout << HelpText();
            return 0;
        case ArgsResult::kError:
            std::cerr << "tavrin-advise: " << error << "\nTry 'tavrin-advise --help'.\n";
            return 2;
        case ArgsResult::kQuery:
            break;
    }
    CTavrinBoard board;
    const Advice advice = Advise(board, query);
    if (explain)
        std::cout << advice.text << '\n';
    else
        std::cout << advice.letter << ' ' << MoveName(advice.letter) << '\n';
    return 0;
}
