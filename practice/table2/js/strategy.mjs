// The second table's own judge of play: a total-dependent basic strategy for the rules the table
// offers, kept apart from the game so that a computed chart can be laid beside it cell by cell.
//
// The chart is the published four-to-eight-deck chart, with the cells the rules change:
//   H17: 11 v A doubles, soft 18 v 2 doubles (else stands), soft 19 v 6 doubles (else stands);
//        with surrender also 15 v A, 17 v A and 8,8 v A surrender.
//   NDAS: 2,2 and 3,3 split only against 4 to 7, 4,4 never splits, 6,6 splits against 3 to 6.
//   LS: 16 v 9, 10, A and 15 v 10 surrender (8,8 splits instead under S17).
//   ENHC (a dealer blackjack takes doubled and split bets too): 11 v 10 and v A hit, A,A v A hits,
//        8,8 v 10 and v A hit (or surrender, where the table offers it).
//   One and two decks: 9 v 2 and 11 v A double; one deck also doubles 8 v 5 and 6, soft 13
//        and 14 v 4, soft 17 v 2, soft 19 v 6, stands soft 18 v A (S17), surrenders 16 only
//        against 10 and A, stands (or surrenders) 7,7 v 10, splits 6,6 v 2 without DAS, 2,2
//        v 3 without DAS, and with DAS 4,4 v 4, 6,6 v 7 and 7,7 v 8.
//   6:5 changes no play; it does change even money, which it makes worth taking (1 sure against
//   about 0.83 for waiting: 1.2 times a dealer's chance of no blackjack near 0.69).
// Insurance is never taken.
//
// Codes, as the chart printers write them: H hit, S stand, D double (else hit), Ds double (else
// stand), P split, R surrender (else hit), Rs surrender (else stand), Rp surrender (else split).

import { ACE, cardValue, handValue } from './cards.mjs';

const UPS = [2, 3, 4, 5, 6, 7, 8, 9, 10, 11];
const among = (up, list) => list.includes(up);
const range = (lo, hi) => Array.from({ length: hi - lo + 1 }, (_, i) => lo + i);

/** The code for a hard total (5..21) against an up-card value (2..11, ace 11). */
export function hardCode(total, up, r) {
  const few = r.decks <= 2;
  if (total >= 17) return r.surrender && r.h17 && total === 17 && up === 11 ? 'Rs' : 'S';
  if (total <= 7) return 'H';
  if (total === 8) return r.decks === 1 && among(up, [5, 6]) ? 'D' : 'H';
  if (total === 9) return among(up, few ? range(2, 6) : range(3, 6)) ? 'D' : 'H';
  if (total === 10) return among(up, range(2, 9)) ? 'D' : 'H';
  if (total === 11) {
    if (!r.peek && up >= 10) return 'H';
    if (up === 11) return r.h17 || few ? 'D' : 'H';
    return 'D';
  }
  if (total === 12) return among(up, [4, 5, 6]) ? 'S' : 'H';
  if (r.surrender) {
    if (total === 16 && among(up, r.decks === 1 ? [10, 11] : [9, 10, 11])) return 'R';
    if (total === 15 && (up === 10 || (r.h17 && up === 11))) return 'R';
  }
  return up <= 6 ? 'S' : 'H';
}

/** The code for a soft total (13..21) against an up-card value. */
export function softCode(total, up, r) {
  const one = r.decks === 1;
  switch (total) {
    case 12: // A,A played on
      return 'H';
    case 13:
    case 14:
      return among(up, one ? [4, 5, 6] : [5, 6]) ? 'D' : 'H';
    case 15:
    case 16:
      return among(up, [4, 5, 6]) ? 'D' : 'H';
    case 17:
      return among(up, one ? range(2, 6) : range(3, 6)) ? 'D' : 'H';
    case 18:
      if (among(up, r.h17 ? range(2, 6) : range(3, 6))) return 'Ds';
      if (up === 11 && one && !r.h17) return 'S';
      return among(up, [9, 10, 11]) ? 'H' : 'S';
    case 19:
      return up === 6 && (r.h17 || one) ? 'Ds' : 'S';
    default:
      return 'S';
  }
}

