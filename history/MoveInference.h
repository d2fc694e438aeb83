#pragma once
// What the user did between two reads of the table, when the program did not click: told only
// by what changed on the table, never guessed.
//
//   a card added, the bet shown doubled                     -> D
//   a card added, the turn over below 21, double offered    -> D (only a double ends a turn there)
//   a card added, the turn goes on                          -> H
//   a card added that is the Up Your Sleeve card just used  -> U
//   a pair becomes two cards on the same first rank         -> P (the first split hand shows)
//   the same cards, the turn over                           -> S
//   after a split, the next split hand comes up             -> S
//   the same cards, the turn still on                       -> no change yet
//   anything else (cards gone, several cards added, a card
//   added and the turn over on 21 or more)                  -> unknown

#include "history/TableView.h"

namespace tavrin::history {

inline constexpr char kNoChange = '\0';

// `before` is a read in which the user had a decision to make (PlayersTurn()), `after` a later
// table read. `splitInRound`: a split has been seen in this round. Returns H, D, P, S, U,
// kMoveUnknown, or kNoChange when `after` shows the same decision still to be made.
char InferMove(const TableView& before, const TableView& after, bool splitInRound);

}  // namespace tavrin::history
