// The second table's page: runs a Table2Game, draws it as HTML (card pictures fanned with
// overlap, split hands side by side, buttons that grey out), turns clicks into presses, and
// publishes its state as window.table2 after every change.
//
// Address: ?rules=WORDS (see rules.mjs), seed=N (the same seed deals the same shoe),
// balance=N (dollars, default 1000), pace=MS (pause between the dealer's cards, default 450),
// stack=CARDS (dealt first, e.g. "8c,Qd,8h,6s": player, dealer up, player, hole, then on).
//
// Every click on the page that presses nothing is logged as a miss: on a disabled button (its
// click falls through to the panel behind it, see the CSS) with that button's name, elsewhere
// with none.

import { Table2Game, BUTTONS, CHIPS } from './game.mjs';
import { parseRules, feltLines } from './rules.mjs';
import { cardText, handValue, parseCards } from './cards.mjs';
import { dollars } from './log.mjs';

const params = new URLSearchParams(location.search);
const $ = (id) => document.getElementById(id);

function numberParam(key, fallback) {
  if (!params.has(key)) return fallback;
  const v = Number(params.get(key));
  if (!Number.isFinite(v) || v < 0) throw new Error(`"${key}=${params.get(key)}" is not a number this table takes.`);
  return v;
}

/** "$1,234" or "$1,234.50". */
export function money(cents) {
  const sign = cents < 0 ? '-' : '';
  const abs = Math.abs(cents);
  const whole = Math.floor(abs / 100).toLocaleString('en-US');
  const rest = abs % 100;
  return `${sign}$${whole}${rest ? `.${String(rest).padStart(2, '0')}` : ''}`;
}

const CARD_STEP = 30; // how far each card lies from the one before it, in CSS pixels
const CARD_W = 90;
const CARD_LIFT = 3; // each card a little higher than the one under it: a fan, not a row
const HAND_CHROME = 80; // a hand's padding, border, total badge and the gap beside it
const handGap = (n) => (n >= 3 ? 14 : 34); // between split hands: closer when there are many

const RULE_TEXT = (r) =>
  [
    `${r.decks} ${r.decks === 1 ? 'deck' : 'decks'}`,
    r.h17 ? 'H17' : 'S17',
    r.das ? 'DAS' : 'No DAS',
    r.surrender ? 'Late surrender' : 'No surrender',
    r.peek ? 'Peek' : 'No hole card',
    `Pays ${r.payout}`,
  ].join(' · ');

let game;
const buttons = new Map(); // name -> element

function cardsElement(container, cards, step = CARD_STEP) {
  container.replaceChildren();
  container.style.width = `${CARD_W + Math.max(0, cards.length - 1) * step}px`;
  container.style.height = `${126 + Math.max(0, cards.length - 1) * CARD_LIFT}px`;
  cards.forEach((c, i) => {
    const img = document.createElement('img');
    img.className = 'card';
    img.src = c ? `cards/${cardText(c)}.svg` : 'cards/back.svg';
    img.alt = c ? cardText(c) : 'face down';
    img.draggable = false;
    img.style.left = `${i * step}px`;
    img.style.top = `${(cards.length - 1 - i) * CARD_LIFT}px`;
    img.style.zIndex = String(i + 1);
    container.append(img);
  });
}

function chipDiscs(cents) {
  const out = [];
  let rest = Math.floor(cents / 100);
  for (const v of [...CHIPS].reverse())
    while (rest >= v && out.length < 12) {
      out.push(v);
      rest -= v;
    }
  return out;
}

function renderBetCircle(cents) {
  const stack = $('bet-stack');
  stack.replaceChildren();
  $('bet-circle').classList.toggle('filled', cents > 0);
  if (cents <= 0) return;
  chipDiscs(cents).reverse().forEach((v, i) => {
    const d = document.createElement('div');
    d.className = `chip-disc chip-${v}`;
    d.style.top = `${-34 - i * 5}px`;
    stack.append(d);
  });
  const tag = document.createElement('div');
  tag.className = 'bet-amount-tag';
  tag.textContent = money(cents);
  stack.append(tag);
}

/**
 * How far apart a hand's cards lie: the full step while every hand fits across the felt, closer
 * (never under 16 pixels, which still shows a "10" in the corner) when split hands grow long.
 */
function handStep(hands) {
  const room = 980 - hands.length * (HAND_CHROME + CARD_W) - (hands.length - 1) * handGap(hands.length);
  const steps = hands.reduce((s, h) => s + Math.max(0, h.cards.length - 1), 0);
  return steps ? Math.max(16, Math.min(CARD_STEP, Math.floor(room / steps))) : CARD_STEP;
}

