// Totals of the user's hand, as the strategy charts and the sleeve-card rule read them.

#include "engine/Board.h"

namespace tavrin {

namespace {

bool HoldsAce(const CardSet& hand) {
    for (const Card& card : hand)
        if (card.m_nRank == kRankAce) return true;
    return false;
}

}  // namespace

int CTavrinBoard::GetSoftTotal() const {
    // The first ace counts 11, every further ace 1.
    int total = 0;
    bool aceSeen = false;
    for (const Card& card : m_handPlayer) {
        if (card.m_nRank == kRankAce) {
            total += aceSeen ? 1 : 11;
            aceSeen = true;
        } else {
            total += card.GetValue();
        }
    }
    return total;
}

int CTavrinBoard::GetHardTotal() const {
    int total = 0;
    for (const Card& card : m_handPlayer)
        total += card.m_nRank == kRankAce ? 1 : card.GetValue();
    return total;
}

int CTavrinBoard::GetChartTotal() const {
    // The row of the hard chart: every ace 11 first; small hands share the row of 8; a bust sum is
    // recounted with every ace 1 and is not raised to 8 again (ace-ace gives 2); 17 and above share
    // the row of 17, bust hands included.
    int total = 0;
    for (const Card& card : m_handPlayer) total += card.GetValue();
    if (m_handPlayer.GetCount() == 0 || total < 8) return 8;
    if (total > 21) total = GetHardTotal();
    return total > 17 ? 17 : total;
}

int CTavrinBoard::GetHardTotalWithSleeve() const {
    int total = GetHardTotal();
    if (m_cardSleeve.m_nRank != kRankNone)
        total += m_cardSleeve.m_nRank == kRankAce ? 1 : m_cardSleeve.GetValue();
    return total;
}

int CTavrinBoard::GetSoftTotalWithSleeve() const {
    int total = GetSoftTotal();
    if (m_cardSleeve.m_nRank == kRankAce)
        total += HoldsAce(m_handPlayer) ? 1 : 11;
    else if (m_cardSleeve.m_nRank != kRankNone)
        total += m_cardSleeve.GetValue();
    return total;
}

bool CTavrinBoard::SleeveMakesHand() const {
    if (m_cardSleeve.m_nRank == kRankNone) return false;
    const int total = GetSleeveTotal();
    return total >= 19 && total <= 21;
}

int CTavrinBoard::GetSleeveTotal() const {
    const int soft = GetSoftTotalWithSleeve();
    return soft >= 19 && soft <= 21 ? soft : GetHardTotalWithSleeve();
}

}  // namespace tavrin
