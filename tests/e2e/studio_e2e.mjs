#!/usr/bin/env node
// End-to-end: teaching the program a table it cannot read, by naming each distinct picture once.
// The practice table runs in Chromium with ?skin=night, whose every template differs from the
// built-in ones.
//
//   node tests/e2e/studio_e2e.mjs --program BUILD/bin/tavrin [--out DIR]
//
// 1. Frames of the night table are recorded from the page while a scripted player plays and the
//    page is put into each prompt. The table frames to learn from are written without labels;
//    the prompt frames are labelled with their screen only (what a picture cannot tell); the
//    frames to check with are labelled from the page's own state (rendererScene()).
// 2. With the built-in templates, tavrin-read sees no table on a night frame, and finds no game
//    in a capture of the screen.
// 3. tavrin-studio groups the pictures of the table frames; the test names each group from the
//    page's truth (one name per group, counted) and learns the pack from the names alone. It cuts
//    the anchor from a screen capture and the end-of-game panel's edges from captures taken when
//    a game ends (plain and with the button lit), and `check` reads the unseen frames with at
//    least 99.5 % of the fields right and lacks none of the templates the table shows. Not 100 %:
//    a digit that only an unseen frame shows cannot have been learnt; learn lists such templates.
// 4. The program, started with TemplatePack naming that pack, plays 20 hands on the night table
//    and the judge finds no action against the plan.
//
// Exits 77 (skipped) while the program or the studio is not built.

import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { CHROMIUM } from './lib/browser.mjs';
import { runCase, caseArgs, skipUnlessBuilt, ROOT, DEFAULT_SETTINGS, encodePng, waitFor } from './lib/session.mjs';
import { setState } from './lib/states.mjs';
import { findTemplate } from './lib/x11.mjs';
import { labelsOf, frameOf, picture, encodeBmp } from './lib/studioframes.mjs';

const args = caseArgs();
const program = path.resolve(args.program ?? path.join(ROOT, 'build/bin/tavrin'));
const bin = path.dirname(program);
const studio = path.join(bin, 'tavrin-studio');
const reader = path.join(bin, 'tavrin-read');
const artifacts = path.resolve(args.out ?? path.join(os.tmpdir(), 'tavrin-e2e-studio'));
const log = (...a) => console.log('[e2e studio]', ...a);

skipUnlessBuilt([program, studio, reader]);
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
const PROMPTS = ['newshoe', 'insurance', 'ok', 'oklower', 'shuffle', 'badge'];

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
  for (const sub of ['table', 'prompts', 'unseen']) fs.mkdirSync(path.join(framesDir, sub), { recursive: true });
  const saved = { table: [], prompts: [], unseen: [], truth: new Map() };
  const url = page.url();
  let n = 0;
  for (let i = 0; i < 700 && saved.table.length + saved.prompts.length < 300; i += 1) {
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
    if (labels.onTable && !saved.firstTable) saved.firstTable = picture(rgba);
    // Every fourth frame is kept to check with, labelled in full; of the others, table frames
    // are learnt from their pictures' names alone and prompts from their screen.
    const kind = n % 4 === 0 ? 'unseen' : labels.screen === 'table' ? 'table' : 'prompts';
    const file = path.join(framesDir, kind, `${name}.png`);
    fs.writeFileSync(file, encodePng(picture(rgba)));
    if (kind === 'unseen') fs.writeFileSync(path.join(framesDir, kind, `${name}.json`), JSON.stringify(labels));
    if (kind === 'prompts') {
      const screenOnly = labels.screen === 'badge' ? { screen: 'badge', badgeAmount: labels.badgeAmount } : { screen: labels.screen };
      fs.writeFileSync(path.join(framesDir, kind, `${name}.json`), JSON.stringify(screenOnly));
    }
    if (kind === 'table') saved.truth.set(file, labels);
    saved[kind].push(file);
  }
  log(`recorded ${saved.table.length} table frames and ${saved.prompts.length} prompts to learn from, ${saved.unseen.length} frames to check`);
  return saved;
}

/** The name a person gives the picture `seen` of a frame whose table `t` shows (labelsOf's form). */
function nameFromTruth(t, seen) {
  const card = (c) => {
    if (!c) return 'nothing';
    if (seen.part === 'rank') return c === 'X' ? 'X' : c.slice(0, -1);
    return c === 'X' ? 'nothing' : c.slice(-1);
  };
  const digits = (v, minus) => {
    const text = String(Math.abs(v));
    const n = text.length; // a nought is the digit 0 where the table draws it
    if (seen.index < n) return text[n - 1 - seen.index];
    return minus && seen.index === n ? 'minus' : 'nothing';
  };
  if (['dealer', 'player', 'left', 'right'].includes(seen.field)) return card(t[seen.field][seen.index]);
  if (seen.field === 'sleeve') return card(t.sleeve);
  if (seen.field === 'betAmount') return digits(t.betAmount, false);
  if (seen.field === 'chipIndex') return String(t.chipIndex);
  const won = t.newShoe ? 0 : t.totalWon;
  if (seen.field === 'totalWon') return seen.part === 'sign' ? (won < 0 ? 'loss-word' : 'nothing') : t.newShoe ? 'nothing' : digits(won, false);
  return t[seen.field] ? 'shown' : 'not-shown';
}

/**
 * Groups the table frames' pictures and names every group once from the truth of the frames it
 * is seen in. Returns how many names were given; a group whose places want different names is a
 * grouping fault and fails the case.
 */
