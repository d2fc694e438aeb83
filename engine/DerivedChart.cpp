// The total-dependent chart: every two-card hand's exact values, summed by total and up-card.

#include "engine/DerivedChart.h"

#include <cstdio>

namespace tavrin {
namespace {

int Index(Play play) { return static_cast<int>(play); }

// Adds `weight` times the hand's values into the cell; split is left out of hard and soft rows.
void AddHand(ChartCell& cell, const PlayValues& values, double weight, bool withSplit) {
    for (int p = 0; p < kPlayCount; ++p) {
        if (!values.allowed[p] || (p == Index(Play::kSplit) && !withSplit)) continue;
        cell.allowed[p] = true;
        cell.ev[p] += weight * values.ev[p];
    }
    cell.weight += weight;
}

void Finish(ChartCell& cell) {
    if (cell.weight > 0)
        for (double& ev : cell.ev) ev /= cell.weight;
    PlayValues values;
    values.ev = cell.ev;
    values.allowed = cell.allowed;
    cell.best = values.Best();
    cell.code = CellCode(cell);
}

// The chance of dealing the value indexes a and b to the player and `up` to the dealer.
double DealChance(const Shoe& shoe, int a, int b, int up) {
    Shoe left = shoe;
    if (!left.Remove(up)) return 0.0;
    const double n = shoe.total;
    const int ca = left.count[a];
    const int cb = left.count[b] - (a == b ? 1 : 0);
    if (ca <= 0 || cb <= 0) return 0.0;
    return shoe.count[up] / n * ca / (n - 1) * cb / (n - 2) * (a == b ? 1.0 : 2.0);
}

}  // namespace

int ChartColumnValue(int column) { return column == 9 ? kAceIndex : column + 1; }

const char* ChartColumnLabel(int column) { return ValueIndexName(ChartColumnValue(column)); }

const ChartCell* DerivedChart::Cell(ChartRow kind, int row, int column) const {
    if (column < 0 || column >= kChartUpCards) return nullptr;
    switch (kind) {
        case ChartRow::kHard:
            return row >= kHardFirst && row <= kHardLast ? &hard[row - kHardFirst][column] : nullptr;
        case ChartRow::kSoft:
            return row >= kSoftFirst && row <= kSoftLast ? &soft[row - kSoftFirst][column] : nullptr;
        case ChartRow::kPair: return row >= 2 && row <= 11 ? &pair[row - 2][column] : nullptr;
    }
    return nullptr;
}

std::string CellCode(const ChartCell& cell) {
    auto value = [&cell](Play play) { return cell.ev[Index(play)]; };
    auto allowed = [&cell](Play play) { return cell.allowed[Index(play)]; };
    // The best play among `plays` that the cell allows.
    auto bestOf = [&](std::initializer_list<Play> plays) {
        Play best = Play::kStand;
        double top = -1e9;
        for (Play play : plays)
            if (allowed(play) && value(play) > top) top = value(play), best = play;
        return best;
    };
    switch (cell.best) {
        case Play::kHit: return "H";
        case Play::kStand: return "S";
        case Play::kDouble: return bestOf({Play::kHit, Play::kStand}) == Play::kHit ? "D" : "Ds";
        case Play::kSplit:
            return bestOf({Play::kHit, Play::kStand, Play::kDouble}) == Play::kHit ? "Ph" : "P";
        case Play::kSurrender:
            switch (bestOf({Play::kHit, Play::kStand, Play::kSplit})) {
                case Play::kHit: return "Rh";
                case Play::kStand: return "Rs";
                default: return "R";
            }
    }
    return "S";
}

DerivedChart DeriveChart(ExactStrategy& engine) {
    DerivedChart chart;
    const Shoe& shoe = engine.shoe();
    for (int column = 0; column < kChartUpCards; ++column) {
        const int up = ChartColumnValue(column);
        for (int a = 0; a < kValueCount; ++a) {
            for (int b = a; b < kValueCount; ++b) {
                const double weight = DealChance(shoe, a, b, up);
                if (weight <= 0) continue;
                if (a == kAceIndex && b == kTenIndex) continue;  // a natural: no play
                const auto values = engine.UnconditionalValues(a, b, up);
                if (!values) continue;
                if (a == b) {
                    AddHand(chart.pair[a == kAceIndex ? 9 : a - 1][column], *values, weight, true);
                    if (a == kTenIndex) AddHand(chart.hard[20 - kHardFirst][column], *values, weight, false);
                } else if (a == kAceIndex) {
                    AddHand(chart.soft[b + 12 - kSoftFirst][column], *values, weight, false);
                } else {
                    const int total = a + b + 2;
                    AddHand(chart.hard[total - kHardFirst][column], *values, weight, false);
                }
            }
        }
        for (auto& row : chart.hard) Finish(row[column]);
        for (auto& row : chart.soft) Finish(row[column]);
        for (auto& row : chart.pair) Finish(row[column]);
    }
    // No two cards make a hard 21 or a soft 21 that is not a natural: always stand.
    for (auto* row : {&chart.hard[kHardLast - kHardFirst], &chart.soft[kSoftLast - kSoftFirst]})
        for (ChartCell& cell : *row) {
            cell.best = Play::kStand;
            cell.code = "S";
        }
    return chart;
}

std::string FormatChart(const DerivedChart& chart) {
    std::string out = "        ";
    for (int c = 0; c < kChartUpCards; ++c) {
        char cell[8];
        std::snprintf(cell, sizeof cell, "%-3s", ChartColumnLabel(c));
        out += cell;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    out += '\n';
    auto row = [&out](const std::string& label, const std::array<ChartCell, kChartUpCards>& cells) {
        char head[24];
        std::snprintf(head, sizeof head, "%-8s", label.c_str());
        std::string line = head;
        for (const ChartCell& cell : cells) {
            char text[8];
            std::snprintf(text, sizeof text, "%-3s", cell.code.c_str());
            line += text;
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out += line + '\n';
    };
    for (int t = kHardFirst; t <= kHardLast; ++t) row("hard " + std::to_string(t), chart.hard[t - kHardFirst]);
    for (int t = kSoftFirst; t <= kSoftLast; ++t) row("soft " + std::to_string(t), chart.soft[t - kSoftFirst]);
    for (int p = 0; p < kPairRowsDerived; ++p) {
        const std::string card = p == 9 ? "A" : p == 8 ? "T" : std::to_string(p + 2);
        row(card + "," + card, chart.pair[p]);
    }
    return out;
}

}  // namespace tavrin
