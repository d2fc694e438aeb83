// The second table's record of play, for tests to read from the page (window.table2.log):
// every hand with its rules, bet, the balance before the bet went down and after the hand was
// settled, each decision the player took (insurance and even money included) with the move the
// table's strategy makes there and whether they agree, the result of every hand after a split in
// the order it was settled, every reshuffle, and every click that hit a disabled button or none.
//
// Money here is in dollars (cents as decimals); cards are { rank, suit }.

const copyCards = (cards) => cards.map((c) => ({ rank: c.rank, suit: c.suit }));
export const dollars = (cents) => Math.round(cents) / 100;

export class Table2Log {
  constructor(now = () => Date.now()) {
    this.now = now;
    this.hands = [];
    this.misses = [];
    this.shuffles = [];
  }

  get current() {
    return this.hands[this.hands.length - 1] ?? null;
  }

  deal({ rules, bet, balanceBefore, player, dealerUp }) {
    this.hands.push({
      seq: this.hands.length + 1,
      t: this.now(),
      rules,
      bet: dollars(bet),
      balanceBefore: dollars(balanceBefore),
      player: copyCards(player),
      dealerUp: { ...dealerUp },
      decisions: [],
      result: null,
      balanceAfter: null,
    });
  }

  /**
   * One decision: `action` is the button pressed (hit, stand, double, split, surrender,
   * insuranceYes, insuranceNo or evenMoney); `advice` is the button the strategy presses in that
   * spot with the same buttons enabled.
   */
  decision({ action, advice, hand, cards, dealerUp, offered }) {
    if (!this.current) return;
    this.current.decisions.push({
      action,
      advice,
      agreed: action === advice,
      hand,
      cards: copyCards(cards),
      dealerUp: { ...dealerUp },
      offered: [...offered],
      t: this.now(),
    });
  }

  result({ dealer, hands, insurance, net, balanceAfter }) {
    if (!this.current) return;
    this.current.result = {
      dealer: copyCards(dealer),
      hands: hands.map((h) => ({ cards: copyCards(h.cards), bet: dollars(h.bet), outcome: h.outcome, win: dollars(h.win) })),
      insurance: insurance ? { bet: dollars(insurance.bet), win: dollars(insurance.win) } : null,
      net: dollars(net),
    };
    this.current.balanceAfter = dollars(balanceAfter);
  }

  shuffle(reason) {
    this.shuffles.push({ afterHand: this.hands.length, reason, t: this.now() });
  }

  /** A click that pressed nothing: `button` names the disabled button under it, or is null. */
  miss({ x, y, button, phase }) {
    this.misses.push({ x, y, button: button ?? null, phase, t: this.now() });
  }

  /** Decisions the strategy disagrees with, as text, plus every miss: empty for clean play. */
  faults() {
    const out = [];
    for (const h of this.hands)
      for (const d of h.decisions)
        if (!d.agreed) out.push(`hand ${h.seq}: ${d.action} where the strategy says ${d.advice}`);
    for (const m of this.misses) out.push(`click at (${m.x}, ${m.y}) on ${m.button ? `disabled ${m.button}` : 'no button'} (${m.phase})`);
    return out;
  }

  toJSON() {
    return { hands: this.hands, misses: this.misses, shuffles: this.shuffles };
  }
}
