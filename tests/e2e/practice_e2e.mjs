#!/usr/bin/env node
// End-to-end: the real program plays the practice table in Debian's Chromium on a private X
// display with openbox.
//
//   node tests/e2e/practice_e2e.mjs --case autoplay|zoom --program BUILD/bin/tavrin
//
// autoplay: the program, started with a prepared settings file, finds the game; a real click on
//   its Start button sets it playing; after at least 30 hands across at least one end of game the
//   page's log must show every action, bet and insurance answer as the plan makes them (Card
//   Count off) and no click that hit nothing. Holding the mouse button for 3.5 s must stop
//   auto-play; Esc must end the program within 5 s with no mouse button left down.
// zoom: the page starts at 125 % and scrolled; the program must reset the zoom with Control+0,
//   find the game again and play.
//
// Exits 77 (skipped) while the program is not built. Prints "N passed, N failed" at the end.

import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { spawn } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { startDisplay } from './lib/display.mjs';
import { launchBrowser, CHROMIUM } from './lib/browser.mjs';
import { Desktop, readBmp, findTemplate } from './lib/x11.mjs';

const HERE = path.dirname(fileURLToPath(import.meta.url));
const ROOT = path.resolve(HERE, '../..');
const SKIP = 77;

const args = Object.fromEntries(
  process.argv.slice(2).reduce((pairs, a, i, all) => (a.startsWith('--') ? [...pairs, [a.slice(2), all[i + 1]]] : pairs), []),
);
const which = args.case ?? 'autoplay';
const program = path.resolve(args.program ?? path.join(ROOT, 'build/bin/tavrin'));
const artifacts = path.resolve(args.out ?? path.join(os.tmpdir(), `tavrin-e2e-${which}`));

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const log = (...a) => console.log(`[e2e ${which}]`, ...a);

if (!fs.existsSync(program)) {
  console.log(`SKIP: ${program} is not built yet`);
  process.exit(SKIP);
}
for (const need of [CHROMIUM, path.join(ROOT, 'practice/node_modules/playwright-core')]) {
  if (!fs.existsSync(need)) {
    console.error(`missing ${need}: run scripts/test (it installs chromium and practice/'s npm packages)`);
    process.exit(1);
  }
}

// The settings the program starts with, and which the page's log is judged against.
const SETTINGS = {
  PlayWithRobot: 1,
  bMeldImmediately: 3, // Bet Value 15
  CardCount: 0,
  bSaveGoldCards: 0,
  AlwaysOnTop: 1,
  AlwaysHint: 1,
  MinimizeToTray: 0,
  AlwaysPlayAgain: 1,
  PlayTime: 0,
  PlaySoundStartup2: 0,
  PlaySpeed: 300,
  SplitAAOnly: 0,
  BuyInsurance: 0,
  UseWild: 1,
  value1: 0,
};

function writeSettings(dir) {
  const lines = ['[OPTIONS]', ...Object.entries(SETTINGS).map(([k, v]) => `${k}=${v}`), ''];
  fs.writeFileSync(path.join(dir, 'Tavrin.ini'), lines.join('\n'));
}

/** The program in a folder of its own, so that its settings file is the prepared one. */
function startProgram(env) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tavrin-e2e-prog-'));
  const exe = path.join(dir, 'tavrin');
  fs.copyFileSync(program, exe);
  fs.chmodSync(exe, 0o755);
  writeSettings(dir);
  const out = fs.openSync(path.join(artifacts, 'program.log'), 'w');
  const child = spawn(exe, [], { cwd: dir, env, stdio: ['ignore', out, out] });
  const exited = new Promise((resolve) => child.once('exit', (code, signal) => resolve({ code, signal, at: Date.now() })));
  return { child, dir, exited };
}

async function waitFor(what, fn, timeoutMs, stepMs = 250) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const v = await fn();
    if (v) return v;
    if (Date.now() > end) throw new Error(`timed out after ${timeoutMs / 1000}s waiting for ${what}`);
    await sleep(stepMs);
  }
}

