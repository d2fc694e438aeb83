#!/usr/bin/env node
// End-to-end: a table map of the second practice table taught with tavrin-studio from recorded
// frames, then scored on frames it never saw under three rule sets.
//
//   node tests/e2e/table2_teach.mjs --bin BUILD/bin [--out DIR] [--teach 40] [--unseen 50]
//
// 1. Frames of the table under rule set A are recorded with real clicks (table2frames.mjs), and
//    at most --teach of them are chosen to show every card, character, button state and flag
//    that the recording showed.
// 2. The map's places are laid where the frames show things, the anchor cut from a frame;
//    `tavrin-studio pictures --map` cuts and groups what the places show, each group is named
//    from the truth of its frames, and `learn --map` writes the taught map (DIR/taught/map.json
//    with its pictures); `check --map` reads the teaching frames.
// 3. --unseen frames under each of rule sets A (another shoe), B and C are recorded and scored
//    with tavrin-read --map: at least 99.5 % of their fields must read right.
//
// Writes the taught map, the scores (score.txt, score.json) and the frames to DIR. Exits 77
// (skipped) while tavrin-read or tavrin-studio is not built or does not teach maps yet.

import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { spawnSync } from 'node:child_process';
import { caseArgs, SKIP, ROOT } from './lib/session.mjs';
import { CHROMIUM } from './lib/browser.mjs';
import { readBmp } from './lib/x11.mjs';
import { encodeBmp } from './lib/studioframes.mjs';
import { Table2Recorder, recordFrames } from './lib/table2frames.mjs';
import { chooseTeachingFrames, placesMap, namePictures } from './lib/table2teach.mjs';
import { framesIn, scoreMap, scoreText } from './lib/table2score.mjs';

const args = caseArgs();
const bin = path.resolve(args.bin ?? path.join(ROOT, 'build/bin'));
const studio = path.join(bin, 'tavrin-studio');
const reader = path.join(bin, 'tavrin-read');
const artifacts = path.resolve(args.out ?? path.join(os.tmpdir(), 'tavrin-e2e-table2-teach'));
const TEACH = Number(args.teach ?? 40);
const UNSEEN = Number(args.unseen ?? 50);
const log = (...a) => console.log('[e2e table2_teach]', ...a);

const RULES = {
  A: { words: '1D H17 DAS LS PEEK 3:2', teachSeed: 101, unseenSeed: 202 },
  B: { words: '6D S17 NDAS NS ENHC 6:5', unseenSeed: 303 },
  C: { words: '2D H17 DAS NS PEEK 6:5', unseenSeed: 404 },
};

for (const need of [studio, reader]) {
  if (!fs.existsSync(need)) {
    console.log(`SKIP: ${need} is not built yet`);
    process.exit(SKIP);
  }
}
const help = spawnSync(studio, ['--help'], { encoding: 'utf8' });
if (!/pictures --map/.test(`${help.stdout}${help.stderr}`)) {
  console.log('SKIP: this tavrin-studio does not teach table maps yet');
  process.exit(SKIP);
}
for (const need of [CHROMIUM, path.join(ROOT, 'practice/node_modules/playwright-core')]) {
  if (!fs.existsSync(need)) {
    console.error(`missing ${need}: run scripts/test (it installs chromium and practice/'s npm packages)`);
    process.exit(1);
  }
}

function run(cmd, argv) {
  const r = spawnSync(cmd, argv, { encoding: 'utf8', maxBuffer: 64 << 20, timeout: 20 * 60000 });
  const out = `${r.stdout ?? ''}${r.stderr ?? ''}`;
  if (r.status !== 0) throw new Error(`${path.basename(cmd)} ${argv[0]} failed (exit ${r.status ?? r.signal}):\n${out}`);
  return out;
}

