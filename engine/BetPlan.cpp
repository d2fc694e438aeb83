// The count-mode base bet: its amount and the bet-up clicks that raise a bet of 5 to it.

#include "engine/BetPlan.h"

#include "engine/Board.h"

namespace tavrin {

int CTavrinBoard::GetBaseBet() const {
    // Indexes 0..4 are 5, 10, 15, 20, 25; anything else is the largest chip, 50.
    static constexpr int kBets[] = {5, 10, 15, 20, 25};
    return m_nBaseBet >= 0 && m_nBaseBet <= 4 ? kBets[m_nBaseBet] : 50;
}

void CTavrinBoard::AddBaseBetClicks() {
    // The game's bet moves by 5 per click between 5 and 50: index i needs i clicks above 5, and
    // index 5 (50) needs nine. Other indexes add nothing. Caller holds m_lock.
    int clicks = 0;
    if (m_nBaseBet >= 1 && m_nBaseBet <= 4)
        clicks = m_nBaseBet;
    else if (m_nBaseBet == 5)
        clicks = 9;
    for (int i = 0; i < clicks; ++i) m_arrMoves.push_back(BetUpMove());
}

}  // namespace tavrin
