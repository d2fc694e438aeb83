#!/usr/bin/env node
// Cross-check: the practice page and the C++ scene renderer draw the same screens to the same
// pixels, and the page's pixels reach the screen unchanged at 100 % zoom.
//
//   node tests/crosscheck/crosscheck.mjs --render BUILD/bin/tavrin-render [--out DIR]
//
// For every skin the layout lists and each table state the page is put in, the page's scene is
// written as the renderer's scene file, rendered with tavrin-render in that skin, and compared
// pixel by pixel with the page's canvas (the
// 510 x 500 game area; for the end-of-game panel also the panel, which lies partly outside it).
// The game area is then found on an xwd capture of the real screen and compared there too.
// Exits 77 (skipped) while tavrin-render is not built. Prints "N passed, N failed" at the end.

import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { spawnSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { startDisplay } from '../e2e/lib/display.mjs';
import { launchBrowser, CHROMIUM } from '../e2e/lib/browser.mjs';
import { Desktop, readBmp } from '../e2e/lib/x11.mjs';
import { setState } from '../e2e/lib/states.mjs';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const args = Object.fromEntries(
  process.argv.slice(2).reduce((pairs, a, i, all) => (a.startsWith('--') ? [...pairs, [a.slice(2), all[i + 1]]] : pairs), []),
);
const render = path.resolve(args.render ?? path.join(ROOT, 'build/bin/tavrin-render'));
const out = path.resolve(args.out ?? fs.mkdtempSync(path.join(os.tmpdir(), 'tavrin-crosscheck-')));

if (!fs.existsSync(render)) {
  console.log(`SKIP: ${render} is not built yet`);
  process.exit(77);
}
if (!fs.existsSync(CHROMIUM)) {
  console.error(`missing ${CHROMIUM}: run scripts/test (it installs chromium)`);
  process.exit(1);
}
fs.mkdirSync(out, { recursive: true });

// Every screen the page draws whose scene the renderer can describe.
const STATES = ['seat', 'betting', 'player', 'insurance', 'result', 'newshoe', 'ok', 'oklower', 'shuffle', 'badge', 'panel'];

/** Compares page RGBA rows with a picture; returns the differing pixels (at most 5 listed). */
function compare(pagePixels, w, h, picture, px, py, { skipClear = false } = {}) {
  let bad = 0;
  const first = [];
  for (let y = 0; y < h; y += 1)
    for (let x = 0; x < w; x += 1) {
      const i = (y * w + x) * 4;
      if (skipClear && pagePixels[i + 3] === 0) continue;
      const q = picture.pixel(px + x, py + y);
      if (pagePixels[i] !== q[0] || pagePixels[i + 1] !== q[1] || pagePixels[i + 2] !== q[2] || pagePixels[i + 3] !== 255) {
        bad += 1;
        if (first.length < 5) first.push(`(${x}, ${y}) page ${pagePixels.slice(i, i + 4).join(',')} other ${q.join(',')}`);
      }
    }
  return { bad, first };
}

/**
 * Where the game area's pixels stand on the screen: exact searches for blocks of it, each place
 * found confirmed by comparing the whole area (a plain block may match in several places).
 */
function findOnScreen(shot, pixels, w, h) {
  const B = 24;
  for (const [bx, by] of [[124, 28], [230, 220], [0, 0], [400, 400]]) {
    const at = (x, y) => ((by + y) * w + bx + x) * 4;
    for (let sy = by; sy + B <= shot.height; sy += 1)
      for (let sx = bx; sx + B <= shot.width; sx += 1) {
        let ok = true;
        for (let y = 0; y < B && ok; y += 1)
          for (let x = 0; x < B; x += 1) {
            const q = shot.pixel(sx + x, sy + y);
            const i = at(x, y);
            if (q[0] !== pixels[i] || q[1] !== pixels[i + 1] || q[2] !== pixels[i + 2]) {
              ok = false;
              break;
            }
          }
        if (ok && sx - bx + w <= shot.width && sy - by + h <= shot.height) {
          const where = { x: sx - bx, y: sy - by };
          if (compare(pixels, w, h, shot, where.x, where.y).bad === 0) return where;
        }
      }
  }
  return null;
}

const failures = [];
let passed = 0;
const display = await startDisplay();
const desktop = new Desktop(display.env);
const { listen } = await import(path.join(ROOT, 'practice/server.mjs'));
const server = await listen(0);
const layout = JSON.parse(fs.readFileSync(path.join(ROOT, 'practice/layout.json'), 'utf8'));
const SKINS = layout.skins;
const browser = await launchBrowser(display.env, `${server.url}?seed=5`, { width: 1200, height: 1000 });
try {
  const page = browser.page;
  await page.waitForFunction(() => window.practice?.ready === true, null, { timeout: 20000 });
  await page.mouse.move(1150, 950); // keeps the pointer off the panel's button
  for (const skin of SKINS) {
    for (const state of STATES) {
      const label = `${skin} ${state}`;
      const fail = (why) => failures.push(`${label}: ${why}`);
      const before = failures.length;
      await page.goto(`${server.url}?seed=5&skin=${skin}`);
      await page.waitForFunction(() => window.practice?.ready === true, null, { timeout: 20000 });
      await setState(page, state);
      const { scene, exact } = await page.evaluate(() => window.practice.rendererScene());
      if (!exact) {
        fail('the page shows something a renderer scene cannot describe');
        continue;
      }
      const sceneFile = path.join(out, `${skin}-${state}.json`);
      const bmpFile = path.join(out, `${skin}-${state}.bmp`);
      fs.writeFileSync(sceneFile, JSON.stringify(scene, null, 1));
      const r = spawnSync(render, ['--skin', skin, sceneFile, bmpFile], { encoding: 'utf8' });
      if (r.status !== 0) {
        fail(`tavrin-render failed: ${r.stderr || r.stdout}`);
        continue;
      }
      const picture = readBmp(bmpFile);
      const W = layout.gameArea.width;
      const H = layout.gameArea.height;
      const gx = scene.window ? scene.window.gameX : 0;
      const gy = scene.window ? scene.window.gameY : 0;
      const pixels = await page.evaluate(() => window.practice.gamePixels());
      const diffs = [compare(pixels, W, H, picture, gx, gy)];
      if (scene.window) {
        const p = layout.window.resultPanel;
        const panel = readBmp(path.join(ROOT, 'practice/skins', skin, p.sprite));
        const [x, y] = [layout.anchor.x + p.dx, layout.anchor.y + p.dy];
        const region = await page.evaluate(([a, b, c, d]) => window.practice.stagePixels(a, b, c, d), [x, y, panel.width, panel.height]);
        diffs.push(compare(region, panel.width, panel.height, picture, gx + x, gy + y, { skipClear: true }));
      }
      const bad = diffs.reduce((n, d) => n + d.bad, 0);
      if (bad) fail(`${bad} pixels differ from the renderer's, e.g. ${diffs.flatMap((d) => d.first).join('; ')}`);

      // The same pixels on the real screen, as the assistant captures them.
      const shot = desktop.capture();
      if (!findOnScreen(shot, pixels, W, H)) fail("the game area's pixels are not on the screen as drawn");
      if (failures.length === before) passed += 1;
      console.log(`${label}: ${failures.length === before ? 'same pixels' : 'differs'}`);
    }
  }
} finally {
  await browser.close();
  server.server.close();
  await display.stop();
}
for (const f of failures) console.error(`FAIL ${f}`);
console.log(`scenes in ${out}`);
console.log(`crosscheck: ${passed} passed, ${SKINS.length * STATES.length - passed} failed`);
process.exit(failures.length ? 1 : 0);
