import test from 'node:test';
import assert from 'node:assert/strict';
import { parseCards } from '../table2/js/cards.mjs';
import { Table2Game } from '../table2/js/game.mjs';
import { parseRules } from '../table2/js/rules.mjs';

/** A table with no pauses whose next round is stacked: player, up, player, hole (PEEK only), then `more`. */
function table(words = '', opts = {}) {
  return new Table2Game({ rules: parseRules(words), seed: 11, pace: 0, ...opts });
}

function deal(g, { player, dealer, more = '', bet = 'chip25' }) {
  const [p1, p2] = parseCards(player);
  const [up, hole, ...rest] = parseCards(dealer);
  const start = g.rules.peek ? [p1, up, p2, hole] : [p1, up, p2];
  const after = g.rules.peek ? [] : [hole].filter(Boolean);
  g.shoe.stack([...start, ...parseCards(more), ...after, ...rest]);
  for (const b of [].concat(bet)) assert.ok(g.press(b), `press ${b}`);
  assert.ok(g.press('deal'));
}

const press = (g, ...names) => {
  for (const n of names) assert.ok(g.press(n), `press ${n} in ${g.phase} (${[...g.enabled()]})`);
};
const outcomes = (g) => g.hands.map((h) => `${h.outcome} ${h.win / 100}`);
const money = (g) => g.balance / 100;

test('betting: chips leave the balance for the circle; Deal, Clear and Rebet only when they make sense', () => {
  const g = table('', { balance: 30 });
  assert.deepEqual([...g.enabled()].sort(), ['chip1', 'chip25', 'chip5']);
  assert.equal(g.press('deal'), false, 'no deal without a bet');
  press(g, 'chip25', 'chip5');
  assert.equal(money(g), 0);
  assert.equal(g.bet, 3000);
  assert.equal(g.enabled().has('chip1'), false, 'no chip the balance cannot cover');
  press(g, 'clear');
  assert.equal(money(g), 30);
  press(g, 'chip5');
  g.shoe.stack(parseCards('10 9 8 7'));
  press(g, 'deal');
  assert.equal(g.phase, 'player');
  press(g, 'stand'); // 18 against 9, 7: wins
  assert.equal(money(g), 35);
  assert.ok(g.enabled().has('rebet'));
  press(g, 'rebet');
  assert.equal(g.bet, 500);
  assert.equal(g.hands.length, 0, 'the first chip sweeps the last round off the felt');
});

test('the deal: player, dealer up, player, hole card under PEEK; no hole card under ENHC', () => {
  const peek = table();
  deal(peek, { player: '9c 7d', dealer: '10s 6h' });
  assert.deepEqual(peek.hands[0].cards, parseCards('9c 7d'));
  assert.deepEqual(peek.dealerShown, [parseCards('10s')[0], null]);
  assert.equal(peek.dealerTotal, 10);
  const enhc = table('ENHC');
  deal(enhc, { player: '9c 7d', dealer: '10s 6h 5' });
  assert.equal(enhc.dealer.length, 1);
  press(enhc, 'stand');
  assert.deepEqual(enhc.dealer, parseCards('10s 6h 5'), 'the second card comes after the player, then draws');
});

test('the dealer stands or hits a soft 17 by the rule, and hits every total under 17', () => {
  for (const [words, dealer, want] of [
    ['S17', 'A 6 10', 'A 6'],
    ['H17', 'A 6 10', 'A 6 10'],
    ['H17', '10 7 5', '10 7'],
    ['S17', '2 4 A 10', '2 4 A'], // a soft 17 of three cards
    ['H17', '2 4 A 10', '2 4 A 10'],
    ['H17', '2 4 A 4 9', '2 4 A 4'], // soft 21 after the soft 17's hit
  ]) {
    const g = table(words);
    deal(g, { player: '10 9', dealer });
    if (g.phase === 'insurance') press(g, 'insuranceNo');
    press(g, 'stand');
    assert.deepEqual(g.dealer, parseCards(want), `${words} ${dealer}`);
  }
});

