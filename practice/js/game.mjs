// The practice table's game: one player seat between two robot neighbours, a dealer, a six-deck
// shoe with a cut card, bets of 5 to 50 in steps of 5, hit / stand / double / split, the Up Your
// Sleeve card, insurance, and a game of a fixed number of hands that ends with the badge screen
// and the end-of-game panel. No DOM and no timers: the page presses controls and runs the timed
// steps (robots, dealer, result display) when `nextDelay()` says; tests call `runAuto()`.
//
// Every press of a control is answered by `press(name)` → bool: false when that control is not
// shown now, which the page logs as a click that hit nothing.

import { ACE, FACE_DOWN, Shoe, handTotal, isBlackjack, makeRandom, cardValue } from './cards.mjs';
import { ViewCount } from './count.mjs';
import { HandLog } from './log.mjs';

export const MIN_BET = 5;
export const MAX_BET = 50;
export const BET_STEP = 5;
export const MAX_HANDS = 4; // split up to four hands

/** Chips whose label the table shows on the bet; any other amount shows the bare number. */
export const CHIP_LABELS = [5, 10, 15, 20, 25, 50];

const DEFAULT_PACE = { robot: 350, dealer: 450, result: 2500, badge: 3500 };

/**
 * End-of-game tokens: the table's own award, a currency apart from the chips of the rounds. Each
 * hand won earns TOKENS_PER_WIN, a blackjack TOKENS_PER_BLACKJACK; pushes and losses earn nothing,
 * so a game never ends in debt however its chips went.
 */
export const TOKENS_PER_WIN = 10;
export const TOKENS_PER_BLACKJACK = 25;

export class PracticeGame {
  /**
   * options: handsPerGame (default 10), seed (default from the clock), sleeveChance (0.25),
   * pace { robot, dealer, result, badge } in ms, rowLimits { dealer, user, seat }: how many cards
   * of a row the table draws where the assistant scans (cards past them are not in view),
   * now(): a clock for the log (ms).
   */
  constructor(options = {}) {
    this.handsPerGame = Math.max(1, Math.trunc(options.handsPerGame ?? 10));
    this.seed = (options.seed ?? Date.now()) >>> 0;
    this.random = options.random ?? makeRandom(this.seed);
    this.sleeveChance = options.sleeveChance ?? 0.25;
    this.pace = { ...DEFAULT_PACE, ...(options.pace ?? {}) };
    this.rowLimits = { dealer: 6, user: 6, seat: 5, ...(options.rowLimits ?? {}) };
    this.now = options.now ?? (() => Date.now());
    this.shoe = new Shoe(this.random);
    this.count = new ViewCount();
    this.log = new HandLog(this.now);

    this.bet = MIN_BET;
    this.tokens = 1000;
    this.gameNo = 1;
    this.handNo = 0; // hands dealt in this game
    this.gameTotal = 0; // chips won and lost in this game's rounds
    this.gameTokens = 0; // tokens the game awards at its end
    this.sleeve = null;
    this.clearTable();
    this.message = null;
    this.phase = 'seat';
    this.prompt = 'seat';
    this.afterRound = [];
    this.auto = null; // { delay, run } — the next timed step
  }

  // ---- what the table shows -------------------------------------------------------------

  clearTable() {
    this.dealer = [];
    this.holeHidden = false;
    this.hands = [];
    this.active = 0;
    this.robots = { left: { cards: [], done: false }, right: { cards: [], done: false } };
    this.insurance = 0;
    this.roundResult = null;
  }

  /** The hand the player acts on now (the one drawn at the player's place), or null. */
  get activeHand() {
    return this.hands[this.active] ?? null;
  }

  /** Dealer's cards as shown: the hole card face down until it is turned. */
  get dealerShown() {
    return this.dealer.map((c, i) => (i === 1 && this.holeHidden ? { rank: FACE_DOWN, suit: 0 } : c));
  }

  /** The controls that can be pressed now. */
  controls() {
    if (this.prompt === 'seat') return ['sit'];
    if (this.prompt === 'ok') return ['ok'];
    if (this.prompt === 'okLower') return ['okLower'];
    if (this.prompt === 'shuffle') return ['shuffleOk'];
    if (this.prompt === 'insurance') return ['insuranceYes', 'insuranceNo'];
    if (this.phase === 'panel') return ['panelButton'];
    if (this.phase === 'betting') return ['betDown', 'betUp', 'deal'];
    if (this.phase === 'player') {
      const list = ['hit', 'stand'];
      if (this.canDouble()) list.push('double');
      if (this.canSplit()) list.push('split');
      if (this.sleeve) list.push('sleeve');
      return list;
    }
    return [];
  }

