// The move advice: basic-strategy charts with Card Count off, count deviations with it on.

#include <charconv>
#include <cstring>

#include "engine/Board.h"
#include "engine/StrategyTables.h"

namespace tavrin {

namespace {

// The soft or pair row a hand takes in place of its hard row, if any.
struct SpecialRow {
    enum Kind { kNone, kSoft, kPair } kind = kNone;
    int row = 0;
};

// Two cards: a pair (equal rank codes, so king-queen is no pair) when Split AA only is off or the
// pair is two aces; an ace with a 2 to 9 in either order. Other hand sizes: a hand with an ace
// whose soft total is 13 to 20. Rows that fall outside a chart (cards that are no playing card,
// such as a face-down card read into the hand) keep the hard row instead of reading past the
// table.
SpecialRow FindSpecialRow(const CTavrinBoard& board) {
    const CardSet& hand = board.m_handPlayer;
    SpecialRow special;
    if (hand.GetCount() == 2) {
        const Card& first = hand[0];
        const Card& second = hand[1];
        if (first.m_nRank == second.m_nRank) {
            if (!board.m_bSplitAAOnly || first.m_nRank == kRankAce)
                special = {SpecialRow::kPair, first.GetValue() - 2};
        } else if (first.m_nRank == kRankAce && second.m_nRank < 10) {
            special = {SpecialRow::kSoft, second.GetValue() - 2};
        } else if (second.m_nRank == kRankAce && first.m_nRank < 10) {
            special = {SpecialRow::kSoft, first.GetValue() - 2};
        }
    } else {
        const int soft = board.GetSoftTotal();
        if (board.GetHardTotal() != soft && soft >= 13 && soft <= 20)
            special = {SpecialRow::kSoft, soft - 13};
    }
    const int rows = special.kind == SpecialRow::kPair ? kPairRows : kSoftRows;
    if (special.kind != SpecialRow::kNone && (special.row < 0 || special.row >= rows))
        special.kind = SpecialRow::kNone;
    return special;
}

bool IsChartColumn(int column) { return column >= 0 && column < kChartColumns; }
bool IsHardChartTotal(int total) { return total >= 8 && total <= 17; }

// A double is only possible on the first two cards.
char NoDoubleAfterTwo(char letter, const CardSet& hand) {
    return letter == 'D' && hand.GetCount() > 2 ? 'H' : letter;
}

}  // namespace

char CTavrinBoard::GetAdvice() const {
    if (m_handDealer.GetCount() == 0) return 'S';
    if (m_bCardCount) return GetCountAdvice();

    const int column = m_handDealer[0].GetValue() - 2;
    if (!IsChartColumn(column)) return 'S';  // face-down or unread up-card

    char letter = 'S';
    const int total = GetChartTotal();
    if (IsHardChartTotal(total)) letter = kHardChart[(total - 8) * kChartColumns + column];

    const SpecialRow special = FindSpecialRow(*this);
    if (special.kind == SpecialRow::kSoft)
        letter = kSoftPairChart[special.row * kChartColumns + column];
    else if (special.kind == SpecialRow::kPair)
        letter = kSoftPairChart[kPairChartOffset + special.row * kChartColumns + column];

    return NoDoubleAfterTwo(letter, m_handPlayer);
}

char CTavrinBoard::GetCountAdvice() const {
    if (m_handDealer.GetCount() == 0) return 'S';

    const int column = m_handDealer[0].GetValue() - 2;
    if (!IsChartColumn(column)) return 'S';

    char hard = 'S';
    const int total = GetChartTotal();
    if (IsHardChartTotal(total))
        hard = ResolveEntry(kHardDeviations[(total - 8) * kChartColumns + column]);

    char letter = hard;
    const SpecialRow special = FindSpecialRow(*this);
    if (special.kind == SpecialRow::kSoft)
        letter = ResolveEntry(kSoftDeviations[special.row * kChartColumns + column]);
    else if (special.kind == SpecialRow::kPair)
        letter = ResolveEntry(kPairDeviations[special.row * kChartColumns + column]);

    // X: do not split; play the two cards by their hard total.
    if (letter == 'X') letter = hard;
    return NoDoubleAfterTwo(letter, m_handPlayer);
}

char CTavrinBoard::ResolveEntry(const char* entry) const {
    if (entry == nullptr || entry[0] == '\0') return 'S';
    const std::size_t length = std::strlen(entry);
    if (length == 1) return entry[0];

    const char* space = std::strchr(entry, ' ');
    if (space == nullptr) {
        // A sign and one letter with no index and no second letter: the soft 19 against an ace
        // cell, "-S". Its letter holds at every count; the basic chart stands there too, so
        // reading it as "stand" keeps the two modes in agreement.
        return entry[length - 1];
    }

    int index = 0;
    std::from_chars(entry, space, index);  // the tables hold valid indexes
    const char first = space[1];
    const char second = first != '\0' ? space[2] : '\0';
    if (first == '\0') return 'S';
    if (second == '\0') return first;
    return GetTrueCount() <= index ? first : second;
}

}  // namespace tavrin
