// Scores a table map on recorded frames of the second table (table2frames.mjs): reads every
// frame with `tavrin-read --map` and compares the read with the frame's truth field by field.
//
// The fields of a frame are what the map can read, so a map is not charged for a place it does
// not have:
//   dealer          the dealer's cards, as one list
//   dealerTotal     when the map has a "dealer-total" number
//   hand.cards      each hand's cards, per hand (a hand read but not there, or there but not
//                   read, is a miss of its cards, total and bet)
//   hand.total      per hand, when the map has "player-total"
//   hand.bet        per hand, when the map has "hand-bet"
//   balance         always; bet when the map has "bet"
//   button.NAME     each button of the map: enabled or disabled (the table shows every button;
//                   a chip is matched by its value)
//   flag.NAME       each flag of the map: shown or not
//   doubtful        the read is not doubtful (every truth frame is a table a read can trust)
// A frame the tool fails on (exit status, no JSON) misses every field it has.

import fs from 'node:fs';
import path from 'node:path';
import { spawnSync } from 'node:child_process';

const sameAmount = (a, b) => typeof a === 'number' && typeof b === 'number' && Math.abs(a - b) < 0.005;
const sameList = (a, b) => Array.isArray(a) && Array.isArray(b) && a.length === b.length && a.every((x, i) => x === b[i]);
const show = (v) => (v === undefined ? 'nothing' : JSON.stringify(v));

/** The truth's button state for a map button: by name, or a chip by its value. */
function truthButton(truth, name, place) {
  if (name in truth.buttons) return truth.buttons[name];
  if (place.value !== undefined && `chip-${place.value}` in truth.buttons) return truth.buttons[`chip-${place.value}`];
  return undefined;
}

/**
 * The fields of one frame: [{ field, kind, right, read, truth }]. `read` is the tool's JSON or
 * null when the tool failed on the frame.
 */
export function compareFrame(map, truth, read) {
  const numbers = map.numbers ?? {};
  const out = [];
  const add = (field, kind, truthValue, readValue, same) =>
    out.push({ field, kind, truth: truthValue, read: readValue, right: read !== null && same(truthValue, readValue) });
  const r = read ?? {};
  add('dealer', 'dealer', truth.dealer, r.dealer, sameList);
  if (numbers['dealer-total']) add('dealerTotal', 'dealerTotal', truth.dealerTotal, r.dealerTotal ?? null, (a, b) => a === b);
  const readHands = r.hands ?? [];
  for (let i = 0; i < Math.max(truth.hands.length, readHands.length); i += 1) {
    const t = truth.hands[i];
    const h = readHands[i];
    add(`hand${i + 1}.cards`, 'hand.cards', t?.cards, h?.cards, (a, b) => a !== undefined && sameList(a, b));
    if (!t) continue;
    if (numbers['player-total']) add(`hand${i + 1}.total`, 'hand.total', t.total, h?.total, (a, b) => a === b);
    if (numbers['hand-bet']) add(`hand${i + 1}.bet`, 'hand.bet', t.bet, h?.bet, sameAmount);
  }
  add('balance', 'balance', truth.balance, r.balance, sameAmount);
  if (numbers.bet) add('bet', 'bet', truth.bet, r.bet, sameAmount);
  for (const [name, place] of Object.entries(map.buttons ?? {})) {
    const t = truthButton(truth, name, place);
    if (t === undefined) continue; // a button the page does not have
    add(`button.${name}`, `button.${name}`, t, r.buttons?.[name], (a, b) => a === b);
  }
  for (const name of Object.keys(map.flags ?? {})) {
    const shown = (list) => Array.isArray(list) && list.includes(name);
    add(`flag.${name}`, `flag.${name}`, shown(truth.flags), read ? shown(r.flags) : undefined, (a, b) => a === b);
  }
  add('doubtful', 'doubtful', null, r.doubtful, (a, b) => a === b);
  return out;
}

/** Runs `tool --map MAP --window FRAME`; the parsed read, or { error }. */
export function readFrame(tool, mapFile, frame) {
  const run = spawnSync(tool, ['--map', mapFile, '--window', frame], { encoding: 'utf8', maxBuffer: 16 << 20, timeout: 60000 });
  if (run.status !== 0) return { error: `exit ${run.status ?? run.signal}: ${(run.stderr ?? '').trim().split('\n').at(-1)}` };
  try {
    return { read: JSON.parse(run.stdout) };
  } catch {
    return { error: `not JSON: ${run.stdout.slice(0, 200)}` };
  }
}

/** The frames of a folder: NAME.bmp with NAME.json beside it, in name order. */
export function framesIn(dir) {
  return fs
    .readdirSync(dir)
    .filter((f) => f.endsWith('.bmp') && fs.existsSync(path.join(dir, f.replace(/\.bmp$/, '.json'))))
    .sort()
    .map((f) => path.join(dir, f));
}

/**
 * Scores a map on frames. Returns { right, total, percent, byKind: { kind: { right, total } },
 * misses: [{ frame, field, read, truth }], failures: [{ frame, error }] }.
 */
export function scoreMap({ tool, mapFile, frames }) {
  const map = JSON.parse(fs.readFileSync(mapFile, 'utf8'));
  const byKind = {};
  const misses = [];
  const failures = [];
  let right = 0;
  let total = 0;
  for (const frame of frames) {
    const truth = JSON.parse(fs.readFileSync(frame.replace(/\.bmp$/, '.json'), 'utf8'));
    const { read = null, error } = readFrame(tool, mapFile, frame);
    if (error) failures.push({ frame: path.basename(frame), error });
    for (const f of compareFrame(map, truth, read)) {
      const k = (byKind[f.kind] ??= { right: 0, total: 0 });
      k.total += 1;
      total += 1;
      if (f.right) {
        k.right += 1;
        right += 1;
      } else misses.push({ frame: path.basename(frame), field: f.field, read: read ? show(f.read) : 'no read', truth: show(f.truth) });
    }
  }
  return { right, total, percent: total ? (100 * right) / total : 0, byKind, misses, failures };
}

/** The score as lines of text: per kind of field, each miss, the overall percentage last. */
export function scoreText(s, frameCount) {
  const lines = [];
  for (const [kind, k] of Object.entries(s.byKind)) lines.push(`${kind.padEnd(22)} ${String(k.right).padStart(5)} of ${String(k.total).padStart(5)}  ${((100 * k.right) / k.total).toFixed(2)} %`);
  for (const f of s.failures) lines.push(`failed: ${f.frame}: ${f.error}`);
  for (const m of s.misses) lines.push(`miss: ${m.frame} ${m.field}: read ${m.read}, truth ${m.truth}`);
  lines.push(`fields right ${s.right} of ${s.total} on ${frameCount} frames: ${s.percent.toFixed(2)} %`);
  return lines.join('\n');
}
