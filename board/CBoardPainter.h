#pragma once
// The blackjack board's Paint: the cards in the seats, the dealer's hand, the Up Your Sleeve card,
// the game's buttons, the count line, the bet chip and the hint markers, in this order. Installed
// on the board with SetPainter; called with the board lock held.

#include "engine/Board.h"

namespace tavrin {

class CBoardPainter final : public IBoardPainter {
public:
    void Paint(CTavrinBoard& board, IPaintDevice& dc) override;
};

}  // namespace tavrin
