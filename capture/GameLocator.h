#pragma once
// The board's GetGameRect: the game area's screen rectangle, from the game window and the anchor
// that the board's GameScreen found. Install it with CTavrinBoard::SetLocator.

#include "engine/Board.h"

namespace tavrin {

class GameLocator final : public IBoardLocator {
public:
    // The window's outer rectangle while no anchor is known; else the 510 x 500 game area at
    // the anchor's place on the reading map. Empty when the window is gone.
    void GetGameRect(const CTavrinBoard& board, Rect& rc) override;
};

}  // namespace tavrin
