#!/usr/bin/env node
// End-to-end: the hand history keeps what the program played. The real program auto-plays the
// practice table (as in practice_e2e.mjs's autoplay case) with its history in a private
// XDG_DATA_HOME; after a whole game and a few hands more it is closed with Esc, and
// `tavrin-history export` must give back every hand of the page's log: the same bet, cards dealt,
// dealer's up-card, moves in order, insurance answer and result, and the end-of-game tokens.
//
//   node tests/e2e/history_e2e.mjs --program BUILD/bin/tavrin [--out DIR]
//
// tavrin-history is taken from beside the program. Exits 77 (skipped) while either is not built.
// Prints "N passed, N failed" at the end.

import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { spawnSync } from 'node:child_process';
import { CHROMIUM } from './lib/browser.mjs';
import { Session, ROOT } from './lib/session.mjs';

const SKIP = 77;
const args = Object.fromEntries(
  process.argv.slice(2).reduce((pairs, a, i, all) => (a.startsWith('--') ? [...pairs, [a.slice(2), all[i + 1]]] : pairs), []),
);
const program = path.resolve(args.program ?? path.join(ROOT, 'build/bin/tavrin'));
const tool = path.join(path.dirname(program), 'tavrin-history');
const artifacts = path.resolve(args.out ?? path.join(os.tmpdir(), 'tavrin-e2e-history'));
const log = (...a) => console.log('[e2e history]', ...a);

for (const built of [program, tool]) {
  if (!fs.existsSync(built)) {
    console.log(`SKIP: ${built} is not built yet`);
    process.exit(SKIP);
  }
}
for (const need of [CHROMIUM, path.join(ROOT, 'practice/node_modules/playwright-core')]) {
  if (!fs.existsSync(need)) {
    console.error(`missing ${need}: run scripts/test (it installs chromium and practice/'s npm packages)`);
    process.exit(1);
  }
}

// The program's history goes to a folder of this run; the display, the browser and the program
// all inherit it from here.
const dataHome = fs.mkdtempSync(path.join(os.tmpdir(), 'tavrin-e2e-data-'));
process.env.XDG_DATA_HOME = dataHome;

/** RFC 4180 records (quoted fields may hold commas, quotes and line breaks). */
export function parseCsv(text) {
  const rows = [];
  let row = [];
  let field = '';
  let quoted = false;
  for (let i = 0; i < text.length; i += 1) {
    const c = text[i];
    if (quoted) {
      if (c === '"' && text[i + 1] === '"') {
        field += '"';
        i += 1;
      } else if (c === '"') quoted = false;
      else field += c;
    } else if (c === '"') quoted = true;
    else if (c === ',') {
      row.push(field);
      field = '';
    } else if (c === '\r' && text[i + 1] === '\n') {
      row.push(field);
      rows.push(row);
      row = [];
      field = '';
      i += 1;
    } else field += c;
  }
  if (field !== '' || row.length) rows.push([...row, field]);
  const [header, ...body] = rows;
  return body.map((r) => Object.fromEntries(header.map((h, i) => [h, r[i]])));
}

const RANKS = { 11: 'J', 12: 'Q', 13: 'K', 14: 'A', 101: '??' };
const SUITS = ['', 'D', 'H', 'S', 'C'];
const card = (c) => (c.rank === 101 ? '??' : `${RANKS[c.rank] ?? c.rank}${SUITS[c.suit] ?? ''}`);
const cards = (list) => list.map(card).join(' ');
const MOVE = { hit: 'H', stand: 'S', double: 'D', split: 'P', sleeve: 'U' };

function exportCsv(what) {
  const file = path.join(artifacts, `${what}.csv`);
  const r = spawnSync(tool, ['export', what, file], { env: process.env, encoding: 'utf8' });
  if (r.status !== 0) throw new Error(`tavrin-history export ${what}: ${r.stderr}`);
  return parseCsv(fs.readFileSync(file, 'utf8'));
}

/** Every difference between the page's log and the history, as sentences. */
function compare(pageLog, hands, decisions, summary) {
  const problems = [];
  const played = pageLog.hands.filter((h) => h.result);
  if (hands.length !== played.length) problems.push(`the page played ${played.length} hands, the history holds ${hands.length}`);
  for (const [i, page] of played.entries()) {
    const kept = hands[i];
    if (!kept) break;
    const where = `hand ${page.seq}`;
    const want = {
      bet: String(page.bet),
      player_cards: cards(page.player),
      up_card: card(page.dealer[0]),
      result: String(page.result.net),
      insurance_offered: page.insurance ? '1' : '0',
    };
    for (const [k, v] of Object.entries(want)) if (kept[k] !== v) problems.push(`${where}: ${k} ${kept[k]}, the page says ${v}`);
    if (page.insurance && kept.insurance_taken !== (page.insurance.taken ? '1' : '0'))
      problems.push(`${where}: insurance taken "${kept.insurance_taken}", the page says ${page.insurance.taken}`);
    const moves = decisions.filter((d) => d.hand_seq === kept.seq).map((d) => d.move).join('');
    const pageMoves = page.actions.map((a) => MOVE[a.action] ?? '?').join('');
    if (moves !== pageMoves) problems.push(`${where}: moves ${moves || '(none)'}, the page made ${pageMoves || '(none)'}`);
  }
  const tokens = pageLog.games.reduce((n, g) => n + g.amount, 0);
  const net = played.reduce((n, h) => n + h.result.net, 0);
  if (!summary.includes(`End-of-game tokens: ${tokens} over ${pageLog.games.length} games`))
    problems.push(`the page awarded ${tokens} tokens over ${pageLog.games.length} games; the summary says:\n${summary}`);
  if (!summary.trimEnd().endsWith(`hands ${played.length} net ${net}`))
    problems.push(`the summary should end "hands ${played.length} net ${net}":\n${summary}`);
  return problems;
}

let passed = 0;
let failed = 0;
const session = new Session({ program, artifacts, log });
try {
  fs.mkdirSync(artifacts, { recursive: true });
  await session.open({ query: 'hands=8&seed=20261213&result=1600&badge=3000' });
  await session.startProgram();
  await session.pressStart();
  // A whole game and into the next, then the betting phase: every result has been read.
  await session.waitForPlay('a game and 4 hands more', (s) => s.gamesEnded >= 1 && s.hands >= 12 && s.screen === 'betting', 12 * 60000);
  const pageLog = await session.handLog();
  fs.writeFileSync(path.join(artifacts, 'page-log.json'), JSON.stringify(pageLog, null, 1));
  await session.escAndExit();
  const hands = exportCsv('hands');
  const decisions = exportCsv('decisions');
  const summary = spawnSync(tool, ['summary', '--session', 'last'], { env: process.env, encoding: 'utf8' }).stdout;
  fs.writeFileSync(path.join(artifacts, 'summary.txt'), summary);
  const problems = compare(pageLog, hands, decisions, summary);
  if (problems.length) throw new Error(`the history differs from the page:\n  ${problems.join('\n  ')}`);
  log(`history holds all ${hands.length} hands and ${decisions.length} decisions of the page's log`);
  passed += 1;
} catch (e) {
  console.error(`[e2e history] FAILED: ${e.stack ?? e}`);
  failed += 1;
} finally {
  await session.close();
  fs.rmSync(dataHome, { recursive: true, force: true });
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
