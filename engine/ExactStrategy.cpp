// The exact engine's entry points: a hand's play values, insurance and the value off the top.

#include "engine/ExactStrategy.h"

#include <cmath>
#include <utility>

#include "engine/UpCardEngine.h"

namespace tavrin {

const char* PlayName(Play play) {
    switch (play) {
        case Play::kStand: return "Stand";
        case Play::kHit: return "Hit";
        case Play::kDouble: return "Double";
        case Play::kSplit: return "Split";
        case Play::kSurrender: return "Surrender";
    }
    return "";
}

Play PlayValues::Best() const {
    Play best = Play::kStand;
    double value = -1e9;
    for (int p = 0; p < kPlayCount; ++p) {
        if (allowed[p] && ev[p] > value) {
            value = ev[p];
            best = static_cast<Play>(p);
        }
    }
    return best;
}

ExactStrategy::ExactStrategy(const Rules& rules, const Shoe& shoe) : m_rules(rules), m_shoe(shoe) {}

ExactStrategy::~ExactStrategy() = default;

UpCardEngine& ExactStrategy::ForUp(int up) {
    auto& engine = m_up[static_cast<std::size_t>(up)];
    if (!engine) {
        Shoe base = m_shoe;
        base.Remove(up);
        engine = std::make_unique<UpCardEngine>(m_rules, base, up);
    }
    return *engine;
}

std::optional<PlayValues> ExactStrategy::ValuesFor(const std::vector<int>& cards, int up,
                                                   bool conditional) {
    if (cards.size() < 2 || up < 0 || up >= kValueCount || m_shoe.count[up] <= 0) return std::nullopt;
    HandComp hand;
    for (int v : cards) {
        if (v < 0 || v >= kValueCount) return std::nullopt;
        hand = hand.With(v);
        if (hand.count[v] + (v == up ? 1 : 0) > m_shoe.count[v]) return std::nullopt;
    }
    if (hand.hard > 21) return std::nullopt;

    UpCardEngine& engine = ForUp(up);
    const double bj = engine.BlackjackChance(hand);
    const bool peek = m_rules.holeCard == HoleCard::kPeek;
    const bool two = hand.cards == 2;
    PlayValues values;
    auto set = [&values](Play play, double ev) {
        values.ev[static_cast<int>(play)] = ev;
        values.allowed[static_cast<int>(play)] = true;
    };
    set(Play::kStand, engine.Stand(hand));
    set(Play::kHit, engine.Hit(hand));
    if (engine.DoubleAllowed(hand)) set(Play::kDouble, engine.Double(hand));
    if (two && cards[0] == cards[1] && m_rules.splitHands >= 2) {
        const double split = engine.Split(cards[0]);
        if (!std::isnan(split)) set(Play::kSplit, split);
    }
    // Every value so far leaves a peeked blackjack out; surrender's are written the same way.
    if (two && m_rules.surrender == Surrender::kLate)
        set(Play::kSurrender, -0.5 * (1.0 - bj) - (peek ? 0.0 : bj));
    if (two && m_rules.surrender == Surrender::kEarly) set(Play::kSurrender, peek ? -0.5 + bj : -0.5);

    for (int p = 0; p < kPlayCount; ++p) {
        if (!values.allowed[p] || !peek) continue;
        // Unconditional: a peeked blackjack takes the bet before any play.
        double& ev = values.ev[p];
        ev -= bj;
        if (conditional && bj < 1.0) ev = (ev + bj) / (1.0 - bj);
    }
    return values;
}

std::optional<PlayValues> ExactStrategy::Values(const std::vector<int>& hand, int up) {
    return ValuesFor(hand, up, true);
}

std::optional<PlayValues> ExactStrategy::UnconditionalValues(int first, int second, int up) {
    if (first < 0 || first >= kValueCount || second < 0 || second >= kValueCount || up < 0 ||
        up >= kValueCount)
        return std::nullopt;
    if (first > second) std::swap(first, second);
    auto& known = m_twoCard[static_cast<std::size_t>((up * kValueCount + first) * kValueCount + second)];
    if (!known) known = ValuesFor({first, second}, up, false);
    return known;
}

std::optional<double> ExactStrategy::Insurance(const std::vector<int>& hand) {
    Shoe shoe = m_shoe;
    if (!shoe.Remove(kAceIndex)) return std::nullopt;
    for (int v : hand)
        if (!shoe.Remove(v)) return std::nullopt;
    if (shoe.total <= 0) return std::nullopt;
    return 3.0 * shoe.count[kTenIndex] / shoe.total - 1.0;
}

double ExactStrategy::OverallEv() {
    const double n = m_shoe.total;
    if (n < 3) return 0.0;
    double total = 0.0;
    for (int up = 0; up < kValueCount; ++up) {
        if (m_shoe.count[up] <= 0) continue;
        Shoe afterUp = m_shoe;
        afterUp.Remove(up);
        const double pUp = m_shoe.count[up] / n;
        for (int a = 0; a < kValueCount; ++a) {
            for (int b = a; b < kValueCount; ++b) {
                const int ca = afterUp.count[a];
                const int cb = afterUp.count[b] - (a == b ? 1 : 0);
                if (ca <= 0 || cb <= 0) continue;
                const double p = pUp * ca / (n - 1) * cb / (n - 2) * (a == b ? 1.0 : 2.0);
                double value = 0.0;
                if (a == kAceIndex && b == kTenIndex) {
                    HandComp natural = HandComp{}.With(a).With(b);
                    const double bj = ForUp(up).BlackjackChance(natural);
                    value = (1.0 - bj) * m_rules.BlackjackPays();
                } else {
                    const auto values = UnconditionalValues(a, b, up);
                    if (!values) continue;
                    value = values->Value(values->Best());
                }
                total += p * value;
            }
        }
    }
    return total;
}

}  // namespace tavrin
