#pragma once
// The plays of a blackjack hand, as the exact engine values them.

namespace tavrin {

enum class Play { kStand, kHit, kDouble, kSplit, kSurrender };
inline constexpr int kPlayCount = 5;

// "Stand", "Hit", "Double", "Split", "Surrender".
const char* PlayName(Play play);

}  // namespace tavrin
