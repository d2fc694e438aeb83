#!/usr/bin/env node
// A new user teaches the program the night look in the Template Studio window:
//
//   node tests/e2e/studio_teach_session.mjs [--program BUILD/bin/tavrin] [--hands 30] [--out DIR]
//                                           [--shots DIR]
//
// 1. The program starts with its built-in templates beside Chromium showing the practice table
//    with ?skin=night. It finds the browser but reads no table; after 20 s its status line offers
//    "Teach Tavrin this table...", which is clicked (xdotool): the studio opens, recording.
// 2. A player plays --hands hands in the page, a move about every second, while the program
//    records each new picture of the browser window. What the page showed at each moment is kept
//    beside (DIR/truth/HASH.json, the hash of the game area's pixels), for naming only.
// 3. The studio is closed and the program ends. studio_teach_session (tests/studiowin) opens the
//    studio on the same folder, as a person would later, and drives its widgets with keys and
//    clicks: Locate..., the prompts' screens, a name for each picture (Enter takes a right
//    suggestion), Learn, Check, Save as pack..., Use this pack. Pictures of the window go to
//    --shots (default DIR/shots).
// 4. Frames the studio never saw are recorded from the page with their truth and checked with
//    `tavrin-studio check`, and the program, started with the settings the studio wrote, plays
//    10 hands on night; the page's judge finds no action against the plan.
//
// Prints a summary (names typed and accepted, templates, fields right on unseen frames, minutes:
// play time plus 3 s a name) and writes it to DIR/summary.json. Not part of scripts/test: it
// takes about ten minutes. Exits 77 while the program or the driver is not built.

import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { execFileSync, spawnSync } from 'node:child_process';
import { runCase, caseArgs, skipUnlessBuilt, ROOT, DEFAULT_SETTINGS, encodePng, sleep, waitFor } from './lib/session.mjs';
import { labelsOf, frameOf, picture } from './lib/studioframes.mjs';
import { findTemplate, readBmp } from './lib/x11.mjs';

const args = caseArgs();
const program = path.resolve(args.program ?? path.join(ROOT, 'build/bin/tavrin'));
const bin = path.dirname(program);
const driver = path.join(bin, 'studio_teach_session');
const studio = path.join(bin, 'tavrin-studio');
const hands = Number(args.hands ?? 30);
const artifacts = path.resolve(args.out ?? path.join(os.tmpdir(), 'tavrin-teach-session'));
const shots = path.resolve(args.shots ?? path.join(artifacts, 'shots'));
const log = (...a) => console.log('[teach]', ...a);
const SECONDS_A_NAME = 3;

skipUnlessBuilt([program, driver, studio]);

fs.rmSync(artifacts, { recursive: true, force: true });
const home = path.join(artifacts, 'home');
const truthDir = path.join(artifacts, 'truth');
for (const d of [home, truthDir, shots]) fs.mkdirSync(d, { recursive: true });
const frameDir = path.join(home, 'data/tavrin/studio/frames');
const SETTINGS = { ...DEFAULT_SETTINGS, AlwaysOnTop: 0 };
const JUDGE = {
  betValue: SETTINGS.bMeldImmediately,
  useWild: SETTINGS.UseWild,
  splitAAOnly: SETTINGS.SplitAAOnly,
  buyInsurance: SETTINGS.BuyInsurance,
};

/** The game area's pixel hash (FNV-1a over red, green, blue, rows top-down) and the page's state. */
function snapshot(page) {
  return page.evaluate(() => {
    const p = window.practice;
    const px = document.querySelector('canvas').getContext('2d').getImageData(p.stage.left, p.stage.top, 510, 500).data;
    let h = 2166136261;
    for (let i = 0; i < px.length; i += 4)
      for (let k = 0; k < 3; k += 1) h = Math.imul(h ^ px[i + k], 16777619) >>> 0;
    return { hash: h.toString(16).padStart(8, '0'), state: p.rendererScene(), oneHand: p.game.hands.length <= 1 };
  });
}

