#pragma once
// The exact engine: for a rule set and a shoe of any composition, the expected value of every play
// of any hand against any up-card, composition-dependent, and the player's expected value off the
// top of the shoe.
//
// How the values are defined (the conventions of published combinatorial tables):
// - A play's value is in units of the hand's initial bet. The player's strategy after each card is
//   the best one for the hand's composition (every card of the hand removed from the shoe).
// - PEEK: the dealer's blackjack is settled before the player acts, so every value of Values() is
//   given that the dealer has no blackjack. ENHC: the dealer takes his second card after the
//   player's hands are played; his blackjack takes doubled and split bets too (ENHC-OBO: only the
//   original bet), and the values are unconditional.
// - A split is played with the same strategy as any other hand: each split hand's plays are the
//   ones the hand's composition gets when it is dealt unsplit; its value counts the other split
//   cards as gone from the shoe. Resplits follow the number of hands the rules allow; the cards
//   of the hands played before are counted as gone by their pair cards (their other cards are not
//   followed, a second-order effect), and hands dealt after a third pair card are valued as with
//   three gone. Against published tables the value off the top stays within 0.0015 % of the bet
//   (the largest gap is for one deck).
// - Late surrender gives back half the bet when the dealer has no blackjack; early surrender gives
//   it back before the dealer looks.
//
// Not thread-safe: one engine per thread. Values are memoised per up-card, so asking many hands of
// one engine is cheap after the first.

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "engine/Play.h"
#include "engine/Rules.h"
#include "engine/Shoe.h"

namespace tavrin {

struct PlayValues {
    std::array<double, kPlayCount> ev{};       // per unit of the initial bet
    std::array<bool, kPlayCount> allowed{};    // plays the rules allow for this hand
    // The allowed play of the highest value (stand when nothing else is allowed).
    Play Best() const;
    double Value(Play play) const { return ev[static_cast<int>(play)]; }
    bool Allows(Play play) const { return allowed[static_cast<int>(play)]; }
};

class UpCardEngine;

class ExactStrategy {
public:
    // `shoe` is the shoe before this round's cards are dealt: Values() and Insurance() take the
    // hand and the up-card out of it themselves.
    ExactStrategy(const Rules& rules, const Shoe& shoe);
    ~ExactStrategy();
    ExactStrategy(const ExactStrategy&) = delete;
    ExactStrategy& operator=(const ExactStrategy&) = delete;

    const Rules& rules() const { return m_rules; }
    const Shoe& shoe() const { return m_shoe; }

    // Every play's value for the hand (value indexes, two or more cards) against the up-card.
    // Split and double only for two cards (split for a pair), surrender for two cards when the
    // rules allow it. nullopt when the hand and up-card are not in the shoe, the hand has fewer
    // than two cards or is already bust.
    std::optional<PlayValues> Values(const std::vector<int>& hand, int up);

    // The same two-card values, unconditional (a peeked dealer blackjack counted in), as the
    // overall value and the charts weigh them.
    std::optional<PlayValues> UnconditionalValues(int first, int second, int up);

    // The value of an insurance bet (pays 2:1) per unit insured, with the hand and an ace up
    // out of the shoe: 3 p(ten) - 1. nullopt when those cards are not in the shoe.
    std::optional<double> Insurance(const std::vector<int>& hand);

    // The player's expected value off the top, per unit of the initial bet: every up-card and
    // every two-card hand, naturals paid by the rules, every other hand played by its best play.
    double OverallEv();

private:
    UpCardEngine& ForUp(int up);
    std::optional<PlayValues> ValuesFor(const std::vector<int>& hand, int up, bool conditional);

    Rules m_rules;
    Shoe m_shoe;
    std::array<std::unique_ptr<UpCardEngine>, kValueCount> m_up;
    // UnconditionalValues by (up, first, second): the chart and the value off the top ask each
    // two-card hand once more.
    std::array<std::optional<PlayValues>, kValueCount * kValueCount * kValueCount> m_twoCard;
};

}  // namespace tavrin
