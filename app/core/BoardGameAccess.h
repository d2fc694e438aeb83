#pragma once
// The program's IGameAccess: forwards to the board's own operations. Those are defined in the
// capture and auto-play layers, so whoever includes this links tavrin_capture and tavrin_autoplay.

#include "app/core/ControlLoop.h"

namespace tavrin {

class BoardGameAccess final : public IGameAccess {
public:
    explicit BoardGameAccess(CTavrinBoard& board) : m_board(board) {}
    bool FindGame() override { return m_board.FindGame(); }
    bool ReadGameLocked() override { return m_board.ReadGameLocked(); }
    bool CanAct() override { return m_board.CanAct(); }

private:
    CTavrinBoard& m_board;
};

}  // namespace tavrin
