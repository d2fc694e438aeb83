// tavrin-advise: the blackjack advisor on the command line. See --help.

#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "tools/advise/AdviseLine.h"

int main(int argc, char** argv) {
    using namespace tavrin;
    using namespace tavrin::advise;

    if (argc <= 1) {
        std::ios::sync_with_stdio(false);
        return RunLines(std::cin, std::cout, std::cerr);
    }

    const std::vector<std::string_view> args(argv + 1, argv + argc);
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
    const char letter = Advise(board, query);
    std::cout << letter << ' ' << MoveName(letter) << '\n';
    return 0;
}
