// Recorded frames of the second practice table: the browser window's pictures, each with what the
// page showed at that moment in the words `tavrin-read --map` prints, for teaching a table map
// and for scoring a map's reads.
//
// A recorder runs Chromium on a private Xvfb with openbox, opens the table with pace=0 (the dealer
// plays out within the click that ends the player's turn, so nothing moves between clicks) and
// plays it with real clicks (xdotool) on the page's buttons: the table's own strategy most of
// the time, a legal move at random otherwise, splitting whenever it may, so that splits,
// doubles, surrenders, insurance and even money, every result and the shuffle notice all occur.
// After each click the pointer leaves the window (no hover face), and a frame is taken only once
// two window captures in a row are the same picture.
//
// A frame is NAME.bmp (a 24-bit BMP of the browser window's contents, the X window Chromium
// draws in, as the program's window capture gets it) and NAME.json:
//   { "dealer": ["9s", "X"], "dealerTotal": 9, "hands": [{"cards": [...], "total": 18, "bet": 25}],
//     "balance": 975, "bet": 25, "buttons": {"deal": "disabled", "chip-5": "enabled", ...},
//     "flags": ["shuffle", "win"], "doubtful": null, "moment": "result", "rules": "1D H17 DAS LS PEEK 3:2",
//     "message": "You win", "seed": 7 }
// plus `layout`, where each of those is drawn in the picture (see layout()).
// Cards are rank and suit ("10h", "As"), "X" face down; amounts are dollars; the buttons use the
// table-map names (insurance-yes, even-money, chip-25, ...); every button of the page is always
// shown, so none is "absent". flags: "shuffle" while the notice shows, and the result message as
// win, lose, push or blackjack.

import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { startDisplay } from './display.mjs';
import { loadPlaywright, CHROMIUM, CHROMIUM_FLAGS } from './browser.mjs';
import { Desktop, decodeXwd } from './x11.mjs';
import { encodeBmp } from './studioframes.mjs';
import { makeRandom } from '../../../practice/js/cards.mjs';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../..');
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

/** The page's button names in the table-map's words. */
export const MAP_BUTTON = {
  deal: 'deal',
  rebet: 'rebet',
  clear: 'clear',
  hit: 'hit',
  stand: 'stand',
  double: 'double',
  split: 'split',
  surrender: 'surrender',
  insuranceYes: 'insurance-yes',
  insuranceNo: 'insurance-no',
  evenMoney: 'even-money',
  chip1: 'chip-1',
  chip5: 'chip-5',
  chip25: 'chip-25',
  chip100: 'chip-100',
  chip500: 'chip-500',
};

/** The result message's flag name. */
export const MESSAGE_FLAG = { 'You win': 'win', 'Dealer wins': 'lose', Push: 'push', 'Blackjack!': 'blackjack' };

const RANK = { 11: 'J', 12: 'Q', 13: 'K', 14: 'A' };
const SUIT = { 1: 'd', 2: 'h', 3: 's', 4: 'c' };
export const cardName = (c) => (c.faceDown ? 'X' : `${RANK[c.rank] ?? c.rank}${SUIT[c.suit]}`);

/** What kind of moment a state of the table is (for choosing and reporting frames). */
export function momentOf(t) {
  if (t.phase === 'insurance') return 'insurance';
  if (t.phase === 'player') return t.hands.length > 1 ? 'split' : t.buttons.split.enabled ? 'pair' : 'player';
  if (t.phase === 'dealer') return 'dealer';
  if (t.shuffle) return 'shuffle';
  if (t.message) return 'result';
  return t.bet > 0 ? 'betting' : 'empty';
}

/** window.table2 (a plain copy, buttons included) in tavrin-read's words, with the moment. */
export function truthOf(t) {
  const flags = [];
  if (t.shuffle) flags.push('shuffle');
  if (t.message) flags.push(MESSAGE_FLAG[t.message.text] ?? t.message.text);
  const buttons = {};
  for (const [name, b] of Object.entries(t.buttons)) buttons[MAP_BUTTON[name] ?? name] = b.enabled ? 'enabled' : 'disabled';
  return {
    dealer: t.dealer.cards.map(cardName),
    dealerTotal: t.dealer.cards.length ? t.dealer.total : null,
    hands: t.hands.map((h) => ({ cards: h.cards.map(cardName), total: h.total, bet: h.bet })),
    balance: t.balance,
    bet: t.bet,
    buttons,
    flags,
    doubtful: null,
    moment: momentOf(t),
    rules: t.rules.words,
    message: t.message?.text ?? null,
    seed: t.seed,
  };
}

