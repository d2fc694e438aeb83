#!/usr/bin/env node
// End-to-end: teaching the program a table it cannot read. The practice table runs in Chromium
// with ?skin=night, whose every template differs from the built-in ones.
//
//   node tests/e2e/studio_e2e.mjs --program BUILD/bin/tavrin [--out DIR]
//
// 1. Frames of the night table are recorded from the page while a scripted player plays and the
//    page is put into each prompt; each is labelled from the page's own state (rendererScene()).
// 2. With the built-in templates, tavrin-read sees no table on a night frame, and finds no game
//    in a capture of the screen.
// 3. tavrin-studio learns a pack from three quarters of the frames, cuts the anchor from a
//    screen capture, and `check` reads the other quarter with at least 99.5 % of the fields
//    right. Not 100 %: a digit that only an unseen frame shows (a total that reached a new
//    figure late in the recording) cannot have been learnt; learn lists such templates.
// 4. The program, started with TemplatePack naming that pack, plays 20 hands on the night table
//    and the judge finds no action against the plan.
//
// Exits 77 (skipped) while the program or the studio is not built.

import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { CHROMIUM } from './lib/browser.mjs';
import { runCase, ROOT, DEFAULT_SETTINGS, encodePng, waitFor } from './lib/session.mjs';
import { setState } from './lib/states.mjs';
import { findTemplate } from './lib/x11.mjs';

const SKIP = 77;
const args = Object.fromEntries(
  process.argv.slice(2).reduce((pairs, a, i, all) => (a.startsWith('--') ? [...pairs, [a.slice(2), all[i + 1]]] : pairs), []),
);
const program = path.resolve(args.program ?? path.join(ROOT, 'build/bin/tavrin'));
const bin = path.dirname(program);
const studio = path.join(bin, 'tavrin-studio');
const reader = path.join(bin, 'tavrin-read');
const artifacts = path.resolve(args.out ?? path.join(os.tmpdir(), 'tavrin-e2e-studio'));
const log = (...a) => console.log('[e2e studio]', ...a);

for (const need of [program, studio, reader]) {
  if (!fs.existsSync(need)) {
    console.log(`SKIP: ${need} is not built yet`);
    process.exit(SKIP);
  }
}
for (const need of [CHROMIUM, path.join(ROOT, 'practice/node_modules/playwright-core')]) {
  if (!fs.existsSync(need)) {
    console.error(`missing ${need}: run scripts/test (it installs chromium and practice/'s npm packages)`);
    process.exit(1);
  }
}

const packDir = path.join(artifacts, 'pack');
const framesDir = path.join(artifacts, 'frames');
const SETTINGS = { ...DEFAULT_SETTINGS, TemplatePack: packDir };
const JUDGE = {
  betValue: SETTINGS.bMeldImmediately,
  useWild: SETTINGS.UseWild,
  splitAAOnly: SETTINGS.SplitAAOnly,
  buyInsurance: SETTINGS.BuyInsurance,
};
const CHIP_INDEX = { 5: 1, 10: 2, 15: 3, 20: 4, 25: 5, 50: 6 };
const PROMPTS = ['newshoe', 'insurance', 'ok', 'oklower', 'shuffle', 'badge'];

/** The page's state as studio labels, in tavrin-read's form; null when it cannot be said exactly. */
function labelsOf({ scene, exact }) {
  if (!exact || scene.screen === 'blank') return null;
  if (scene.screen === 'badge') return { screen: 'badge', badgeAmount: scene.badgeAmount };
  if (scene.screen !== 'table') return { screen: scene.screen };
  // Rows longer than the reader's scan reach are not labelled exactly: left out.
  if ([scene.dealer, scene.player, scene.left, scene.right].some((r) => r.length > 5)) return null;
  return {
    screen: 'table',
    onTable: true,
    dealer: scene.dealer,
    player: scene.player,
    left: scene.left,
    right: scene.right,
    sleeve: scene.sleeve,
    betting: scene.betting,
    hit: scene.hit,
    stand: scene.stand,
    doubleOffered: !scene.betting && scene.double,
    betAmount: scene.betAmount,
    chipIndex: CHIP_INDEX[scene.chip],
    totalWon: scene.newShoe ? 0 : scene.result ?? 0,
    newShoe: scene.newShoe,
  };
}

