#pragma once
// Playing cards, ordered card lists and planned clicks: the value types of the whole board.

#include <cstdint>
#include <vector>

namespace tavrin {

class IPaintDevice;  // board/: where the panel paints
struct Point;

// Rank codes: 0 no card, 2..10 pip cards, 11 jack, 12 queen, 13 king, 14 ace, 101 face down.
inline constexpr int kRankNone = 0;
inline constexpr int kRankJack = 11;
inline constexpr int kRankQueen = 12;
inline constexpr int kRankKing = 13;
inline constexpr int kRankAce = 14;
inline constexpr int kRankFaceDown = 101;

// Suit codes: 0 not read, 1 diamonds, 2 hearts, 3 spades, 4 clubs (also "rank read, no suit pip").
inline constexpr int kSuitNone = 0;
inline constexpr int kSuitDiamonds = 1;
inline constexpr int kSuitHearts = 2;
inline constexpr int kSuitSpades = 3;
inline constexpr int kSuitClubs = 4;

class Card {
public:
    Card() = default;
    Card(int rank, int suit) : m_nRank(rank), m_nSuit(suit) {}
    virtual ~Card() = default;
    Card(const Card&) = default;
    Card& operator=(const Card&) = default;

    // Blackjack value: 2..10 as is, J/Q/K 10, ace 11; any other code unchanged (0, 101).
    int GetValue() const;
    void SetRank(int rank) { m_nRank = rank; }
    // Paints the card (16 x 28 pixels; a slot bar for "no card") with its top-left corner at
    // `pt`. Defined by the panel painter (board/).
    void Draw(IPaintDevice& dc, Point pt) const;

    int m_nRank = 0;
    int m_nSuit = 0;
    int m_nX = 0;  // panel place; set only for cards of the board's m_cardsOnTable
    int m_nY = 0;
};

// An ordered list of cards, left to right as the reader found them.
class CardSet {
public:
    virtual ~CardSet() = default;

    int GetCount() const { return static_cast<int>(m_cards.size()); }
    void RemoveAll() { m_cards.clear(); }
    // Appends a copy and returns its index.
    int Add(const Card& card) {
        m_cards.push_back(card);
        return GetCount() - 1;
    }
    // Index 0..count-1; anything else throws std::out_of_range (a caller's bug, as for any array).
    const Card& operator[](int index) const { return m_cards.at(static_cast<std::size_t>(index)); }
    Card& operator[](int index) { return m_cards.at(static_cast<std::size_t>(index)); }

    auto begin() const { return m_cards.begin(); }
    auto end() const { return m_cards.end(); }

private:
    std::vector<Card> m_cards;
};

// One planned click. Fields 5 to 10 are always built with the values below and nothing reads
// them; equality looks at the first four only.
struct Move {
    int markX = 0;   // hint marker on the panel
    int markY = 0;
    int clickX = 0;  // click point, game-area click frame
    int clickY = 0;
    int reserved5 = 0;
    int reserved6 = 0;
    bool reserved7 = false;
    int reserved8 = 1;
    std::int16_t reserved9 = 0;
    int reserved10 = -1;

    Move() = default;
    Move(int mx, int my, int cx, int cy) : markX(mx), markY(my), clickX(cx), clickY(cy) {}

    friend bool operator==(const Move& a, const Move& b) {
        return a.markX == b.markX && a.markY == b.markY && a.clickX == b.clickX &&
               a.clickY == b.clickY;
    }
};

using MoveList = std::vector<Move>;

}  // namespace tavrin
