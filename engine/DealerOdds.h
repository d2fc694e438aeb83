#pragma once
// The dealer's final-total probabilities for any shoe, exactly: the recursion over the cards the
// dealer draws, with each drawn card removed from the shoe.
//
// The dealer's possible hands do not depend on the shoe, only their probabilities do, so each
// up-card's hands are laid out once as a graph of compositions (the multiset of cards drawn so
// far decides both the total and every later probability). One evaluation pushes the probability
// mass through that graph in order of hand size: a few thousand multiply-adds, no allocation.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/Shoe.h"

namespace tavrin {

// Outcome slots: 17..21, bust, and a blackjack (up-card and hole card make 21).
enum DealerOutcome { kDealer17, kDealer18, kDealer19, kDealer20, kDealer21, kDealerBust,
                     kDealerBlackjack, kDealerOutcomes };

using DealerDist = std::array<double, kDealerOutcomes>;

class DealerGraph {
public:
    // The graph of the dealer's hands from the up-card `up` (a value index); `h17` makes the
    // dealer hit a soft 17.
    DealerGraph(int up, bool h17);

    // The probabilities of each outcome when the dealer draws (hole card first) from `shoe`, the
    // cards left after the up-card and every other dealt card have been taken out. They sum to 1
    // when the shoe can finish every dealer hand; a shoe that runs out leaves the missing mass out.
    DealerDist Evaluate(const Shoe& shoe) const;

    int StateCount() const { return static_cast<int>(m_states.size()); }

private:
    struct State {
        std::array<std::uint8_t, kValueCount> drawn{};  // cards drawn after the up-card
        std::uint8_t size = 0;                          // how many
        std::array<std::int16_t, kValueCount> next{};   // state index; state count + outcome at the end
    };
    // A dealer hand below 17 holds at most 16 cards (all aces and twos are fewer).
    static constexpr int kMaxDrawn = 16;
    std::vector<State> m_states;  // in order of size, so every edge points forwards
    int m_maxDrawn = 0;           // the most cards any state has drawn
};

// The graphs for both dealer rules and every up-card, built once per process on first use.
// Thread-safe, and so is Evaluate (its scratch space is per thread).
const DealerGraph& DealerGraphFor(int up, bool h17);

}  // namespace tavrin
