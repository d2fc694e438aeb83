// Follows the Hi-Lo count the way the assistant keeps it from what the table shows: the cards
// in view make the round count, and the round is folded into the running count when the betting
// phase shows again; the shuffle notice and the new-shoe message restart it. The table uses this
// to judge the assistant's insurance answer, which depends on the true count even with Card Count
// off.

import { SHOE_SIZE, hiLoWeight } from './cards.mjs';

export class ViewCount {
  constructor() {
    this.running = 0;
    this.round = 0;
    this.roundCards = 0;
    this.cardsLeft = SHOE_SIZE;
  }

  /** The cards now in view (dealer's row and the three seats' rows), face-down ones included. */
  see(cards) {
    this.round = cards.reduce((sum, c) => sum + hiLoWeight(c.rank), 0);
    this.roundCards = cards.length;
  }

  /** The betting phase shows: the round's cards join the running count. */
  fold() {
    this.running += this.round;
    this.cardsLeft -= this.roundCards;
    this.round = 0;
    this.roundCards = 0;
  }

  /** A shuffle notice or a new-shoe message: the count restarts (the round's card number stays). */
  reset() {
    this.running = 0;
    this.round = 0;
    this.cardsLeft = SHOE_SIZE;
  }

  get decksLeft() {
    const d = Math.trunc((this.cardsLeft - 1) / 52) + 1;
    return Math.min(6, Math.max(1, d));
  }

  get trueCount() {
    return Math.trunc((this.running + this.round) / this.decksLeft);
  }
}