async function main() {
  fs.rmSync(artifacts, { recursive: true, force: true });
  const recordDir = path.join(artifacts, 'recorded');
  const teachDir = path.join(artifacts, 'teach');
  const placesDir = path.join(artifacts, 'places');
  const picturesDir = path.join(artifacts, 'pictures');
  const taughtDir = path.join(artifacts, 'taught');
  for (const d of [teachDir, placesDir, taughtDir]) fs.mkdirSync(d, { recursive: true });

  const rec = new Table2Recorder();
  const unseenDirs = [];
  try {
    await rec.open();
    // 1. A recording of rule set A, rich in results (every card of a round shows at its end).
    const chances = { split: 0.9, pair: 1, insurance: 0.8, shuffle: 1, result: 0.9, player: 0.3, betting: 0.3, empty: 0.5 };
    const recorded = await recordFrames(rec, { rules: RULES.A.words, seed: RULES.A.teachSeed, frames: 2 * TEACH, out: recordDir, chances });
    const chosen = chooseTeachingFrames(recorded, TEACH);
    for (const f of chosen)
      for (const ext of ['bmp', 'json']) fs.copyFileSync(path.join(recordDir, `${f.name}.${ext}`), path.join(teachDir, `${f.name}.${ext}`));
    log(`recorded ${recorded.length} frames of ${RULES.A.words}; teaching from ${chosen.length}`);

    // 3 (recorded now, while the browser is up). Frames the map never sees.
    for (const [key, r] of Object.entries(RULES)) {
      const dir = path.join(artifacts, `unseen-${key}`);
      const taken = await recordFrames(rec, { rules: r.words, seed: r.unseenSeed, frames: UNSEEN, out: dir, prefix: `u${key}` });
      const moments = {};
      for (const t of taken) moments[t.moment] = (moments[t.moment] ?? 0) + 1;
      log(`unseen ${key} (${r.words}): ${taken.length} frames ${JSON.stringify(moments)}`);
      unseenDirs.push(dir);
    }
  } finally {
    await rec.close();
  }

  // 2. Places, pictures, names, learn.
  const teachFrames = framesIn(teachDir);
  const truths = new Map(teachFrames.map((f) => [f, JSON.parse(fs.readFileSync(f.replace(/\.bmp$/, '.json'), 'utf8'))]));
  const map = placesMap({
    frames: [...truths.values()],
    rules: RULES.A.words,
    dir: placesDir,
    anchorImage: readBmp(teachFrames[0]),
    encodeBmp,
  });
  log(`places: ${Object.keys(map.cards.regions).length} card regions, ${Object.keys(map.numbers).length} numbers, ` +
      `${Object.keys(map.buttons).length} buttons, ${Object.keys(map.flags).length} flags`);
  const placesMapFile = path.join(placesDir, 'map.json');
  log(run(studio, ['pictures', '--map', placesMapFile, ...teachFrames, '--out', picturesDir]).trim());
  const names = namePictures(picturesDir, (frame) => truths.get(frame) ?? JSON.parse(fs.readFileSync(frame.replace(/\.bmp$/, '.json'), 'utf8')));
  log(`named ${names.named} of ${names.groups} pictures`);
  if (names.conflicts.length) log(`pictures whose cuts were not all one thing:\n  ${names.conflicts.join('\n  ')}`);
  const taughtMap = path.join(taughtDir, 'map.json');
  const learnt = run(studio, ['learn', '--map', placesMapFile, '--pictures', picturesDir, '--out', taughtMap]);
  fs.writeFileSync(path.join(artifacts, 'learn.txt'), learnt);
  log(learnt.trim().split('\n').at(-1));
  const check = spawnSync(studio, ['check', '--map', taughtMap, ...teachFrames], { encoding: 'utf8', maxBuffer: 64 << 20 });
  fs.writeFileSync(path.join(artifacts, 'check.txt'), `${check.stdout}${check.stderr}`);
  log(`check on the teaching frames: ${`${check.stdout}`.trim().split('\n').at(-1)}`);

  // 3. The score on unseen frames.
  const teachScore = scoreMap({ tool: reader, mapFile: taughtMap, frames: teachFrames });
  log(`teaching frames: ${teachScore.right} of ${teachScore.total} fields right (${teachScore.percent.toFixed(2)} %)`);
  const frames = unseenDirs.flatMap((d) => framesIn(d));
  const score = scoreMap({ tool: reader, mapFile: taughtMap, frames });
  const text = scoreText(score, frames.length);
  fs.writeFileSync(path.join(artifacts, 'score.txt'), `${text}\n`);
  fs.writeFileSync(path.join(artifacts, 'score.json'), `${JSON.stringify(score, null, 2)}\n`);
  log(`unseen frames:\n${text.split('\n').filter((l) => !l.startsWith('miss: ')).join('\n')}`);
  if (score.misses.length) log(`first misses:\n  ${score.misses.slice(0, 20).map((m) => `${m.frame} ${m.field}: read ${m.read}, truth ${m.truth}`).join('\n  ')}`);
  if (score.percent < 99.5) throw new Error(`the taught map reads ${score.percent.toFixed(2)} % of the unseen frames' fields right, under 99.5 %`);
}

try {
  await main();
  console.log('e2e table2_teach: 1 passed, 0 failed');
  process.exit(0);
} catch (e) {
  console.error(`[e2e table2_teach] FAILED: ${e.stack ?? e}`);
  console.log(`artifacts in ${artifacts}`);
  console.log('e2e table2_teach: 0 passed, 1 failed');
  process.exit(1);
}
