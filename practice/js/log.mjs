// The table's record of play, for the end-to-end test to read from the page
// (window.practice.log): every hand with its bet and the bet clicks that led to it, the cards
// dealt, each action with the cards in view just before it, the insurance answer with the true
// count the assistant could know, the result, every prompt answered, every end of game, and
// every click that hit nothing.

const copyCards = (cards) => cards.map((c) => ({ rank: c.rank, suit: c.suit }));

export class HandLog {
  constructor(now = () => Date.now()) {
    this.now = now;
    this.hands = [];
    this.misses = [];
    this.prompts = [];
    this.games = [];
    this.sleeves = [];
    this.betting = null; // the betting phase in progress: its opening bet and clicks
  }

  openBetting(bet) {
    this.betting = { startBet: bet, clicks: [] };
  }

  betClick(direction, bet) {
    if (!this.betting) this.openBetting(bet);
    this.betting.clicks.push({ direction, bet, t: this.now() });
  }

  deal({ game, hand, bet, player, dealer, trueCount }) {
    const betting = this.betting ?? { startBet: bet, clicks: [] };
    this.betting = null;
    this.hands.push({
      seq: this.hands.length + 1,
      game,
      hand,
      t: this.now(),
      startBet: betting.startBet,
      betClicks: betting.clicks,
      bet,
      player: copyCards(player),
      dealer: copyCards(dealer),
      trueCountAtDeal: trueCount,
      insurance: null,
      actions: [],
      result: null,
    });
  }

  get current() {
    return this.hands[this.hands.length - 1] ?? null;
  }

  insuranceOffered(trueCount) {
    if (this.current) this.current.insurance = { trueCount, taken: null };
  }

  insuranceAnswer(taken) {
    if (this.current?.insurance) this.current.insurance.taken = taken;
  }

  action(action, view) {
    if (!this.current) return;
    this.current.actions.push({
      action,
      t: this.now(),
      view: {
        hand: copyCards(view.hand),
        dealer: copyCards(view.dealer),
        sleeve: view.sleeve ? { rank: view.sleeve.rank, suit: view.sleeve.suit } : null,
        doubleOffered: view.doubleOffered,
        hitShown: view.hitShown,
        splitShown: view.splitShown,
        handIndex: view.handIndex,
        hands: view.hands,
      },
    });
  }

  result({ hands, dealer, net, insurance }) {
    if (!this.current) return;
    this.current.result = { net, insurance, dealer: copyCards(dealer), hands };
  }

  sleeveAwarded(card) {
    this.sleeves.push({ event: 'awarded', card: { ...card }, t: this.now(), afterHand: this.current?.seq ?? 0 });
  }

  sleeveUsed(card) {
    this.sleeves.push({ event: 'used', card: { ...card }, t: this.now(), inHand: this.current?.seq ?? 0 });
  }

  prompt(name, answer) {
    this.prompts.push({ prompt: name, answer, t: this.now() });
  }

  endOfGame(game, amount) {
    this.games.push({ game, amount, t: this.now(), hands: this.hands.filter((h) => h.game === game).length });
  }

  /** A click on the game that hit no control; `where` says what the table showed. */
  miss(x, y, where) {
    this.misses.push({ x, y, t: this.now(), ...where });
  }

  toJSON() {
    return { hands: this.hands, misses: this.misses, prompts: this.prompts, games: this.games, sleeves: this.sleeves };
  }
}
