// The value of splitting a pair: each split hand played as the same composition is played unsplit,
// valued with the other hands' pair cards gone, resplitting up to the rules' number of hands.

#include <cmath>

#include "engine/UpCardEngine.h"

namespace tavrin {

Play UpCardEngine::SplitHandPlay(const HandComp& hand) {
    const double best = Best(hand);
    if (m_rules.das && DoubleAllowed(hand) && Double(hand) > best) return Play::kDouble;
    return NodeFor(hand).bestHits ? Play::kHit : Play::kStand;
}

double UpCardEngine::SplitStand(const HandComp& hand, int pair, int extra, double stake) {
    SplitNode& node = m_splitMemo[pair][extra][hand.key];
    if (!node.standDone) {
        StandParts(hand, pair, extra, node.standWin, node.standBj);
        node.standDone = true;
    }
    return stake * node.standWin - BlackjackLoss(stake, true) * node.standBj;
}

double UpCardEngine::SplitHand(const HandComp& hand, int pair, int extra) {
    {
        const auto& memo = m_splitMemo[pair][extra];
        const auto it = memo.find(hand.key);
        if (it != memo.end() && it->second.valueDone) return it->second.value;
    }
    double value = 0.0;
    const bool oneCardAces = pair == kAceIndex && !m_rules.hsa;
    const Play play = oneCardAces ? Play::kStand : SplitHandPlay(hand);
    const int left = m_base.total - hand.cards - extra;
    if (play == Play::kStand || left <= 0) {
        value = SplitStand(hand, pair, extra, 1.0);
    } else {
        const double stake = play == Play::kDouble ? 2.0 : 1.0;
        for (int v = 0; v < kValueCount; ++v) {
            const int cards = m_base.count[v] - hand.count[v] - (v == pair ? extra : 0);
            if (cards <= 0) continue;
            const HandComp next = hand.With(v);
            double outcome = -BustLoss(next, stake, pair, extra);
            if (next.hard <= 21)
                outcome = play == Play::kDouble ? SplitStand(next, pair, extra, 2.0)
                                                : SplitHand(next, pair, extra);
            value += cards * outcome;
        }
        value /= left;
    }
    SplitNode& node = m_splitMemo[pair][extra][hand.key];
    node.value = value;
    node.valueDone = true;
    return value;
}

double UpCardEngine::Split(int pair) {
    const int hands = pair == kAceIndex && !m_rules.rsa ? 2 : m_rules.splitHands;
    const int pairs = m_base.count[pair];
    const int total = m_base.total;
    if (pairs < 2 || hands < 2) return std::nan("");
    HandComp single;
    single = single.With(pair);

    // With k pair cards dealt (the hand's own included), a hand whose second card is not a pair
    // card: its value weighted by that chance (first), and the value of a hand that draws a pair
    // card when no more hands may be made (second).
    constexpr int kMaxDealt = 2 * 4 + 1;
    constexpr int kExactDealt = 3;
    double notPair[kMaxDealt + 1];
    double stuck[kMaxDealt + 1];
    bool known[kMaxDealt + 1] = {};
    auto pairChance = [&](int k) {
        return pairs - k > 0 && total - k > 0 ? static_cast<double>(pairs - k) / (total - k) : 0.0;
    };
    auto handValues = [&](auto&& self, int k) -> void {
        if (known[k]) return;
        known[k] = true;
        notPair[k] = 0.0;
        stuck[k] = 0.0;
        const int left = total - k;
        if (left <= 0) return;
        if (k > kExactDealt) {
            // Reached only after two resplits or more: valued as with kExactDealt pair cards gone,
            // the chance of a second card other than a pair card taken at its own count. The
            // difference is a few millionths of a bet.
            self(self, kExactDealt);
            const double q = pairChance(kExactDealt);
            notPair[k] = q < 1.0 ? notPair[kExactDealt] * (1.0 - pairChance(k)) / (1.0 - q) : 0.0;
            stuck[k] = stuck[kExactDealt];
            return;
        }
        for (int v = 0; v < kValueCount; ++v) {
            if (v == pair || m_base.count[v] <= 0) continue;
            notPair[k] += m_base.count[v] * SplitHand(single.With(v), pair, k - 1);
        }
        notPair[k] /= left;
        if (pairs - k > 0) stuck[k] = SplitHand(single.With(pair), pair, k - 1);
    };
    // The value of `pending` hands still to get their second card, `made` hands in all so far.
    auto rest = [&](auto&& self, int k, int made, int pending) -> double {
        if (pending == 0 || k > kMaxDealt) return 0.0;
        handValues(handValues, k);
        const double q = pairChance(k);
        double value = notPair[k] + (1.0 - q) * self(self, k, made, pending - 1);
        if (q > 0.0) {
            if (made < hands)
                value += q * self(self, k + 1, made + 1, pending + 1);
            else
                value += q * (stuck[k] + self(self, k + 1, made, pending - 1));
        }
        return value;
    };
    double value = rest(rest, 2, 2, 2);
    if (m_rules.holeCard == HoleCard::kEnhcObo) {
        // A dealer blackjack takes the original bet only, once for all the split hands.
        value -= BlackjackChance(single.With(pair));
    }
    return value;
}

}  // namespace tavrin
