// The second table's frame harness without a browser: how a read is scored against a frame's
// truth, and how a cut picture is named from where the frame shows things.
//
//   node --test tests/e2e/table2_harness_test.mjs

import test from 'node:test';
import assert from 'node:assert/strict';
import { compareFrame } from './lib/table2score.mjs';
import { nameOfCut, chooseTeachingFrames } from './lib/table2teach.mjs';

const MAP = {
  numbers: { balance: {}, bet: {}, 'player-total': {} },
  buttons: { hit: {}, 'chip-a': { value: 25 }, 'bet-field': {} },
  flags: { shuffle: {}, win: {} },
};

const TRUTH = {
  dealer: ['9s', 'X'],
  hands: [
    { cards: ['8h', '3c'], total: 11, bet: 10 },
    { cards: ['8d'], total: 8, bet: 10 },
  ],
  balance: 1012.5,
  bet: 20,
  buttons: { hit: 'enabled', 'chip-25': 'disabled' },
  flags: ['shuffle'],
};

const READ = {
  dealer: ['9s', 'X'],
  hands: [
    { cards: ['8h', '3c'], total: 11, bet: null },
    { cards: ['8d'], total: 8, bet: null },
  ],
  balance: 1012.5,
  bet: 20,
  buttons: { hit: 'enabled', 'chip-a': 'disabled' },
  flags: ['shuffle'],
  doubtful: null,
};

const wrong = (read) => compareFrame(MAP, TRUTH, read).filter((f) => !f.right).map((f) => f.field);

test('a read is scored on the places the map has, chips by value', () => {
  const fields = compareFrame(MAP, TRUTH, READ);
  assert.deepEqual(fields.filter((f) => !f.right), []);
  // No hand-bet or dealer-total place: not scored. The page has no bet field: not scored.
  const names = fields.map((f) => f.field);
  for (const absent of ['dealerTotal', 'hand1.bet', 'button.bet-field']) assert.ok(!names.includes(absent), absent);
  assert.ok(names.includes('button.chip-a'));
});

test('each wrong field is one miss', () => {
  const cases = [
    [{ ...READ, balance: 1012 }, ['balance']],
    [{ ...READ, dealer: ['9s'] }, ['dealer']],
    // Split hands read as one: the first hand's cards and total are wrong, the second is missing.
    [{ ...READ, hands: [{ cards: ['8h', '3c', '8d'], total: 19 }] }, ['hand1.cards', 'hand1.total', 'hand2.cards', 'hand2.total']],
    // A hand read that is not there.
    [{ ...READ, hands: [...READ.hands, { cards: ['2c'], total: 2 }] }, ['hand3.cards']],
    [{ ...READ, flags: ['shuffle', 'win'] }, ['flag.win']],
    [{ ...READ, buttons: { hit: 'absent', 'chip-a': 'disabled' } }, ['button.hit']],
    [{ ...READ, doubtful: 'hand 1 total' }, ['doubtful']],
  ];
  for (const [read, misses] of cases) assert.deepEqual(wrong(read), misses, JSON.stringify(read));
});

test('a frame the tool failed on misses every field', () => {
  const fields = compareFrame(MAP, TRUTH, null);
  assert.ok(fields.length > 0);
  assert.ok(fields.every((f) => !f.right));
});

test('a corner is named after the card drawn on top there', () => {
  const truth = {
    layout: {
      cards: [
        { region: 'player', card: 'Qh', rect: [100, 100, 90, 126] },
        { region: 'player', card: '10c', rect: [130, 97, 90, 126] },
        { region: 'dealer', card: 'X', rect: [300, 10, 90, 126] },
      ],
      texts: [{ field: 'balance', text: '$1,012.50', rect: [0, 0, 100, 20] }],
    },
    buttons: { hit: 'disabled' },
    flags: ['win'],
  };
  const seen = (field, x, y, index = 0) => ({ field, x, y, index });
  assert.equal(nameOfCut('rank', seen('player', 103, 103), truth, 0), 'Q');
  assert.equal(nameOfCut('suit', seen('player', 104, 125), truth, 0), 'h');
  assert.equal(nameOfCut('rank', seen('player', 133, 100), truth, 0), '10');
  assert.equal(nameOfCut('rank', seen('dealer', 303, 13), truth, 0), 'nothing');
  // Characters count from the right; a field cut into another count of pieces is not named.
  assert.equal(nameOfCut('char', seen('balance', 0, 0, 0), truth, 9), '0');
  assert.equal(nameOfCut('char', seen('balance', 0, 0, 2), truth, 9), '.');
  assert.equal(nameOfCut('char', seen('balance', 0, 0, 8), truth, 9), '$');
  assert.equal(nameOfCut('char', seen('balance', 0, 0, 0), truth, 8), undefined);
  assert.equal(nameOfCut('button', seen('hit', 0, 0), truth, 0), 'disabled');
  assert.equal(nameOfCut('flag', seen('win', 0, 0), truth, 0), 'shown');
  assert.equal(nameOfCut('flag', seen('lose', 0, 0), truth, 0), 'not-shown');
});

test('teaching frames cover every picture before taking more of the same', () => {
  const frame = (name, cards, balance) => ({
    name,
    layout: { cards: cards.map((card) => ({ region: 'player', card, rect: [0, 0, 1, 1] })), texts: [{ field: 'balance', text: balance }] },
    buttons: {},
    flags: [],
  });
  const frames = [frame('a', ['2c'], '$5'), frame('b', ['2c'], '$5'), frame('c', ['Ah', 'Kd'], '$77'), frame('d', ['2s'], '$5')];
  assert.deepEqual(chooseTeachingFrames(frames, 2).map((f) => f.name), ['c', 'a']);
  assert.deepEqual(chooseTeachingFrames(frames, 4).map((f) => f.name).sort(), ['a', 'b', 'c', 'd']);
});