  canDouble() {
    const hand = this.activeHand;
    return this.phase === 'player' && hand && hand.cards.length === 2;
  }

  canSplit() {
    const hand = this.activeHand;
    return (
      this.phase === 'player' &&
      hand &&
      hand.cards.length === 2 &&
      hand.cards[0].rank === hand.cards[1].rank &&
      this.hands.length < MAX_HANDS
    );
  }

  /** The chip label drawn on the bet (index into CHIP_LABELS), or -1 for the bare amount. */
  get chipLabel() {
    return CHIP_LABELS.indexOf(this.bet);
  }

  /** What the assistant would see now: its hand, the dealer's cards, the sleeve, the buttons. */
  view() {
    const hand = this.activeHand;
    const controls = this.controls();
    return {
      hand: hand ? hand.cards.slice(0, this.rowLimits.user).map((c) => ({ ...c })) : [],
      dealer: this.dealerShown.slice(0, this.rowLimits.dealer),
      sleeve: this.sleeve ? { ...this.sleeve } : null,
      doubleOffered: controls.includes('double'),
      hitShown: controls.includes('hit'),
      splitShown: controls.includes('split'),
      handIndex: this.active,
      hands: this.hands.length,
    };
  }

  /** Every card in the rows the assistant scans: dealer's row, the player's place, both seats. */
  cardsInView() {
    const user = this.activeHand ? this.activeHand.cards.slice(0, this.rowLimits.user) : [];
    return [
      ...this.dealerShown.slice(0, this.rowLimits.dealer),
      ...user,
      ...this.robots.left.cards.slice(0, this.rowLimits.seat),
      ...this.robots.right.cards.slice(0, this.rowLimits.seat),
    ];
  }

  // ---- timed steps ----------------------------------------------------------------------

  /** Milliseconds until the next timed step, or null when the table waits for a click. */
  nextDelay() {
    return this.auto ? this.auto.delay : null;
  }

  /** Runs the pending timed step; false when there is none. */
  step() {
    if (!this.auto) return false;
    const { run } = this.auto;
    this.auto = null;
    run();
    this.observe();
    return true;
  }

  /** Runs timed steps until the table waits for a click (tests). */
  runAuto(limit = 1000) {
    let n = 0;
    while (this.auto && n < limit) {
      this.step();
      n += 1;
    }
    return n;
  }

  schedule(delay, run) {
    this.auto = { delay, run };
  }

  /** Keeps the view count in step with the table after every change. */
  observe() {
    if (this.prompt) return; // a prompt hides the table from the assistant's reader
    if (this.phase === 'betting') {
      this.count.fold();
    } else if (['robot', 'player', 'dealer', 'result'].includes(this.phase)) {
      this.count.see(this.cardsInView());
    }
  }

  // ---- presses ----------------------------------------------------------------------------

  /** Presses a control; false (and nothing changes) when it is not shown now. */
  press(name) {
    if (!this.controls().includes(name)) return false;
    const handler = {
      sit: () => this.onSit(),
      ok: () => this.onOk(),
      okLower: () => this.onOk(),
      shuffleOk: () => this.onShuffleOk(),
      insuranceYes: () => this.onInsurance(true),
      insuranceNo: () => this.onInsurance(false),
      betDown: () => this.onBet(-BET_STEP),
      betUp: () => this.onBet(+BET_STEP),
      deal: () => this.onDeal(),
      hit: () => this.onHit(),
      stand: () => this.onStand(),
      double: () => this.onDouble(),
      split: () => this.onSplit(),
      sleeve: () => this.onSleeve(),
      panelButton: () => this.onPanelButton(),
    }[name];
    handler();
    this.observe();
    return true;
  }

  onSit() {
    this.log.prompt('seat', 'sit');
    this.prompt = null;
    this.startBetting();
  }

  onOk() {
    this.log.prompt(this.prompt, 'ok');
    this.prompt = null;
    this.continueAfterRound();
  }

  onShuffleOk() {
    this.log.prompt('shuffle', 'ok');
    this.prompt = null;
    this.count.reset();
    this.shoe.shuffle();
    this.message = { kind: 'newShoe' };
    this.enterBetting();
  }

  /** The betting phase, unless the cut card came out: then the shuffle notice first. */
  startBetting() {
    if (this.shoe.cutCardOut) {
      this.clearTable();
      this.phase = 'shuffle';
      this.prompt = 'shuffle';
      return;
    }
    this.enterBetting();
  }

