#pragma once
// A blackjack table's rules, and their words: one parser for the whole program (table maps store
// their rules as these words, the tools take them on the command line).
//
// Words, separated by blanks, case-insensitive:
//   1D..8D            decks in the shoe
//   S17 | H17         dealer stands on / hits soft 17
//   DAS | NDAS        double after a split allowed or not
//   DOA | D9 | D10    double on any two cards, on 9 to 11, on 10 and 11
//   SP2 | SP3 | SP4   hands a pair may split into
//   RSA, HSA          resplit aces, hit split aces
//   NS | LS | ES      no, late, early surrender
//   PEEK | ENHC | ENHC-OBO
//                     the dealer checks for blackjack; no hole card (a dealer blackjack takes
//                     doubled and split bets too); no hole card, original bets only
//   3:2 | 6:5 | 1:1   what a blackjack pays
//   CSM               continuous shuffler: every round is dealt from a full shoe
// Every word not given keeps its default: 6D S17 DAS DOA SP4 NS PEEK 3:2.

#include <optional>
#include <string>
#include <string_view>

namespace tavrin {

enum class Doubling { kAny, k9to11, k10to11 };
enum class Surrender { kNone, kLate, kEarly };
enum class HoleCard { kPeek, kEnhc, kEnhcObo };
enum class Payout { k3to2, k6to5, k1to1 };

struct Rules {
    int decks = 6;                 // 1..8
    bool h17 = false;              // dealer hits soft 17
    bool das = true;               // double after split
    Doubling doubling = Doubling::kAny;
    int splitHands = 4;            // 2..4 hands from one pair
    bool rsa = false;              // resplit aces
    bool hsa = false;              // hit split aces (else one card each)
    Surrender surrender = Surrender::kNone;
    HoleCard holeCard = HoleCard::kPeek;
    Payout payout = Payout::k3to2;
    bool csm = false;              // continuous shuffler

    // What a natural pays per unit bet: 1.5, 1.2 or 1.
    double BlackjackPays() const;
    bool operator==(const Rules&) const = default;
};

// The rules the words name, defaults filling what they leave out. An unknown word, or a word that
// contradicts an earlier one of the same kind ("S17 H17", "2D 6D"), gives nullopt with a one-line
// reason naming the word in `error` (when not null). Repeating a word is allowed. Empty words give
// the defaults.
std::optional<Rules> ParseRules(std::string_view words, std::string* error);

// The canonical words, every kind named once in the order of the list above, RSA, HSA and CSM
// only when set: the defaults are "6D S17 DAS DOA SP4 NS PEEK 3:2". ParseRules(RulesWords(r))
// gives r back.
std::string RulesWords(const Rules& rules);

}  // namespace tavrin
