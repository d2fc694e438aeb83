// The advice modes: a chart lookup for the hand, the count indices over it, or the exact values
// for the shoe, and each play's value in words.

#include "engine/ModeAdvice.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>

#include "engine/CountIndices.h"
#include "engine/DerivedChart.h"
#include "engine/ExactStrategy.h"

namespace tavrin {
namespace {

// What is kept per rule set: the chart and a full-shoe engine for the values in words. Both are
// used under the cache's lock (an engine is not thread-safe).
struct RulesCache {
    std::unique_ptr<ExactStrategy> engine;
    std::unique_ptr<DerivedChart> chart;
};

std::mutex g_cacheLock;

RulesCache& CacheFor(const Rules& rules) {
    static std::map<std::string, RulesCache> cache;
    RulesCache& entry = cache[RulesWords(rules)];
    if (!entry.engine) {
        entry.engine = std::make_unique<ExactStrategy>(rules, Shoe::Decks(rules.decks));
        entry.chart = std::make_unique<DerivedChart>(DeriveChart(*entry.engine));
    }
    return entry;
}

struct HandCell {
    ChartRow kind = ChartRow::kHard;
    int row = 0;
    int cards = 0;
};

HandCell CellOf(const std::vector<int>& hand) {
    HandCell cell;
    cell.cards = static_cast<int>(hand.size());
    int hard = 0;
    bool ace = false;
    for (int v : hand) {
        hard += v + 1;
        ace = ace || v == kAceIndex;
    }
    if (hand.size() == 2 && hand[0] == hand[1]) {
        cell.kind = ChartRow::kPair;
        cell.row = hand[0] == kAceIndex ? 11 : hand[0] + 1;
    } else if (ace && hard + 10 <= 21 && hard + 10 >= kSoftFirst) {
        cell.kind = ChartRow::kSoft;
        cell.row = hard + 10;
    } else {
        cell.row = std::clamp(hard, kHardFirst, kHardLast);
    }
    return cell;
}

// The letter a chart code plays with this many cards: doubles and surrenders only on two.
char CodeLetter(const std::string& code, int cards) {
    if (code == "D") return cards == 2 ? 'D' : 'H';
    if (code == "Ds") return cards == 2 ? 'D' : 'S';
    if (code == "P" || code == "Ph" || code == "R") return cards == 2 ? 'P' : 'H';
    if (code == "Rs" || code == "S") return 'S';
    return 'H';  // H, Rh
}

char PlayLetter(Play play) {
    switch (play) {
        case Play::kHit: return 'H';
        case Play::kDouble: return 'D';
        case Play::kSplit: return 'P';
        default: return 'S';
    }
}

std::string ValuesText(const PlayValues& values) {
    std::vector<int> order;
    for (int p = 0; p < kPlayCount; ++p)
        if (values.allowed[p]) order.push_back(p);
    std::stable_sort(order.begin(), order.end(),
                     [&values](int a, int b) { return values.ev[a] > values.ev[b]; });
    std::string text;
    for (int p : order) {
        char number[32];
        std::snprintf(number, sizeof number, "%+.1f %%", values.ev[p] * 100.0);
        if (!text.empty()) text += " \u00b7 ";
        text += std::string(PlayName(static_cast<Play>(p))) + " " + number;
    }
    return text;
}

}  // namespace

const char* AdviceModeName(int mode) {
    switch (mode) {
        case 1: return "Chart for the table's rules";
        case 2: return "Count indices";
        case 3: return "Exact for this shoe";
        default: return "Chart";
    }
}

ModeAdvice AdviseByMode(const ModeAdviceQuestion& q) {
    ModeAdvice advice;
    if (q.mode == AdviceMode::kChart || q.hand.size() < 2 || q.up < 0 || q.up >= kValueCount)
        return advice;
    for (int v : q.hand)
        if (v < 0 || v >= kValueCount) return advice;
    const HandCell cell = CellOf(q.hand);
    const int column = q.up == kAceIndex ? 9 : q.up - 1;

    if (q.mode == AdviceMode::kExactShoe) {
        // The shoe as the program saw it; cards of this round it missed are put back, so an
        // incomplete record never makes the hand impossible.
        Shoe shoe = Shoe::Decks(q.rules.decks);
        if (!q.rules.csm)
            for (int v = 0; v < kValueCount; ++v) {
                const int gone = std::clamp(q.seen[v], 0, shoe.count[v]);
                shoe.count[v] -= gone;
                shoe.total -= gone;
            }
        for (int v : q.hand)
            if (shoe.count[v] < std::count(q.hand.begin(), q.hand.end(), v) + (v == q.up ? 1 : 0))
                shoe.Add(v);
        if (shoe.count[q.up] == 0) shoe.Add(q.up);
        ExactStrategy engine(q.rules, shoe);
        const auto values = engine.Values(q.hand, q.up);
        if (!values) return advice;
        Play best = values->Best();
        advice.surrenderBest = best == Play::kSurrender;
        if (advice.surrenderBest) {
            PlayValues rest = *values;
            rest.allowed[static_cast<int>(Play::kSurrender)] = false;
            best = rest.Best();
        }
        advice.valid = true;
        advice.letter = PlayLetter(best);
        advice.source = q.rules.csm ? "exact for a full shoe (continuous shuffler)" : "exact for this shoe";
        advice.values = ValuesText(*values);
        return advice;
    }

    std::lock_guard<std::mutex> hold(g_cacheLock);
    RulesCache& cache = CacheFor(q.rules);
    const ChartCell* chartCell = cache.chart->Cell(cell.kind, cell.row, column);
    if (!chartCell) return advice;
    std::string code = chartCell->code;
    advice.source = "chart for " + RulesWords(q.rules);
    if (q.mode == AdviceMode::kCountIndices) {
        if (const CountIndex* entry = FindCountIndex(q.rules, cell.kind, cell.row, column)) {
            const bool reached = q.trueCount >= entry->index;
            char text[96];
            std::snprintf(text, sizeof text, "index %s: %s at %+d or more, true count %+d", entry->name,
                          PlayName(entry->play), entry->index, q.trueCount);
            advice.source = text;
            if (entry->play == Play::kSurrender) {
                // Below the index the hand is not surrendered: the cell's other play.
                if (!reached && (code == "Rh" || code == "Rs")) code = code == "Rh" ? "H" : "S";
                else if (!reached && code == "R") code = "P";
                else if (reached && code[0] != 'R') code = code == "S" ? "Rs" : code == "H" ? "Rh" : "R";
            } else if (reached) {
                code = entry->play == Play::kStand ? "S" : entry->play == Play::kSplit ? "P" : "D";
            } else if (entry->hitBelow) {
                code = "H";
            }
        }
    }
    advice.surrenderBest = cell.cards == 2 && !code.empty() && code[0] == 'R';
    advice.letter = CodeLetter(code, cell.cards);
    if (advice.letter == 'P' && cell.kind != ChartRow::kPair) advice.letter = 'H';
    advice.valid = true;
    if (const auto values = cache.engine->Values(q.hand, q.up)) advice.values = ValuesText(*values);
    return advice;
}

}  // namespace tavrin