function namePictures(frames, dir) {
  fs.rmSync(dir, { recursive: true, force: true });
  log(run(studio, ['pictures', ...frames.table, '--out', dir]).out.trim());
  const file = path.join(dir, 'pictures.json');
  const doc = JSON.parse(fs.readFileSync(file, 'utf8'));
  const mixed = [];
  for (const p of doc.pictures) {
    const votes = new Map();
    for (const seen of p.seen) {
      const name = nameFromTruth(frames.truth.get(seen.frame), seen);
      votes.set(name, (votes.get(name) ?? 0) + 1);
    }
    p.name = [...votes.entries()].sort((a, b) => b[1] - a[1])[0][0];
    if (votes.size > 1) mixed.push(`picture ${p.id} (${p.part} of ${p.seen[0].field}): ${[...votes].map(([n, c]) => `${n} x${c}`).join(', ')}`);
  }
  fs.writeFileSync(file, JSON.stringify(doc));
  if (mixed.length) throw new Error(`groups whose places show different things:\n  ${mixed.join('\n  ')}`);
  return doc.pictures.length;
}

/**
 * Window captures when a game ends: the end-of-game panel stands in the anchor's place, plain
 * and with its button lit by the pointer. Its edges are cut from them into the pack, which must
 * then find the panel where the built-in templates do not.
 */
async function cutPanelEdges(session, gx, gy) {
  // A new table, so that its game ends from the state's own deal.
  await session.page.goto(session.page.url());
  await session.page.waitForFunction(() => window.practice?.ready === true, null, { timeout: 20000 });
  await setState(session.page, 'panel');
  await waitFor('the end-of-game panel', () => session.page.evaluate(() => window.practice.game.phase === 'panel'), 5000);
  await new Promise((r) => setTimeout(r, 200));
  const plain = path.join(artifacts, 'panel.bmp');
  fs.writeFileSync(plain, encodeBmp(session.desktop.capture()));
  const [ax, ay] = [gx + 137, gy + 41];
  session.desktop.move(ax + 67, ay + 7);
  await waitFor('the panel button lit', () => session.page.evaluate(() => window.practice.game.panelHover === true), 5000);
  await new Promise((r) => setTimeout(r, 200));
  const lit = path.join(artifacts, 'panel-lit.bmp');
  fs.writeFileSync(lit, encodeBmp(session.desktop.capture()));
  session.desktop.move(ax + 67, ay + 300);
  log(run(studio, ['cut-panel', plain, String(gx), String(gy), '--out', packDir]).out.trim());
  log(run(studio, ['cut-panel', lit, String(gx), String(gy), '--lit', '--out', packDir]).out.trim());
  for (const [file, what] of [[plain, 'the panel'], [lit, 'the lit panel']]) {
    const stock = JSON.parse(run(reader, ['--window', file]).out);
    const learnt = JSON.parse(run(reader, ['--pack', packDir, '--window', file]).out);
    if (stock.resultPanel) throw new Error(`the built-in edge pictures found ${what} of night`);
    if (!learnt.resultPanel) throw new Error(`the pack does not find ${what}: ${JSON.stringify(learnt)}`);
  }
  log('the pack finds the end-of-game panel, plain and lit; the built-in edges do not');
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

  // Name the pictures, learn from the names (and the prompts' screens), locate, check.
  const picturesDir = path.join(artifacts, 'pictures');
  const names = namePictures(frames, picturesDir);
  fs.rmSync(packDir, { recursive: true, force: true });
  const learnt = run(studio, ['learn', '--pictures', picturesDir, ...frames.prompts, '--out', packDir, '--name', 'night'], true);
  fs.writeFileSync(path.join(artifacts, 'learn.txt'), learnt.out);
  log(learnt.out.trim().split('\n').at(-1));
  if (learnt.code === 2) throw new Error(`learn refused its input: ${learnt.err}`);
  if (/^unnamed: /m.test(learnt.out)) throw new Error(`learn lists unnamed pictures:\n${learnt.out}`);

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

  await cutPanelEdges(session, gx, gy);

  const check = run(studio, ['check', packDir, ...frames.unseen], true);
  fs.writeFileSync(path.join(artifacts, 'check.txt'), check.out);
  const last = check.out.trim().split('\n').at(-1);
  log(last);
  const score = /fields right (\d+) of (\d+)/.exec(last);
  if (!score || check.code > 1) throw new Error(`check failed:\n${check.out}${check.err ?? ''}`);
  const [right, all] = [Number(score[1]), Number(score[2])];
  if (right < 0.995 * all) throw new Error(`check read ${right} of ${all} fields right, under 99.5 %:\n${check.out}`);
  const wrong = check.out.split('\n').filter((l) => l && !l.startsWith('lacks: ') && !l.startsWith('fields right'));
  if (wrong.length) log(`wrong fields:\n${wrong.join('\n')}`);
  const lacks = check.out.split('\n').filter((l) => l.startsWith('lacks: '));
  const pack = JSON.parse(fs.readFileSync(path.join(packDir, 'pack.json'), 'utf8'));
  const templates = fs.readdirSync(packDir).filter((f) => f.endsWith('.bmp')).length;
  log(`${names} names for ${templates} templates (${(names / templates).toFixed(2)} a template), ` +
      `${frames.prompts.length} prompt frames labelled with their screen; the pack lacks ${lacks.length}` +
      `${lacks.length ? `:\n  ${lacks.join('\n  ')}` : ''}`);
  if (!pack.name) throw new Error('the pack has no name');
  for (const id of [152, 153, 154])
    if (lacks.some((l) => l.includes(`(${id},`))) throw new Error(`the pack lacks template ${id}`);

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
