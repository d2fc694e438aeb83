#!/usr/bin/env node
// End-to-end: the real program plays the practice table in Debian's Chromium on a private X
// display with openbox.
//
//   node tests/e2e/practice_e2e.mjs --case autoplay|zoom --program BUILD/bin/tavrin [--out DIR]
//
// autoplay: the program, started with a prepared settings file, finds the game; a real click on
//   its Start button sets it playing; after at least 30 hands across at least one end of game the
//   page's log must show every action, bet and insurance answer as the plan makes them (Card
//   Count off) and no click that hit nothing. Holding the mouse button for 3.2 s and the stop
//   key (Pause, pressed with the browser in front) must each stop auto-play; Esc must end the
//   program within 5 s with no mouse button left down.
// zoom: the page starts at 125 % and scrolled; the program must reset the zoom with Control+0,
//   find the game again and play.
// scroll: with a hand on the table the program reads it; the page is then scrolled so half the
//   game leaves the view: the panel must drop the cards, the status must say "Scroll the game
//   fully into view" and Show Hint / Play Hint must show their disabled faces; scrolled back, all
//   returns. Then the Instructions window (which shows pictures of the table) is opened and the
//   browser minimised: the program must not read the guide as the game. Pictures of each state go
//   to the artifacts folder (the guide's screenshots come from there).
//
// Exits 77 (skipped) while the program is not built. Prints "N passed, N failed" at the end.

import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { CHROMIUM } from './lib/browser.mjs';
import { runCase, ROOT, DEFAULT_SETTINGS, sleep, waitFor, encodePng } from './lib/session.mjs';

const SKIP = 77;
const args = Object.fromEntries(
  process.argv.slice(2).reduce((pairs, a, i, all) => (a.startsWith('--') ? [...pairs, [a.slice(2), all[i + 1]]] : pairs), []),
);
const which = args.case ?? 'autoplay';
const program = path.resolve(args.program ?? path.join(ROOT, 'build/bin/tavrin'));
const artifacts = path.resolve(args.out ?? path.join(os.tmpdir(), `tavrin-e2e-${which}`));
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
const SETTINGS = DEFAULT_SETTINGS;
const JUDGE = {
  betValue: SETTINGS.bMeldImmediately,
  useWild: SETTINGS.UseWild,
  splitAAOnly: SETTINGS.SplitAAOnly,
  buyInsurance: SETTINGS.BuyInsurance,
};

async function judge(session) {
  const { judgeLog } = await import(path.join(ROOT, 'practice/js/judge.mjs'));
  const verdict = judgeLog(await session.handLog(), JUDGE);
  log(`judged ${verdict.hands} hands, ${verdict.actions} actions`);
  for (const w of verdict.warnings) log(`warning: ${w}`);
  if (verdict.violations.length) throw new Error(`the log breaks the plan:\n  ${verdict.violations.join('\n  ')}`);
}

async function caseAutoplay(session) {
  await session.open();
  await session.startProgram();
  await session.pressStart();
  await session.waitForPlay('30 hands across an end of game', (s) => s.hands >= 30 && s.gamesEnded >= 1, 12 * 60000);
  await judge(session);

  // Hold the button still over the page (outside the game) for 3.2 s: auto-play must stop. The
  // program looks at the button on every 200 ms tick and times a hold from the last tick that saw
  // it up, so any still hold over 3.2 s stops play whatever the worker is doing.
  const { page, desktop } = session;
  const hold = await page.evaluate(() => window.practice.quietPoint());
  desktop.move(hold.x, hold.y);
  const betweenSteps = () =>
    waitFor(
      'a pause between two steps',
      () =>
        page.evaluate(() => {
          const c = window.practice.clicks();
          const since = c.length ? Date.now() - c[c.length - 1].t : 0;
          return since > 120 && since < 300;
        }),
      60000,
      20,
    );
  const pressFor = async (ms) => {
    desktop.buttonDown(hold.x, hold.y);
    const pressed = Date.now();
    if (!desktop.buttonsDown().includes(1)) throw new Error('the test could not press the mouse button');
    await sleep(ms - (Date.now() - pressed));
    desktop.buttonUp();
    return (Date.now() - pressed) / 1000;
  };
  const clicksStop = async (why) => {
    await sleep(1000);
    const before = (await session.status()).clicks;
    await sleep(6000);
    const after = (await session.status()).clicks;
    if (after !== before) throw new Error(`auto-play went on after ${why}: ${after - before} clicks`);
    log(`auto-play stopped after ${why}`);
    return after;
  };
  await betweenSteps();
  log(`held the button for ${(await pressFor(3200)).toFixed(2)} s`);
  let after = await clicksStop('the button was held');

  // The stop key, pressed while the browser has the focus, stops play at once.
  await session.pressStart();
  await waitFor('play again after Start', async () => (await session.status()).clicks > after, 20000);
  session.focusBrowser();
  desktop.key('Pause');
  log('pressed Pause with the browser in front');
  after = await clicksStop('the stop key');

  // Playing again, then Esc: the program must end promptly and leave no button down.
  await session.pressStart();
  await waitFor('play again after Start', async () => (await session.status()).clicks > after, 20000);
  await session.escAndExit();
}

async function caseZoom(session) {
  await session.open({ zoomed: true });
  await session.startProgram();
  // The reset goes to the focused window only, so the browser keeps the focus while it waits.
  await waitFor(
    'the zoom reset to 100 %',
    async () => {
      if (session.desktop.activeWindow() !== session.browserWin) {
        log('the browser lost the focus; giving it back');
        session.focusBrowser();
      }
      return session.page.evaluate(() => window.devicePixelRatio === 1);
    },
    20000,
  );
  log('zoom reset to 100 %');
  await session.pressStart();
  await waitFor('two hands dealt', async () => (await session.status()).hands >= 2, 90000);
  await judge(session);
  await session.escAndExit();
}