/**
 * How likely a frame is taken at each moment: rare and rich moments always or often, the many
 * plain ones now and then, so that a recording of K frames spreads over many hands.
 */
export const DEFAULT_CHANCES = { split: 0.9, pair: 0.9, insurance: 0.8, shuffle: 1, result: 0.45, player: 0.3, betting: 0.2, empty: 0.15 };

export class Table2Recorder {
  constructor({ log = () => {} } = {}) {
    this.log = log;
  }

  /** A display, the page's server and Chromium; the table opens with `load`. */
  async open({ width = 1150, height = 1000 } = {}) {
    this.display = await startDisplay();
    this.desktop = new Desktop(this.display.env);
    const { listen } = await import(path.join(ROOT, 'practice/server.mjs'));
    this.server = await listen(0);
    // --test-type keeps Chromium's warning bar about --no-sandbox away: a user's browser has no
    // such bar, and with it the table's footer would fall below the window's edge.
    const { chromium } = loadPlaywright();
    this.profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tavrin-table2-profile-'));
    this.context = await chromium.launchPersistentContext(this.profile, {
      executablePath: CHROMIUM,
      headless: false,
      viewport: null,
      env: { ...this.display.env },
      args: [...CHROMIUM_FLAGS, '--test-type', '--window-position=0,0', `--window-size=${width},${height}`],
    });
    this.page = this.context.pages()[0] ?? (await this.context.newPage());
  }

  /** Opens the table with these rule words, seed and optional stacked cards ("8c,Qd,8h,6s"). */
  async load({ rules, seed, stack = null, balance = null }) {
    const q = new URLSearchParams({ rules, seed: String(seed), pace: '0' });
    if (stack) q.set('stack', stack);
    if (balance !== null) q.set('balance', String(balance));
    await this.page.goto(`${this.server.url}table2/?${q}`);
    await this.page.waitForFunction(() => window.table2?.ready === true || window.table2?.error, null, { timeout: 20000 });
    const error = await this.page.evaluate(() => window.table2.error);
    if (error) throw new Error(`the table did not open: ${error}`);
    if (!this.win) {
      const found = this.desktop.findWindows('Emerald Room');
      if (!found.length) throw new Error('no browser window shows the table');
      [this.win] = found;
      this.desktop.activate(this.win);
    }
  }

  state() {
    return this.page.evaluate(() => JSON.parse(JSON.stringify(window.table2)));
  }

  /**
   * The viewport's top-left in the window's contents and on the screen, and the zoom. Chromium
   * draws an equal border left, right and below its viewport, its toolbar above.
   */
  async viewportOrigin() {
    const g = this.desktop.geometry(this.win);
    const v = await this.page.evaluate(() => ({ w: innerWidth, h: innerHeight, z: devicePixelRatio }));
    const side = Math.round((g.width - v.w * v.z) / 2);
    const inWindow = { x: side, y: g.height - Math.round(v.h * v.z) - side };
    return { x: g.x + inWindow.x, y: g.y + inWindow.y, inWindow, z: v.z };
  }

  /**
   * Clicks a button of the page (its name in the page's words) as a user would, then moves the
   * pointer off the window. Fails when the page logged the click as a miss or nothing changed.
   */
  async press(name) {
    const before = await this.page.evaluate(() => JSON.stringify(window.table2));
    const t = await this.state();
    const b = t.buttons[name];
    if (!b?.enabled) throw new Error(`${name} is not enabled (phase ${t.phase})`);
    const o = await this.viewportOrigin();
    const x = o.x + (b.rect.x - t.view.scrollX + b.rect.w / 2) * o.z;
    const y = o.y + (b.rect.y - t.view.scrollY + b.rect.h / 2) * o.z;
    const off = this.desktop.geometry(this.win);
    // The pointer stays 100 ms on the button after the release: Chromium sometimes takes a click
    // whose pointer leaves at once as a click where the pointer went (the page then logs a miss).
    this.desktop.xdotool('mousemove', Math.round(x), Math.round(y), 'click', 1, 'sleep', '0.1',
      'mousemove', off.x + off.width + 40, off.y + off.height + 40);
    const end = Date.now() + 5000;
    for (;;) {
      const now = await this.page.evaluate(() => ({ s: JSON.stringify(window.table2), misses: window.table2.log.misses }));
      if (now.s !== before) {
        if (now.misses.length) throw new Error(`the click on ${name} missed: ${JSON.stringify(now.misses.at(-1))}`);
        return;
      }
      if (Date.now() > end) throw new Error(`the click on ${name} at (${Math.round(x)}, ${Math.round(y)}) changed nothing`);
      await sleep(30);
    }
  }

