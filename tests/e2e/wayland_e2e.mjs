#!/usr/bin/env node
// End-to-end on a native Wayland desktop: Chromium runs as a Wayland client (no X server
// anywhere), and the program reads and plays the practice table through a Wayland backend.
//
//   node tests/e2e/wayland_e2e.mjs --desktop sway --program BUILD/bin/tavrin
//        --pattern BUILD/bin/tavrin-pattern-window --shot BUILD/bin/tavrin-wlroots-shot [--out DIR]
//
// sway: a headless sway at 1920x1080 (scripts/lib-sway.sh), the practice table in Chromium with
//   --ozone-platform=wayland, the program started with --autoplay beside it (the wlroots
//   backend: screen copy and a virtual pointer). After two hands a floating window lies over the
//   game's buttons for 10 s, the anchor still in view: not one press may reach it, and play must
//   go on after it goes. At 10 hands the page's judge checks every action, bet and insurance
//   answer against the plan, with no click that hit nothing; `tavrin --check` beside the table
//   must exit 0 and name the backend. The page's log is kept in DIR/hands.json.
//
// mutter_portal: a headless mutter at 1920x1080 with PipeWire and the real desktop portal, whose
//   dialogs a test backend approves (scripts/lib-mutter.sh), the practice table in Chromium with
//   --ozone-platform=wayland, the program started with --autoplay beside it (the portal backend:
//   the ScreenCast and RemoteDesktop portals, frames from PipeWire). At 10 hands the page's judge
//   checks every action as on sway, `tavrin --check` beside the table must exit 0 and name the
//   portal backend, and the page's log is kept in DIR/hands.json. `--shot` is then the
//   tavrin-portal-shot program.
//
// kwin_portal: a headless kwin at 1920x1080 with PipeWire, KDE's own portal backend and the real
//   desktop portal (scripts/lib-kwin.sh), the practice table in Chromium with
//   --ozone-platform=wayland and the program with --autoplay beside it. KDE shares a window in a
//   screen-cast session apart from the remote-desktop one: the browser's window is approved ahead
//   with a restore token, as KDE's chooser stores one, so no dialog shows; the pointer reaches
//   the window through the screen. Judged as on mutter, with `tavrin --check` naming the portal
//   backend; the page's log is kept in DIR/hands.json.
//
// Exits 77 (skipped) while the program or the test clients are not built, the program has no
// --autoplay, or the desktop's programs are not installed. Prints "N passed, N failed" at the end.

import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { spawn, spawnSync } from 'node:child_process';
import { CHROMIUM } from './lib/browser.mjs';
import { ROOT, DEFAULT_SETTINGS, sleep, waitFor, encodePng } from './lib/session.mjs';
import { startSway, views, launchWaylandBrowser, captureOutput, floatPatternWindow, programHasOption } from './lib/wayland.mjs';
import { startMutterPortal, mutterPortalMissing } from './lib/mutter.mjs';
import { startKwinPortal, kwinPortalMissing } from './lib/kwin.mjs';

const SKIP = 77;
const args = Object.fromEntries(
  process.argv.slice(2).reduce((pairs, a, i, all) => (a.startsWith('--') ? [...pairs, [a.slice(2), all[i + 1]]] : pairs), []),
);
const desktop = args.desktop ?? 'sway';
const name = `e2e_desktop_${desktop}`;
const program = path.resolve(args.program ?? path.join(ROOT, 'build/bin/tavrin'));
const pattern = path.resolve(args.pattern ?? path.join(ROOT, 'build/bin/tavrin-pattern-window'));
const shot = path.resolve(args.shot ?? path.join(ROOT, 'build/bin/tavrin-wlroots-shot'));
const artifacts = path.resolve(args.out ?? path.join(os.tmpdir(), name));
const log = (...a) => console.log(`[${name}]`, ...a);

