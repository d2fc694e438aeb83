import test from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { PracticeGame } from '../js/game.mjs';
import { buildScene, hitTest, cardSprite, allSprites } from '../js/scene.mjs';
import { normalizeLayout } from '../js/layout.mjs';
import { decodeBmp } from '../js/bmp.mjs';
import { parseCards } from '../js/cards.mjs';

const HERE = path.dirname(fileURLToPath(import.meta.url));
const SKINS = path.join(HERE, '..', 'skins');
const ART = path.join(SKINS, 'classic');
const layoutFile = path.join(HERE, '..', 'layout.json');
const L = normalizeLayout(JSON.parse(fs.readFileSync(layoutFile, 'utf8')));

function size(name) {
  const b = decodeBmp(new Uint8Array(fs.readFileSync(path.join(ART, name))));
  return { w: b.width, h: b.height };
}

// Where the assistant clicks each control, in its click frame: 8 left of and 6 above the
// game-area pixel it lands on.
const CLICKS = {
  betDown: [162, 456], betUp: [348, 452], deal: [253, 466], sleeve: [454, 486], double: [158, 441],
  hit: [218, 441], stand: [288, 441], split: [348, 441], sit: [248, 346], ok: [254, 254], okLower: [250, 339],
  shuffleOk: [243, 404], insuranceYes: [201, 282], insuranceNo: [264, 282],
};
const lands = ([x, y]) => [x - 8, y - 6];

function gameAt(setup) {
  const game = new PracticeGame({ seed: 3, sleeveChance: 0 });
  setup(game);
  return buildScene(game, L, size);
}

test("every control is under the assistant's click point for it", () => {
  const scenes = {
    seat: gameAt(() => {}),
    betting: gameAt((g) => g.press('sit')),
    player: gameAt((g) => {
      g.press('sit');
      g.sleeve = parseCards('5')[0];
      g.shoe.stack(parseCards('10 8 10 9 10 8 9 7 9 9 9'));
      g.press('deal');
      g.runAuto();
      assert.equal(g.phase, 'player');
      assert.deepEqual(g.controls(), ['hit', 'stand', 'double', 'split', 'sleeve']);
    }),
    insurance: gameAt((g) => {
      g.press('sit');
      g.shoe.stack(parseCards('10 8 10 A 10 9 9 7'));
      g.press('deal');
    }),
    ok: gameAt((g) => { g.phase = 'result'; g.prompt = 'ok'; }),
    okLower: gameAt((g) => { g.phase = 'result'; g.prompt = 'okLower'; }),
    shuffle: gameAt((g) => { g.phase = 'shuffle'; g.prompt = 'shuffle'; }),
  };
  let checked = 0;
  for (const [screen, scene] of Object.entries(scenes)) {
    for (const c of scene.controls) {
      const [x, y] = lands(CLICKS[c.name]);
      assert.equal(hitTest(scene.controls, x, y), c.name, `${c.name} on the ${screen} screen`);
      checked += 1;
    }
  }
  assert.equal(checked, 14);
});

test('the end-of-game panel button is under the random click of the panel search', () => {
  const scene = gameAt((g) => { g.phase = 'panel'; g.gameTotal = 35; });
  const [ax, ay] = [L.anchor.x, L.anchor.y];
  // The panel search clicks at a random point of (x + 11, y - 6) .. (x + 123, y + 21), right end
  // and bottom excluded, around the edge image's centre (the anchor).
  for (const [dx, dy] of [[11, -6], [122, 20], [60, 5]])
    assert.equal(hitTest(scene.controls, ax + dx, ay + dy), 'panelButton', `${dx},${dy}`);
  assert.equal(hitTest(scene.controls, 5, 5), null);
});

test('cards sit on the rows the reader scans, 17 or more pixels apart', () => {
  const scene = gameAt((g) => {
    g.press('sit');
    g.shoe.stack(parseCards('2 3 4 5 6 7 8 9 2 3 2 2 2 2 2 2'));
    g.press('deal');
    g.runAuto();
  });
  const cards = scene.items.filter((i) => i.sprite.startsWith('card_'));
  const rows = new Map();
  for (const c of cards) rows.set(c.y, [...(rows.get(c.y) ?? []), c.x]);
  for (const xs of rows.values()) for (let i = 1; i < xs.length; i += 1) assert.ok(xs[i] - xs[i - 1] >= 17);
  assert.ok(rows.has(L.rows.dealer.y) && rows.has(L.rows.player.y) && rows.has(L.rows.left.y));
  assert.equal(cardSprite({ rank: 101, suit: 0 }, L), 'card_back.bmp');
  assert.equal(cardSprite({ rank: 10, suit: 2 }, L), 'card_10h.bmp');
  assert.equal(cardSprite({ rank: 14, suit: 3 }, L), 'card_As.bmp');
});

test('split hands wait outside the scanned rows; the hand in play is at the player place', () => {
  const scene = gameAt((g) => {
    g.press('sit');
    g.shoe.stack(parseCards('10 8 10 9 10 8 9 7 3 4'));
    g.press('deal');
    g.runAuto();
    g.press('split');
    assert.equal(g.hands.length, 2);
  });
  const player = scene.items.filter((i) => i.sprite.startsWith('card_') && i.y === L.rows.player.y);
  assert.equal(player.length, 2);
  const parked = scene.items.filter((i) => i.sprite.startsWith('card_') && i.y === L.splitHands.y);
  assert.equal(parked.length, 2);
});

test("every skin has every sprite the scenes name, at classic's size; every skin folder is listed", () => {
  assert.equal(L.skins[0], 'classic');
  const names = allSprites(L);
  for (const skin of L.skins) {
    const folder = path.join(SKINS, skin);
    const missing = names.filter((name) => !fs.existsSync(path.join(folder, name)));
    assert.deepEqual(missing, [], skin);
    for (const name of names) {
      const b = decodeBmp(new Uint8Array(fs.readFileSync(path.join(folder, name))));
      assert.deepEqual({ w: b.width, h: b.height }, size(name), `${skin}/${name}`);
    }
  }
  assert.deepEqual(fs.readdirSync(SKINS).sort(), [...L.skins].sort(), 'a skin folder the layout does not list');
});

test('BMP decoding: bottom-up rows, padding, magenta is transparent, bad files fail', () => {
  // 2 x 2, 24-bit, rows padded to 8 bytes; bottom row first: blue, magenta; top: red, white.
  const px = [255, 0, 0, 255, 0, 255, 0, 0, 0, 0, 255, 255, 255, 255, 0, 0];
  const head = Buffer.alloc(54);
  head.write('BM', 0);
  head.writeUInt32LE(54 + px.length, 2);
  head.writeUInt32LE(54, 10);
  head.writeUInt32LE(40, 14);
  head.writeInt32LE(2, 18);
  head.writeInt32LE(2, 22);
  head.writeUInt16LE(1, 26);
  head.writeUInt16LE(24, 28);
  const bytes = new Uint8Array(Buffer.concat([head, Buffer.from(px)]));
  const bmp = decodeBmp(bytes);
  assert.deepEqual(Array.from(bmp.data.slice(0, 8)), [255, 0, 0, 255, 255, 255, 255, 255]);
  assert.deepEqual(Array.from(bmp.data.slice(8, 16)), [0, 0, 255, 255, 255, 0, 255, 0]);
  assert.throws(() => decodeBmp(bytes.slice(0, 60)), /cut short/);
  assert.throws(() => decodeBmp(new Uint8Array(10)), /not a BMP/);
});
