// The dealer's hands as a graph of compositions, and the probability push through it.

#include "engine/DealerOdds.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace tavrin {
namespace {

struct Hand {
    int hard = 0;    // aces as 1
    bool ace = false;
    int cards = 0;   // up-card included
    int Total() const { return ace && hard + 10 <= 21 ? hard + 10 : hard; }
    bool Soft() const { return ace && hard + 10 <= 21; }
};

Hand With(Hand h, int v) {
    h.hard += v + 1;
    h.ace = h.ace || v == kAceIndex;
    ++h.cards;
    return h;
}

// -1 - outcome when the dealer stops with this hand, else 0 (draws on).
int Finished(const Hand& h, bool h17) {
    const int total = h.Total();
    if (h.cards == 2 && total == 21) return -1 - kDealerBlackjack;
    if (total > 21) return -1 - kDealerBust;
    if (total < 17) return 0;
    if (total == 17 && h17 && h.Soft()) return 0;
    return -1 - (kDealer17 + total - 17);
}

std::uint64_t KeyOf(const std::array<std::uint8_t, kValueCount>& drawn) {
    std::uint64_t key = 0;
    for (int v = 0; v < kValueCount; ++v) key = key << 5 | drawn[v];
    return key;
}

}  // namespace

DealerGraph::DealerGraph(int up, bool h17) {
    std::unordered_map<std::uint64_t, int> index;
    std::vector<Hand> hands;
    m_states.push_back(State{});
    hands.push_back(With(Hand{}, up));
    index[0] = 0;
    // Breadth first: a state's successors hold one card more, so the list stays in size order.
    for (std::size_t s = 0; s < m_states.size(); ++s) {
        for (int v = 0; v < kValueCount; ++v) {
            const Hand next = With(hands[s], v);
            const int done = Finished(next, h17);
            if (done != 0) {
                m_states[s].next[v] = static_cast<std::int16_t>(done);
                continue;
            }
            State state = m_states[s];
            ++state.drawn[v];
            ++state.size;
            const std::uint64_t key = KeyOf(state.drawn);
            auto [it, added] = index.emplace(key, static_cast<int>(m_states.size()));
            if (added) {
                state.next.fill(0);
                m_states.push_back(state);
                hands.push_back(next);
            }
            m_states[s].next[v] = static_cast<std::int16_t>(it->second);
        }
    }
    for (const State& state : m_states) m_maxDrawn = std::max<int>(m_maxDrawn, state.size);
    const int outcomes = static_cast<int>(m_states.size());
    for (State& state : m_states)
        for (auto& next : state.next)
            if (next < 0) next = static_cast<std::int16_t>(outcomes - 1 - next);
}

DealerDist DealerGraph::Evaluate(const Shoe& shoe) const {
    const std::size_t n = m_states.size();
    // The reach of each state, then of each outcome (edges to outcome o point at n + o), so the
    // inner loop has no branch.
    thread_local std::vector<double> reach;
    reach.assign(n + kDealerOutcomes, 0.0);
    reach[0] = 1.0;
    double inverse[kMaxDrawn + 1];  // 1 / cards left, by the number the dealer has drawn
    for (int drawn = 0; drawn <= m_maxDrawn; ++drawn)
        inverse[drawn] = shoe.total - drawn > 0 ? 1.0 / (shoe.total - drawn) : 0.0;
    for (std::size_t s = 0; s < n; ++s) {
        const double mass = reach[s];
        if (mass == 0.0) continue;
        const State& state = m_states[s];
        const double share = mass * inverse[state.size];
        for (int v = 0; v < kValueCount; ++v) {
            const int cards = shoe.count[v] - state.drawn[v];
            reach[static_cast<std::size_t>(state.next[v])] += share * (cards > 0 ? cards : 0);
        }
    }
    DealerDist out{};
    for (int o = 0; o < kDealerOutcomes; ++o) out[o] = reach[n + static_cast<std::size_t>(o)];
    return out;
}

const DealerGraph& DealerGraphFor(int up, bool h17) {
    static std::once_flag once;
    static std::unique_ptr<DealerGraph> graphs[2][kValueCount];
    std::call_once(once, [] {
        for (int rule = 0; rule < 2; ++rule)
            for (int v = 0; v < kValueCount; ++v)
                graphs[rule][v] = std::make_unique<DealerGraph>(v, rule == 1);
    });
    return *graphs[h17 ? 1 : 0][up];
}

}  // namespace tavrin
