#!/usr/bin/env node
// The demo: the program plays the practice table by itself and reports what happened.
//
//   node tests/e2e/demo.mjs --program build/bin/tavrin [--hands 20] [--screenshot out/desktop.png]
//                           [--display :0]
//
// Without --display it runs on a private Xvfb with openbox (a machine without a screen); with
// it, the browser and the program open on that display for the user to watch. It serves the
// table, opens it in Chromium, starts the program beside it with the test settings (Bet Value
// 15, Card Count off, Up Your Sleeve on, fast pace), presses Start, lets it play the given
// number of hands, prints one line per hand and a verdict of the plan check, writes a picture of
// the desktop, and closes the program with Esc. Exit status 0 when the program played every hand
// as planned; otherwise the message names the step that failed, and a picture of the desktop then
// goes to failure.png beside the screenshot (the program's output to program.log there).

import fs from 'node:fs';
import path from 'node:path';
import { Session, ROOT } from './lib/session.mjs';

const args = Object.fromEntries(
  process.argv.slice(2).reduce((pairs, a, i, all) => (a.startsWith('--') ? [...pairs, [a.slice(2), all[i + 1]]] : pairs), []),
);
const program = path.resolve(args.program ?? path.join(ROOT, 'build/bin/tavrin'));
const hands = Number(args.hands ?? 20);
const shotFile = path.resolve(args.screenshot ?? path.join(ROOT, 'out/desktop.png'));
if (!fs.existsSync(program)) {
  console.error(`demo: ${program} is not built`);
  process.exit(1);
}

const { cardText } = await import(path.join(ROOT, 'practice/js/cards.mjs'));
const { judgeLog } = await import(path.join(ROOT, 'practice/js/judge.mjs'));
const cards = (list) => list.map(cardText).join(' ');

const session = new Session({ program, artifacts: path.dirname(shotFile), log: (...a) => console.log('[demo]', ...a) });
// The step under way, named in the failure message.
let step = 'opening the practice table in the browser';
let ok = false;
try {
  await session.open({ query: 'hands=10&result=1600&badge=3000', useDisplay: args.display ?? null });
  step = 'starting the program';
  await session.startProgram();
  step = 'pressing Start';
  await session.pressStart();
  step = `playing ${hands} hands`;
  await session.waitForPlay(`${hands} hands`, (s) => s.hands > hands || (s.hands === hands && s.screen === 'betting'), 15 * 60000);
  step = 'writing the desktop picture';
  fs.mkdirSync(path.dirname(shotFile), { recursive: true });
  session.screenshot(shotFile);
  step = 'judging the hands';
  const log = await session.handLog();
  console.log('');
  console.log('Hands played by the program:');
  for (const h of log.hands.slice(0, hands)) {
    const moves = h.actions.map((a) => a.action).join(', ') || '(no decision)';
    const ins = h.insurance ? ` insurance ${h.insurance.taken ? 'bought' : 'declined'};` : '';
    const net = h.result ? (h.result.net > 0 ? `won ${h.result.net}` : h.result.net < 0 ? `lost ${-h.result.net}` : 'push') : 'in play';
    console.log(
      `  ${String(h.seq).padStart(2)}. bet ${h.bet}: ${cards(h.player)} against ${cardText(h.dealer[0])};${ins} ${moves}; ${net}`,
    );
  }
  const verdict = judgeLog(log, { betValue: 3, useWild: 1, splitAAOnly: 0, buyInsurance: 0 });
  const total = log.hands.slice(0, hands).reduce((n, h) => n + (h.result?.net ?? 0), 0);
  console.log(`Tokens won over ${Math.min(hands, log.hands.length)} hands: ${total}; games ended: ${log.games.length}`);
  console.log(
    verdict.violations.length
      ? `Plan check: ${verdict.violations.length} problems\n  ${verdict.violations.join('\n  ')}`
      : `Plan check: all ${verdict.actions} decisions and ${verdict.hands} bets as planned, no click missed`,
  );
  if (verdict.violations.length) throw new Error('the program did not play as planned');
  ok = true;
  // The demo is judged by its play; closing with Esc is the end-to-end tests' to check, so a close
  // that fails here is said and the program ended otherwise.
  step = 'closing the program with Esc';
  await session.escAndExit().catch((e) => console.log(`[demo] note: Esc did not close the program (${e.message}); it is ended instead`));
} catch (e) {
  console.error(`demo failed while ${step}: ${e.stack ?? e}`);
  try {
    session.screenshot(path.join(path.dirname(shotFile), 'failure.png'));
    console.error(`the desktop then: ${path.join(path.dirname(shotFile), 'failure.png')}`);
  } catch {
    // no display left to picture
  }
} finally {
  await session.close();
}
process.exit(ok ? 0 : 1);
