#!/usr/bin/env node
// End-to-end on the desktops the program meets besides a plain X11 session.
//
//   node tests/e2e/desktop_e2e.mjs --case covered|weston --program BUILD/bin/tavrin
//        --cover BUILD/bin/tavrin-e2e-cover [--out DIR]
//
// covered: on Xvfb with openbox, during autoplay a window kept above all others
//   (_NET_WM_STATE_ABOVE) lies over the lower half of the game, its buttons, for 10 s, the
//   anchor still in view. Not one press may reach it; the program must log that it paused
//   because the game is covered; play must go on after it goes; the page's log must follow the
//   plan throughout.
// weston: on the XWayland display of a weston nested in a private Xvfb, Chromium started with
//   --ozone-platform=x11 in a Wayland session; the program must play 10 hands with no wrong
//   action. The root window of XWayland cannot be copied: the test finds the program's Start in
//   the program window's own picture and presses it with XTest on XWayland's display, without
//   weston's pointer.
//
// Exits 77 (skipped) while the program is not built, and the weston case while weston or
// Xwayland is not installed. Prints "N passed, N failed" at the end.

import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { spawn, spawnSync, execFileSync } from 'node:child_process';
import { CHROMIUM, CHROMIUM_FLAGS } from './lib/browser.mjs';
import { runCase, ROOT, DEFAULT_SETTINGS, sleep, waitFor, encodePng } from './lib/session.mjs';
import { Desktop, decodeXwd } from './lib/x11.mjs';
import { startXvfb } from './lib/display.mjs';

const SKIP = 77;
const args = Object.fromEntries(
  process.argv.slice(2).reduce((pairs, a, i, all) => (a.startsWith('--') ? [...pairs, [a.slice(2), all[i + 1]]] : pairs), []),
);
const which = args.case ?? 'covered';
const program = path.resolve(args.program ?? path.join(ROOT, 'build/bin/tavrin'));
const cover = path.resolve(args.cover ?? path.join(ROOT, 'build/bin/tavrin-e2e-cover'));
const artifacts = path.resolve(args.out ?? path.join(os.tmpdir(), `tavrin-e2e-desktop-${which}`));
const log = (...a) => console.log(`[e2e ${which}]`, ...a);

for (const need of [program, cover]) {
  if (!fs.existsSync(need)) {
    console.log(`SKIP: ${need} is not built yet`);
    process.exit(SKIP);
  }
}
if (which === 'weston') {
  for (const tool of ['weston', 'Xwayland']) {
    if (spawnSync('sh', ['-c', `command -v ${tool}`]).status !== 0) {
      console.log(`SKIP: ${tool} is not installed`);
      process.exit(SKIP);
    }
  }
}
if (!fs.existsSync(CHROMIUM) || !fs.existsSync(path.join(ROOT, 'practice/node_modules/playwright-core'))) {
  console.error('missing chromium or practice/node_modules: run scripts/test');
  process.exit(1);
}

const SETTINGS = DEFAULT_SETTINGS;
async function judge(session) {
  const { judgeLog } = await import(path.join(ROOT, 'practice/js/judge.mjs'));
  const verdict = judgeLog(await session.handLog(), {
    betValue: SETTINGS.bMeldImmediately,
    useWild: SETTINGS.UseWild,
    splitAAOnly: SETTINGS.SplitAAOnly,
    buyInsurance: SETTINGS.BuyInsurance,
  });
  log(`judged ${verdict.hands} hands, ${verdict.actions} actions`);
  if (verdict.violations.length) throw new Error(`the log breaks the plan:\n  ${verdict.violations.join('\n  ')}`);
  const status = await session.status();
  if (status.misses > 0) throw new Error(`${status.misses} clicks hit nothing on the page`);
}

/** The game area's screen rectangle, from the page. */
function gameRect(session) {
  return session.page.evaluate(() => {
    const canvas = document.getElementById('stage');
    const r = canvas.getBoundingClientRect();
    const z = window.devicePixelRatio;
    const chromeY = window.outerHeight - window.innerHeight * z;
    const s = window.practice.stage;
    return {
      x: Math.round(window.screenX + (r.left + s.left) * z),
      y: Math.round(window.screenY + chromeY + (r.top + s.top) * z),
    };
  });
}

/** The program's log lines so far (its file under the test's own XDG_STATE_HOME). */
function programLog(stateHome) {
  const file = path.join(stateHome, 'tavrin', 'tavrin.log');
  return fs.existsSync(file) ? fs.readFileSync(file, 'utf8') : '';
}

async function caseCovered(session) {
  await session.open();
  const stateHome = path.join(artifacts, 'state');
  fs.rmSync(stateHome, { recursive: true, force: true }); // the log of this run only
  session.env = { ...session.env, XDG_STATE_HOME: stateHome };
  await session.startProgram();
  await session.pressStart();
  await session.waitForPlay('two hands', (s) => s.hands >= 2, 5 * 60000);

  const g = await gameRect(session);
  const rect = [g.x - 20, g.y + 250, 560, 270];
  log(`covering (${rect.join(', ')}) for 10 s`);
  const before = await session.status();
  const out = execFileSync(cover, [session.env.DISPLAY, ...rect.map(String), '10'], { encoding: 'utf8', timeout: 30000 });
  const presses = Number((out.match(/presses (\d+)/) ?? [])[1]);
  const during = await session.status();
  log(`the covering window received ${presses} presses; ${during.clicks - before.clicks} clicks reached the page meanwhile`);
  if (!(presses === 0)) throw new Error(`${out.trim()}: clicks reached the covering window`);
  if (!programLog(stateHome).includes('auto-play paused: another window covers the game'))
    throw new Error('the program did not report the covered game');
  await waitFor('play after the cover went', async () => (await session.status()).hands > during.hands, 3 * 60000);
  log('play resumed');
  await judge(session);
  await session.escAndExit();
}

