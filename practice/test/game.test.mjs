import test from 'node:test';
import assert from 'node:assert/strict';
import { parseCards } from '../js/cards.mjs';
import { PracticeGame, TOKENS_PER_BLACKJACK, TOKENS_PER_WIN } from '../js/game.mjs';
import { judgeLog } from '../js/judge.mjs';
import { expectedPlay } from '../js/plan.mjs';

const newGame = (opts = {}) => new PracticeGame({ seed: 7, sleeveChance: 0, ...opts });

/** Deal order: right robot, player, left robot, dealer up; the same again; dealer's hole last. */
function stackRound(game, { player, dealer, right = '10 8', left = '10 9' }) {
  const [p, d, r, l] = [player, dealer, right, left].map(parseCards);
  game.shoe.stack([r[0], p[0], l[0], d[0], r[1], p[1], l[1], d[1], ...parseCards('9 9 9 9 9 9 9 9')]);
}

function toBetting(game) {
  assert.deepEqual(game.controls(), ['sit']);
  assert.ok(game.press('sit'));
  assert.equal(game.phase, 'betting');
}

test('seat prompt, then betting in steps of 5 between 5 and 50', () => {
  const game = newGame();
  assert.equal(game.press('deal'), false, 'nothing but the seat prompt at the start');
  toBetting(game);
  assert.equal(game.bet, 5);
  game.press('betDown');
  assert.equal(game.bet, 5);
  for (let i = 0; i < 12; i += 1) game.press('betUp');
  assert.equal(game.bet, 50);
  assert.equal(game.chipLabel, 5, 'chip label 50');
  game.press('betDown');
  assert.equal(game.bet, 45);
  assert.equal(game.chipLabel, -1, 'no chip for 45');
  assert.equal(game.log.betting.clicks.length, 14);
});

test('a round: robots play, the player hits and stands, the dealer draws, the result is logged', () => {
  const game = newGame();
  toBetting(game);
  game.press('betUp');
  stackRound(game, { player: '10 3', dealer: '10 7', right: '10 5', left: '10 9' });
  game.press('deal');
  assert.equal(game.dealerShown[1].rank, 101, 'hole card face down');
  game.runAuto();
  assert.equal(game.phase, 'player');
  assert.equal(game.robots.right.cards.length, 3, 'right robot drew to 17 before the player');
  assert.deepEqual(game.controls(), ['hit', 'stand', 'double']);
  assert.ok(game.press('hit')); // draws a 9: 22, bust
  assert.equal(game.phase, 'robot');
  game.runAuto(1);
  game.runAuto();
  assert.equal(game.phase, 'betting');
  const hand = game.log.hands[0];
  assert.equal(hand.bet, 10);
  assert.equal(hand.result.net, -10);
  assert.equal(hand.actions[0].action, 'hit');
  assert.deepEqual(hand.actions[0].view.hand.map((c) => c.rank), [10, 3]);
  assert.equal(hand.actions[0].view.dealer[1].rank, 101);
});

test('double is offered on two cards only; the double doubles the bet', () => {
  const game = newGame();
  toBetting(game);
  stackRound(game, { player: '5 4', dealer: '6 10' });
  game.shoe.cards.splice(game.shoe.next + 8, 0, ...parseCards('2'));
  game.press('deal');
  game.runAuto();
  assert.ok(game.controls().includes('double'));
  game.press('hit');
  assert.equal(game.activeHand.cards.length, 3);
  assert.ok(!game.controls().includes('double'), 'no double on three cards');
  assert.equal(game.press('double'), false);
  game.press('stand');
  game.runAuto();
  assert.equal(game.log.hands[0].result.hands[0].bet, 5);
});

test('split plays each hand at the player place in turn', () => {
  const game = newGame();
  toBetting(game);
  stackRound(game, { player: '8 8', dealer: '10 7' });
  game.press('deal');
  game.runAuto();
  assert.ok(game.controls().includes('split'));
  game.press('split'); // 8+9, then 8+9
  assert.equal(game.hands.length, 2);
  assert.equal(game.active, 0);
  assert.deepEqual(game.view().hand.map((c) => c.rank), [8, 9]);
  game.press('stand');
  assert.equal(game.active, 1);
  game.press('stand');
  game.runAuto();
  const result = game.log.hands[0].result;
  assert.equal(result.hands.length, 2);
  assert.equal(result.net, 0, 'two 17s push against 17');
});

test('insurance is asked at once against an ace, with the count known before the deal', () => {
  const game = newGame();
  toBetting(game);
  stackRound(game, { player: '10 8', dealer: 'A 10' });
  game.press('deal');
  assert.equal(game.prompt, 'insurance');
  assert.equal(game.nextDelay(), null, 'nothing moves while the question is open');
  assert.deepEqual(game.controls(), ['insuranceYes', 'insuranceNo']);
  game.press('insuranceYes');
  game.runAuto();
  const hand = game.log.hands[0];
  assert.equal(hand.insurance.taken, true);
  assert.equal(hand.insurance.trueCount, 0);
  assert.equal(hand.result.net, -5 + 2 * 2, 'dealer blackjack: the bet lost, insurance pays 2:1');
});

test('the Up Your Sleeve card: awarded with an OK prompt, used once into the hand', () => {
  const game = newGame({ sleeveChance: 1 });
  toBetting(game);
  stackRound(game, { player: '10 7', dealer: '10 8' });
  game.press('deal');
  game.runAuto();
  game.press('stand');
  game.runAuto();
  assert.equal(game.prompt, 'ok', 'award announced');
  assert.ok(game.sleeve);
  game.press('ok');
  assert.equal(game.phase, 'betting');
  game.sleeve = parseCards('4')[0];
  stackRound(game, { player: '10 7', dealer: '10 8' });
  game.press('deal');
  game.runAuto();
  assert.ok(game.controls().includes('sleeve'));
  assert.equal(expectedPlay(game.view()), 'sleeve');
  game.press('sleeve');
  assert.equal(game.sleeve, null);
  assert.equal(game.phase, 'robot', '21 stands by itself');
  assert.equal(game.log.sleeves.filter((s) => s.event === 'used').length, 1);
});

