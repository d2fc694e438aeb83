#pragma once
// The clicks the play step plans: hint marker on the panel, click point in the game area's click
// frame.

#include "engine/BetPlan.h"
#include "engine/Card.h"

namespace tavrin::moves {

inline Move BetDown() { return Move(136, 154, 162, 456); }
inline Move BetUp() { return BetUpMove(); }
inline Move Deal() { return Move(136, 154, 253, 466); }
inline Move Sleeve() { return Move(197, 115, 454, 486); }
inline Move Double() { return Move(22, 144, 158, 441); }
inline Move Hit() { return Move(70, 154, 218, 441); }
inline Move Stand() { return Move(136, 154, 288, 441); }
inline Move Split() { return Move(184, 144, 348, 441); }

}  // namespace tavrin::moves