  enterBetting() {
    this.clearTable();
    if (this.message?.kind !== 'newShoe') this.message = null;
    if (this.message?.kind === 'newShoe') this.count.reset();
    this.phase = 'betting';
    this.log.openBetting(this.bet);
  }

  onBet(delta) {
    this.bet = Math.min(MAX_BET, Math.max(MIN_BET, this.bet + delta));
    this.log.betClick(delta > 0 ? 'up' : 'down', this.bet);
  }

  onDeal() {
    this.message = null;
    this.handNo += 1;
    this.tokens -= this.bet;
    const draw = () => this.shoe.draw();
    const right = [draw()];
    const player = [draw()];
    const left = [draw()];
    this.dealer = [draw()];
    right.push(draw());
    player.push(draw());
    left.push(draw());
    this.dealer.push(draw());
    this.holeHidden = true;
    this.robots.right = { cards: right, done: false };
    this.robots.left = { cards: left, done: false };
    this.hands = [{ cards: player, bet: this.bet, doubled: false, done: false, split: false }];
    this.active = 0;
    this.log.deal({
      game: this.gameNo,
      hand: this.handNo,
      bet: this.bet,
      player,
      dealer: this.dealerShown,
      trueCount: this.count.trueCount,
    });
    if (this.dealer[0].rank === ACE) {
      // Asked at once, before anything else moves, so the assistant answers on the count it
      // had at the betting phase.
      this.phase = 'insurance';
      this.prompt = 'insurance';
      this.log.insuranceOffered(this.count.trueCount);
      return;
    }
    this.afterPeek();
  }

  onInsurance(take) {
    this.prompt = null;
    this.log.prompt('insurance', take ? 'yes' : 'no');
    this.log.insuranceAnswer(take);
    if (take) {
      this.insurance = Math.floor(this.bet / 2);
      this.tokens -= this.insurance;
    }
    this.afterPeek();
  }

  /** The dealer looks at the hole card under an ace or a ten; a blackjack ends the round. */
  afterPeek() {
    const up = cardValue(this.dealer[0].rank);
    if ((up === 11 || up === 10) && isBlackjack(this.dealer)) {
      this.holeHidden = false;
      this.robots.left.done = this.robots.right.done = true;
      this.hands[0].done = true;
      this.phase = 'dealer';
      this.schedule(this.pace.dealer, () => this.settle());
      return;
    }
    this.phase = 'robot';
    this.schedule(this.pace.robot, () => this.robotStep('right'));
  }

  /** One move of a robot neighbour: it draws to 17 and stands (a simple, visible player). */
  robotStep(side) {
    const robot = this.robots[side];
    if (!robot.done && handTotal(robot.cards) < 17) {
      robot.cards.push(this.shoe.draw());
      this.schedule(this.pace.robot, () => this.robotStep(side));
      return;
    }
    robot.done = true;
    if (side === 'right') this.startPlayerTurn();
    else this.startDealer();
  }

  startPlayerTurn() {
    this.active = 0;
    if (isBlackjack(this.hands[0].cards)) {
      this.hands[0].done = true;
      this.phase = 'robot';
      this.schedule(this.pace.robot, () => this.robotStep('left'));
      return;
    }
    this.phase = 'player';
    this.finishIfDone();
  }

  /** Records the action with what was in view just before it. */
  act(action) {
    this.log.action(action, this.view());
  }

  onHit() {
    this.act('hit');
    this.activeHand.cards.push(this.shoe.draw());
    this.finishIfDone();
  }

  onStand() {
    this.act('stand');
    this.activeHand.done = true;
    this.nextHand();
  }

  onDouble() {
    this.act('double');
    const hand = this.activeHand;
    this.tokens -= hand.bet;
    hand.bet *= 2;
    hand.doubled = true;
    hand.cards.push(this.shoe.draw());
    hand.done = true;
    this.nextHand();
  }

  onSplit() {
    this.act('split');
    const hand = this.activeHand;
    const moved = hand.cards.pop();
    this.tokens -= hand.bet;
    hand.split = true;
    hand.cards.push(this.shoe.draw());
    const other = { cards: [moved, this.shoe.draw()], bet: hand.bet, doubled: false, done: false, split: true };
    this.hands.splice(this.active + 1, 0, other);
    this.finishIfDone();
  }

  /** The Up Your Sleeve card joins the hand in play; it can be used once. */
  onSleeve() {
    this.act('sleeve');
    this.activeHand.cards.push(this.sleeve);
    this.log.sleeveUsed(this.sleeve);
    this.sleeve = null;
    this.finishIfDone();
  }

