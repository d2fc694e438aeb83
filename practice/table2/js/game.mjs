// The second table's game: one player against the dealer, under the rules of rules.mjs. No DOM
// and no timers: the page presses buttons with `press(name)` and runs the dealer's timed draws
// when `nextDelay()` says; tests call `runAuto()`.
//
// Round: chips (or Rebet) into the bet circle, Deal; insurance or even money under a dealer's
// ace; under PEEK the dealer checks the hole card under an ace or a ten and a blackjack ends the
// round at once; the player plays each hand in turn (a split hand gets its second card when play
// reaches it); the dealer draws to 17 (hitting soft 17 under H17); every hand is settled in the
// order it was played. Under ENHC the dealer takes a second card only after the player is done,
// and a dealer blackjack then takes every bet on the table, doubled and split ones whole, and a
// surrendered hand's whole bet. After a round whose cards reached the cut card the shoe is
// reshuffled and the table shows the Shuffle notice until the next deal.
//
// Money is kept in cents; chips come off the balance as they go into the bet circle.
// `press(name)` returns false (and nothing changes) when the button is not enabled now.

import { ACE, Shoe, cardValue, handValue, isTwoCard21, makeRandom } from './cards.mjs';
import { bestPlay, takeInsurance } from './strategy.mjs';
import { Table2Log } from './log.mjs';

export const CHIPS = [1, 5, 25, 100, 500];
export const MIN_BET = 1;
export const MAX_BET = 1000;
export const MAX_HANDS = 4;

/** Every button of the table, in the order the page lays them out. */
export const BUTTONS = [
  'deal', 'rebet', 'clear',
  'hit', 'stand', 'double', 'split', 'surrender',
  'insuranceYes', 'insuranceNo', 'evenMoney',
  ...CHIPS.map((c) => `chip${c}`),
];

const isTen = (card) => cardValue(card.rank) === 10;

export class Table2Game {
  /** options: rules (from parseRules), seed, balance (dollars, default 1000), pace (ms), now(). */
  constructor({ rules, seed = Date.now(), balance = 1000, pace = 450, now = () => Date.now() }) {
    this.rules = rules;
    this.seed = seed >>> 0;
    this.random = makeRandom(this.seed);
    this.shoe = new Shoe(rules.decks, this.random);
    this.pace = pace;
    this.log = new Table2Log(now);
    this.balance = Math.round(balance * 100);
    this.bet = 0;
    this.lastBet = 0;
    this.roundsPlayed = 0;
    this.phase = 'betting';
    this.shuffleNotice = false;
    this.auto = null;
    this.clearTable();
  }

  clearTable() {
    this.dealer = [];
    this.holeHidden = false;
    this.hands = [];
    this.active = -1;
    this.insurance = null; // { bet, win } once bought
    this.insuranceKind = null; // 'insurance' | 'evenMoney' while the question is open
    this.message = null; // { text, net } after a round
  }

  get activeHand() {
    return this.hands[this.active] ?? null;
  }

  /** The dealer's cards as the table shows them: null for the face-down hole card. */
  get dealerShown() {
    return this.dealer.map((c, i) => (i === 1 && this.holeHidden ? null : c));
  }

  /** The total the table prints beside the dealer's cards: the face-up cards only. */
  get dealerTotal() {
    return handValue(this.dealerShown.filter(Boolean)).total;
  }

  // ---- what may be pressed ----------------------------------------------------------------

  canDouble() {
    const h = this.activeHand;
    if (this.phase !== 'player' || !h || h.cards.length !== 2 || h.splitAces) return false;
    if (h.fromSplit && !this.rules.das) return false;
    return this.balance >= h.bet;
  }

  canSplit() {
    const h = this.activeHand;
    return (
      this.phase === 'player' && h && h.cards.length === 2 && !h.splitAces &&
      cardValue(h.cards[0].rank) === cardValue(h.cards[1].rank) &&
      this.hands.length < MAX_HANDS && this.balance >= h.bet
    );
  }

  canSurrender() {
    const h = this.activeHand;
    // Only the first decision of the hand as dealt: two cards and no split.
    return this.phase === 'player' && this.rules.surrender && this.hands.length === 1 && h.cards.length === 2;
  }

  chipAllowed(value) {
    const cents = value * 100;
    return this.phase === 'betting' && this.balance >= cents && this.bet + cents <= MAX_BET * 100;
  }

  /** The buttons that are enabled now. */
  enabled() {
    const on = new Set();
    if (this.auto) return on; // the dealer is drawing: nothing to press
    if (this.phase === 'betting') {
      if (this.bet >= MIN_BET * 100) on.add('deal').add('clear');
      if (this.bet === 0 && this.lastBet > 0 && this.balance >= this.lastBet) on.add('rebet');
      for (const c of CHIPS) if (this.chipAllowed(c)) on.add(`chip${c}`);
    } else if (this.phase === 'insurance') {
      on.add('insuranceNo');
      if (this.insuranceKind === 'evenMoney') on.add('evenMoney');
      else if (this.balance >= this.hands[0].bet / 2) on.add('insuranceYes');
    } else if (this.phase === 'player') {
      on.add('hit').add('stand');
      if (this.canDouble()) on.add('double');
      if (this.canSplit()) on.add('split');
      if (this.canSurrender()) on.add('surrender');
    }
    return on;
  }