if (!['sway', 'mutter_portal', 'kwin_portal'].includes(desktop)) {
  console.error(`unknown desktop ${desktop}`);
  process.exit(2);
}
for (const need of [program, pattern, shot]) {
  if (!fs.existsSync(need)) {
    console.log(`SKIP: ${need} is not built yet`);
    process.exit(SKIP);
  }
}
if (!programHasOption(program, '--autoplay')) {
  console.log(`SKIP: ${program} has no --autoplay`);
  process.exit(SKIP);
}
if (desktop === 'mutter_portal' && mutterPortalMissing()) {
  console.log(`SKIP: ${mutterPortalMissing()}`);
  process.exit(SKIP);
}
if (desktop === 'kwin_portal' && kwinPortalMissing()) {
  console.log(`SKIP: ${kwinPortalMissing()}`);
  process.exit(SKIP);
}
if (desktop === 'sway' && spawnSync('sh', ['-c', 'command -v sway && command -v swaymsg']).status !== 0) {
  console.log('SKIP: sway is not installed');
  process.exit(SKIP);
}
if (!fs.existsSync(CHROMIUM) || !fs.existsSync(path.join(ROOT, 'practice/node_modules/playwright-core'))) {
  console.error('missing chromium or practice/node_modules: run scripts/test');
  process.exit(1);
}

const SETTINGS = DEFAULT_SETTINGS;
const JUDGE = {
  betValue: SETTINGS.bMeldImmediately,
  useWild: SETTINGS.UseWild,
  splitAAOnly: SETTINGS.SplitAAOnly,
  buyInsurance: SETTINGS.BuyInsurance,
};

/** The program in a folder of its own with the prepared settings, on the Wayland desktop. */
function startProgram(env, extraArgs) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tavrin-e2e-prog-'));
  const exe = path.join(dir, 'tavrin');
  fs.copyFileSync(program, exe);
  fs.chmodSync(exe, 0o755);
  const lines = ['[OPTIONS]', ...Object.entries(SETTINGS).map(([k, v]) => `${k}=${v}`), ''];
  fs.writeFileSync(path.join(dir, 'Tavrin.ini'), lines.join('\n'));
  const out = fs.openSync(path.join(artifacts, 'program.log'), 'w');
  const child = spawn(exe, extraArgs, { cwd: dir, env, stdio: ['ignore', out, out] });
  const exited = new Promise((resolve) => child.once('exit', (code, signal) => resolve({ code, signal })));
  return {
    child,
    dir,
    exited,
    async stop() {
      if (child.exitCode === null && child.signalCode === null) {
        child.kill('SIGTERM');
        if (!(await Promise.race([exited, sleep(5000).then(() => null)]))) {
          child.kill('SIGKILL');
          await exited;
        }
      }
      fs.rmSync(dir, { recursive: true, force: true });
    },
  };
}

/** The program's log so far (its file under the run's own XDG_STATE_HOME). */
function programLog(stateHome) {
  const file = path.join(stateHome, 'tavrin', 'tavrin.log');
  return fs.existsSync(file) ? fs.readFileSync(file, 'utf8') : '';
}

/** The game area's top-left corner on the output: the browser's view plus the page's layout. */
async function gameOrigin(sway, page) {
  const browser = views(sway.tree()).find((v) => /chrom/i.test(v.app_id ?? ''));
  if (!browser) throw new Error('sway shows no Chromium window');
  const p = await page.evaluate(() => {
    const r = document.getElementById('stage').getBoundingClientRect();
    const s = window.practice.stage;
    return { x: r.left + s.left, y: r.top + s.top, innerW: window.innerWidth, innerH: window.innerHeight, z: window.devicePixelRatio };
  });
  // The page's view fills the window's width and ends at its bottom; the browser's bars are above.
  const top = browser.rect.y + browser.rect.height - Math.round(p.innerH * p.z);
  return { x: Math.round(browser.rect.x + p.x * p.z), y: Math.round(top + p.y * p.z) };
}

async function status(page) {
  return page.evaluate(() => window.practice.status());
}

/** Waits until `done(status)` holds, failing when nothing moves on the page for a minute. */
async function waitForPlay(page, what, done, timeoutMs) {
  let last = { hands: -1, clicks: -1 };
  let lastChange = Date.now();
  return waitFor(
    what,
    async () => {
      const s = await status(page);
      if (s.hands !== last.hands || s.clicks !== last.clicks) {
        if (s.hands !== last.hands) log(`hands ${s.hands}, games ended ${s.gamesEnded}, screen ${s.screen}`);
        last = s;
        lastChange = Date.now();
      }
      if (Date.now() - lastChange > 60000) throw new Error(`no play for 60 s (screen ${s.screen}, prompt ${s.prompt})`);
      return done(s);
    },
    timeoutMs,
    500,
  );
}