/** One scripted move on the page: a pending timed step, else a control of the table. */
async function playOneMove(page, seed) {
  await page.evaluate((s) => {
    const g = window.practice.game;
    const r = (n) => Math.floor((((s * 1103515245 + 12345) >>> 0) / 4294967296) * n);
    if (g.auto) g.step();
    else {
      const c = g.controls();
      let choice = c[0];
      // Bets drift up and down over the whole range, so that every digit of the bet and of the
      // results shows; the player stands more than it hits, so that rounds are won too.
      if (g.phase === 'betting') {
        g.bet = 5 * (1 + r(10));
        choice = 'deal';
      }
      else if (c.includes('insuranceNo')) choice = 'insuranceNo';
      else if (g.phase === 'player') {
        const opts = [...c.filter((n) => n !== 'split'), 'stand', 'stand'];
        choice = opts[r(opts.length)];
      }
      if (choice) g.press(choice);
    }
    g.auto = g.auto ?? null;
    window.dispatchEvent(new Event('practice-redraw'));
  }, seed);
}

// The game area's pixels as the page drew them, passed as base64 (an array of a million numbers
// would take a second a frame to cross over).
async function frameOf(page) {
  const { state, data } = await page.evaluate(() => {
    const p = window.practice;
    const canvas = document.querySelector('canvas');
    const px = canvas.getContext('2d').getImageData(p.stage.left, p.stage.top, 510, 500).data;
    let bin = '';
    for (let i = 0; i < px.length; i += 0x8000) bin += String.fromCharCode.apply(null, px.subarray(i, i + 0x8000));
    return { state: p.rendererScene(), data: btoa(bin) };
  });
  return { state, rgba: Buffer.from(data, 'base64') };
}

const picture = (rgba) => ({
  width: 510,
  height: 500,
  pixel: (x, y) => {
    const i = (y * 510 + x) * 4;
    return [rgba[i], rgba[i + 1], rgba[i + 2]];
  },
});

/** An image { width, height, pixel(x, y) → [r, g, b] } as a 24-bit BMP file. */
function encodeBmp(img) {
  const stride = Math.ceil((img.width * 3) / 4) * 4;
  const b = Buffer.alloc(54 + stride * img.height);
  b.write('BM', 0, 'latin1');
  b.writeUInt32LE(b.length, 2);
  b.writeUInt32LE(54, 10);
  b.writeUInt32LE(40, 14);
  b.writeInt32LE(img.width, 18);
  b.writeInt32LE(img.height, 22);
  b.writeUInt16LE(1, 26);
  b.writeUInt16LE(24, 28);
  b.writeUInt32LE(stride * img.height, 34);
  for (let y = 0; y < img.height; y += 1)
    for (let x = 0; x < img.width; x += 1) {
      const [r, g, bl] = img.pixel(x, y);
      const i = 54 + (img.height - 1 - y) * stride + x * 3;
      b[i] = bl;
      b[i + 1] = g;
      b[i + 2] = r;
    }
  return b;
}

function run(exe, argv, allowFail = false) {
  try {
    return { code: 0, out: execFileSync(exe, argv, { encoding: 'utf8', maxBuffer: 64 << 20 }) };
  } catch (e) {
    if (!allowFail) throw new Error(`${path.basename(exe)} ${argv[0]} failed (${e.status}): ${e.stderr}${e.stdout}`);
    return { code: e.status, out: `${e.stdout ?? ''}`, err: `${e.stderr ?? ''}` };
  }
}

async function record(session) {
  const { page } = session;
  fs.rmSync(framesDir, { recursive: true, force: true });
  fs.mkdirSync(framesDir, { recursive: true });
  const saved = { train: [], unseen: [] };
  const url = page.url();
  let n = 0;
  for (let i = 0; i < 700 && saved.train.length < 300; i += 1) {
    // The seat prompt shows only as a table opens: the page is opened again now and then, and
    // its first frame is kept before the first move.
    if (i % 150 === 0) {
      await page.goto(url.replace(/seed=\d+/, `seed=${20261213 + i}`));
      await page.waitForFunction(() => window.practice?.ready === true, null, { timeout: 20000 });
    } else if (i % 14 === 5) await setState(page, PROMPTS[Math.floor(i / 14) % PROMPTS.length]);
    else await playOneMove(page, i * 7919 + 13);
    const { state, rgba } = await frameOf(page);
    const labels = labelsOf(state);
    if (!labels) continue;
    const name = `f${String(n).padStart(4, '0')}`;
    n += 1;
    fs.writeFileSync(path.join(framesDir, `${name}.png`), encodePng(picture(rgba)));
    if (labels.onTable && !saved.firstTable) saved.firstTable = picture(rgba);
    fs.writeFileSync(path.join(framesDir, `${name}.json`), JSON.stringify(labels));
    (n % 4 === 0 ? saved.unseen : saved.train).push(path.join(framesDir, `${name}.png`));
  }
  log(`recorded ${saved.train.length} frames to learn from and ${saved.unseen.length} to check`);
  return saved;
}

