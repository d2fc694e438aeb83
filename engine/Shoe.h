#pragma once
// The cards left in a shoe by blackjack value, the composition the exact engine computes from.
// Value indexes: 0 ace, 1..8 the pips 2..9, 9 the ten-valued cards (ten, jack, queen, king).

#include <array>
#include <string>

namespace tavrin {

inline constexpr int kValueCount = 10;
inline constexpr int kAceIndex = 0;
inline constexpr int kTenIndex = 9;

// The value index of a card's blackjack value (2..11, ace 11 or 1); -1 for anything else.
inline int ValueIndex(int value) {
    if (value == 11 || value == 1) return kAceIndex;
    if (value >= 2 && value <= 10) return value - 1;
    return -1;
}

// The value index of a rank code (2..14); -1 for no card, face down or unknown codes.
inline int RankValueIndex(int rank) {
    if (rank == 14) return kAceIndex;
    if (rank >= 2 && rank <= 10) return rank - 1;
    if (rank >= 11 && rank <= 13) return kTenIndex;
    return -1;
}

// "A", "2".."9", "T".
inline const char* ValueIndexName(int index) {
    static const char* const kNames[kValueCount] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "T"};
    return index >= 0 && index < kValueCount ? kNames[index] : "?";
}

struct Shoe {
    std::array<int, kValueCount> count{};
    int total = 0;

    // `decks` full decks: 4 of each value a deck, 16 ten-valued.
    static Shoe Decks(int decks) {
        Shoe shoe;
        for (int v = 0; v < kValueCount; ++v) shoe.count[v] = (v == kTenIndex ? 16 : 4) * decks;
        shoe.total = 52 * decks;
        return shoe;
    }
    // Takes one card of value index `v` out; false (and no change) when none is left.
    bool Remove(int v) {
        if (v < 0 || v >= kValueCount || count[v] <= 0) return false;
        --count[v];
        --total;
        return true;
    }
    void Add(int v) {
        ++count[v];
        ++total;
    }
};

}  // namespace tavrin
