import test from 'node:test';
import assert from 'node:assert/strict';
import { parseRules, RulesError } from '../table2/js/rules.mjs';
import { bestPlay, chart, chartCode, takeInsurance } from '../table2/js/strategy.mjs';
import { parseCards } from '../table2/js/cards.mjs';

test('rule words: defaults, any order and case, separators of a query', () => {
  for (const [text, words] of [
    ['', '6D S17 DAS NS PEEK 3:2'],
    ['1D+H17+NDAS+LS+ENHC+6:5', '1D H17 NDAS LS ENHC 6:5'],
    ['6:5 enhc 8d', '8D S17 DAS NS ENHC 6:5'],
    ['2D,H17, DOA SP4', '2D H17 DAS NS PEEK 3:2'],
    ['S17 S17', '6D S17 DAS NS PEEK 3:2'],
  ])
    assert.equal(parseRules(text).words, words, text);
  const r = parseRules('4D H17 NDAS LS ENHC 6:5');
  assert.deepEqual({ ...r, words: undefined }, { decks: 4, h17: true, das: false, surrender: true, peek: false, payout: '6:5', words: undefined });
});

test('an unknown or contradictory word is refused, naming the word', () => {
  for (const [text, word, pattern] of [
    ['6D H18', 'H18', /Unknown rule word "H18"/],
    ['9D', '9D', /Unknown/],
    ['0D', '0D', /Unknown/],
    ['ES', 'ES', /Unknown/],
    ['H17 S17', 'S17', /"H17" and "S17" disagree/],
    ['2D 6D', '6D', /disagree/],
    ['3:2 6:5', '6:5', /disagree/],
  ]) {
    assert.throws(() => parseRules(text), (e) => e instanceof RulesError && e.word === word && pattern.test(e.message), text);
  }
});

const R = (words) => parseRules(words);
const code = (hand, up, words) => chartCode(parseCards(hand), parseCards(up)[0], R(words));

test('the chart changes where the rules change play', () => {
  for (const [hand, up, words, want] of [
    // the four-to-eight-deck chart under the defaults
    ['10 6', '10', '', 'H'], ['10 2', '4', '', 'S'], ['10 2', '3', '', 'H'], ['6 5', 'A', '', 'H'],
    ['A 7', '2', '', 'S'], ['A 7', '9', '', 'H'], ['A 7', '3', '', 'Ds'], ['A 8', '6', '', 'S'],
    ['9 9', '7', '', 'S'], ['9 9', '8', '', 'P'], ['5 5', '9', '', 'D'], ['10 10', '6', '', 'S'],
    ['4 5', '2', '', 'H'], ['4 5', '3', '', 'D'], ['A 2', '4', '', 'H'], ['A 2', '5', '', 'D'],
    // S17 to H17
    ['6 5', 'A', 'H17', 'D'], ['A 7', '2', 'H17', 'Ds'], ['A 8', '6', 'H17', 'Ds'],
    // late surrender, and what H17 adds to it
    ['10 6', '9', 'LS', 'R'], ['10 5', '10', 'LS', 'R'], ['10 5', 'A', 'LS', 'H'], ['10 7', 'A', 'LS', 'S'],
    ['8 8', 'A', 'LS', 'P'], ['10 5', 'A', 'H17 LS', 'R'], ['10 7', 'A', 'H17 LS', 'Rs'], ['8 8', 'A', 'H17 LS', 'Rp'],
    // DAS to NDAS
    ['2 2', '2', 'NDAS', 'H'], ['3 3', '3', 'NDAS', 'H'], ['4 4', '5', 'NDAS', 'H'], ['6 6', '2', 'NDAS', 'H'],
    ['2 2', '2', '', 'P'], ['4 4', '5', '', 'P'], ['6 6', '2', '', 'P'], ['2 2', '4', 'NDAS', 'P'],
    // no hole card
    ['6 5', '10', 'ENHC', 'H'], ['A A', 'A', 'ENHC', 'H'], ['8 8', '10', 'ENHC', 'H'], ['8 8', '10', 'ENHC LS', 'R'],
    ['8 8', '9', 'ENHC', 'P'], ['6 5', '9', 'ENHC', 'D'],
    // fewer decks
    ['5 4', '2', '2D', 'D'], ['6 5', 'A', '2D', 'D'], ['10 6', '9', '1D LS', 'H'], ['A 6', '2', '1D', 'D'],
    ['A 7', 'A', '1D', 'S'], ['A 7', 'A', '1D H17', 'H'], ['5 3', '6', '1D', 'D'], ['5 3', '6', '2D', 'H'],
    ['7 7', '10', '1D', 'S'], ['7 7', '10', '1D LS', 'Rs'], ['7 7', '10', '2D', 'H'], ['7 7', '8', '1D', 'P'],
    ['7 7', '8', '1D NDAS', 'H'], ['4 4', '4', '1D', 'P'], ['4 4', '5', '1D NDAS', 'D'], ['6 6', '2', '1D NDAS', 'P'],
    ['2 2', '3', '1D NDAS', 'P'], ['2 2', '3', '2D NDAS', 'H'],
    // 6:5 changes no play
    ['A 7', '3', '6:5', 'Ds'],
  ])
    assert.equal(code(hand, up, words), want, `${hand} v ${up} ${words}`);
});