async function main(session) {
  await session.open({ query: 'skin=night&hands=40&seed=20261213&robot=600000&dealer=600000&result=600000&badge=600000' });
  if ((await session.page.evaluate(() => window.practice.skin)) !== 'night') throw new Error('the page is not on the night skin');
  const frames = await record(session);

  // The built-in templates do not read the night table.
  const tableFrame = frames.firstTable;
  const bmp = path.join(artifacts, 'table.bmp');
  fs.writeFileSync(bmp, encodeBmp(tableFrame));
  const stock = JSON.parse(run(reader, [bmp]).out);
  if (stock.onTable) throw new Error('the built-in templates read the night table');
  log('the built-in templates see no table on night');

  // Learn, locate, check.
  fs.rmSync(packDir, { recursive: true, force: true });
  const learnt = run(studio, ['learn', ...frames.train, '--out', packDir, '--name', 'night'], true);
  fs.writeFileSync(path.join(artifacts, 'learn.txt'), learnt.out);
  log(learnt.out.trim().split('\n').at(-1));
  if (learnt.code === 2) throw new Error(`learn refused its input: ${learnt.err}`);

  await setState(session.page, 'betting');
  const shot = path.join(artifacts, 'window.png');
  session.screenshot(shot);
  const { rgba } = await frameOf(session.page);
  const medallion = picture(rgba);
  const corner = { width: 27, height: 27, pixel: (x, y) => medallion.pixel(124 + x, 28 + y) };
  const screen = session.desktop.capture();
  const at = findTemplate(screen, corner, { x: 0, y: 0, width: screen.width, height: screen.height }, 0);
  if (!at) throw new Error('the game area is not on the screen capture');
  const gx = at.x - 124;
  const gy = at.y - 28;
  log(run(studio, ['cut-anchors', shot, String(gx), String(gy), '--out', packDir]).out.trim());
  const windowBmp = path.join(artifacts, 'window.bmp');
  fs.writeFileSync(windowBmp, encodeBmp(screen));
  const stockWindow = JSON.parse(run(reader, ['--window', windowBmp]).out);
  if (stockWindow.anchor) throw new Error('the built-in anchor found the night table');
  const packWindow = JSON.parse(run(reader, ['--pack', packDir, '--window', windowBmp]).out);
  if (!packWindow.anchor || !packWindow.onTable) throw new Error(`the pack did not find the night table: ${JSON.stringify(packWindow)}`);

  const check = run(studio, ['check', packDir, ...frames.unseen], true);
  fs.writeFileSync(path.join(artifacts, 'check.txt'), check.out);
  const last = check.out.trim().split('\n').at(-1);
  log(last);
  const score = /fields right (\d+) of (\d+)/.exec(last);
  if (!score || check.code > 1) throw new Error(`check failed:\n${check.out}${check.err ?? ''}`);
  const [right, all] = [Number(score[1]), Number(score[2])];
  if (right < 0.995 * all) throw new Error(`check read ${right} of ${all} fields right, under 99.5 %:\n${check.out}`);
  if (right < all) log(`wrong fields:\n${check.out.trim()}`);

  // The program with the pack plays the night table.
  await session.page.goto(session.page.url().replace(/&robot=.*$/, ''));
  await session.page.waitForFunction(() => window.practice?.ready === true, null, { timeout: 20000 });
  await session.startProgram();
  await session.pressStart();
  await session.waitForPlay('20 hands on night', (s) => s.hands >= 20, 10 * 60000);
  const { judgeLog } = await import(path.join(ROOT, 'practice/js/judge.mjs'));
  const verdict = judgeLog(await session.handLog(), JUDGE);
  log(`judged ${verdict.hands} hands, ${verdict.actions} actions`);
  if (verdict.violations.length) throw new Error(`the log breaks the plan:\n  ${verdict.violations.join('\n  ')}`);
  await session.escAndExit();
}

await runCase('studio', main, { program, artifacts, settings: SETTINGS, log });
