// Cards, hands and the six-deck shoe of the practice table. No DOM: the page, the tests and the
// end-to-end checker all import this module.
//
// A card is { rank, suit }: rank 2..10, 11 jack, 12 queen, 13 king, 14 ace, 101 face down;
// suit 1 diamonds, 2 hearts, 3 spades, 4 clubs. These are the codes the assistant reads, so the
// hand log can be compared with its plan without translation.

export const ACE = 14;
export const FACE_DOWN = 101;
export const DECKS = 6;
export const SHOE_SIZE = DECKS * 52;

const RANK_TEXT = { 11: 'J', 12: 'Q', 13: 'K', 14: 'A', 101: '?' };
const SUIT_TEXT = { 1: 'd', 2: 'h', 3: 's', 4: 'c' };

/** Blackjack value: 2..10 as is, J Q K 10, ace 11, anything else unchanged (101 stays 101). */
export function cardValue(rank) {
  if (rank >= 2 && rank <= 10) return rank;
  if (rank >= 11 && rank <= 13) return 10;
  if (rank === ACE) return 11;
  return rank;
}

/** "10h", "As", "?" — for logs and messages. */
export function cardText(card) {
  if (!card) return '-';
  if (card.rank === FACE_DOWN) return '?';
  return `${RANK_TEXT[card.rank] ?? card.rank}${SUIT_TEXT[card.suit] ?? ''}`;
}

/** Parses "10h", "As", "K" (suit optional, clubs then) — for tests. */
export function parseCard(text) {
  const m = /^(10|[2-9]|[JQKA])([dhsc]?)$/i.exec(text.trim());
  if (!m) throw new Error(`not a card: ${text}`);
  const r = m[1].toUpperCase();
  const rank = { J: 11, Q: 12, K: 13, A: 14 }[r] ?? Number(r);
  const suit = { d: 1, h: 2, s: 3, c: 4 }[m[2].toLowerCase()] ?? 4;
  return { rank, suit };
}

export const parseCards = (text) => (text ? text.split(/[\s,]+/).filter(Boolean).map(parseCard) : []);

/** The best total of a hand as the table plays it: aces count 11 while that does not bust. */
export function handTotal(cards) {
  let total = 0;
  let aces = 0;
  for (const c of cards) {
    if (c.rank === FACE_DOWN) continue;
    total += cardValue(c.rank);
    if (c.rank === ACE) aces += 1;
  }
  while (total > 21 && aces > 0) {
    total -= 10;
    aces -= 1;
  }
  return total;
}

/** True when the hand's best total counts an ace as 11. */
export function isSoft(cards) {
  let hard = 0;
  let hasAce = false;
  for (const c of cards) {
    if (c.rank === FACE_DOWN) continue;
    hard += c.rank === ACE ? 1 : cardValue(c.rank);
    if (c.rank === ACE) hasAce = true;
  }
  return hasAce && hard + 10 <= 21;
}

export const isBlackjack = (cards) => cards.length === 2 && handTotal(cards) === 21;

/** Hi-Lo weight: +1 for 2..6, 0 for 7..9, -1 for tens and aces, 0 for anything else. */
export function hiLoWeight(rank) {
  if (rank >= 2 && rank <= 6) return 1;
  if (rank >= 10 && rank <= 14) return -1;
  return 0;
}

/**
 * Seeded pseudo-random source (mulberry32): the same seed deals the same game, which makes a
 * failing end-to-end run reproducible. Returns floats in [0, 1).
 */
export function makeRandom(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

/**
 * Six decks with a cut card. The cut card lies between 60 and 90 cards from the back; drawing
 * past it raises `cutCardOut`, and the table shuffles after the round in play.
 */
export class Shoe {
  constructor(random) {
    this.random = random;
    this.shuffle();
  }

  shuffle() {
    const cards = [];
    for (let d = 0; d < DECKS; d += 1)
      for (let suit = 1; suit <= 4; suit += 1)
        for (let rank = 2; rank <= ACE; rank += 1) cards.push({ rank, suit });
    for (let i = cards.length - 1; i > 0; i -= 1) {
      const j = Math.floor(this.random() * (i + 1));
      [cards[i], cards[j]] = [cards[j], cards[i]];
    }
    this.cards = cards;
    this.next = 0;
    this.cutAt = SHOE_SIZE - 60 - Math.floor(this.random() * 31);
    this.cutCardOut = false;
  }

  get remaining() {
    return this.cards.length - this.next;
  }

  /** One card off the top. A shoe that runs dry (it cannot in one round) starts over. */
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
  }
}