/**
 * What the table shows, in tavrin-read's form, or null. A bet of no chip's amount shows no chip
 * label: the table is said all the same, without chipIndex (a person names that place
 * "nothing").
 *
 * For naming, what a person sees at the studio's places: a prompt is said by its screen alone
 * (the studio cuts nothing from a frame labelled with a prompt, whatever the bet under it), and
 * a row is said whole, as the studio cuts it past the reader's reach (six cards a side, seven
 * for the dealer).
 */
function truthOf({ state, oneHand }, { naming = false } = {}) {
  const { scene } = state;
  if (naming && scene.screen !== 'table' && scene.screen !== 'blank') return { screen: scene.screen };
  const reach = naming ? Infinity : 5;
  if (state.exact || !oneHand || scene.screen !== 'table') return labelsOf(state, { reach });
  const labels = labelsOf({ ...state, exact: true }, { reach });
  if (labels) delete labels.chipIndex;
  return labels;
}

/** One move a player makes: a pending timed step of the table, else a control. */
function playOneMove(page, seed) {
  return page.evaluate((s) => {
    const g = window.practice.game;
    const r = (n) => Math.floor((((s * 1103515245 + 12345) >>> 0) / 4294967296) * n);
    if (g.auto) g.step();
    else {
      const c = g.controls();
      let choice = c[0];
      // The bet goes up and down over the whole range (every digit of the bet and of the
      // results shows); the player stands more than it hits, so that rounds are won too.
      if (g.phase === 'betting' && !g.prompt) {
        g.bet = 5 * (1 + r(10));
        choice = 'deal';
      } else if (c.includes('insuranceNo')) choice = 'insuranceNo';
      else if (g.phase === 'player') {
        const opts = [...c.filter((n) => n !== 'split' && n !== 'sleeve'), 'stand', 'stand'];
        choice = opts[r(opts.length)];
      }
      if (choice) g.press(choice);
    }
    window.dispatchEvent(new Event('practice-redraw'));
  }, seed);
}

/** Keeps what the page shows now under its pixel hash; returns the hash. */
async function keepTruth(page, truth) {
  const shot = await snapshot(page);
  const labels = truthOf(shot, { naming: true });
  if (labels && !truth.has(shot.hash)) {
    truth.set(shot.hash, labels);
    fs.writeFileSync(path.join(truthDir, `${shot.hash}.json`), JSON.stringify(labels));
  }
  return shot.hash;
}

/** Clicks the status line's offer until the studio window is up. */
async function openStudioFromOffer(session) {
  await sleep(16000); // the offer comes after 20 s without a read; starting took 5 of them
  for (let i = 0; i < 30; i += 1) {
    // The window's place from xwininfo: xdotool's geometry counts the frame's offset twice.
    const info = session.desktop.run('xwininfo', ['-id', String(session.win)]);
    const num = (what) => Number(new RegExp(`${what}:\\s+(-?\\d+)`).exec(info)[1]);
    // The status line runs along the client area's bottom, 20 pixels high, from x = 9.
    session.desktop.click(num('Absolute upper-left X') + 70, num('Absolute upper-left Y') + num('Height') - 11);
    const up = await waitFor('the studio', () => session.desktop.someWindows('^Template Studio$'), 2500).catch(() => null);
    if (up) return up[0];
    await sleep(1500);
  }
  throw new Error('the status line never offered to teach the table (no studio window after 45 s of clicks)');
}

async function recordWhilePlaying(session, truth) {
  const { page } = session;
  const t0 = Date.now();
  let moves = 0;
  for (let i = 0; (await session.status()).hands < hands; i += 1) {
    if (i > 40 * hands) throw new Error('the table does not get on with the hands');
    await playOneMove(page, i * 7919 + 13);
    moves += 1;
    await keepTruth(page, truth);
    // The program takes a picture of the window every 0.9 s: each state stays a little longer.
    await sleep(1100);
    await keepTruth(page, truth);
  }
  await sleep(1500);
  const minutes = (Date.now() - t0) / 60000;
  log(`played ${hands} hands in ${minutes.toFixed(1)} min (${moves} moves), ${truth.size} distinct pictures of the table`);
  return minutes;
}

