#include "tools/advise/RulesMode.h"

#include <cctype>
#include <cstdio>
#include <ostream>

#include "engine/ChartCompare.h"
#include "engine/DerivedChart.h"
#include "engine/ExactStrategy.h"

namespace tavrin::advise {
namespace {

std::string Percent(double value, int decimals) {
    char text[40];
    std::snprintf(text, sizeof text, "%+.*f", decimals, value * 100.0);
    return text;
}

int CardIndex(std::string_view text) {
    if (text.size() == 1) {
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
        if (c == 'A') return kAceIndex;
        if (c == 'T' || c == 'J' || c == 'Q' || c == 'K') return kTenIndex;
        if (c >= '2' && c <= '9') return c - '1';
    }
    if (text == "10") return kTenIndex;
    return -1;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

std::string HandText(const std::vector<int>& hand, int up) {
    std::string text;
    for (std::size_t i = 0; i < hand.size(); ++i) text += (i ? "," : "") + std::string(ValueIndexName(hand[i]));
    return text + " vs " + ValueIndexName(up);
}

}  // namespace

bool HasRulesArg(const std::vector<std::string_view>& args) {
    for (std::string_view arg : args)
        if (arg == "--rules" || arg.starts_with("--rules=")) return true;
    return false;
}

bool ParseRulesArgs(const std::vector<std::string_view>& args, RulesQuery& query, std::string& error) {
    RulesQuery parsed;
    bool haveRules = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view name = args[i];
        std::string_view value;
        bool inlineValue = false;
        if (const std::size_t eq = name.find('='); name.starts_with("--") && eq != name.npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            inlineValue = true;
        }
        const bool takesValue = name == "--rules" || name == "--ev";
        const bool isFlag = name == "--edge" || name == "--chart" || name == "--compare-builtin";
        if (!takesValue && !isFlag) {
            error = "unknown argument \"" + std::string(args[i]) + "\" with --rules";
            return false;
        }
        if (isFlag && inlineValue) {
            error = std::string(name) + " takes no value";
            return false;
        }
        if (takesValue && !inlineValue) {
            if (i + 1 >= args.size()) {
                error = std::string(name) + " needs a value";
                return false;
            }
            value = args[++i];
        }
        if (name == "--rules") {
            const auto rules = ParseRules(value, &error);
            if (!rules) return false;
            parsed.rules = *rules;
            haveRules = true;
        } else if (name == "--ev") {
            std::vector<int> hand;
            int up = 0;
            if (!ParseEvQuestion(value, hand, up, error)) return false;
            parsed.ev.emplace_back(value);
        } else if (name == "--edge") {
            parsed.edge = true;
        } else if (name == "--chart") {
            parsed.chart = true;
        } else {
            parsed.compareBuiltin = true;
        }
    }
    if (!haveRules) {
        error = "--rules is required";
        return false;
    }
    if (!parsed.edge && !parsed.chart && !parsed.compareBuiltin && parsed.ev.empty()) {
        error = "--rules needs a question: --edge, --chart, --ev HAND or --compare-builtin";
        return false;
    }
    query = std::move(parsed);
    return true;
}

bool ParseEvQuestion(std::string_view text, std::vector<int>& hand, int& up, std::string& error) {
    std::string_view rest = Trim(text);
    std::size_t split = rest.find(" vs ");
    std::size_t skip = 4;
    if (split == std::string_view::npos) {
        split = rest.find(" v ");
        skip = 3;
    }
    if (split == std::string_view::npos) {
        error = "--ev needs \"HAND vs UP\", e.g. \"T,6 vs T\", not \"" + std::string(text) + "\"";
        return false;
    }
    const std::string_view cards = Trim(rest.substr(0, split));
    const std::string_view upText = Trim(rest.substr(split + skip));
    hand.clear();
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = cards.find(',', start);
        const std::string_view item = Trim(cards.substr(start, comma == cards.npos ? cards.npos : comma - start));
        const int v = CardIndex(item);
        if (v < 0) {
            error = "bad card \"" + std::string(item) + "\" in --ev (cards: A 2..9 T 10 J Q K)";
            return false;
        }
        hand.push_back(v);
        if (comma == cards.npos) break;
        start = comma + 1;
    }
    up = CardIndex(upText);
    if (up < 0) {
        error = "bad up-card \"" + std::string(upText) + "\" in --ev (cards: A 2..9 T 10 J Q K)";
        return false;
    }
    if (hand.size() < 2) {
        error = "--ev needs a hand of two cards or more";
        return false;
    }
    return true;
}

bool RunRulesQuery(const RulesQuery& query, std::ostream& out, std::string& error) {
    ExactStrategy engine(query.rules, Shoe::Decks(query.rules.decks));
    std::string text = "rules " + RulesWords(query.rules) + "\n";
    if (query.chart) text += FormatChart(DeriveChart(engine));
    for (const std::string& question : query.ev) {
        std::vector<int> hand;
        int up = 0;
        if (!ParseEvQuestion(question, hand, up, error)) return false;
        const auto values = engine.Values(hand, up);
        if (!values) {
            error = "cannot value " + HandText(hand, up) + ": the hand is bust or not in the shoe";
            return false;
        }
        text += HandText(hand, up);
        text += query.rules.holeCard == HoleCard::kPeek && (up == kAceIndex || up == kTenIndex)
                    ? " (given no dealer blackjack)\n"
                    : "\n";
        for (int p = 0; p < kPlayCount; ++p)
            if (values->allowed[p])
                text += std::string(PlayName(static_cast<Play>(p))) + " " + Percent(values->ev[p], 4) + "%\n";
        text += std::string("best ") + PlayName(values->Best()) + "\n";
    }
    if (query.compareBuiltin) {
        const auto differences = CompareBuiltinChart(DeriveChart(engine));
        if (differences.empty()) text += "the built-in chart is the exact best play for these rules\n";
        for (const ChartDifference& difference : differences) text += FormatDifference(difference) + "\n";
    }
    if (query.edge) text += "ev " + Percent(engine.OverallEv(), 4) + "%\n";
    out << text;
    return true;
}

const char* RulesHelpText() {
    return R"(
Rules questions, answered exactly for a full shoe of the given rules:
  tavrin-advise --rules "WORDS" [--edge] [--chart] [--ev "HAND vs UP"] [--compare-builtin]
  --rules WORDS      e.g. "6D S17 DAS LS"; words not given keep their defaults
                     6D S17 DAS DOA SP4 NS PEEK 3:2 (see the guide for every word)
  --edge             the player's expected value off the top; last line "ev -0.4029%"
  --chart            hard 5-21, soft 13-21 and pairs against 2..A in the codes H S D Ds P Ph R
                     Rh Rs (the guide explains them)
  --ev "T,6 vs T"    each play's value for the hand in percent of the bet (with PEEK against
                     an ace or ten: given the dealer has no blackjack)
  --compare-builtin  each cell where the built-in chart is not the best play, with its cost
)";
}

}  // namespace tavrin::advise
