// What the table shows, as a list of sprites at game-area coordinates (x right, y down from the
// game area's top-left; the end-of-game panel reaches above and left of it, so coordinates may be
// negative), plus the rectangles of the controls that a click can hit. No DOM: the page draws
// the list, the tests read it, and the scene file of the C++ renderer is written from it.

import { FACE_DOWN } from './cards.mjs';

import { fillPattern } from './layout.mjs';

/** Sprite file of a card, by the layout's naming ("card_10h.bmp", "card_As.bmp", "card_back.bmp"). */
export function cardSprite(card, L) {
  if (card.rank === FACE_DOWN) return L.card.back;
  return fillPattern(L.card.face, { rank: L.card.ranks[card.rank - 2], suit: L.card.suits[card.suit - 1] ?? L.card.suits[3] });
}

/** Every sprite a scene may name, so the page can load them all before it draws. */
export function allSprites(L) {
  const names = new Set([
    ...Object.values(L.screens), L.medallion.sprite, L.card.back, L.sleeveCuff.filled.sprite,
    L.sleeveCuff.empty.sprite, L.betsSign.sprite, L.bet.plaque.sprite, L.message.bar.sprite,
    L.message.newShoe.sprite, L.message.minus, ...Object.values(L.message.words), L.panel.sprite, L.panel.hover,
  ]);
  if (L.frame) names.add(L.frame.sprite);
  for (const b of Object.values(L.buttons)) names.add(b.sprite);
  for (const p of Object.values(L.prompts)) {
    names.add(p.box.sprite);
    if (p.picture) names.add(p.picture.sprite);
    for (const b of p.buttons) names.add(b.sprite);
  }
  for (let d = 0; d < 10; d += 1)
    for (const pattern of [L.bet.digits.sprite, L.message.digit, L.badgeDigits.sprite, L.panel.digits.sprite])
      names.add(fillPattern(pattern, { d }));
  for (const value of L.chip.values) names.add(fillPattern(L.chip.sprite, { value }));
  for (const rank of L.card.ranks) for (const suit of L.card.suits) names.add(fillPattern(L.card.face, { rank, suit }));
  return [...names];
}

// Controls by prompt, in the order of the layout's buttons.
const PROMPT_CONTROLS = {
  seat: ['sit'],
  ok: ['ok'],
  okLower: ['okLower'],
  shuffle: ['shuffleOk'],
  insurance: ['insuranceYes', 'insuranceNo'],
};
const PLAY_BUTTONS = ['double', 'hit', 'stand', 'split'];
const BET_BUTTONS = ['betDown', 'deal', 'betUp'];

/**
 * Builds the scene for the game's state. `size(name)` gives a sprite's { w, h } (the page knows
 * it from the loaded images, the tests from the files); `L` is the normalised layout.
 * Result: { items: [{ sprite, x, y }], controls: [{ name, x, y, w, h }] }, items in paint order.
 */
