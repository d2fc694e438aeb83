#!/usr/bin/env node
// Shows the practice table in Chromium on a private X display and writes a PNG of the page:
//   node tests/e2e/screenshot.mjs OUT.png [QUERY] [--play N]
// --play N presses the table's own controls by the plan for N steps first, so the picture shows
// a hand in progress; --state NAME sets one of the states of lib/states.mjs instead.

import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { startDisplay } from './lib/display.mjs';
import { launchBrowser } from './lib/browser.mjs';
import { setState } from './lib/states.mjs';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const out = process.argv[2] ?? 'practice.png';
const query = process.argv[3] && !process.argv[3].startsWith('--') ? process.argv[3] : 'seed=7';
const playIdx = process.argv.indexOf('--play');
const steps = playIdx > 0 ? Number(process.argv[playIdx + 1]) : 0;
const stateIdx = process.argv.indexOf('--state');
const state = stateIdx > 0 ? process.argv[stateIdx + 1] : null;

const display = await startDisplay();
const { listen } = await import(path.join(ROOT, 'practice/server.mjs'));
const server = await listen(0);
const browser = await launchBrowser(display.env, `${server.url}?${query}`, { width: 1200, height: 1000 });
try {
  await browser.page.waitForFunction(() => window.practice?.ready === true, null, { timeout: 20000 });
  if (steps > 0) {
    await browser.page.evaluate(async (n) => {
      const { expectedPlay } = await import('./js/plan.mjs');
      const g = window.practice.game;
      for (let i = 0; i < n; i += 1) {
        const c = g.controls();
        if (c.length === 0) g.runAuto(1);
        else if (c.includes('hit')) g.press(expectedPlay(g.view()) ?? 'stand');
        else if (c.includes('insuranceNo')) g.press('insuranceNo');
        else g.press(c.includes('deal') ? 'deal' : c[0]);
      }
    }, steps);
    await browser.page.mouse.move(5, 900);
    await browser.page.evaluate(() => window.dispatchEvent(new Event('practice-redraw')));
  }
  if (state) await setState(browser.page, state);
  console.log('missing sprites:', (await browser.page.evaluate(() => window.practice.missingSprites())).length);
  await browser.page.screenshot({ path: out });
  console.log(`wrote ${out}`);
} finally {
  await browser.close();
  server.server.close();
  await display.stop();
}