  /** A hand of 21 or more needs no decision: it stands (or busts) by itself. */
  finishIfDone() {
    const hand = this.activeHand;
    if (hand && handTotal(hand.cards) >= 21) {
      hand.done = true;
      this.nextHand();
    }
  }

  nextHand() {
    while (this.active < this.hands.length && this.hands[this.active].done) this.active += 1;
    if (this.active < this.hands.length) {
      this.finishIfDone();
      return;
    }
    this.active = this.hands.length - 1; // the last hand stays at the player's place
    this.phase = 'robot';
    this.schedule(this.pace.robot, () => this.robotStep('left'));
  }

  startDealer() {
    this.phase = 'dealer';
    this.holeHidden = false;
    this.schedule(this.pace.dealer, () => this.dealerStep());
  }

  /** The dealer draws to 17 and stands on every 17, soft ones included. */
  dealerStep() {
    if (handTotal(this.dealer) < 17) {
      this.dealer.push(this.shoe.draw());
      this.schedule(this.pace.dealer, () => this.dealerStep());
      return;
    }
    this.settle();
  }

  settle() {
    this.holeHidden = false;
    const dealerTotal = handTotal(this.dealer);
    const dealerBj = isBlackjack(this.dealer);
    let net = 0;
    const outcomes = [];
    let playerBj = false;
    for (const hand of this.hands) {
      const total = handTotal(hand.cards);
      const natural = !hand.split && this.hands.length === 1 && isBlackjack(hand.cards);
      let win;
      let outcome;
      if (natural && !dealerBj) {
        win = Math.floor((hand.bet * 3) / 2);
        outcome = 'blackjack';
        playerBj = true;
      } else if (total > 21) {
        win = -hand.bet;
        outcome = 'bust';
      } else if (dealerBj) {
        win = natural ? 0 : -hand.bet;
        outcome = natural ? 'push' : 'lose';
      } else if (dealerTotal > 21 || total > dealerTotal) {
        win = hand.bet;
        outcome = 'win';
      } else if (total === dealerTotal) {
        win = 0;
        outcome = 'push';
      } else {
        win = -hand.bet;
        outcome = 'lose';
      }
      net += win;
      if (outcome === 'blackjack') this.gameTokens += TOKENS_PER_BLACKJACK;
      else if (outcome === 'win') this.gameTokens += TOKENS_PER_WIN;
      this.tokens += hand.bet + win;
      outcomes.push({ cards: hand.cards.map((c) => ({ ...c })), bet: hand.bet, outcome, win });
    }
    if (this.insurance > 0) {
      const ins = dealerBj ? 2 * this.insurance : -this.insurance;
      net += ins;
      this.tokens += this.insurance + ins;
    }
    this.gameTotal += net;
    this.roundResult = net;
    this.message = { kind: 'result', amount: net };
    this.phase = 'result';

    this.afterRound = [];
    if (playerBj) this.afterRound.push('okLower');
    if (!this.sleeve && this.random() < this.sleeveChance) {
      // Drawn beside the shoe, so an award never changes the cards the table deals.
      const rank = 2 + Math.floor(this.random() * 13);
      this.pendingSleeve = { rank, suit: 1 + Math.floor(this.random() * 4) };
      this.afterRound.push('ok');
    }
    this.log.result({ hands: outcomes, dealer: this.dealer.map((c) => ({ ...c })), net, insurance: this.insurance });
    this.schedule(this.pace.result, () => this.continueAfterRound());
  }

  /** After the result: the OK prompts the round earned, then the game's end or the next bet. */
  continueAfterRound() {
    const next = this.afterRound.shift();
    if (next === 'ok') {
      this.sleeve = this.pendingSleeve;
      this.pendingSleeve = null;
      this.log.sleeveAwarded(this.sleeve);
      this.prompt = 'ok';
      return;
    }
    if (next === 'okLower') {
      this.prompt = 'okLower';
      return;
    }
    if (this.handNo >= this.handsPerGame) {
      this.clearTable();
      this.message = null;
      this.phase = 'badge';
      this.log.endOfGame(this.gameNo, this.gameTokens);
      this.schedule(this.pace.badge, () => {
        this.phase = 'panel';
      });
      return;
    }
    this.startBetting();
  }

  /** The end-of-game panel's button: a new game at the same table, from the seat prompt. */
  onPanelButton() {
    this.log.prompt('panel', 'play again');
    this.gameNo += 1;
    this.handNo = 0;
    this.gameTotal = 0;
    this.gameTokens = 0;
    this.phase = 'seat';
    this.prompt = 'seat';
  }
}