export function buildScene(game, L, size) {
  const items = [];
  const controls = [];
  const put = (sprite, x, y) => items.push({ sprite, x, y });
  const control = (name, p) => {
    put(p.sprite, p.x, p.y);
    const s = size(p.sprite);
    controls.push({ name, x: p.x, y: p.y, w: s.w, h: s.h });
  };
  const shown = new Set(game.controls());
  const frame = () => {
    if (L.frame) put(L.frame.sprite, L.frame.x, L.frame.y);
  };

  if (game.phase === 'badge') {
    put(L.screens.badge, 0, 0);
    put(L.medallion.sprite, L.medallion.x, L.medallion.y);
    const amount = game.log.games.at(-1)?.amount ?? game.gameTokens;
    digits(items, L.badgeDigits, amount, size, L.message.minus);
    frame();
    return { items, controls };
  }
  if (game.phase === 'panel') {
    // The waiting screen behind the panel: the badge must be gone, or the badge is all the
    // assistant would see.
    put(L.screens.blank, 0, 0);
    put(L.medallion.sprite, L.medallion.x, L.medallion.y);
    frame();
    const ax = L.anchor.x;
    const ay = L.anchor.y;
    put(game.panelHover ? L.panel.hover : L.panel.sprite, ax + L.panel.dx, ay + L.panel.dy);
    const d = L.panel.digits;
    digits(items, { sprite: d.sprite, x: ax + d.dx, y: ay + d.dy, gap: d.gap, height: d.height }, game.gameTokens, size);
    const b = L.panel.button;
    controls.push({ name: 'panelButton', x: ax + b.dx, y: ay + b.dy, w: b.w, h: b.h });
    return { items, controls };
  }

  put(L.screens.table, 0, 0);
  put(L.medallion.sprite, L.medallion.x, L.medallion.y);
  frame();

  // Cards: the robots' rows, the dealer's, the hand in play at the player's place, and the other
  // hands of a split below it, out of the rows the reader scans.
  const row = (cards, x, y, step = L.card.step) => cards.forEach((c, k) => put(cardSprite(c, L), x + k * step, y));
  row(game.robots.left.cards, L.rows.left.x, L.rows.left.y);
  row(game.robots.right.cards, L.rows.right.x, L.rows.right.y);
  row(game.dealerShown, L.rows.dealer.x, L.rows.dealer.y);
  let parked = 0;
  game.hands.forEach((hand, i) => {
    if (i === game.active) row(hand.cards, L.rows.player.x, L.rows.player.y);
    else {
      const p = L.splitHands;
      row(hand.cards, p.x + parked * p.step, p.y, p.cardStep);
      parked += 1;
    }
  });

  // Up Your Sleeve: the card under the cuff, whose cufflink marks a filled slot.
  if (game.sleeve) put(cardSprite(game.sleeve, L), L.sleeveCard.x, L.sleeveCard.y);
  const cuff = game.sleeve ? L.sleeveCuff.filled : L.sleeveCuff.empty;
  put(cuff.sprite, cuff.x, cuff.y);
  if (game.sleeve && shown.has('sleeve')) {
    const s = size(cardSprite(game.sleeve, L));
    controls.push({ name: 'sleeve', x: L.sleeveCard.x, y: L.sleeveCard.y, w: s.w, h: s.h });
  }

  // The bet: the plaque with the amount, and the chip when the amount is one of the chips (any
  // other label would make the assistant take the amount for that chip's).
  put(L.bet.plaque.sprite, L.bet.plaque.x, L.bet.plaque.y);
  digits(items, L.bet.digits, game.bet, size);
  if (L.chip.values.includes(game.bet)) put(fillPattern(L.chip.sprite, { value: game.bet }), L.chip.x, L.chip.y);

  if (game.phase === 'betting' && !game.prompt) {
    for (const name of BET_BUTTONS) control(name, L.buttons[name]);
    put(L.betsSign.sprite, L.betsSign.x, L.betsSign.y);
  }
  if (game.phase === 'player' && !game.prompt)
    for (const name of PLAY_BUTTONS) if (shown.has(name)) control(name, L.buttons[name]);

  // The message line: a word whose last column is wordRight, and the amount after it.
  const M = L.message;
  put(M.bar.sprite, M.bar.x, M.bar.y);
  const m = game.message;
  if (m?.kind === 'newShoe') put(M.newShoe.sprite, M.newShoe.x, M.newShoe.y);
  else if (m?.kind === 'result') {
    const word = m.amount > 0 ? M.words.win : m.amount < 0 ? M.words.loss : M.words.push;
    put(word, M.wordRight + 1 - size(word).w, M.y);
    digits(items, { sprite: M.digit, x: M.amountX, y: M.y, gap: M.gap }, Math.abs(m.amount), size);
  }

  if (game.prompt) {
    const p = L.prompts[game.prompt];
    put(p.box.sprite, p.box.x, p.box.y);
    if (p.picture) put(p.picture.sprite, p.picture.x, p.picture.y);
    PROMPT_CONTROLS[game.prompt].forEach((name, i) => control(name, p.buttons[i]));
  }
  return { items, controls };
}

/**
 * Draws a number's digits left to right from (at.x, at.y), `at.gap` blank columns apart; with
 * `at.height` the digits stand on a common baseline. A negative value gets the minus sprite.
 */
function digits(items, at, value, size, minusSprite) {
  let x = at.x;
  const gap = at.gap ?? 0;
  const y = (sprite) => (at.height ? at.y + at.height - size(sprite).h : at.y);
  if (value < 0 && minusSprite) {
    items.push({ sprite: minusSprite, x, y: y(minusSprite) });
    x += size(minusSprite).w + gap;
  }
  for (const ch of String(Math.abs(value))) {
    const sprite = fillPattern(at.sprite, { d: ch });
    items.push({ sprite, x, y: y(sprite) });
    x += size(sprite).w + gap;
  }
}

/** The control at game-area point (x, y), or null. Later controls lie above earlier ones. */
export function hitTest(controls, x, y) {
  for (let i = controls.length - 1; i >= 0; i -= 1) {
    const c = controls[i];
    if (x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h) return c.name;
  }
  return null;
}