test('a dealer blackjack: PEEK ends the round on the original bet, ENHC takes doubled and split bets whole', () => {
  const peek = table('', { balance: 100 });
  deal(peek, { player: '6 5', dealer: '10 A' });
  assert.equal(peek.phase, 'betting', 'no decision before the peek ends the round');
  assert.equal(money(peek), 75);
  assert.equal(peek.message.text, 'Dealer wins');

  const dbl = table('ENHC', { balance: 100 });
  deal(dbl, { player: '6 5', dealer: '10 A', more: '9' });
  press(dbl, 'double');
  assert.deepEqual(outcomes(dbl), ['lose -50']);
  assert.equal(money(dbl), 50);

  const split = table('ENHC', { balance: 100 });
  deal(split, { player: '8 8', dealer: '10 A', more: '3 10 10' });
  press(split, 'split', 'double', 'stand'); // 8,3 doubles to 21; 8,10 stands at 18
  assert.deepEqual(outcomes(split), ['lose -50', 'lose -25']);
  assert.equal(money(split), 25);

  for (const words of ['', 'ENHC']) {
    const both = table(words, { balance: 100 });
    deal(both, { player: 'A K', dealer: 'K A' });
    assert.deepEqual(outcomes(both), ['push 0'], `${words || 'PEEK'}: blackjack against blackjack`);
    assert.equal(money(both), 100);
  }
});

test('blackjack pays 3:2 or 6:5; a split ace and ten is 21, not blackjack', () => {
  for (const [words, bet, want] of [['', ['chip5', 'chip5'], 15], ['6:5', ['chip5', 'chip5'], 12], ['', 'chip5', 7.5], ['6:5', 'chip5', 6]]) {
    const g = table(words, { balance: 100 });
    deal(g, { player: 'A K', dealer: '9 7', bet });
    assert.equal(g.hands[0].win / 100, want, `${words} ${bet}`);
    assert.equal(g.message.text, 'Blackjack!');
  }
  const g = table('', { balance: 100 });
  deal(g, { player: 'A A', dealer: '9 8', more: 'K 6' });
  press(g, 'split');
  assert.deepEqual(outcomes(g), ['win 25', 'push 0'], 'split aces take one card each and stand');
});

test('what may be pressed: double, split and surrender by the rules and the hand', () => {
  const cases = [
    // words, player, dealer, presses before the look, expected among double/split/surrender
    ['', '9 2', '6 7', [], ['double']],
    ['LS', '10 6', '10 7', [], ['double', 'surrender']],
    ['LS', '8 8', '10 7', [], ['double', 'split', 'surrender']],
    ['LS', '10 2', '10 7', ['hit'], []], // more cards: no double, no surrender
    ['DAS LS', '8 8', '6 7', ['split'], ['double', 'split']], // after a split: double, resplit, no surrender
    ['NDAS', '8 8', '6 7', ['split'], ['split']],
    ['', 'K Q', '6 7', [], ['double', 'split']], // ten-valued cards make a pair
    ['', '8 8', '6 7', ['split', 'split', 'split'], ['double']], // four hands: no fifth
  ];
  for (const [words, player, dealer, before, want] of cases) {
    const g = table(words, { balance: 1000 });
    deal(g, { player, dealer, more: '8 8 8 3 3 3 3' });
    press(g, ...before);
    const on = [...g.enabled()].filter((n) => ['double', 'split', 'surrender'].includes(n)).sort();
    assert.deepEqual(on, want, `${words} ${player} after ${before}`);
  }
  const poor = table('', { balance: 30 });
  deal(poor, { player: '8 8', dealer: '6 7' });
  assert.equal(poor.canDouble() || poor.canSplit(), false, 'no double or split the balance cannot cover');
});

test('surrender returns half; under ENHC a dealer blackjack takes the whole bet', () => {
  const g = table('LS', { balance: 100 });
  deal(g, { player: '10 6', dealer: '10 7' });
  press(g, 'surrender');
  assert.deepEqual(outcomes(g), ['surrender -12.5']);
  assert.equal(money(g), 87.5);
  assert.equal(g.message.text, 'Dealer wins');
  const e = table('LS ENHC', { balance: 100 });
  deal(e, { player: '10 6', dealer: '10 A' });
  press(e, 'surrender');
  assert.deepEqual(outcomes(e), ['lose -25']);
});

test('insurance pays 2:1 on a dealer blackjack and is lost otherwise; even money pays 1:1 at once', () => {
  const cases = [
    // words, player, dealer, answer, balance after (from 100, bet 25)
    ['', '10 9', 'A K', 'insuranceYes', 100], // -25 + 25
    ['', '10 9', 'A 7', 'insuranceYes', 112.5], // +25 - 12.5 (dealer stands on soft 18)
    ['', '10 9', 'A 7', 'insuranceNo', 125],
    ['ENHC', '10 9', 'A K', 'insuranceYes', 100], // settled when the second card comes
    ['', 'A K', 'A 7', 'evenMoney', 125],
    ['', 'A K', 'A K', 'insuranceNo', 100], // declined: a push
    ['', 'A K', 'A 7', 'insuranceNo', 137.5],
  ];
  for (const [words, player, dealer, answer, want] of cases) {
    const g = table(words, { balance: 100 });
    deal(g, { player, dealer });
    assert.equal(g.phase, 'insurance');
    const even = player.includes('A');
    assert.equal(g.enabled().has('evenMoney'), even);
    assert.equal(g.enabled().has('insuranceYes'), !even);
    press(g, answer);
    if (g.phase === 'player') press(g, 'stand');
    assert.equal(g.phase, 'betting');
    assert.equal(money(g), want, `${words} ${player} v ${dealer} ${answer}`);
  }
});