test('the move falls back when the chart wants what the table does not offer', () => {
  const up10 = parseCards('10')[0];
  for (const [hand, up, words, can, want] of [
    ['6 5', '6', '', { double: true }, 'double'],
    ['6 5', '6', '', {}, 'hit'],
    ['A 7', '3', '', {}, 'stand'], // Ds without a double
    ['A 4 2', '5', '', {}, 'hit'],
    ['10 6', '10', 'LS', { surrender: true }, 'surrender'],
    ['10 6', '10', 'LS', {}, 'hit'],
    ['10 7', 'A', 'H17 LS', {}, 'stand'],
    ['8 8', 'A', 'H17 LS', { split: true }, 'split'],
    ['8 8', '10', '', {}, 'hit'], // four hands already: 16 against a ten
    ['8 8', '10', 'LS', { surrender: true, split: true }, 'split'],
    ['8 8', '10', 'LS', { surrender: true }, 'surrender'], // no money to split: a 16 that surrenders
    ['A A', '6', '', {}, 'hit'],
    ['10 5 6', '10', '', {}, 'stand'],
    ['5 5', '6', '', { split: true }, 'hit'],
  ])
    assert.equal(bestPlay(parseCards(hand), parseCards(up)[0] ?? up10, R(words), can), want, `${hand} v ${up} ${words}`);
});

test('insurance is never taken; even money only where blackjack pays 6:5', () => {
  assert.equal(takeInsurance(R('')), false);
  assert.equal(takeInsurance(R('6:5')), false);
  assert.equal(takeInsurance(R(''), { evenMoney: true }), false);
  assert.equal(takeInsurance(R('6:5'), { evenMoney: true }), true);
});

test('the whole chart has a cell for every row and up-card, in the printers\' codes', () => {
  const c = chart(R('1D H17 NDAS LS ENHC'));
  assert.deepEqual(Object.keys(c.hard).map(Number), Array.from({ length: 17 }, (_, i) => i + 5));
  assert.deepEqual(Object.keys(c.soft).map(Number), Array.from({ length: 9 }, (_, i) => i + 13));
  assert.deepEqual(Object.keys(c.pairs).map(Number), Array.from({ length: 10 }, (_, i) => i + 2));
  const cells = [...Object.values(c.hard), ...Object.values(c.soft), ...Object.values(c.pairs)].flat();
  assert.ok(cells.every((x) => ['H', 'S', 'D', 'Ds', 'P', 'R', 'Rs', 'Rp'].includes(x)));
  assert.equal(cells.length, 36 * 10);
});
