// Cards, totals and the shoe of the second table. No DOM.
//
// A card is { rank, suit } with the codes the assistant reads everywhere: rank 2..10, 11 jack,
// 12 queen, 13 king, 14 ace; suit 1 diamonds, 2 hearts, 3 spades, 4 clubs.

export const ACE = 14;
const RANK_TEXT = { 11: 'J', 12: 'Q', 13: 'K', 14: 'A' };
const SUIT_TEXT = { 1: 'd', 2: 'h', 3: 's', 4: 'c' };

/** Blackjack value: 2..10 as is, J Q K 10, ace 11. */
export const cardValue = (rank) => (rank === ACE ? 11 : Math.min(rank, 10));

/** "10h", "As": the log's and the card pictures' name for a card. */
export const cardText = (c) => `${RANK_TEXT[c.rank] ?? c.rank}${SUIT_TEXT[c.suit]}`;

/** Parses "10h", "As", "K" (clubs when the suit is left out): for tests. */
export function parseCard(text) {
  const m = /^(10|[2-9]|[JQKAT])([dhsc]?)$/i.exec(text.trim());
  if (!m) throw new Error(`not a card: ${text}`);
  const r = m[1].toUpperCase();
  const rank = { J: 11, Q: 12, K: 13, A: 14, T: 10 }[r] ?? Number(r);
  const suit = { d: 1, h: 2, s: 3, c: 4 }[m[2].toLowerCase()] ?? 4;
  return { rank, suit };
}

export const parseCards = (text) => (text ? text.split(/[\s,]+/).filter(Boolean).map(parseCard) : []);

/** { total, soft }: the best total, aces 11 while that does not bust; soft when one still is. */
export function handValue(cards) {
  let total = 0;
  let aces = 0;
  for (const c of cards) {
    total += cardValue(c.rank);
    if (c.rank === ACE) aces += 1;
  }
  while (total > 21 && aces > 0) {
    total -= 10;
    aces -= 1;
  }
  return { total, soft: aces > 0 };
}

export const handTotal = (cards) => handValue(cards).total;
export const isTwoCard21 = (cards) => cards.length === 2 && handTotal(cards) === 21;

// The seeded random source is the first table's: the same seed deals the same shoe.
export { makeRandom } from '../../js/cards.mjs';

/**
 * `decks` decks with a cut card a quarter of the shoe from the back (at least 13 cards, a few
 * either way by the random source). Drawing the card at the cut raises `cutCardOut`; the table
 * reshuffles after the round in play. A shoe that runs dry inside a round starts a fresh one.
 */
export class Shoe {
  constructor(decks, random) {
    this.decks = decks;
    this.random = random;
    this.shuffles = 0;
    this.shuffle();
  }

  get size() {
    return this.decks * 52;
  }

  shuffle() {
    const cards = [];
    for (let d = 0; d < this.decks; d += 1)
      for (let suit = 1; suit <= 4; suit += 1)
        for (let rank = 2; rank <= ACE; rank += 1) cards.push({ rank, suit });
    for (let i = cards.length - 1; i > 0; i -= 1) {
      const j = Math.floor(this.random() * (i + 1));
      [cards[i], cards[j]] = [cards[j], cards[i]];
    }
    this.cards = cards;
    this.next = 0;
    const back = Math.max(13, Math.round(this.size / 4));
    this.cutAt = this.size - back - Math.floor(this.random() * 6);
    this.cutCardOut = false;
    this.shuffles += 1;
  }

  get remaining() {
    return this.cards.length - this.next;
  }

  draw() {
    if (this.next >= this.cards.length) this.shuffle();
    if (this.next >= this.cutAt) this.cutCardOut = true;
    const card = this.cards[this.next];
    this.next += 1;
    return { ...card };
  }

  /** Tests stack the shoe: the given cards come next, in order. */
  stack(cards) {
    this.cards.splice(this.next, 0, ...cards.map((c) => ({ ...c })));
    if (this.cutAt >= this.next) this.cutAt += cards.length;
  }
}
