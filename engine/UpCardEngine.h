#pragma once
// The exact engine's work for one up-card: the player's hands as compositions, memoised, with the
// values of standing, hitting, doubling and splitting. Used by ExactStrategy only.
//
// Values here are "unnormalised": under PEEK a dealer blackjack counts 0 (the caller settles it
// before play and divides by the chance of no blackjack), under ENHC it costs the bets it takes.

#include <cstdint>
#include <unordered_map>

#include "engine/DealerOdds.h"
#include "engine/Play.h"
#include "engine/Rules.h"
#include "engine/Shoe.h"

namespace tavrin {

// A player's hand as a composition: how many cards of each value, and the totals that follow.
struct HandComp {
    std::array<std::uint8_t, kValueCount> count{};
    int hard = 0;        // aces as 1
    int cards = 0;
    bool ace = false;
    std::uint64_t key = 0;  // 6 bits a value

    int Total() const { return ace && hard + 10 <= 21 ? hard + 10 : hard; }
    bool Soft() const { return ace && hard + 10 <= 21; }
    HandComp With(int v) const {
        HandComp h = *this;
        ++h.count[v];
        h.hard += v + 1;
        ++h.cards;
        h.ace = h.ace || v == kAceIndex;
        h.key += std::uint64_t{1} << (6 * v);
        return h;
    }
};

class UpCardEngine {
public:
    // `base`: the shoe with the up-card taken out (and nothing else of this round).
    UpCardEngine(const Rules& rules, const Shoe& base, int up);

    int up() const { return m_up; }
    const Shoe& base() const { return m_base; }
    // The chance that the dealer's hole card makes a blackjack, drawn from `base` less `hand`
    // and `extra` cards of value `extraValue`.
    double BlackjackChance(const HandComp& hand, int extraValue = 0, int extra = 0) const;

    // The value of standing with `hand`, of standing after doubling (stake 2), of the best play
    // from here on without doubling or splitting, of hitting once and playing on.
    double Stand(const HandComp& hand);
    double Double(const HandComp& hand);
    double Best(const HandComp& hand);
    double Hit(const HandComp& hand);
    // Whether the rules allow doubling this two-card hand (before any split).
    bool DoubleAllowed(const HandComp& hand) const;
    // The value of splitting the pair of value `v` (resplits as the rules allow).
    double Split(int v);

private:
    struct Node {
        double standWin = 0;     // payoff against every dealer outcome but a blackjack
        double standBj = 0;      // the dealer's blackjack chance
        double best = 0;
        bool standDone = false;
        bool bestDone = false;
        bool bestHits = false;
    };
    struct SplitNode {
        double standWin = 0, standBj = 0, value = 0;
        bool standDone = false, valueDone = false;
    };
    // What a dealer blackjack costs a hand with `stake` on it (0 under PEEK).
    double BlackjackLoss(double stake, bool splitHand) const;
    // What a bust hand (`hand`, already over 21) loses: its stake, and under PEEK only when the
    // dealer has no blackjack (the unnormalised values leave that case out).
    double BustLoss(const HandComp& hand, double stake, int extraValue = 0, int extra = 0) const;
    void StandParts(const HandComp& hand, int extraValue, int extra, double& win, double& bj);
    Node& NodeFor(const HandComp& hand);
    // The play a hand gets when dealt unsplit (stand, hit or double), used after a split too.
    Play SplitHandPlay(const HandComp& hand);
    // A split hand's value played by SplitHandPlay, with `extra` more cards of value `pair` gone.
    double SplitHand(const HandComp& hand, int pair, int extra);
    double SplitStand(const HandComp& hand, int pair, int extra, double stake);

    static constexpr int kMaxExtra = 8;  // pair cards gone beyond a split hand's own

    const Rules& m_rules;
    Shoe m_base;
    int m_up;
    const DealerGraph& m_dealer;
    std::unordered_map<std::uint64_t, Node> m_memo;
    // The dealer's odds by the cards gone besides the up-card (a split hand with its partners' pair
    // cards gone meets the same shoe as some unsplit hand, so they share the evaluation).
    std::unordered_map<std::uint64_t, DealerDist> m_dealerMemo;
    std::unordered_map<std::uint64_t, SplitNode> m_splitMemo[kValueCount][kMaxExtra + 1];
};

}  // namespace tavrin