/** The code for a pair of cards of `value` (2..11) against an up-card value. */
export function pairCode(value, up, r) {
  const one = r.decks === 1;
  const split = (ups) => (among(up, ups) ? 'P' : null);
  let code = null;
  switch (value) {
    case 11:
      code = !r.peek && up === 11 ? null : 'P';
      break;
    case 10:
      return 'S';
    case 9:
      code = split([2, 3, 4, 5, 6, 8, 9]);
      break;
    case 8:
      if (!r.peek && up >= 10) return r.surrender ? 'R' : 'H';
      if (r.surrender && r.h17 && up === 11) return 'Rp';
      return 'P';
    case 7:
      if (one && up === 10) return r.surrender ? 'Rs' : 'S'; // two sevens gone: 14 stands
      code = split(one && r.das ? range(2, 8) : range(2, 7));
      break;
    case 6:
      code = split(r.das ? (one ? range(2, 7) : range(2, 6)) : one ? range(2, 6) : range(3, 6));
      break;
    case 5:
      return hardCode(10, up, r);
    case 4:
      code = r.das ? split(one ? [4, 5, 6] : [5, 6]) : null;
      break;
    case 3:
      code = split(r.das ? range(2, 7) : range(4, 7));
      break;
    default: // 2,2
      code = split(r.das ? range(2, 7) : one ? range(3, 7) : range(4, 7));
  }
  if (code) return code;
  return value === 11 ? softCode(12, up, r) : hardCode(2 * value, up, r);
}

/** The chart's code for a hand (two or more cards) against the dealer's up-card. */
export function chartCode(cards, upCard, r) {
  const up = cardValue(upCard.rank);
  if (cards.length === 2 && cardValue(cards[0].rank) === cardValue(cards[1].rank))
    return pairCode(cardValue(cards[0].rank), up, r);
  const { total, soft } = handValue(cards);
  if (soft && total >= 13) return softCode(total, up, r);
  if (soft) return 'H'; // soft 12 is only A,A, a pair
  return hardCode(Math.max(5, total), up, r);
}

/**
 * The move the strategy makes, given what the table offers now: 'hit' | 'stand' | 'double' |
 * 'split' | 'surrender'. `can` = { double, split, surrender }. A hand of 21 or more stands.
 */
export function bestPlay(cards, upCard, r, can = {}) {
  if (handValue(cards).total >= 21) return 'stand';
  let code = chartCode(cards, upCard, r);
  if (code[0] === 'R') {
    if (can.surrender) return 'surrender';
    code = code === 'R' ? 'H' : code.slice(1).toUpperCase();
    // Without surrender, a pair's fallback is the pair's own cell.
  }
  if (code === 'P') {
    if (can.split) return 'split';
    const { total, soft } = handValue(cards);
    code = soft ? softCode(total, cardValue(upCard.rank), r) : hardCode(total, cardValue(upCard.rank), r);
    if (code[0] === 'R') code = can.surrender ? 'R' : code === 'Rs' ? 'S' : 'H';
    if (code === 'R') return 'surrender';
  }
  if (code === 'D' || code === 'Ds') {
    if (can.double) return 'double';
    return code === 'Ds' ? 'stand' : 'hit';
  }
  return code === 'S' ? 'stand' : 'hit';
}

/** Whether to take insurance (never) or, holding a blackjack, even money (only at 6:5). */
export function takeInsurance(r, { evenMoney = false } = {}) {
  return evenMoney && r.payout === '6:5';
}

/** The whole chart for a rule set, rows by total: { hard: {5..21}, soft: {13..21}, pairs: {2..11} }. */
export function chart(r) {
  const rows = (lo, hi, f) => Object.fromEntries(range(lo, hi).map((t) => [t, UPS.map((u) => f(t, u, r))]));
  return { hard: rows(5, 21, hardCode), soft: rows(13, 21, softCode), pairs: rows(2, 11, pairCode) };
}

export { ACE };