  /** The window's contents as xwd gives them (raw dump). */
  grab() {
    return execFileSync('xwd', ['-id', String(this.win), '-silent'], { env: this.display.env, maxBuffer: 64 << 20 });
  }

  /** A picture of the window once two captures 120 ms apart agree (the page drawn and still). */
  async stillPicture() {
    await this.page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    let last = this.grab();
    for (let i = 0; i < 40; i += 1) {
      await sleep(120);
      const now = this.grab();
      if (now.equals(last)) return decodeXwd(now);
      last = now;
    }
    throw new Error('the window never held still for two captures');
  }

  /**
   * Where the page draws what a map reads, in the window picture's pixels: the table (the whole
   * page block, marquee to buttons), the brand in the marquee (the same under every rule set),
   * each card with its name, each number with its text, each
   * button, and the shuffle notice and result message while they show. For naming pictures
   * only: a read never sees it.
   */
  async layout() {
    const o = await this.viewportOrigin();
    const raw = await this.page.evaluate(() => {
      const box = (el) => {
        const r = el.getBoundingClientRect();
        return [r.left, r.top, r.width, r.height];
      };
      const shown = (el) => el && !el.hidden && el.getClientRects().length > 0;
      const cards = [];
      document.querySelectorAll('#dealer-cards img.card').forEach((img) => cards.push({ region: 'dealer', hand: 0, alt: img.alt, rect: box(img) }));
      document.querySelectorAll('#hands .hand').forEach((h, i) =>
        h.querySelectorAll('img.card').forEach((img) => cards.push({ region: 'player', hand: i, alt: img.alt, rect: box(img) })));
      const texts = [];
      const text = (field, el, hand = null) => shown(el) && texts.push({ field, hand, text: el.textContent, rect: box(el) });
      text('balance', document.getElementById('balance'));
      text('bet', document.getElementById('bet'));
      text('dealer-total', document.getElementById('dealer-total'));
      document.querySelectorAll('#hands .hand').forEach((h, i) => {
        text('player-total', h.querySelector('.total'), i);
        text('hand-bet', h.querySelector('.hand-bet'), i);
      });
      const flags = {};
      if (shown(document.getElementById('shuffle'))) flags.shuffle = box(document.getElementById('shuffle'));
      if (shown(document.getElementById('message'))) flags.message = box(document.getElementById('message-text'));
      const buttons = {};
      document.querySelectorAll('button[data-name]').forEach((b) => { buttons[b.dataset.name] = box(b); });
      return { table: box(document.getElementById('app')), brand: box(document.querySelector('.brand')), cards, texts, flags, buttons };
    });
    const px = ([x, y, w, h]) => [Math.round(o.inWindow.x + x * o.z), Math.round(o.inWindow.y + y * o.z), Math.round(w * o.z), Math.round(h * o.z)];
    return {
      table: px(raw.table),
      brand: px(raw.brand),
      cards: raw.cards.map((c) => ({ region: c.region, hand: c.hand, card: c.alt === 'face down' ? 'X' : c.alt, rect: px(c.rect) })),
      texts: raw.texts.map((t) => ({ ...t, rect: px(t.rect) })),
      flags: Object.fromEntries(Object.entries(raw.flags).map(([k, r]) => [k, px(r)])),
      buttons: Object.fromEntries(Object.entries(raw.buttons).map(([k, r]) => [MAP_BUTTON[k] ?? k, px(r)])),
    };
  }

  /** Writes DIR/NAME.bmp and DIR/NAME.json for what the table shows now; returns the truth. */
  async takeFrame(dir, name) {
    const t = await this.state();
    const img = await this.stillPicture();
    const after = await this.state();
    if (JSON.stringify(after) !== JSON.stringify(t)) throw new Error('the table changed while its frame was taken');
    const truth = { ...truthOf(t), layout: await this.layout() };
    fs.writeFileSync(path.join(dir, `${name}.bmp`), encodeBmp(img));
    fs.writeFileSync(path.join(dir, `${name}.json`), `${JSON.stringify(truth)}\n`);
    return truth;
  }

  async close() {
    await this.context?.close().catch(() => {});
    if (this.profile) fs.rmSync(this.profile, { recursive: true, force: true });
    this.server?.server.close();
    await this.display?.stop();
  }
}

/**
 * The move a player makes now, in the page's button names: the table's own strategy three times
 * in four, any enabled move otherwise; a split whenever one is offered (split hands are what a
 * map finds hardest). `strategy` is table2/js/strategy.mjs.
 */