function renderHands() {
  const box = $('hands');
  box.replaceChildren();
  const step = handStep(game.hands);
  box.style.gap = `${handGap(game.hands.length)}px`;
  game.hands.forEach((h, i) => {
    const el = document.createElement('div');
    el.className = `hand${i === game.active && game.phase === 'player' ? ' active' : ''}`;
    el.dataset.hand = String(i);
    const row = document.createElement('div');
    row.className = 'hand-row';
    const total = document.createElement('div');
    const { total: t } = handValue(h.cards);
    total.className = `total${t > 21 ? ' bust' : ''}`;
    total.textContent = String(t);
    const cards = document.createElement('div');
    cards.className = 'cards';
    cardsElement(cards, h.cards, step);
    row.append(total, cards);
    const foot = document.createElement('div');
    foot.className = 'hand-foot';
    const bet = document.createElement('span');
    bet.className = 'hand-bet';
    bet.textContent = money(h.bet) + (h.doubled ? ' ×2' : '');
    foot.append(bet);
    const outcome = h.outcome ?? (t > 21 ? 'bust' : null); // a bust shows before the dealer plays
    if (outcome) {
      const o = document.createElement('span');
      o.className = `outcome ${outcome.replace(' ', '-')}`;
      o.textContent = outcome;
      foot.append(o);
    }
    el.append(row, foot);
    box.append(el);
  });
}

/** The line that says what the table waits for. */
function promptText() {
  if (game.auto || game.phase === 'dealer') return 'Dealer plays';
  if (game.phase === 'insurance') return game.insuranceKind === 'evenMoney' ? 'Even money?' : 'Insurance?';
  if (game.phase === 'player')
    return game.hands.length > 1 ? `Your move: hand ${game.active + 1} of ${game.hands.length}` : 'Your move';
  if (game.bet > 0) return 'Press Deal';
  return game.enabled().size ? 'Place your bet' : 'Out of chips';
}

function render() {
  const shown = game.dealerShown;
  cardsElement($('dealer-cards'), shown);
  const dTotal = $('dealer-total');
  dTotal.hidden = shown.length === 0;
  dTotal.textContent = String(game.dealerTotal);
  dTotal.classList.toggle('bust', game.dealerTotal > 21);
  renderHands();

  const onTable = game.hands.reduce((s, h) => s + h.bet, 0);
  const betNow = game.phase === 'betting' ? game.bet : onTable;
  renderBetCircle(betNow);
  $('balance').textContent = money(game.balance);
  $('bet').textContent = money(betNow);
  $('shuffle').hidden = !game.shuffleNotice;
  const onFelt = game.dealer.length + game.hands.reduce((s, h) => s + h.cards.length, 0);
  const played = Math.max(0, game.shoe.next - onFelt);
  $('discard-stack').style.height = `${Math.round((52 * played) / game.shoe.size)}px`;

  const msg = $('message');
  msg.hidden = !game.message;
  if (game.message) {
    const { text, net } = game.message;
    msg.className = `message${net < 0 ? ' lose' : net === 0 ? ' push' : ''}`;
    $('message-text').textContent = text;
    $('message-amount').textContent = net > 0 ? `+${money(net)}` : net < 0 ? `-${money(-net)}` : 'Bet returned';
  }

  $('prompt').textContent = promptText();
  const on = game.enabled();
  for (const [name, el] of buttons) el.disabled = !on.has(name);
  publish();
}

function rectOf(el) {
  const r = el.getBoundingClientRect();
  return { x: Math.round(r.left + scrollX), y: Math.round(r.top + scrollY), w: Math.round(r.width), h: Math.round(r.height) };
}

const publicCard = (c) => (c ? { rank: c.rank, suit: c.suit } : { faceDown: true });

/** window.table2: the whole state in plain data, rebuilt after every change. */
function publish() {
  const on = game.enabled();
  const r = game.rules;
  window.table2 = {
    ready: true,
    error: null,
    rules: { words: r.words, decks: r.decks, h17: r.h17, das: r.das, surrender: r.surrender, peek: r.peek, payout: r.payout },
    seed: game.seed,
    phase: game.auto ? 'dealer' : game.phase,
    balance: dollars(game.balance),
    bet: dollars(game.phase === 'betting' ? game.bet : game.hands.reduce((s, h) => s + h.bet, 0)),
    lastBet: dollars(game.lastBet),
    dealer: { cards: game.dealerShown.map(publicCard), total: game.dealerTotal, holeHidden: game.holeHidden },
    hands: game.hands.map((h, i) => ({
      cards: h.cards.map(publicCard),
      total: handValue(h.cards).total,
      soft: handValue(h.cards).soft,
      bet: dollars(h.bet),
      doubled: h.doubled,
      surrendered: h.surrendered,
      done: h.done,
      active: i === game.active && game.phase === 'player',
      outcome: h.outcome,
      win: h.outcome ? dollars(h.win) : null,
    })),
    active: game.phase === 'player' ? game.active : -1,
    insurance: game.insurance ? { bet: dollars(game.insurance.bet), win: dollars(game.insurance.win) } : null,
    message: game.message ? { text: game.message.text, net: dollars(game.message.net) } : null,
    shuffle: game.shuffleNotice,
    prompt: promptText(),
    shoe: { decks: r.decks, remaining: game.shoe.remaining, cutAt: game.shoe.cutAt, shuffles: game.shoe.shuffles },
    log: game.log.toJSON(),
    faults: game.log.faults(),
  };
  // Rectangles are measured when read, so they follow the window's width, zoom and scrolling.
  // They are in CSS pixels of the page (from its top-left corner, not the window's); `view`
  // gives the zoom (device pixels per CSS pixel) and the scroll to turn them into screen pixels.
  Object.defineProperty(window.table2, 'buttons', {
    enumerable: true,
    get: () => Object.fromEntries(
      [...buttons].map(([name, el]) => [name, { enabled: on.has(name), label: el.textContent, rect: rectOf(el) }]),
    ),
  });
  Object.defineProperty(window.table2, 'view', {
    enumerable: true,
    get: () => ({ zoom: window.devicePixelRatio, scrollX: Math.round(scrollX), scrollY: Math.round(scrollY), width: innerWidth, height: innerHeight }),
  });
  Object.defineProperty(window.table2, 'rects', {
    enumerable: true,
    get: () => ({
      table: rectOf($('table')),
      dealer: rectOf($('dealer-cards')),
      hands: [...document.querySelectorAll('#hands .hand')].map(rectOf),
      betCircle: rectOf($('bet-circle')),
      message: game.message ? rectOf($('message')) : null,
    }),
  });
}

