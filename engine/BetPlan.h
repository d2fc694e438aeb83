#pragma once
// The bet-up move of the betting phase, shared by the base-bet helpers and the play step.

#include "engine/Card.h"

namespace tavrin {

// Hint marker on the panel and click point in the game area's click frame.
inline Move BetUpMove() { return Move(102, 136, 348, 452); }

}  // namespace tavrin
