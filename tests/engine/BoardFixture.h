#pragma once
// A board with hands set from rank codes, for the engine tests.

#include <initializer_list>

#include "engine/Board.h"

namespace tavrin::test {

inline constexpr int J = kRankJack;
inline constexpr int Q = kRankQueen;
inline constexpr int K = kRankKing;
inline constexpr int A = kRankAce;
inline constexpr int Down = kRankFaceDown;

inline void SetCards(CardSet& set, std::initializer_list<int> ranks) {
    set.RemoveAll();
    for (int rank : ranks) set.Add(Card(rank, kSuitSpades));
}

// Sets the true count exactly: one deck left, so the running count is the true count.
inline void SetTrueCount(CTavrinBoard& board, int tc) {
    board.m_nCardsLeft = 52;
    board.m_nRoundCount = 0;
    board.m_nRunningCount = tc;
}

}  // namespace tavrin::test