// The program's log, where it writes each new status and each change of the panel's state.
const stateDir = path.join(artifacts, 'state');
const programLog = () => {
  const file = path.join(stateDir, 'tavrin', 'tavrin.log');
  return fs.existsSync(file) ? fs.readFileSync(file, 'utf8') : '';
};

// The program window's picture (its client area, menu bar included) from a screen capture.
function windowShot(session, file) {
  const g = session.desktop.geometry(session.win);
  const shot = session.desktop.capture();
  fs.writeFileSync(file, encodePng({ width: g.width, height: g.height, pixel: (x, y) => shot.pixel(g.x + x, g.y + y) }));
  return { g, shot };
}

// Pure white pixels in the panel's table area (card faces are white; nothing else there is).
function whiteInPanel(session) {
  const g = session.desktop.geometry(session.win);
  const shot = session.desktop.capture();
  const top = g.height - 328; // the client area under the menu bar is 328 pixels high
  let n = 0;
  for (let y = top + 30; y < top + 130; y += 1)
    for (let x = 0; x < 227; x += 1) {
      const [r, gg, b] = shot.pixel(g.x + x, g.y + y);
      if (r >= 250 && gg >= 250 && b >= 250) n += 1;
    }
  return n;
}

async function dealAHand(page) {
  await page.evaluate(() => {
    const g = window.practice.game;
    for (let i = 0; i < 60 && !g.controls().includes('hit'); i += 1) {
      const c = g.controls();
      if (c.length === 0) g.runAuto(1);
      else if (c.includes('insuranceNo')) g.press('insuranceNo');
      else g.press(c.includes('deal') ? 'deal' : c[0]);
    }
    window.dispatchEvent(new Event('practice-redraw'));
  });
}

async function caseScroll(session) {
  await session.open();
  await dealAHand(session.page);
  await session.startProgram();
  const PLAY_HINT = [66], PLAY_HINT_OFF = [69];
  await waitFor('the table read', () => programLog().includes('panel: the table is read') && session.findFace(PLAY_HINT), 30000);
  await sleep(2500); // Always hint: the markers and the words come with the next reads
  const { g, shot } = windowShot(session, path.join(artifacts, 'panel-advice.png'));
  // The guide's opening picture: the browser's table and the program beside it.
  const width = Math.min(shot.width, g.x + g.width + 12);
  const height = Math.min(shot.height, 760);
  fs.writeFileSync(path.join(artifacts, 'main-window.png'), encodePng({ width, height, pixel: (x, y) => shot.pixel(x, y) }));
  const cardsShown = whiteInPanel(session);
  log(`table read; ${cardsShown} white pixels of cards on the panel`);
  if (cardsShown < 100) throw new Error('the panel shows no cards while the table is read');

  const before = programLog().length;
  await session.page.evaluate(() => window.scrollTo(0, 380));
  await waitFor('the fix in the status', () => programLog().slice(before).includes('status: Scroll the game fully into view'), 20000);
  await waitFor('Play Hint disabled', () => session.findFace(PLAY_HINT_OFF) !== null, 5000);
  await sleep(500);
  windowShot(session, path.join(artifacts, 'game-hidden.png'));
  const stale = whiteInPanel(session);
  log(`scrolled half out of view; ${stale} white pixels on the panel`);
  if (stale > 20) throw new Error('stale cards stay on the panel while no table is read');
  if (session.findFace(PLAY_HINT)) throw new Error('Play Hint stays enabled while no table is read');

  const restored = programLog().length;
  await session.page.evaluate(() => window.scrollTo(0, 0));
  await waitFor('the table read again', () => programLog().slice(restored).includes('panel: the table is read'), 20000);
  await waitFor('Play Hint enabled again', () => session.findFace(PLAY_HINT) !== null, 5000);
  log('scrolled back: the table is read again');

  // The guide shows pictures of the table; with the browser gone it must still not be read.
  // The program runs from a copy, so its guide is put beside the copy first.
  fs.cpSync(path.join(path.dirname(program), 'doc'), path.join(session.program.dir, 'doc'), { recursive: true });
  spawnSync('xdotool', ['windowactivate', '--sync', String(session.win), 'key', 'F1'], { env: session.desktop.env, timeout: 3000 });
  const [guide] = await waitFor('the Instructions window', () => session.desktop.someWindows('Instructions'), 10000);
  session.desktop.run('xdotool', ['windowmove', String(guide), '0', '0'], { allowFail: true });
  const hidden = programLog().length;
  session.desktop.run('xdotool', ['windowminimize', String(session.browserWin)], { allowFail: true });
  await waitFor('the browser named as the fix', () => programLog().slice(hidden).includes('status: Bring the browser to the front'), 20000);
  await sleep(4000);
  const after = programLog().slice(hidden);
  if (/Reading: .*Instructions/.test(after) || after.includes('panel: the table is read'))
    throw new Error(`the Instructions window was read as the game:\n${after}`);
  log('the Instructions window was never read as the game');
  session.desktop.activate(session.browserWin);
  await session.escAndExit();
}

const cases = { autoplay: caseAutoplay, zoom: caseZoom, scroll: caseScroll };
if (which === 'scroll') process.env.XDG_STATE_HOME = stateDir;
if (!cases[which]) {
  console.error(`unknown case ${which}`);
  process.exit(2);
}
await runCase(which, cases[which], { program, artifacts, settings: SETTINGS, log });