  // ---- timed steps ------------------------------------------------------------------------

  nextDelay() {
    return this.auto ? this.auto.delay : null;
  }

  step() {
    if (!this.auto) return false;
    const { run } = this.auto;
    this.auto = null;
    run();
    return true;
  }

  runAuto(limit = 100) {
    let n = 0;
    while (this.auto && n < limit) {
      this.step();
      n += 1;
    }
    return n;
  }

  schedule(run) {
    if (this.pace <= 0) run();
    else this.auto = { delay: this.pace, run };
  }

  // ---- presses ----------------------------------------------------------------------------

  press(name) {
    if (!this.enabled().has(name)) return false;
    const chip = /^chip(\d+)$/.exec(name);
    if (chip) this.placeChips(Number(chip[1]) * 100);
    else
      ({
        deal: () => this.onDeal(),
        rebet: () => this.placeChips(this.lastBet),
        clear: () => this.onClear(),
        hit: () => this.onHit(),
        stand: () => this.onStand(),
        double: () => this.onDouble(),
        split: () => this.onSplit(),
        surrender: () => this.onSurrender(),
        insuranceYes: () => this.onInsurance('insuranceYes'),
        insuranceNo: () => this.onInsurance('insuranceNo'),
        evenMoney: () => this.onInsurance('evenMoney'),
      })[name]();
    return true;
  }

  /** The first chip after a round sweeps the last round's cards off the felt. */
  placeChips(cents) {
    if (this.hands.length) this.clearTable();
    this.message = null;
    this.balance -= cents;
    this.bet += cents;
  }

  onClear() {
    this.balance += this.bet;
    this.bet = 0;
  }

  onDeal() {
    this.clearTable();
    this.shuffleNotice = false;
    const bet = this.bet;
    this.bet = 0;
    this.lastBet = bet;
    const draw = () => this.shoe.draw();
    const player = [draw()];
    this.dealer = [draw()];
    player.push(draw());
    if (this.rules.peek) {
      this.dealer.push(draw());
      this.holeHidden = true;
    }
    this.hands = [this.newHand(player, bet)];
    this.active = 0;
    this.log.deal({ rules: this.rules.words, bet, balanceBefore: this.balance + bet, player, dealerUp: this.dealer[0] });
    if (this.dealer[0].rank === ACE) {
      this.phase = 'insurance';
      this.insuranceKind = isTwoCard21(player) ? 'evenMoney' : 'insurance';
      return;
    }
    this.afterInsurance();
  }

  newHand(cards, bet, fromSplit = false) {
    return { cards, bet, fromSplit, splitAces: false, doubled: false, surrendered: false, evenMoney: false, done: false, outcome: null, win: 0 };
  }

  /** The move the strategy makes for the active hand with what the table offers now: a button's name. */
  advice() {
    const can = { double: this.canDouble(), split: this.canSplit(), surrender: this.canSurrender() };
    return bestPlay(this.activeHand.cards, this.dealer[0], this.rules, can);
  }

  logDecision(action, advice) {
    const h = this.activeHand;
    this.log.decision({ action, advice, hand: this.active, cards: h.cards, dealerUp: this.dealer[0], offered: this.enabled() });
  }

  onInsurance(answer) {
    const evenMoney = this.insuranceKind === 'evenMoney';
    const take = takeInsurance(this.rules, { evenMoney });
    const advice = take ? (evenMoney ? 'evenMoney' : 'insuranceYes') : 'insuranceNo';
    this.logDecision(answer, advice);
    this.insuranceKind = null;
    const hand = this.hands[0];
    if (answer === 'evenMoney') {
      hand.evenMoney = true;
      hand.done = true;
      this.revealAndSettle();
      return;
    }
    if (answer === 'insuranceYes') {
      const cost = Math.floor(hand.bet / 2);
      this.balance -= cost;
      this.insurance = { bet: cost, win: 0 };
    }
    this.afterInsurance();
  }

  /** The peek (under PEEK), a player's blackjack, or the player's turn. */
  afterInsurance() {
    const up = this.dealer[0];
    const hand = this.hands[0];
    if (this.rules.peek && (up.rank === ACE || isTen(up)) && isTwoCard21(this.dealer)) {
      hand.done = true;
      this.revealAndSettle();
      return;
    }
    if (isTwoCard21(hand.cards)) {
      hand.done = true;
      this.startDealer();
      return;
    }
    this.phase = 'player';
  }

  onHit() {
    this.logDecision('hit', this.advice());
    const h = this.activeHand;
    h.cards.push(this.shoe.draw());
    if (handValue(h.cards).total >= 21) this.finishHand();
  }

  onStand() {
    this.logDecision('stand', this.advice());
    this.finishHand();
  }

