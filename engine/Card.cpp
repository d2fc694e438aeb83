#include "engine/Card.h"

namespace tavrin {

int Card::GetValue() const {
    if (m_nRank >= 2 && m_nRank <= 10) return m_nRank;
    if (m_nRank >= kRankJack && m_nRank <= kRankKing) return 10;
    if (m_nRank == kRankAce) return 11;
    // No card (0), a face-down card (101) and any unknown code keep their code, so a hand that
    // holds one lands outside the soft and pair rows of the charts.
    return m_nRank;
}

}  // namespace tavrin
