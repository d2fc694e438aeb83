#!/usr/bin/env node
// Scores a table map on recorded frames of the second table (table2_record.mjs): runs
// tavrin-read --map on every frame and compares each field with the frame's truth.
//
//   node tests/e2e/table2_score.mjs --map MAP.json --tool BUILD/bin/tavrin-read DIR [--min 99.5]
//                                   [--json FILE]
//
// Prints the accuracy of each kind of field, every miss (frame, field, read and truth) and the
// overall percentage. Exit 0; 1 when --min is given and the score is under it; 2 for bad use.

import fs from 'node:fs';
import path from 'node:path';
import { framesIn, scoreMap, scoreText } from './lib/table2score.mjs';

const argv = process.argv.slice(2);
const opts = {};
const dirs = [];
for (let i = 0; i < argv.length; i += 1) {
  if (['--map', '--tool', '--min', '--json'].includes(argv[i])) opts[argv[i].slice(2)] = argv[++i];
  else dirs.push(argv[i]);
}
const usage = (why) => {
  console.error(`table2_score: ${why}\nusage: table2_score.mjs --map MAP --tool PATH/tavrin-read DIR... [--min PERCENT] [--json FILE]`);
  process.exit(2);
};
if (!opts.map || !opts.tool || dirs.length === 0) usage('--map, --tool and a folder of frames are needed');
for (const f of [opts.map, opts.tool, ...dirs]) if (!fs.existsSync(f)) usage(`${f} does not exist`);
const frames = dirs.flatMap((d) => framesIn(d));
if (frames.length === 0) usage(`no frames (NAME.bmp with NAME.json) in ${dirs.join(', ')}`);

const score = scoreMap({ tool: path.resolve(opts.tool), mapFile: path.resolve(opts.map), frames });
console.log(scoreText(score, frames.length));
if (opts.json) fs.writeFileSync(opts.json, `${JSON.stringify(score, null, 2)}\n`);
process.exit(opts.min !== undefined && score.percent < Number(opts.min) ? 1 : 0);