test('the cut card brings the shuffle notice, then the new-shoe message', () => {
  const game = newGame();
  toBetting(game);
  game.shoe.next = game.shoe.cutAt; // the next card is the cut card's
  game.press('deal');
  game.runAuto();
  if (game.phase === 'player') game.press('stand');
  game.runAuto();
  while (game.prompt === 'ok' || game.prompt === 'okLower') game.press(game.prompt);
  assert.equal(game.prompt, 'shuffle');
  assert.deepEqual(game.controls(), ['shuffleOk']);
  game.press('shuffleOk');
  assert.equal(game.phase, 'betting');
  assert.deepEqual(game.message, { kind: 'newShoe' });
  assert.equal(game.shoe.remaining, 312);
  assert.equal(game.count.running, 0);
  game.press('deal');
  assert.equal(game.message, null);
});

/** Plays with the plan (as the assistant would) and checks the log judges clean. */
function playByPlan(game, rounds) {
  let guard = 0;
  while (game.log.games.length < rounds && guard < 10000) {
    guard += 1;
    const c = game.controls();
    if (c.includes('sit')) game.press('sit');
    else if (c.includes('ok')) game.press('ok');
    else if (c.includes('okLower')) game.press('okLower');
    else if (c.includes('shuffleOk')) game.press('shuffleOk');
    else if (c.includes('insuranceNo')) game.press(game.count.trueCount >= 3 ? 'insuranceYes' : 'insuranceNo');
    else if (c.includes('panelButton')) game.press('panelButton');
    else if (c.includes('deal')) {
      for (let i = 0; i < 9; i += 1) game.press('betDown');
      for (let i = 0; i < 2; i += 1) game.press('betUp');
      game.press('deal');
    } else if (game.phase === 'player') {
      const move = expectedPlay(game.view());
      assert.ok(move, `a plan for ${JSON.stringify(game.view())}`);
      assert.ok(game.press(move), move);
    } else assert.ok(game.step(), `stuck in ${game.phase}`);
  }
}

test('a whole game by the plan: the badge, the panel, and a clean log', () => {
  const game = new PracticeGame({ seed: 12345, handsPerGame: 6, sleeveChance: 0.5 });
  playByPlan(game, 1);
  assert.equal(game.phase, 'badge');
  assert.equal(game.log.games[0].hands, 6);
  // The game's tokens follow the table's own award, not the net of its hands.
  const outcomes = game.log.hands.flatMap((h) => h.result.hands.map((o) => o.outcome));
  const expected =
    outcomes.filter((o) => o === 'win').length * TOKENS_PER_WIN +
    outcomes.filter((o) => o === 'blackjack').length * TOKENS_PER_BLACKJACK;
  assert.equal(game.log.games[0].amount, expected);
  assert.equal(game.gameTokens, expected);
  game.runAuto();
  assert.equal(game.phase, 'panel');
  assert.deepEqual(game.controls(), ['panelButton']);
  game.press('panelButton');
  assert.equal(game.prompt, 'seat', 'the next game starts at the seat prompt');
  assert.equal(game.handNo, 0);
  const verdict = judgeLog(game.log.toJSON(), { betValue: 3, useWild: 1 });
  assert.deepEqual(verdict.violations, []);
  assert.ok(verdict.actions > 0);
});

test('many games by the plan keep the log clean; a wrong move and a missed click are caught', () => {
  const game = new PracticeGame({ seed: 99, handsPerGame: 25, sleeveChance: 0.3 });
  playByPlan(game, 8);
  const log = game.log.toJSON();
  assert.equal(log.hands.length, 200);
  assert.deepEqual(judgeLog(log, { betValue: 3, useWild: 1 }).violations, []);
  assert.ok(log.prompts.some((p) => p.prompt === 'shuffle'), 'the shoe came round');

  const bad = structuredClone(log);
  const act = bad.hands.flatMap((h) => h.actions).find((a) => a.action === 'stand');
  act.action = 'hit';
  bad.misses.push({ x: 3, y: 4, phase: 'betting' });
  const verdict = judgeLog(bad, { betValue: 4, useWild: 1 });
  assert.ok(verdict.violations.some((v) => v.includes('the plan says stand')));
  assert.ok(verdict.violations.some((v) => v.includes('hit nothing')));
  assert.ok(verdict.violations.some((v) => v.includes('settings allow 20')));
});

test('with Card Count on, bets of one to five units pass and a move off the chart is a warning', () => {
  const game = new PracticeGame({ seed: 7, handsPerGame: 25, sleeveChance: 0.3 });
  playByPlan(game, 2);
  const log = structuredClone(game.log.toJSON());
  log.hands[0].bet = 25;
  log.hands[1].bet = 30;
  const act = log.hands.flatMap((h) => h.actions).find((a) => a.action === 'stand');
  act.action = 'hit';
  const verdict = judgeLog(log, { betValue: 7, useWild: 1, cardCount: 1 });
  assert.ok(!verdict.violations.some((v) => v.includes('bet 25')));
  assert.ok(verdict.violations.some((v) => v.includes('bet 30')));
  assert.ok(!verdict.violations.some((v) => v.includes('the plan says stand')));
  assert.ok(verdict.warnings.some((v) => v.includes('the plan says stand') && v.includes('count deviation')));
});
