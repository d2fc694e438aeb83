// The assistant's plan, as the practice table judges it: the basic-strategy charts, the Up Your
// Sleeve rule, the double fallbacks (stand on a soft 18, else hit), the bet list and the insurance rule. The table keeps its
// own copy so that a test can say whether each click the assistant made was the one its plan
// calls for, given only what the table showed at that moment.
//
// Hands are arrays of { rank, suit } with the rank codes of cards.mjs.

import { ACE, cardValue } from './cards.mjs';

// Rows 8..17, columns dealer 2..10, A.
const HARD = [
  'HHHHHHHHHH',
  'HDDDDHHHHH',
  'DDDDDDDDHH',
  'DDDDDDDDDH',
  'HHSSSHHHHH',
  'SSSSSHHHHH',
  'SSSSSHHHHH',
  'SSSSSHHHHH',
  'SSSSSHHHHH',
  'SSSSSSSSSS',
];
// Rows A,2 .. A,9 (soft 13..20).
const SOFT = [
  'HHHDDHHHHH',
  'HHHDDHHHHH',
  'HHDDDHHHHH',
  'HHDDDHHHHH',
  'HDDDDHHHHH',
  'SDDDDSSHHH',
  'SSSSSSSSSS',
  'SSSSSSSSSS',
];
// Rows 2,2 .. A,A by the pair card's value.
const PAIR = [
  'PPPPPPHHHH',
  'PPPPPPHHHH',
  'HHHPPHHHHH',
  'DDDDDDDDHH',
  'PPPPPHHHHH',
  'PPPPPPHHHH',
  'PPPPPPPPPP',
  'PPPPPSPPSS',
  'SSSSSSSSSS',
  'PPPPPPPPPP',
];

/** Sum with the first ace 11 and every further ace 1. */
export function softTotal(hand) {
  let sum = 0;
  let seenAce = false;
  for (const c of hand) {
    if (c.rank === ACE) {
      sum += seenAce ? 1 : 11;
      seenAce = true;
    } else sum += cardValue(c.rank);
  }
  return sum;
}

/** Sum with every ace 1. */
export function hardTotal(hand) {
  let sum = 0;
  for (const c of hand) sum += c.rank === ACE ? 1 : cardValue(c.rank);
  return sum;
}

/** Row selector of the hard chart: 8 floor, aces 11 unless that busts, capped at 17. */
export function chartTotal(hand) {
  let sum = 0;
  for (const c of hand) sum += cardValue(c.rank);
  if (hand.length === 0 || sum < 8) return 8;
  if (sum > 21) sum = hardTotal(hand);
  return Math.min(sum, 17);
}

const hasRank = (card) => card && card.rank !== 0;

export function hardTotalWithSleeve(hand, sleeve) {
  const h = hardTotal(hand);
  if (!hasRank(sleeve)) return h;
  return h + (sleeve.rank === ACE ? 1 : cardValue(sleeve.rank));
}

export function softTotalWithSleeve(hand, sleeve) {
  const s = softTotal(hand);
  if (!hasRank(sleeve)) return s;
  if (sleeve.rank === ACE) return s + (hand.some((c) => c.rank === ACE) ? 1 : 11);
  return s + cardValue(sleeve.rank);
}

/**
 * The basic-strategy letter (H, S, D or P) for `hand` against `dealer` (the dealer's cards, up-card
 * first). `splitAAOnly` plays every pair but aces from the hard chart.
 */
export function basicAdvice(hand, dealer, { splitAAOnly = false } = {}) {
  if (dealer.length === 0) return 'S';
  const u = cardValue(dealer[0].rank);
  const k = u - 2;
  const inColumn = k >= 0 && k <= 9;
  let letter = 'S';
  const t = chartTotal(hand);
  if (t >= 8 && t <= 17 && inColumn) letter = HARD[t - 8][k];
  if (inColumn) {
    if (hand.length === 2) {
      const [r1, r2] = [hand[0].rank, hand[1].rank];
      if (r1 === r2) {
        if (!splitAAOnly || r1 === ACE) letter = PAIR[cardValue(r1) - 2][k];
      } else if (r1 === ACE && r2 < 10) letter = SOFT[cardValue(r2) - 2][k];
      else if (r2 === ACE && r1 < 10) letter = SOFT[cardValue(r1) - 2][k];
    } else {
      const h = hardTotal(hand);
      const s = softTotal(hand);
      if (h !== s && s >= 13 && s <= 20) letter = SOFT[s - 13][k];
    }
  }
  if (letter === 'D' && hand.length > 2) return noDoubleLetter(hand);
  return letter;
}

/**
 * What a D means when the hand cannot double (more than two cards, or no double button): a soft
 * 18's cells read "double, otherwise stand", so it stands; every other hand hits.
 */
export function noDoubleLetter(hand) {
  const s = softTotal(hand);
  return s === 18 && hardTotal(hand) !== s ? 'S' : 'H';
}

/**
 * What the assistant's play plan clicks for the view it was shown, or null when it plans nothing.
 * view: { hand, dealer, sleeve (card or null), doubleOffered, hitShown }.
 * options: { useWild, splitAAOnly } (Card Count off).
 * Result: 'sleeve' | 'double' | 'hit' | 'stand' | 'split' | null.
 */
export function expectedPlay(view, options = {}) {
  const { useWild = true } = options;
  const { hand, dealer, sleeve } = view;
  if (hand.length < 2) return null;
  if (useWild && hasRank(sleeve)) {
    const soft = softTotalWithSleeve(hand, sleeve);
    const hard = hardTotalWithSleeve(hand, sleeve);
    if ((soft >= 19 && soft <= 21) || (hard >= 19 && hard <= 21)) return 'sleeve';
  }
  let letter = basicAdvice(hand, dealer, options);
  if (letter === 'D') {
    if (view.doubleOffered) return 'double';
    letter = noDoubleLetter(hand);
  }
  if (letter === 'H') return view.hitShown ? 'hit' : null;
  if (letter === 'S') return 'stand';
  if (letter === 'P') return 'split';
  return null;
}

/** Bet Value list: index → amount (null for "Current", which keeps the bet on the table). */
export const BET_VALUES = [null, 5, 10, 15, 20, 25, 50];

/**
 * The bets the plan may place for a Bet Value index with Card Count off: an array of allowed
 * amounts, or null when any amount is right (index 0 keeps whatever is on the table). Index 7
 * draws 5, 10, 15 or 20 (25 only at the random source's very top); an index outside the list
 * brings the bet down to 5.
 */
export function allowedBets(betValueIndex) {
  if (betValueIndex === 0) return null;
  if (betValueIndex === 7) return [5, 10, 15, 20, 25];
  if (betValueIndex >= 1 && betValueIndex <= 6) return [BET_VALUES[betValueIndex]];
  return [5];
}

/** The insurance rule: buy when BuyInsurance is set or the true count is 3 or more. */
export const expectInsurance = (buyInsurance, trueCount) => Boolean(buyInsurance) || trueCount >= 3;