let timer = null;
function arm() {
  if (timer !== null) return;
  const delay = game.nextDelay();
  if (delay === null) return;
  timer = setTimeout(() => {
    timer = null;
    game.step();
    render();
    arm();
  }, delay);
}

/** The button whose rectangle holds a page point, enabled or not. */
function buttonAt(x, y) {
  for (const [name, el] of buttons) {
    const r = el.getBoundingClientRect();
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return name;
  }
  return null;
}

function onClick(event) {
  if (event.button !== 0) return;
  const el = event.target.closest?.('button[data-name]');
  const name = el && !el.disabled ? el.dataset.name : null;
  if (!name || !game.press(name)) {
    game.log.miss({ x: Math.round(event.pageX), y: Math.round(event.pageY), button: name ?? buttonAt(event.clientX, event.clientY), phase: game.phase });
  }
  render();
  arm();
}

function showError(text) {
  const panel = $('error');
  panel.hidden = false;
  $('app').classList.add('closed');
  for (const b of document.querySelectorAll('button')) b.disabled = true;
  panel.replaceChildren();
  const h = document.createElement('h2');
  h.textContent = 'This table cannot open';
  const p = document.createElement('p');
  p.textContent = text;
  const hint = document.createElement('p');
  hint.innerHTML = 'Example: <code>?rules=1D+H17+NDAS+LS+ENHC+6:5&amp;seed=7&amp;balance=500</code>';
  panel.append(h, p, hint);
  window.table2 = { ready: false, error: text };
}

/** Waits for every card picture, so a screenshot or a read never catches a half-drawn card. */
function preload() {
  const names = ['back'];
  for (const s of 'dhsc') for (const r of ['2', '3', '4', '5', '6', '7', '8', '9', '10', 'J', 'Q', 'K', 'A']) names.push(r + s);
  return Promise.all(
    names.map((n) => {
      const img = new Image();
      img.src = `cards/${n}.svg`;
      return img.decode().catch(() => {});
    }),
  );
}

async function start() {
  let rules;
  try {
    rules = parseRules(params.get('rules') ?? '');
    game = new Table2Game({
      rules,
      seed: params.has('seed') ? numberParam('seed', 1) : Date.now(),
      balance: numberParam('balance', 1000),
      pace: numberParam('pace', 450),
    });
    // stack=8c,8d,10s,...: cards dealt before the shuffled shoe, in order, for recordings and
    // tests that need a given hand (a pair to split, a blackjack) without hunting for a seed.
    if (params.has('stack')) {
      try {
        game.shoe.stack(parseCards(params.get('stack')));
      } catch (e) {
        throw new Error(`"stack=${params.get('stack')}": ${e.message}.`);
      }
    }
  } catch (e) {
    showError(e.message);
    return;
  }
  $('rules-line').textContent = RULE_TEXT(rules);
  const lines = feltLines(rules);
  $('payout-line').textContent = lines.payout;
  $('dealer-rule').textContent = lines.dealer;
  $('insurance-line').textContent = lines.insurance;

  const tray = $('chip-tray');
  for (const v of CHIPS) {
    const b = document.createElement('button');
    b.type = 'button';
    b.className = `chip chip-${v}`;
    b.dataset.name = `chip${v}`;
    b.textContent = String(v);
    tray.append(b);
  }
  for (const name of BUTTONS) buttons.set(name, document.querySelector(`[data-name="${name}"]`));
  document.addEventListener('click', onClick);
  await preload();
  await document.fonts.ready;
  render();
}

start().catch((e) => {
  showError(`The table could not start: ${e.message}`);
  console.error(e);
});
