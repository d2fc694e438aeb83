// The move advice: basic-strategy charts with Card Count off, count deviations with it on.

#include <charconv>
#include <cstring>

#include "engine/Board.h"
#include "engine/StrategyLookup.h"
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

}  // namespace

namespace strategy {

Lookup LookUp(const CTavrinBoard& board, bool count) {
    Lookup look;
    if (board.m_handDealer.GetCount() == 0) return look;
    look.column = board.m_handDealer[0].GetValue() - 2;
    if (!IsChartColumn(look.column)) return look;  // face-down or unread up-card
    look.looked = true;

    const int total = board.GetChartTotal();
    if (IsHardChartTotal(total)) {
        const int cell = (total - 8) * kChartColumns + look.column;
        look.hardLooked = true;
        look.kind = RowKind::kHard;
        look.row = total - 8;
        if (count) {
            look.hardEntry = kHardDeviations[cell];
            look.hard = board.ResolveEntry(look.hardEntry);
        } else {
            look.hard = kHardChart[cell];
        }
    }
    look.letter = look.hard;
    look.entry = look.hardEntry;

    const SpecialRow special = FindSpecialRow(board);
    if (special.kind == SpecialRow::kNone) return look;
    const int cell = special.row * kChartColumns + look.column;
    look.kind = special.kind == SpecialRow::kSoft ? RowKind::kSoft : RowKind::kPair;
    look.row = special.row;
    if (!count) {
        look.letter = special.kind == SpecialRow::kSoft ? kSoftPairChart[cell]
                                                        : kSoftPairChart[kPairChartOffset + cell];
        return look;
    }
    look.entry = special.kind == SpecialRow::kSoft ? kSoftDeviations[cell] : kPairDeviations[cell];
    look.letter = board.ResolveEntry(look.entry);
    if (look.letter == 'X') {
        // X: do not split; play the two cards by their hard total.
        look.notSplit = true;
        look.letter = look.hard;
    }
    return look;
}

bool IsSoft18(const CTavrinBoard& board) {
    const int soft = board.GetSoftTotal();
    return soft == 18 && board.GetHardTotal() != soft;
}

}  // namespace strategy

char CTavrinBoard::GetNoDoubleLetter() const { return strategy::IsSoft18(*this) ? 'S' : 'H'; }

namespace {

// A double is only possible on the first two cards; without it a soft 18 stands and any other
// hand hits.
char TwoCardDoubleRule(char letter, const CTavrinBoard& board) {
    return letter == 'D' && board.m_handPlayer.GetCount() > 2 ? board.GetNoDoubleLetter() : letter;
}

}  // namespace

char CTavrinBoard::GetAdvice() const {
    if (m_nAdvice != 0) {
        // A computed mode; a hand it cannot answer falls back to the built-in chart.
        const ModeAdvice advice = GetModeAdvice();
        if (advice.valid) return advice.letter;
    }
    if (m_bCardCount) return GetCountAdvice();
    return TwoCardDoubleRule(strategy::LookUp(*this, false).letter, *this);
}

char CTavrinBoard::GetCountAdvice() const {
    return TwoCardDoubleRule(strategy::LookUp(*this, true).letter, *this);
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