test('split hands are played and settled in order, each getting its second card when its turn comes', () => {
  const g = table('', { balance: 200 });
  deal(g, { player: '8 8', dealer: '10 7', more: '8 2 9 10 5' });
  press(g, 'split');
  assert.deepEqual(g.hands.map((h) => h.cards.length), [2, 1]);
  press(g, 'split'); // 8,8 again: three hands
  assert.deepEqual(g.hands.map((h) => h.cards.length), [2, 1, 1]);
  press(g, 'double'); // 8,2 + 9 = 19 doubled
  assert.equal(g.active, 1);
  press(g, 'stand'); // 8,10 = 18
  press(g, 'hit'); // 8,5 + ... the shoe goes on
  while (g.phase === 'player') press(g, 'stand');
  const r = g.log.current.result;
  assert.deepEqual(r.hands.map((h) => h.cards.slice(0, 2).map((c) => c.rank)), [[8, 2], [8, 10], [8, 5]]);
  assert.equal(r.hands[0].outcome, 'win');
  assert.equal(r.hands[0].win, 50);
  assert.equal(r.hands[1].outcome, 'win');
  assert.equal(g.log.current.balanceAfter - g.log.current.balanceBefore, r.net);
});

test('the shoe is reshuffled after the round that reached the cut card, with the notice until the next deal', () => {
  const g = table('1D', { balance: 10000 });
  let rounds = 0;
  while (!g.shoe.cutCardOut && rounds < 60) {
    const seen = g.shoe.next;
    g.press('chip5');
    g.press('deal');
    while (g.phase !== 'betting') g.press(g.phase === 'insurance' ? 'insuranceNo' : 'stand');
    rounds += 1;
    if (g.shuffleNotice) {
      assert.ok(seen + 4 > g.shoe.size - 13 - 6 - 13, 'no shuffle long before the cut card');
      break;
    }
  }
  assert.equal(g.shuffleNotice, true);
  assert.equal(g.shoe.next, 0, 'a fresh shoe');
  assert.deepEqual(g.log.shuffles.map((s) => s.afterHand), [rounds]);
  g.press('chip5');
  g.press('deal');
  assert.equal(g.shuffleNotice, false);
});

test('the hand log: balances, each decision judged against the strategy, misses', () => {
  const g = table('', { balance: 100 });
  deal(g, { player: '10 6', dealer: '10 7', more: '5' });
  press(g, 'stand'); // the strategy hits 16 against a ten
  deal(g, { player: '6 5', dealer: '6 10', more: '10 10' });
  press(g, 'double');
  g.log.miss({ x: 10, y: 20, button: 'hit', phase: g.phase });
  const [first, second] = g.log.toJSON().hands;
  assert.deepEqual(first.decisions.map((d) => [d.action, d.advice, d.agreed]), [['stand', 'hit', false]]);
  assert.equal(first.balanceBefore, 100);
  assert.equal(first.balanceAfter, 75);
  assert.deepEqual(second.decisions.map((d) => [d.action, d.agreed, d.offered.includes('double')]), [['double', true, true]]);
  assert.equal(second.result.net, 50);
  assert.equal(g.log.faults().length, 2);
});

test('a long session played by the strategy is judged clean and its balance adds up', () => {
  for (const words of ['', '1D H17 NDAS LS ENHC 6:5', '2D H17 LS', '8D S17 NDAS ENHC']) {
    const g = new Table2Game({ rules: parseRules(words), seed: 5, pace: 0, balance: 100000 });
    for (let i = 0; i < 400; i += 1) {
      g.press('chip25');
      g.press('deal');
      while (g.phase !== 'betting') {
        if (g.phase === 'insurance') press(g, g.enabled().has('evenMoney') && g.rules.payout === '6:5' ? 'evenMoney' : 'insuranceNo');
        else press(g, g.advice());
      }
    }
    const log = g.log.toJSON();
    assert.deepEqual(g.log.faults(), [], words);
    for (let i = 1; i < log.hands.length; i += 1) assert.equal(log.hands[i].balanceBefore, log.hands[i - 1].balanceAfter);
    const net = log.hands.reduce((s, h) => s + h.result.net, 0);
    assert.ok(Math.abs(100000 + net - g.balance / 100) < 1e-6, words);
    assert.ok(log.shuffles.length > 0, `${words}: the shoe was reshuffled`);
  }
});