/** Finds one of the program's button faces (res/bitmaps/<id>.bmp) on the screen near its window. */
function findFace(desktop, win, ids) {
  const g = desktop.geometry(win);
  const shot = desktop.capture();
  for (const id of ids) {
    const file = path.join(ROOT, 'res/bitmaps', `${id}.bmp`);
    if (!fs.existsSync(file)) continue;
    const face = readBmp(file);
    const at = findTemplate(shot, face, { x: g.x - 10, y: g.y - 40, width: g.width + 20, height: g.height + 50 });
    if (at) return { x: at.x + face.width / 2, y: at.y + face.height / 2, how: `face ${id}` };
  }
  return null;
}

// The Start/Stop button's faces: AUTOPLAY (normal, hover, pressed) and STOP.
const START_FACES = [56, 54, 55];
const STOP_FACES = [70, 71, 72];

/** Screen position of the program's Start button: its AUTOPLAY face searched on the screen. */
function findStartButton(desktop, win) {
  const face = findFace(desktop, win, START_FACES);
  if (face) return face;
  // The dialog template's place of the button (77, 147, 71, 18 dialog units at 1.5 × 1.625).
  const g = desktop.geometry(win);
  return { x: g.x + (77 + 71 / 2) * 1.5, y: g.y + (147 + 18 / 2) * 1.625, how: 'dialog units' };
}

async function pageState(page) {
  return page.evaluate(() => window.practice.status());
}

async function setup({ zoomed }) {
  fs.mkdirSync(artifacts, { recursive: true });
  const display = await startDisplay();
  const desktop = new Desktop(display.env);
  const { listen } = await import(path.join(ROOT, 'practice/server.mjs'));
  const server = await listen(0);
  const query = 'hands=12&seed=20261212&result=1600&badge=3000';
  const browser = await launchBrowser(display.env, `${server.url}?${query}`, { x: 0, y: 0, width: 1150, height: 1000 });
  await browser.page.waitForFunction(() => window.practice?.ready === true, null, { timeout: 20000 });
  const [browserWin] = await waitFor('the browser window', () => desktop.someWindows('Practice'), 15000);
  desktop.activate(browserWin);
  if (zoomed) {
    desktop.key('ctrl+plus');
    await sleep(300);
    desktop.key('ctrl+plus');
    await waitFor('125 % zoom', () => browser.page.evaluate(() => Math.abs(window.devicePixelRatio - 1.25) < 0.01), 5000);
    // Scrolled so the whole game stays in view at both zooms, away from where it starts.
    await browser.page.evaluate(() => window.scrollTo(80, 100));
  }
  return { display, desktop, server, browser, browserWin };
}

async function teardown(ctx, prog) {
  if (prog && prog.child.exitCode === null && prog.child.signalCode === null) {
    prog.child.kill('SIGKILL');
    await prog.exited;
  }
  if (prog) fs.rmSync(prog.dir, { recursive: true, force: true });
  if (ctx.browser) {
    const logJson = await ctx.browser.page
      .evaluate(() => JSON.stringify({ ...window.practice.log(), clicks: window.practice.clicks(), keys: window.practice.keys() }))
      .catch(() => null);
    if (logJson) fs.writeFileSync(path.join(artifacts, 'hands.json'), logJson);
    await ctx.browser.close();
  }
  ctx.server?.server.close();
  await ctx.display?.stop();
}

function screenshot(ctx, name) {
  try {
    const shot = ctx.desktop.capture();
    // A plain PPM needs no encoder; the artifacts folder keeps it for a failed run.
    const head = Buffer.from(`P6\n${shot.width} ${shot.height}\n255\n`);
    const body = Buffer.alloc(shot.width * shot.height * 3);
    for (let y = 0; y < shot.height; y += 1)
      for (let x = 0; x < shot.width; x += 1) body.set(shot.pixel(x, y), (y * shot.width + x) * 3);
    fs.writeFileSync(path.join(artifacts, `${name}.ppm`), Buffer.concat([head, body]));
  } catch (e) {
    log(`no screenshot: ${e.message}`);
  }
}

