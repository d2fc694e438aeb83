// Hi-Lo counting over a six-deck shoe, kept in whole numbers.

#include <algorithm>
#include <climits>

#include "engine/Board.h"

namespace tavrin {

namespace {

int HiLoWeight(const Card& card) {
    const int rank = card.m_nRank;
    if (rank >= 2 && rank <= 6) return 1;
    if (rank >= 10 && rank <= kRankAce) return -1;
    return 0;  // 7, 8, 9, no card, face down
}

}  // namespace

void CTavrinBoard::CountRound() {
    // Recomputed from what is in view on every read, so a card counts once for as long as it stays
    // on the table. The user's cards are part of m_cardsOnTable; the sleeve card never counts.
    m_nRoundCount = 0;
    for (const Card& card : m_handDealer) m_nRoundCount += HiLoWeight(card);
    for (const Card& card : m_cardsOnTable) m_nRoundCount += HiLoWeight(card);
    m_nRoundCards = m_cardsOnTable.GetCount() + m_handDealer.GetCount();
    m_arrRoundSeen.fill(0);
    for (const CardSet* cards : {&m_handDealer, &m_cardsOnTable})
        for (const Card& card : *cards)
            if (const int v = RankValueIndex(card.m_nRank); v >= 0) ++m_arrRoundSeen[v];
}

void CTavrinBoard::EndRound() {
    // Folds the round once: the round fields are zero afterwards, so later reads of the same
    // betting phase add nothing.
    m_nRunningCount += m_nRoundCount;
    m_nCardsLeft -= m_nRoundCards;
    m_nRoundCount = 0;
    m_nRoundCards = 0;
    for (int v = 0; v < kValueCount; ++v) m_arrSeen[v] += m_arrRoundSeen[v];
    m_arrRoundSeen.fill(0);
}

void CTavrinBoard::ResetShoe() {
    // The one shuffle reset, used by the reader (new-shoe notice) and by the play step (shuffle
    // prompt). m_nRoundCards is kept: a betting-phase read that resets the shoe still ends with
    // EndRound, which takes the cards of the last round off the new shoe.
    m_nRunningCount = 0;
    m_nRoundCount = 0;
    m_nCardsLeft = 312;
    m_arrSeen.fill(0);
}

int CTavrinBoard::GetDecksLeft() const {
    // Cards left divided by 52, rounded up, within 1 to 6. Wide arithmetic keeps any stored value
    // (the count fields can be set from outside input) free of overflow.
    const long long decks = (static_cast<long long>(m_nCardsLeft) - 1) / 52 + 1;
    return static_cast<int>(std::clamp(decks, 1LL, 6LL));
}

int CTavrinBoard::GetTrueCount() const {
    // The round in progress is part of the count. Division truncates toward zero.
    const long long count = static_cast<long long>(m_nRunningCount) + m_nRoundCount;
    const long long tc = count / GetDecksLeft();
    return static_cast<int>(std::clamp<long long>(tc, INT_MIN, INT_MAX));
}

}  // namespace tavrin