/** Where the game area lies in the studio's window captures (as a person sees it). */
async function gameInWindowCaptures(page) {
  const dir = path.join(frameDir, 'windows');
  const files = fs.existsSync(dir) ? fs.readdirSync(dir).filter((f) => f.endsWith('.bmp')) : [];
  if (files.length === 0) throw new Error(`the studio recorded no window pictures in ${dir}`);
  const { rgba } = await frameOf(page);
  const frame = picture(rgba);
  const corner = { width: 27, height: 27, pixel: (x, y) => frame.pixel(124 + x, 28 + y) };
  const capture = readBmp(path.join(dir, files[0]));
  const at = findTemplate(capture, corner, { x: 0, y: 0, width: capture.width, height: capture.height }, 0);
  if (!at) throw new Error('the game area is not in the recorded window pictures');
  log(`${files.length} window pictures recorded; the game area lies at (${at.x - 124}, ${at.y - 28}) in them`);
  return { x: at.x - 124, y: at.y - 28, windows: files.length };
}

/** Frames of `n` more hands from a new deal, with their truth, which the studio never saw. */
async function recordUnseen(session, n) {
  const { page } = session;
  const dir = path.join(artifacts, 'unseen');
  fs.mkdirSync(dir, { recursive: true });
  await page.goto(page.url().replace(/seed=\d+/, 'seed=777'));
  await page.waitForFunction(() => window.practice?.ready === true, null, { timeout: 20000 });
  const seen = new Set();
  const files = [];
  for (let i = 0; (await session.status()).hands < n; i += 1) {
    await playOneMove(page, i * 104729 + 7);
    const { rgba } = await frameOf(page);
    const labels = truthOf(await snapshot(page));
    if (!labels || labels.screen !== 'table') continue;
    const key = JSON.stringify(labels);
    if (seen.has(key)) continue;
    seen.add(key);
    const file = path.join(dir, `u${String(files.length).padStart(4, '0')}.png`);
    fs.writeFileSync(file, encodePng(picture(rgba)));
    fs.writeFileSync(file.replace(/\.png$/, '.json'), JSON.stringify(labels));
    files.push(file);
  }
  return files;
}

