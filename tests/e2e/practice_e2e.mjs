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
//
// Exits 77 (skipped) while the program is not built. Prints "N passed, N failed" at the end.

import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { CHROMIUM } from './lib/browser.mjs';
import { Session, ROOT, DEFAULT_SETTINGS, sleep, waitFor } from './lib/session.mjs';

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

const cases = { autoplay: caseAutoplay, zoom: caseZoom };
if (!cases[which]) {
  console.error(`unknown case ${which}`);
  process.exit(2);
}
const session = new Session({ program, artifacts, settings: SETTINGS, log });
let failed = null;
try {
  await cases[which](session);
} catch (e) {
  failed = e;
  try {
    session.screenshot(path.join(artifacts, 'failure.png'));
  } catch (e2) {
    log(`no screenshot: ${e2.message}`);
  }
} finally {
  await session.close();
}
if (failed) {
  console.error(`[e2e ${which}] FAILED: ${failed.stack ?? failed}`);
  console.log(`artifacts in ${artifacts}`);
  console.log(`e2e ${which}: 0 passed, 1 failed`);
  process.exit(1);
}
console.log(`e2e ${which}: 1 passed, 0 failed`);
process.exit(0);