/** weston with XWayland, nested in a private Xvfb: { env, display, host, stop() }. */
async function startWeston() {
  const runtime = fs.mkdtempSync(path.join(os.tmpdir(), 'tavrin-e2e-weston-'));
  fs.chmodSync(runtime, 0o700);
  const host = await startXvfb({ first: 170 });
  const socket = `tavrin-e2e-${process.pid}`;
  const logFile = path.join(runtime, 'weston.log');
  const weston = spawn(
    'weston',
    ['--backend=x11-backend.so', '--xwayland', '--idle-time=0', `--socket=${socket}`, '--width=1920', '--height=1080', `--log=${logFile}`],
    { env: { ...process.env, DISPLAY: host.display, XDG_RUNTIME_DIR: runtime }, stdio: 'ignore' },
  );
  const stop = async () => {
    for (const p of [weston, host.process]) {
      if (p.exitCode === null && p.signalCode === null) p.kill('SIGTERM');
    }
    await sleep(500);
    fs.rmSync(runtime, { recursive: true, force: true });
  };
  try {
    const display = await waitFor(
      'XWayland',
      () => (fs.existsSync(logFile) ? (fs.readFileSync(logFile, 'utf8').match(/xserver listening on display (:\d+)/) ?? [])[1] : null),
      60000,
      100,
    );
    const env = { ...process.env, DISPLAY: display, WAYLAND_DISPLAY: socket, XDG_RUNTIME_DIR: runtime, XDG_SESSION_TYPE: 'wayland' };
    // weston starts XWayland and its window manager with the first X client, and places a window
    // mapped while they start by itself (not where X says). This first client waits for both.
    await waitFor(
      "weston's X window manager",
      () => /window id/.test(spawnSync('xprop', ['-root', '_NET_SUPPORTING_WM_CHECK'], { env, encoding: 'utf8', timeout: 10000 }).stdout ?? ''),
      60000,
      100,
    );
    return { env, display, host: host.display, stop };
  } catch (e) {
    await stop();
    throw e;
  }
}

/** Screen captures made of one window's own picture (xwd -id): XWayland's root reads nothing. */
function perWindowCapture(session) {
  return () => {
    const g = session.desktop.geometry(session.win);
    const img = decodeXwd(execFileSync('xwd', ['-id', String(session.win), '-silent'], { env: session.env, maxBuffer: 64 << 20 }));
    return {
      width: 1920,
      height: 1080,
      pixel(x, y) {
        const wx = x - g.x;
        const wy = y - g.y;
        return wx >= 0 && wy >= 0 && wx < img.width && wy < img.height ? img.pixel(wx, wy) : [0, 0, 0];
      },
    };
  };
}

async function caseWeston(session) {
  const weston = await startWeston();
  session.weston = weston;
  CHROMIUM_FLAGS.push('--ozone-platform=x11');
  process.env.WAYLAND_DISPLAY = weston.env.WAYLAND_DISPLAY;
  process.env.XDG_RUNTIME_DIR = weston.env.XDG_RUNTIME_DIR;
  // weston's window manager shows an X window where the X server keeps it only when the client
  // asked for a place as it mapped the window (a place of 0,0 counts as none). A window weston
  // places itself sits in the X tree at another offset inside its frame than weston draws it, and
  // moves requested after the map are ignored. Both windows ask for places apart from each other,
  // so that X coordinates (the program's clicks, its covered-point check) match what weston shows.
  await session.open({ useDisplay: weston.display, at: { x: 20, y: 20 } });
  const stateHome = path.join(artifacts, 'state');
  fs.rmSync(stateHome, { recursive: true, force: true }); // the log of this run only
  session.env = { ...weston.env, XDG_STATE_HOME: stateHome };
  session.desktop.env = weston.env;
  session.desktop.capture = perWindowCapture(session);
  await session.startProgram(['-geometry', '+1250+60']);
  // Start is pressed from the X side, with XTest on XWayland's display, as the program makes its
  // own clicks: weston takes no activation request from an X client and its pointer follows the
  // host's only when it sees host motion, so neither can be relied on. The program's window lies
  // beside the browser, so the press lands on it wherever each sits in weston's stack.
  try {
    await session.pressStart();
  } catch (e) {
    // What weston shows, for the failure's reader.
    fs.writeFileSync(path.join(artifacts, 'weston-output.png'), encodePng(new Desktop({ ...process.env, DISPLAY: weston.host }).capture()));
    throw e;
  }
  await session.waitForPlay('10 hands', (s) => s.hands >= 10, 10 * 60000);
  await judge(session);
  // A click of its own that landed on its own window would show as a stop nobody asked for.
  const stop = programLog(stateHome).match(/auto-play stopped: .*/);
  if (stop) throw new Error(`the program stopped by itself: ${stop[0]}`);

  // Diagnostics on the same desktop: the practice table in an XWayland browser can be read.
  const check = spawnSync(program, ['--check'], { env: session.env, encoding: 'utf8', timeout: 60000 });
  log(`tavrin --check exited ${check.status}:\n${check.stdout}`);
  if (check.status !== 0) throw new Error(`tavrin --check exited ${check.status} beside the practice table on weston`);
}

const cases = { covered: caseCovered, weston: caseWeston };
if (!cases[which]) {
  console.error(`unknown case ${which}`);
  process.exit(2);
}
await runCase(which, cases[which], {
  program,
  artifacts,
  settings: SETTINGS,
  log,
  cleanup: async (session) => session.weston?.stop(),
});