async function startProgramAndFindGame(ctx) {
  const prog = startProgram(ctx.display.env);
  const [win] = await waitFor('the program window', () => ctx.desktop.someWindows('^Tavrin'), 20000);
  ctx.desktop.run('xdotool', ['windowmove', String(win), '1180', '40'], { allowFail: true });
  log(`program window ${win}`);
  // The program looks for the foremost browser window: bring the browser up and give the search
  // (and the zoom reset, three seconds after the window is found) time to run.
  ctx.desktop.activate(ctx.browserWin);
  await sleep(5000);
  return { prog, win };
}

/**
 * Clicks Start for real and waits for the button to show STOP. The program ignores Start until
 * it has found the game window, so a press that did not take is repeated a few times.
 */
async function pressStart(ctx, win) {
  for (let attempt = 1; attempt <= 5; attempt += 1) {
    const btn = findStartButton(ctx.desktop, win);
    log(`Start at (${Math.round(btn.x)}, ${Math.round(btn.y)}) by ${btn.how}`);
    ctx.desktop.click(btn.x, btn.y);
    ctx.desktop.move(btn.x, btn.y + 200); // off the button, so its face is not the hover face
    for (let i = 0; i < 8; i += 1) {
      await sleep(250);
      if (findFace(ctx.desktop, win, STOP_FACES)) return;
    }
    log('Start did not take yet; the program may still be looking for the game');
    await sleep(2000);
  }
  throw new Error('the program did not start auto-play after five presses of Start');
}

/**
 * Presses Esc in the program's window and checks that the program ends within 5 s of it, with no
 * mouse button left down. While auto-play runs, the program keeps bringing the browser to the
 * front, so the key is sent only once the program's window is the active one.
 */
async function escAndExit(ctx, prog, win) {
  let sentAt = null;
  for (let attempt = 0; attempt < 20 && sentAt === null; attempt += 1) {
    ctx.desktop.run('xdotool', ['windowactivate', String(win)], { allowFail: true });
    await sleep(50);
    const active = Number(ctx.desktop.run('xdotool', ['getactivewindow'], { allowFail: true }).trim());
    if (active === win) {
      ctx.desktop.key('Escape');
      sentAt = Date.now();
    } else await sleep(150);
  }
  if (sentAt === null) throw new Error('the program window never became active for Esc');
  let done = await Promise.race([prog.exited, sleep(1000).then(() => null)]);
  if (!done && ctx.desktop.run('xdotool', ['getactivewindow'], { allowFail: true }).trim() !== String(win)) {
    // The focus went back to the browser between the activation and the key: press it again.
    ctx.desktop.run('xdotool', ['windowactivate', String(win)], { allowFail: true });
    await sleep(50);
    ctx.desktop.key('Escape');
    sentAt = Date.now();
  }
  done = done ?? (await Promise.race([prog.exited, sleep(6000).then(() => null)]));
  if (!done) throw new Error('the program did not exit within 5 s of Esc');
  const secs = (done.at - sentAt) / 1000;
  log(`exited ${Math.max(0, secs).toFixed(2)} s after Esc (code ${done.code}, signal ${done.signal})`);
  if (secs > 5) throw new Error(`the program took ${secs.toFixed(1)} s to exit after Esc`);
  const down = ctx.desktop.buttonsDown();
  if (down.length) throw new Error(`mouse buttons left down: ${down.join(', ')}`);
}

