#!/usr/bin/env node
// Records frames of the second practice table: window pictures (BMP) with what the page showed
// (JSON in tavrin-read's words), played with real clicks in Chromium on a private Xvfb.
//
//   node tests/e2e/table2_record.mjs --rules "1D H17 LS" --seed 7 --frames 40 --out DIR
//                                    [--stack 8c,Qd,8h,6s] [--prefix f]
//
// Prints one line a frame (its name and moment) and, at the end, how many of each moment.

import path from 'node:path';
import { caseArgs } from './lib/session.mjs';
import { Table2Recorder, recordFrames } from './lib/table2frames.mjs';

const args = caseArgs();
if (!args.out || !args.frames) {
  console.error('usage: table2_record.mjs --rules WORDS --seed N --frames K --out DIR [--stack CARDS] [--prefix P]');
  process.exit(2);
}
const rec = new Table2Recorder();
let code = 0;
try {
  await rec.open();
  const taken = await recordFrames(rec, {
    rules: args.rules ?? '',
    seed: Number(args.seed ?? 1),
    frames: Number(args.frames),
    out: path.resolve(args.out),
    stack: args.stack ?? null,
    prefix: args.prefix ?? 'f',
    log: (line) => console.log(line),
  });
  const moments = {};
  for (const t of taken) moments[t.moment] = (moments[t.moment] ?? 0) + 1;
  console.log(`${taken.length} frames in ${args.out}: ${JSON.stringify(moments)}`);
} catch (e) {
  console.error(`table2_record: ${e.stack ?? e}`);
  code = 1;
} finally {
  await rec.close();
}
process.exit(code);