/**
 * Waits for 10 hands, then has the page's judge check every action, bet and insurance answer
 * against the plan, with no click that hit nothing and no stop the program made by itself.
 */
async function playsTenHandsByThePlan(page, stateHome) {
  await waitForPlay(page, '10 hands', (s) => s.hands >= 10, 10 * 60000);
  const { judgeLog } = await import(path.join(ROOT, 'practice/js/judge.mjs'));
  const verdict = judgeLog(await page.evaluate(() => window.practice.log()), JUDGE);
  log(`judged ${verdict.hands} hands, ${verdict.actions} actions`);
  for (const w of verdict.warnings ?? []) log(`warning: ${w}`);
  if (verdict.violations.length) throw new Error(`the log breaks the plan:\n  ${verdict.violations.join('\n  ')}`);
  const s = await status(page);
  if (s.misses > 0) throw new Error(`${s.misses} clicks hit nothing on the page`);
  const stop = programLog(stateHome).match(/auto-play stopped: .*/);
  if (stop) throw new Error(`the program stopped by itself: ${stop[0]}`);
}

/** `tavrin --check` beside the table on the desktop `where`: it must exit 0 and name `backend`. */
function checkNamesBackend(env, where, backend, timeoutMs) {
  const check = spawnSync(program, ['--check'], { env, encoding: 'utf8', timeout: timeoutMs });
  log(`tavrin --check exited ${check.status}:\n${check.stdout}${check.stderr}`);
  if (check.status !== 0) throw new Error(`tavrin --check exited ${check.status} beside the practice table on ${where}`);
  if (!new RegExp(backend, 'i').test(check.stdout)) throw new Error(`tavrin --check does not name the ${backend} backend`);
}

async function caseSway(run) {
  const sway = await startSway({ mode: '1920x1080', scale: 1 });
  run.sway = sway;
  // The program's window floats at the right, clear of the page's game, so the browser keeps
  // the whole output.
  sway.swaymsg('for_window [title="^Tavrin"] "floating enable, move absolute position 1400 60"');

  const { listen } = await import(path.join(ROOT, 'practice/server.mjs'));
  run.server = await listen(0);
  run.browser = await launchWaylandBrowser(sway, `${run.server.url}?hands=12&seed=20261212&result=1600&badge=3000`);
  const { page } = run.browser;
  await page.waitForFunction(() => window.practice?.ready === true, null, { timeout: 20000 });

  const stateHome = path.join(artifacts, 'state');
  fs.rmSync(stateHome, { recursive: true, force: true }); // the log of this run only
  const env = { ...sway.env, XDG_STATE_HOME: stateHome };
  run.program = startProgram(env, ['--autoplay']);
  await waitForPlay(page, 'two hands', (s) => s.hands >= 2, 5 * 60000);

  // A window over the buttons, the anchor still in view, for 10 s.
  const g = await gameOrigin(sway, page);
  const rect = { x: g.x - 20, y: g.y + 250, width: 560, height: 270 };
  log(`game at (${g.x}, ${g.y}); covering (${rect.x}, ${rect.y}) ${rect.width}x${rect.height} for 10 s`);
  const before = await status(page);
  const cover = await floatPatternWindow(sway, pattern, rect);
  run.cover = cover;
  const at = cover.view?.rect;
  if (!at || at.x !== rect.x || at.y !== rect.y) throw new Error(`the cover window is not in place: ${JSON.stringify(at)}`);
  await sleep(10000);
  const during = await status(page);
  const presses = cover.presses();
  await cover.stop();
  run.cover = null;
  log(`the covering window received ${presses.length} presses; ${during.clicks - before.clicks} clicks reached the page meanwhile`);
  if (presses.length) throw new Error(`presses reached the covering window: ${presses.join(', ')}`);
  await waitFor('play after the cover went', async () => (await status(page)).hands > during.hands, 3 * 60000);
  log('play resumed');

  await playsTenHandsByThePlan(page, stateHome);
  // Diagnostics beside the table on the same desktop.
  checkNamesBackend(env, 'sway', 'wlroots', 60000);
}