  onDouble() {
    this.logDecision('double', this.advice());
    const h = this.activeHand;
    this.balance -= h.bet;
    h.bet *= 2;
    h.doubled = true;
    h.cards.push(this.shoe.draw());
    this.finishHand();
  }

  onSurrender() {
    this.logDecision('surrender', this.advice());
    this.activeHand.surrendered = true;
    this.finishHand();
  }

  onSplit() {
    this.logDecision('split', this.advice());
    const h = this.activeHand;
    this.balance -= h.bet;
    const other = this.newHand([h.cards.pop()], h.bet, true);
    h.fromSplit = true;
    this.hands.splice(this.active + 1, 0, other);
    if (h.cards[0].rank === ACE) {
      // Split aces take one card each and stand.
      h.splitAces = other.splitAces = true;
      h.cards.push(this.shoe.draw());
      other.cards.push(this.shoe.draw());
      h.done = other.done = true;
      this.nextHand();
      return;
    }
    h.cards.push(this.shoe.draw());
    if (handValue(h.cards).total === 21) this.finishHand();
  }

  finishHand() {
    this.activeHand.done = true;
    this.nextHand();
  }

  /** Play moves to the next hand (dealt its second card now), or to the dealer. */
  nextHand() {
    while (this.active < this.hands.length && this.hands[this.active].done) this.active += 1;
    const h = this.activeHand;
    if (!h) {
      this.active = -1;
      this.startDealer();
      return;
    }
    if (h.cards.length === 1) h.cards.push(this.shoe.draw());
    if (handValue(h.cards).total === 21) this.finishHand();
  }

  /** The dealer's turn: turn the hole card (or take a second card) and draw to 17. */
  startDealer() {
    this.phase = 'dealer';
    this.active = -1;
    this.schedule(() => this.dealerStep());
  }

  /** Whether some hand still needs the dealer's total to be settled. */
  dealerMustPlay() {
    return this.hands.some((h) => !h.surrendered && !h.evenMoney && handValue(h.cards).total <= 21 && !this.isNatural(h));
  }

  dealerStep() {
    if (this.holeHidden) this.holeHidden = false;
    else if (this.dealer.length < 2) this.dealer.push(this.shoe.draw());
    else if (this.dealerMustPlay() && !isTwoCard21(this.dealer) && this.dealerHits()) this.dealer.push(this.shoe.draw());
    else {
      this.settle();
      return;
    }
    this.schedule(() => this.dealerStep());
  }

  dealerHits() {
    const { total, soft } = handValue(this.dealer);
    return total < 17 || (total === 17 && soft && this.rules.h17);
  }

  revealAndSettle() {
    this.holeHidden = false;
    this.phase = 'dealer';
    this.active = -1;
    this.settle();
  }

  isNatural(h) {
    return this.hands.length === 1 && !h.fromSplit && isTwoCard21(h.cards);
  }

  /** Settles every hand in the order it was played, then insurance; back to betting. */
  settle() {
    const dealerBj = isTwoCard21(this.dealer);
    const dealerTotal = handValue(this.dealer).total;
    const [num, den] = this.rules.payout.split(':').map(Number);
    let net = 0;
    let blackjack = false;
    for (const h of this.hands) {
      const total = handValue(h.cards).total;
      if (h.evenMoney) [h.outcome, h.win] = ['even money', h.bet];
      else if (h.surrendered) [h.outcome, h.win] = dealerBj ? ['lose', -h.bet] : ['surrender', -Math.floor(h.bet / 2)];
      else if (this.isNatural(h)) {
        if (dealerBj) [h.outcome, h.win] = ['push', 0];
        else [h.outcome, h.win, blackjack] = ['blackjack', Math.floor((h.bet * num) / den), true];
      } else if (total > 21) [h.outcome, h.win] = ['bust', -h.bet];
      else if (dealerBj) [h.outcome, h.win] = ['lose', -h.bet];
      else if (dealerTotal > 21 || total > dealerTotal) [h.outcome, h.win] = ['win', h.bet];
      else if (total === dealerTotal) [h.outcome, h.win] = ['push', 0];
      else [h.outcome, h.win] = ['lose', -h.bet];
      this.balance += h.bet + h.win;
      net += h.win;
    }
    if (this.insurance) {
      this.insurance.win = dealerBj ? 2 * this.insurance.bet : -this.insurance.bet;
      this.balance += this.insurance.bet + this.insurance.win;
      net += this.insurance.win;
    }
    let text = net > 0 ? 'You win' : net < 0 ? 'Dealer wins' : 'Push';
    if (blackjack) text = 'Blackjack!';
    this.message = { text, net };
    this.roundsPlayed += 1;
    this.log.result({ dealer: this.dealer, hands: this.hands, insurance: this.insurance, net, balanceAfter: this.balance });
    this.phase = 'betting';
    this.active = -1;
    if (this.shoe.cutCardOut) {
      this.shoe.shuffle();
      this.shuffleNotice = true;
      this.log.shuffle('cut card');
    }
  }
}
