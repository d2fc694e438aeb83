#!/usr/bin/env node
// The soak: the program plays the practice table for a long run and must neither go wrong nor
// grow. Run by scripts/soak; too long for the test suite.
//
//   node tests/e2e/soak.mjs --program build/bin/tavrin [--hands 500] [--out DIR]
//
// The program plays with Card Count on and a random bet. Every 25 hands the test samples the
// program's resident memory, open file descriptors, System V shared-memory segments it created
// and X pixmaps its connections hold (xrestop), and prints them as a table at the end. It fails
// on a click that hit nothing, a bet that is not one to five base units, an insurance answer off
// the rule, or growth of any sample beyond noise after the first 50 hands. A move off the basic
// chart may be a count deviation the page cannot judge: it is listed, not failed.

import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { spawnSync } from 'node:child_process';
import { Session, ROOT, DEFAULT_SETTINGS } from './lib/session.mjs';

const args = Object.fromEntries(
  process.argv.slice(2).reduce((pairs, a, i, all) => (a.startsWith('--') ? [...pairs, [a.slice(2), all[i + 1]]] : pairs), []),
);
const program = path.resolve(args.program ?? path.join(ROOT, 'build/bin/tavrin'));
const hands = Number(args.hands ?? 500);
const artifacts = path.resolve(args.out ?? path.join(os.tmpdir(), 'tavrin-soak'));
const log = (...a) => console.log('[soak]', ...a);
const SAMPLE_EVERY = 25;
const SETTLE_HANDS = 50;

if (!fs.existsSync(program)) {
  console.error(`soak: ${program} is not built`);
  process.exit(2);
}
if (!Number.isInteger(hands) || hands < SETTLE_HANDS + 2 * SAMPLE_EVERY) {
  console.error(`soak: --hands must be a whole number of at least ${SETTLE_HANDS + 2 * SAMPLE_EVERY}`);
  process.exit(2);
}

// Card Count on, Bet Value "Random": the count and bet paths run on every hand.
const SETTINGS = { ...DEFAULT_SETTINGS, CardCount: 1, bMeldImmediately: 7 };

function readNumber(file, key) {
  try {
    const line = fs.readFileSync(file, 'utf8').split('\n').find((l) => l.startsWith(key));
    return line ? Number(line.replace(/[^0-9]/g, '')) : NaN;
  } catch {
    return NaN;
  }
}

/** One sample of the program's resources. */
function sample(pid, win, env) {
  const rssKb = readNumber(`/proc/${pid}/status`, 'VmRSS:');
  let fds = NaN;
  try {
    fds = fs.readdirSync(`/proc/${pid}/fd`).length;
  } catch {}
  // Segments whose creator is the program: ipcs -m -p lists "shmid owner cpid lpid".
  const ipcs = spawnSync('ipcs', ['-m', '-p'], { encoding: 'utf8' }).stdout ?? '';
  const segments = ipcs.split('\n').filter((l) => /^\s*\d+/.test(l) && l.trim().split(/\s+/)[2] === String(pid)).length;
  // xrestop in batch mode prints one block per client. A block is the program's when it names
  // the program's PID (where the server knows client PIDs) or when its resource range holds the
  // program's window (Xvfb reports no PIDs). Summed over the blocks found.
  const xr = spawnSync('xrestop', ['-b', '-m', '1'], { env, encoding: 'utf8', timeout: 10000 }).stdout ?? '';
  let pixmaps = 0;
  for (const block of xr.split(/\n(?=\d+ - )/)) {
    const p = /PID:\s*(\d+)/.exec(block);
    const base = /res_base\s*:\s*(0x[0-9a-f]+|\d+)/i.exec(block);
    const mask = /res_mask\s*:\s*(0x[0-9a-f]+|\d+)/i.exec(block);
    const n = /pixmaps\s*:\s*(\d+)/.exec(block);
    if (!n) continue;
    const ours =
      (p && p[1] === String(pid)) ||
      (base && mask && win && (BigInt(win) & ~BigInt(mask[1])) === BigInt(base[1]));
    if (ours) pixmaps += Number(n[1]);
  }
  return { rssMb: rssKb / 1024, fds, segments, pixmaps };
}

/** Growth beyond noise between the sample after the settling hands and the last one. */
function growth(first, last) {
  const problems = [];
  if (last.rssMb > first.rssMb * 1.2 + 8) problems.push(`resident memory ${first.rssMb.toFixed(1)} → ${last.rssMb.toFixed(1)} MB`);
  if (last.fds > first.fds + 3) problems.push(`file descriptors ${first.fds} → ${last.fds}`);
  if (last.segments > first.segments) problems.push(`shared-memory segments ${first.segments} → ${last.segments}`);
  if (last.pixmaps > first.pixmaps + 10) problems.push(`X pixmaps ${first.pixmaps} → ${last.pixmaps}`);
  return problems;
}

const { judgeLog } = await import(path.join(ROOT, 'practice/js/judge.mjs'));
const session = new Session({ program, artifacts, settings: SETTINGS, log });
const samples = [];
let failure = null;
try {
  await session.open({ query: 'hands=12&result=1200&badge=2000&robot=200&dealer=250' });
  await session.startProgram();
  await session.pressStart();
  const pid = session.program.child.pid;
  for (let next = SAMPLE_EVERY; next <= hands; next += SAMPLE_EVERY) {
    await session.waitForPlay(`${next} hands`, (s) => s.hands >= next, 30 * 60000);
    const s = { hands: next, ...sample(pid, session.win, session.env) };
    samples.push(s);
    log(`hands ${next}: ${s.rssMb.toFixed(1)} MB, ${s.fds} fds, ${s.segments} segments, ${s.pixmaps} pixmaps`);
  }
  const verdict = judgeLog(await session.handLog(), {
    betValue: SETTINGS.bMeldImmediately,
    useWild: SETTINGS.UseWild,
    splitAAOnly: SETTINGS.SplitAAOnly,
    buyInsurance: SETTINGS.BuyInsurance,
    cardCount: 1,
  });
  log(`judged ${verdict.hands} hands, ${verdict.actions} actions`);
  for (const w of verdict.warnings) log(`warning: ${w}`);
  const settled = samples.find((s) => s.hands >= SETTLE_HANDS);
  const problems = [...verdict.violations, ...growth(settled, samples.at(-1))];
  if (problems.length) failure = new Error(`the soak found:\n  ${problems.join('\n  ')}`);
  await session.escAndExit();
} catch (e) {
  failure = e;
  try {
    session.screenshot(path.join(artifacts, 'failure.png'));
  } catch {}
} finally {
  await session.close();
}

console.log('');
console.log('| hands | resident MB | fds | SHM segments | X pixmaps |');
console.log('|------:|------------:|----:|-------------:|----------:|');
for (const s of samples)
  console.log(`| ${s.hands} | ${s.rssMb.toFixed(1)} | ${s.fds} | ${s.segments} | ${s.pixmaps} |`);
if (failure) {
  console.error(`soak FAILED: ${failure.stack ?? failure}`);
  process.exit(1);
}
console.log(`soak: ${hands} hands, no wrong action, no growth`);