export function chooseMove(t, random, strategy) {
  const on = Object.entries(t.buttons).filter(([, b]) => b.enabled).map(([n]) => n);
  const pick = (list) => list[Math.floor(random() * list.length)];
  if (t.phase === 'insurance') {
    const yes = on.filter((n) => n !== 'insuranceNo');
    return yes.length && random() < 0.3 ? pick(yes) : 'insuranceNo';
  }
  if (t.phase !== 'player') return null;
  if (on.includes('split') && random() < 0.85) return 'split';
  const moves = ['hit', 'stand', 'double', 'split', 'surrender'].filter((n) => on.includes(n));
  if (random() < 0.25) return pick(moves);
  const h = t.hands[t.active];
  const rules = { ...t.rules };
  const best = strategy.bestPlay(h.cards, t.dealer.cards[0], rules, {
    double: on.includes('double'),
    split: on.includes('split'),
    surrender: on.includes('surrender'),
  });
  return on.includes(best) ? best : 'stand';
}

/**
 * The chips of the next bet, in the page's names: mostly small bets of odd amounts (so that
 * 3:2 and 6:5 pay cents), now and then a large one, never more than the balance allows.
 */
export function chooseChips(t, random) {
  const chips = [];
  let left = Math.min(t.balance, 1000);
  const want = random() < 0.15 ? 1 + Math.floor(random() * 3) : 0;
  for (let i = 0; i < want && left >= 100; i += 1) {
    const v = random() < 0.2 && left >= 500 ? 500 : 100;
    chips.push(`chip${v}`);
    left -= v;
  }
  const small = 1 + Math.floor(random() * 4);
  for (let i = 0; i < small; i += 1) {
    const v = [1, 5, 5, 25, 25][Math.floor(random() * 5)];
    if (left < v) break;
    chips.push(`chip${v}`);
    left -= v;
  }
  if (!chips.length && left >= 1) chips.push('chip1');
  return chips;
}

/**
 * Plays the table and takes `frames` frames into `out` (f0000.bmp/.json on, from `first`),
 * each moment with its chance (DEFAULT_CHANCES). The table is opened anew (the next seed) when
 * the balance runs out. Returns the truths taken, each with its file's name.
 */
export async function recordFrames(rec, { rules, seed, frames, out, stack = null, chances = DEFAULT_CHANCES, first = 0, prefix = 'f', log = () => {} }) {
  const strategy = await import(path.join(ROOT, 'practice/table2/js/strategy.mjs'));
  fs.mkdirSync(out, { recursive: true });
  // The practice tables' seeded source: the same seed plays the same moves.
  const random = makeRandom(seed * 7919 + 17);
  let tableSeed = seed;
  await rec.load({ rules, seed: tableSeed, stack });
  const taken = [];
  let clicks = 0;
  const maybeTake = async () => {
    const t = await rec.state();
    const m = momentOf(t);
    if (taken.length < frames && random() < (chances[m] ?? 0)) {
      const name = `${prefix}${String(first + taken.length).padStart(4, '0')}`;
      const truth = await rec.takeFrame(out, name);
      taken.push({ name, ...truth });
      log(`${name}: ${m}`);
    }
  };
  while (taken.length < frames) {
    if (clicks > 60 * frames + 200) throw new Error(`only ${taken.length} of ${frames} frames after ${clicks} clicks`);
    let t = await rec.state();
    if (t.phase === 'betting') {
      await maybeTake(); // the last round's result (or the shuffle notice) still on the felt
      if (t.buttons.rebet.enabled && random() < 0.3) {
        await rec.press('rebet');
        clicks += 1;
      } else {
        const chips = chooseChips(t, random);
        if (!chips.length || !t.buttons[chips[0]].enabled) {
          tableSeed += 1000;
          log(`the balance ran out: a new table (seed ${tableSeed})`);
          await rec.load({ rules, seed: tableSeed });
          continue;
        }
        for (const c of chips) {
          if (!(await rec.state()).buttons[c].enabled) break;
          await rec.press(c);
          clicks += 1;
        }
        if (random() < 0.05) {
          // Now and then the bet is taken back and placed again, so that Clear is pressed too.
          await rec.press('clear');
          await rec.press('chip5');
          clicks += 2;
        }
      }
      await maybeTake();
      await rec.press('deal');
      clicks += 1;
      continue;
    }
    await maybeTake();
    t = await rec.state();
    const move = chooseMove(t, random, strategy);
    if (!move) throw new Error(`no move in phase ${t.phase}`);
    await rec.press(move);
    clicks += 1;
  }
  return taken;
}