async function caseMutterPortal(run) {
  // 1920x1080: room for the browser showing the whole game and, beside it, the program's window
  // (mutter places it where it overlaps least).
  const mutter = await startMutterPortal({ size: '1920x1080' });
  run.mutter = mutter;

  const { listen } = await import(path.join(ROOT, 'practice/server.mjs'));
  run.server = await listen(0);
  run.browser = await launchWaylandBrowser(mutter, `${run.server.url}?hands=12&seed=20261212&result=1600&badge=3000`);
  const { page } = run.browser;
  await page.waitForFunction(() => window.practice?.ready === true, null, { timeout: 20000 });

  const stateHome = path.join(artifacts, 'state');
  fs.rmSync(stateHome, { recursive: true, force: true }); // the log of this run only
  const env = { ...mutter.env, XDG_STATE_HOME: stateHome };
  run.program = startProgram(env, ['--autoplay']);
  await playsTenHandsByThePlan(page, stateHome);
  // Diagnostics beside the table on the same desktop (its own portal session, approved too).
  checkNamesBackend(env, 'mutter', 'portal', 90000);
}

async function caseKwinPortal(run) {
  // 1920x1080: room for the browser showing the whole game and, beside it, the program's window
  // (kwin places it where it overlaps least).
  const kwin = await startKwinPortal({ size: '1920x1080' });
  run.kwin = kwin;

  const { listen } = await import(path.join(ROOT, 'practice/server.mjs'));
  run.server = await listen(0);
  run.browser = await launchWaylandBrowser(kwin, `${run.server.url}?hands=12&seed=20261212&result=1600&badge=3000`,
    ['--window-size=1300,1040']);
  const { page } = run.browser;
  await page.waitForFunction(() => window.practice?.ready === true, null, { timeout: 20000 });

  const stateHome = path.join(artifacts, 'state');
  fs.rmSync(stateHome, { recursive: true, force: true }); // the log of this run only
  // The browser's window, approved as KDE's chooser would approve it: the program's window token.
  await kwin.seedWindowToken('chrom', path.join(stateHome, 'tavrin', 'portal-restore-token-window'));
  const env = { ...kwin.env, XDG_STATE_HOME: stateHome };
  run.program = startProgram(env, ['--autoplay']);
  await playsTenHandsByThePlan(page, stateHome);
  // Diagnostics beside the table on the same desktop: its own sessions, on the token the
  // program's start renewed.
  checkNamesBackend(env, 'kwin', 'portal', 90000);
}

fs.mkdirSync(artifacts, { recursive: true });
const run = {};
let failed = null;
try {
  if (desktop === 'mutter_portal') await caseMutterPortal(run);
  else if (desktop === 'kwin_portal') await caseKwinPortal(run);
  else await caseSway(run);
} catch (e) {
  failed = e;
  if (run.sway || run.mutter || run.kwin) {
    try {
      fs.writeFileSync(path.join(artifacts, 'failure.png'), encodePng(captureOutput(run.sway ?? run.mutter ?? run.kwin, shot)));
    } catch (e2) {
      log(`no picture of the output: ${e2.message}`);
    }
  }
} finally {
  await run.cover?.stop();
  await run.program?.stop();
  if (run.browser) {
    const json = await run.browser.page
      .evaluate(() => JSON.stringify({ ...window.practice.log(), clicks: window.practice.clicks(), keys: window.practice.keys() }))
      .catch(() => null);
    if (json) fs.writeFileSync(path.join(artifacts, 'hands.json'), json);
    await run.browser.close();
  }
  run.server?.server.close();
  await run.sway?.stop();
  if (run.mutter) {
    // The portal's side of the run, for a failure's post-mortem.
    for (const part of ['forwarding-portal', 'portal', 'mutter']) fs.writeFileSync(path.join(artifacts, `${part}.log`), run.mutter.log(part));
    await run.mutter.stop();
  }
  if (run.kwin) {
    for (const part of ['portal-kde', 'portal', 'kwin']) fs.writeFileSync(path.join(artifacts, `${part}.log`), run.kwin.log(part));
    await run.kwin.stop();
  }
}
if (failed) {
  console.error(`[${name}] FAILED: ${failed.stack ?? failed}`);
  console.log(`artifacts in ${artifacts}`);
  console.log(`${name}: 0 passed, 1 failed`);
  process.exit(1);
}
console.log(`${name}: 1 passed, 0 failed`);
process.exit(0);
