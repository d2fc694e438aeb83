import test from 'node:test';
import assert from 'node:assert/strict';
import { parseCards, parseCard } from '../js/cards.mjs';
import { basicAdvice, chartTotal, expectedPlay, noDoubleLetter, softTotal, hardTotal, allowedBets, expectInsurance } from '../js/plan.mjs';

const advice = (hand, up, opts) => basicAdvice(parseCards(hand), up ? parseCards(up) : [], opts);

test('chart and hand totals', () => {
  for (const [hand, want] of [['', 8], ['A A', 2], ['A A 9', 11], ['10 6', 16], ['10 9', 17], ['10 8 7', 17], ['2 3', 8]])
    assert.equal(chartTotal(parseCards(hand)), want, hand);
  assert.equal(softTotal(parseCards('A A 9')), 21);
  assert.equal(hardTotal(parseCards('A A 9')), 11);
});

test('basic advice follows the charts', () => {
  const cases = [
    ['10 6', '10', 'H'], ['10 6', '6', 'S'], ['5 6', 'A', 'H'], ['5 6', '10', 'D'],
    ['A 7', '3', 'D'], ['A 3 4', '3', 'S'], ['K Q', '5', 'S'], ['A K', '9', 'S'],
    ['A A 9', '6', 'H'], ['8 8', 'A', 'P'], ['9 9', '7', 'S'], ['K K', '6', 'S'],
    ['K Q', '6', 'S'], ['A 6', '2', 'H'], ['7 A', '2', 'S'], ['2 2 2 2 3', '4', 'H'],
  ];
  for (const [hand, up, want] of cases) assert.equal(advice(hand, up), want, `${hand} v ${up}`);
  assert.equal(advice('10 6', ''), 'S', 'no dealer card');
  assert.equal(advice('8 8', 'A', { splitAAOnly: true }), 'H');
  assert.equal(advice('A A', 'A', { splitAAOnly: true }), 'P');
  // A face-down up-card is outside every column.
  assert.equal(basicAdvice(parseCards('10 6'), [{ rank: 101, suit: 0 }]), 'S');
});

test('play plan: sleeve rule, double fallback, hit only when shown', () => {
  const view = (hand, up, extra = {}) => ({
    hand: parseCards(hand), dealer: parseCards(up), sleeve: null, doubleOffered: true, hitShown: true, ...extra,
  });
  assert.equal(expectedPlay(view('10', '10')), null, 'one card: no plan');
  assert.equal(expectedPlay(view('10 6', '10')), 'hit');
  assert.equal(expectedPlay(view('10 6', '10', { hitShown: false })), null);
  assert.equal(expectedPlay(view('10 6', '10', { sleeve: parseCard('5') })), 'sleeve');
  assert.equal(expectedPlay(view('10 6', '10', { sleeve: parseCard('5') }), { useWild: false }), 'hit');
  assert.equal(expectedPlay(view('10 6', '10', { sleeve: parseCard('K') })), 'hit', 'sleeve would bust');
  assert.equal(expectedPlay(view('A 7', '10', { sleeve: parseCard('A') })), 'sleeve', 'soft 19 with the ace as 1');
  assert.equal(expectedPlay(view('5 6', '10', { doubleOffered: false })), 'hit');
  assert.equal(expectedPlay(view('5 6', '10')), 'double');
  assert.equal(expectedPlay(view('8 8', '6')), 'split');
  assert.equal(expectedPlay(view('10 7', '10')), 'stand');
});

test('bets and insurance', () => {
  assert.equal(allowedBets(0), null);
  assert.deepEqual(allowedBets(4), [20]);
  assert.deepEqual(allowedBets(6), [50]);
  assert.deepEqual(allowedBets(-1), [5]);
  assert.ok(allowedBets(7).includes(15));
  assert.equal(expectInsurance(0, 2), false);
  assert.equal(expectInsurance(0, 3), true);
  assert.equal(expectInsurance(1, -4), true);
});

test('a soft 18 that cannot double stands; every other D hits', () => {
  const view = (hand, up, doubleOffered) => ({
    hand: parseCards(hand), dealer: parseCards(up), sleeve: null, doubleOffered, hitShown: true,
  });
  const cases = [
    // hand, up-card, double offered, expected click
    ['A 7', '4', true, 'double'],
    ['A 7', '4', false, 'stand'],
    ['7 A', '6', false, 'stand'],
    ['A 2 5', '4', true, 'stand'],
    ['A A 6', '5', true, 'stand'],
    ['A 2 5', '9', true, 'hit'],
    ['A 6', '5', false, 'hit'],
    ['A 2 4', '4', true, 'hit'],
    ['5 6', '6', false, 'hit'],
    ['5 3 3', '6', true, 'hit'],
  ];
  for (const [hand, up, offered, want] of cases)
    assert.equal(expectedPlay(view(hand, up, offered)), want, `${hand} v ${up}${offered ? '' : ', no double'}`);
  assert.equal(noDoubleLetter(parseCards('A 7')), 'S');
  assert.equal(noDoubleLetter(parseCards('A 6')), 'H');
  assert.equal(noDoubleLetter(parseCards('10 8')), 'H', 'hard 18 is no soft 18');
});
