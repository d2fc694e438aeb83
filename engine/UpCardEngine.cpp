// The player's hands against one up-card: stand, hit, double and the best play, memoised by the
// hand's composition.

#include "engine/UpCardEngine.h"

#include <algorithm>

namespace tavrin {

UpCardEngine::UpCardEngine(const Rules& rules, const Shoe& base, int up)
    : m_rules(rules), m_base(base), m_up(up), m_dealer(DealerGraphFor(up, rules.h17)) {
    m_memo.reserve(4096);
    m_dealerMemo.reserve(8192);
}

double UpCardEngine::BlackjackChance(const HandComp& hand, int extraValue, int extra) const {
    if (m_up != kAceIndex && m_up != kTenIndex) return 0.0;
    const int need = m_up == kAceIndex ? kTenIndex : kAceIndex;
    const int left = m_base.total - hand.cards - extra;
    const int cards = m_base.count[need] - hand.count[need] - (extraValue == need ? extra : 0);
    return left > 0 && cards > 0 ? static_cast<double>(cards) / left : 0.0;
}

double UpCardEngine::BlackjackLoss(double stake, bool splitHand) const {
    switch (m_rules.holeCard) {
        case HoleCard::kPeek: return 0.0;
        case HoleCard::kEnhc: return stake;
        case HoleCard::kEnhcObo: return splitHand ? 0.0 : 1.0;  // the split settles it once
    }
    return 0.0;
}

double UpCardEngine::BustLoss(const HandComp& hand, double stake, int extraValue, int extra) const {
    if (m_rules.holeCard != HoleCard::kPeek) return stake;
    return stake * (1.0 - BlackjackChance(hand, extraValue, extra));
}

void UpCardEngine::StandParts(const HandComp& hand, int extraValue, int extra, double& win,
                              double& bj) {
    const std::uint64_t gone = hand.key + (static_cast<std::uint64_t>(extra) << (6 * extraValue));
    auto [it, added] = m_dealerMemo.try_emplace(gone);
    if (added) {
        Shoe shoe = m_base;
        for (int v = 0; v < kValueCount; ++v) shoe.count[v] -= hand.count[v];
        shoe.count[extraValue] -= extra;
        shoe.total -= hand.cards + extra;
        it->second = m_dealer.Evaluate(shoe);
    }
    const DealerDist& dist = it->second;
    const int total = hand.Total();
    win = dist[kDealerBust];
    for (int d = 17; d <= 21; ++d) {
        const double p = dist[kDealer17 + d - 17];
        if (total > d) win += p;
        else if (total < d) win -= p;
    }
    bj = dist[kDealerBlackjack];
}

UpCardEngine::Node& UpCardEngine::NodeFor(const HandComp& hand) { return m_memo[hand.key]; }

double UpCardEngine::Stand(const HandComp& hand) {
    Node& node = NodeFor(hand);
    if (!node.standDone) {
        StandParts(hand, 0, 0, node.standWin, node.standBj);
        node.standDone = true;
    }
    return node.standWin - BlackjackLoss(1.0, false) * node.standBj;
}

double UpCardEngine::Double(const HandComp& hand) {
    const int left = m_base.total - hand.cards;
    if (left <= 0) return 2.0 * Stand(hand);
    double sum = 0.0;
    for (int v = 0; v < kValueCount; ++v) {
        const int cards = m_base.count[v] - hand.count[v];
        if (cards <= 0) continue;
        const HandComp next = hand.With(v);
        if (next.hard > 21) {
            sum -= cards * BustLoss(next, 2.0);
            continue;
        }
        Stand(next);
        const Node& node = NodeFor(next);
        sum += cards * (2.0 * node.standWin - BlackjackLoss(2.0, false) * node.standBj);
    }
    return sum / left;
}

double UpCardEngine::Hit(const HandComp& hand) {
    const int left = m_base.total - hand.cards;
    if (left <= 0) return Stand(hand);
    double sum = 0.0;
    for (int v = 0; v < kValueCount; ++v) {
        const int cards = m_base.count[v] - hand.count[v];
        if (cards <= 0) continue;
        const HandComp next = hand.With(v);
        sum += cards * (next.hard > 21 ? -BustLoss(next, 1.0) : Best(next));
    }
    return sum / left;
}

double UpCardEngine::Best(const HandComp& hand) {
    {
        const Node& node = NodeFor(hand);
        if (node.bestDone) return node.best;
    }
    const int total = hand.Total();
    double best = 0.0;
    bool hits = false;
    if (total >= 21) {
        best = Stand(hand);
    } else if (total <= 11) {
        // Hitting cannot bust and leaves a total at least as good against the same dealer odds
        // on average, so standing is never better.
        best = Hit(hand);
        hits = true;
    } else {
        const double stand = Stand(hand);
        const double hit = Hit(hand);
        hits = hit > stand;
        best = hits ? hit : stand;
    }
    Node& node = NodeFor(hand);  // the recursion may have rehashed the memo
    node.best = best;
    node.bestHits = hits;
    node.bestDone = true;
    return best;
}

bool UpCardEngine::DoubleAllowed(const HandComp& hand) const {
    if (hand.cards != 2) return false;
    switch (m_rules.doubling) {
        case Doubling::kAny: return true;
        case Doubling::k9to11: return hand.Total() >= 9 && hand.Total() <= 11;
        case Doubling::k10to11: return hand.Total() >= 10 && hand.Total() <= 11;
    }
    return false;
}

}  // namespace tavrin