async function caseAutoplay() {
  const ctx = await setup({ zoomed: false });
  let prog = null;
  try {
    const started = await startProgramAndFindGame(ctx);
    prog = started.prog;
    await pressStart(ctx, started.win);

    let last = { hands: 0, clicks: 0 };
    let lastChange = Date.now();
    await waitFor(
      '30 hands across an end of game',
      async () => {
        const s = await pageState(ctx.browser.page);
        if (s.hands !== last.hands || s.clicks !== last.clicks) {
          if (s.hands !== last.hands) log(`hands ${s.hands}, games ended ${s.gamesEnded}, screen ${s.screen}`);
          last = s;
          lastChange = Date.now();
        }
        if (Date.now() - lastChange > 60000) throw new Error(`no play for 60 s (screen ${s.screen}, prompt ${s.prompt})`);
        return s.hands >= 30 && s.gamesEnded >= 1;
      },
      12 * 60000,
      500,
    );

    const { judgeLog } = await import(path.join(ROOT, 'practice/js/judge.mjs'));
    const verdict = judgeLog(await ctx.browser.page.evaluate(() => window.practice.log()), {
      betValue: SETTINGS.bMeldImmediately,
      useWild: SETTINGS.UseWild,
      splitAAOnly: SETTINGS.SplitAAOnly,
      buyInsurance: SETTINGS.BuyInsurance,
    });
    log(`judged ${verdict.hands} hands, ${verdict.actions} actions`);
    for (const w of verdict.warnings) log(`warning: ${w}`);
    if (verdict.violations.length) throw new Error(`the log breaks the plan:\n  ${verdict.violations.join('\n  ')}`);

    // Hold the button still over the page (outside the game) for 3.5 s: auto-play must stop.
    // The press comes between two steps (a step checks the button once, before its clicks).
    const hold = await ctx.browser.page.evaluate(() => window.practice.quietPoint());
    ctx.desktop.move(hold.x, hold.y);
    await waitFor(
      'a pause between two steps',
      () => ctx.browser.page.evaluate(() => {
        const c = window.practice.clicks();
        return c.length > 0 && Date.now() - c[c.length - 1].t > 120 && Date.now() - c[c.length - 1].t < 300;
      }),
      60000,
      20,
    );
    const pressedAt = Date.now();
    ctx.desktop.buttonDown(hold.x, hold.y);
    await sleep(3500);
    ctx.desktop.buttonUp();
    log(`held the button from ${pressedAt} for 3.5 s`);
    await sleep(1000);
    const before = (await pageState(ctx.browser.page)).clicks;
    await sleep(6000);
    const after = (await pageState(ctx.browser.page)).clicks;
    if (after !== before) throw new Error(`auto-play went on after the button was held: ${after - before} clicks`);
    log('auto-play stopped after the button was held');

    await pressStart(ctx, started.win);
    await waitFor('play again after Start', async () => (await pageState(ctx.browser.page)).clicks > after, 20000);
    await escAndExit(ctx, prog, started.win);
  } catch (e) {
    screenshot(ctx, 'failure');
    throw e;
  } finally {
    await teardown(ctx, prog);
  }
}

async function caseZoom() {
  const ctx = await setup({ zoomed: true });
  let prog = null;
  try {
    const started = await startProgramAndFindGame(ctx);
    prog = started.prog;
    await waitFor('the zoom reset to 100 %', () => ctx.browser.page.evaluate(() => window.devicePixelRatio === 1), 20000);
    log('zoom reset to 100 %');
    await sleep(2000);
    await pressStart(ctx, started.win);
    await waitFor('two hands dealt', async () => (await pageState(ctx.browser.page)).hands >= 2, 90000);
    const verdict = (await import(path.join(ROOT, 'practice/js/judge.mjs'))).judgeLog(
      await ctx.browser.page.evaluate(() => window.practice.log()),
      { betValue: SETTINGS.bMeldImmediately, useWild: 1, splitAAOnly: 0, buyInsurance: 0 },
    );
    if (verdict.violations.length) throw new Error(`the log breaks the plan:\n  ${verdict.violations.join('\n  ')}`);
    await escAndExit(ctx, prog, started.win);
  } catch (e) {
    screenshot(ctx, 'failure');
    throw e;
  } finally {
    await teardown(ctx, prog);
  }
}

const cases = { autoplay: caseAutoplay, zoom: caseZoom };
if (!cases[which]) {
  console.error(`unknown case ${which}`);
  process.exit(2);
}
try {
  await cases[which]();
  console.log(`e2e ${which}: 1 passed, 0 failed`);
  process.exit(0);
} catch (e) {
  console.error(`[e2e ${which}] FAILED: ${e.stack ?? e}`);
  console.log(`artifacts in ${artifacts}`);
  console.log(`e2e ${which}: 0 passed, 1 failed`);
  process.exit(1);
}