async function main(session) {
  const query = `skin=night&hands=40&seed=20261213&robot=600000&dealer=600000&result=600000&badge=600000`;
  await session.open({ query });
  session.env = { ...session.env, XDG_DATA_HOME: path.join(home, 'data'), XDG_STATE_HOME: path.join(home, 'state'), XDG_CONFIG_HOME: path.join(home, 'config') };
  await session.startProgram();
  const truth = new Map();
  await keepTruth(session.page, truth);

  // 1. The first-run offer opens the studio, recording.
  const studioWin = await openStudioFromOffer(session);
  log(`the status line's offer opened the studio (window ${studioWin})`);
  // A person reads what the studio says, then goes back to the browser (where the table still
  // asks for a seat: the studio keeps that picture too).
  await sleep(3000);
  session.focusBrowser();

  // 2. Play while it records.
  const playMinutes = await recordWhilePlaying(session, truth);
  const place = await gameInWindowCaptures(session.page);

  // 3. Close the studio and the program; the studio is opened again on the same folder and
  //    taught through its widgets.
  session.desktop.run('xdotool', ['windowactivate', '--sync', String(studioWin), 'key', 'Escape'], { allowFail: true });
  await waitFor('the studio to close', () => !session.desktop.someWindows('^Template Studio$'), 10000);
  await session.escAndExit();
  // What was recorded, kept as it was: the driver can be run again on a copy of it.
  fs.cpSync(frameDir, path.join(artifacts, 'recorded'), { recursive: true });
  const local = path.join(session.program.dir, 'studio_teach_session');
  fs.copyFileSync(driver, local);
  fs.chmodSync(local, 0o755);
  const run = spawnSync(local, [frameDir, truthDir, String(place.x), String(place.y), 'night', shots], {
    cwd: session.program.dir,
    env: session.env,
    encoding: 'utf8',
    timeout: 20 * 60000,
  });
  fs.writeFileSync(path.join(artifacts, 'driver.txt'), `${run.stdout}\n${run.stderr}`);
  const line = run.stdout.trim().split('\n').at(-1);
  let taught;
  try {
    taught = JSON.parse(line);
  } catch {
    throw new Error(`the studio driver said nothing usable (exit ${run.status}):\n${run.stdout}\n${run.stderr}`);
  }
  log(`studio: ${JSON.stringify(taught, null, 1)}`);
  if (run.status !== 0) throw new Error(`the studio session failed (exit ${run.status}); ${run.stderr}`);
  const ini = fs.readFileSync(path.join(session.program.dir, 'Tavrin.ini'), 'utf8');
  const pack = /^TemplatePack=(.*)$/m.exec(ini)?.[1];
  if (pack !== 'night') throw new Error(`Use this pack did not set TemplatePack=night:\n${ini}`);
  const packDir = path.join(home, 'data/tavrin/packs/night');

  // 4. Unseen frames, and the program playing with the pack.
  const unseen = await recordUnseen(session, 12);
  const check = spawnSync(studio, ['check', packDir, ...unseen], { encoding: 'utf8', maxBuffer: 64 << 20 });
  fs.writeFileSync(path.join(artifacts, 'check.txt'), check.stdout + check.stderr);
  const score = /fields right (\d+) of (\d+)/.exec(check.stdout);
  if (!score) throw new Error(`check failed:\n${check.stdout}${check.stderr}`);
  const [right, all] = [Number(score[1]), Number(score[2])];
  const wrong = check.stdout.split('\n').filter((l) => l && !l.startsWith('fields right'));
  log(`unseen: ${unseen.length} frames, fields right ${right} of ${all}${wrong.length ? `\n  ${wrong.join('\n  ')}` : ''}`);

  session.settings = { ...SETTINGS, TemplatePack: pack };
  await session.page.goto(session.page.url().replace(/seed=\d+/, 'seed=4242').replace(/&robot=.*$/, ''));
  await session.page.waitForFunction(() => window.practice?.ready === true, null, { timeout: 20000 });
  await session.startProgram();
  await session.pressStart();
  await session.waitForPlay('10 hands on night with the pack', (s) => s.hands >= 10, 6 * 60000);
  const { judgeLog } = await import(path.join(ROOT, 'practice/js/judge.mjs'));
  const verdict = judgeLog(await session.handLog(), JUDGE);
  log(`the program with the pack: judged ${verdict.hands} hands, ${verdict.actions} actions, ${verdict.violations.length} against the plan`);
  await session.escAndExit();

  const names = taught.typed + taught.accepted;
  const summary = {
    hands,
    playMinutes: Number(playMinutes.toFixed(1)),
    frames: taught.frames,
    promptLabels: taught.promptLabels,
    groups: taught.groups,
    namesTyped: taught.typed,
    suggestionsAccepted: taught.accepted,
    namesAsGuess: taught.guessed,
    templates: taught.templates,
    namesPerTemplate: Number((names / taught.templates).toFixed(2)),
    namingMinutesAt3s: Number(((names * SECONDS_A_NAME) / 60).toFixed(1)),
    minutes: Number((playMinutes + (names * SECONDS_A_NAME) / 60).toFixed(1)),
    checkInWindow: taught.check,
    unseenFrames: unseen.length,
    unseenFieldsRight: `${right} of ${all}`,
    playedWithPack: { hands: verdict.hands, actions: verdict.actions, violations: verdict.violations.length },
  };
  fs.writeFileSync(path.join(artifacts, 'summary.json'), `${JSON.stringify(summary, null, 2)}\n`);
  log(`summary:\n${JSON.stringify(summary, null, 2)}`);
  if (verdict.violations.length) throw new Error(`the play with the pack breaks the plan:\n  ${verdict.violations.join('\n  ')}`);
  if (right < 0.995 * all) throw new Error(`the pack reads ${right} of ${all} fields of unseen frames right, under 99.5 %`);
}

await runCase('teach', main, { program, artifacts, settings: SETTINGS, log });
