// What the table shows, as a list of sprites at game-area coordinates (x right, y down from the
// game area's top-left; the end-of-game panel reaches above and left of it, so coordinates may be
// negative), plus the rectangles of the controls that a click can hit. No DOM: the page draws
// the list, the tests read it, and the scene file of the C++ renderer is written from it.

import { FACE_DOWN } from './cards.mjs';
import { CHIP_LABELS } from './game.mjs';

const RANK_NAME = { 11: 'j', 12: 'q', 13: 'k', 14: 'a' };
const SUIT_NAME = { 1: 'd', 2: 'h', 3: 's', 4: 'c' };

/** Sprite file of a card: "card_10h.bmp", "card_as.bmp", "card_back.bmp". */
export function cardSprite(card) {
  if (card.rank === FACE_DOWN) return 'card_back.bmp';
  return `card_${RANK_NAME[card.rank] ?? card.rank}${SUIT_NAME[card.suit] ?? 'c'}.bmp`;
}

const PROMPT_BUTTONS = {
  seat: [['sit', 'seatButton', 'prompt_button_sit.bmp']],
  ok: [['ok', 'okButton', 'prompt_button_ok.bmp']],
  okLower: [['okLower', 'okLowerButton', 'prompt_button_ok.bmp']],
  shuffle: [['shuffleOk', 'shuffleButton', 'prompt_button_ok.bmp']],
  insurance: [
    ['insuranceYes', 'yesButton', 'prompt_button_yes.bmp'],
    ['insuranceNo', 'noButton', 'prompt_button_no.bmp'],
  ],
};
const PROMPT_BOX = { seat: 'seatBox', ok: 'okBox', okLower: 'okLowerBox', shuffle: 'shuffleBox', insurance: 'insuranceBox' };
const PROMPT_SPRITE = { seat: 'prompt_seat.bmp', ok: 'prompt_ok.bmp', okLower: 'prompt_ok-lower.bmp', shuffle: 'prompt_shuffle.bmp', insurance: 'prompt_insurance.bmp' };

const PLAY_BUTTONS = [
  ['double', 'doubleButton', 'button_double.bmp'],
  ['hit', 'hitButton', 'button_hit.bmp'],
  ['stand', 'standButton', 'button_stand.bmp'],
  ['split', 'splitButton', 'button_split.bmp'],
];
const BET_BUTTONS = [
  ['betDown', 'betDownButton', 'button_betdown.bmp'],
  ['deal', 'dealButton', 'button_deal.bmp'],
  ['betUp', 'betUpButton', 'button_betup.bmp'],
];

/**
 * Builds the scene for the game's state. `size(name)` gives a sprite's { w, h } (the page knows
 * it from the loaded images, the tests from a table); `L` is the normalised layout.
 * Result: { items: [{ sprite, x, y }], controls: [{ name, x, y, w, h }] }, items in paint order.
 */
export function buildScene(game, L, size) {
  const items = [];
  const controls = [];
  const put = (sprite, x, y) => items.push({ sprite, x, y });
  const button = (name, place, sprite) => {
    const p = L.places[place];
    put(sprite, p.x, p.y);
    const s = size(sprite);
    controls.push({ name, x: p.x, y: p.y, w: s.w, h: s.h });
  };
  const shown = new Set(game.controls());

  if (game.phase === 'badge' || game.phase === 'panel') {
    put('badge_screen.bmp', 0, 0);
    put('medallion.bmp', L.places.medallion.x, L.places.medallion.y);
    digits(items, 'gold_digit_', game.log.games.at(-1)?.amount ?? game.gameTotal, L.places.badgeDigits, size, 1, 'message_minus.bmp');
    if (game.phase === 'panel') {
      const ax = L.anchor.x;
      const ay = L.anchor.y;
      put(game.panelHover ? 'result_panel_hover.bmp' : 'result_panel.bmp', ax + L.panel.dx, ay + L.panel.dy);
      digits(items, 'result_digit_', Math.abs(game.gameTotal), { x: ax + L.panel.digitsDx, y: ay + L.panel.digitsDy }, size, L.panel.digitGap);
      const b = L.panel.button;
      controls.push({ name: 'panelButton', x: ax + b.dx, y: ay + b.dy, w: b.w, h: b.h });
    }
    return { items, controls };
  }

  put('table.bmp', 0, 0);
  put('medallion.bmp', L.places.medallion.x, L.places.medallion.y);

  // Cards: the dealer's row, the robots' rows, the hand in play at the player's place, and the
  // other hands of a split below it, out of the rows the reader scans.
  const row = (cards, r) => cards.forEach((c, k) => put(cardSprite(c), r.x + k * L.cardStep, r.y));
  row(game.dealerShown, L.rows.dealer);
  row(game.robots.left.cards, L.rows.left);
  row(game.robots.right.cards, L.rows.right);
  let parked = 0;
  game.hands.forEach((hand, i) => {
    if (i === game.active) row(hand.cards, L.rows.player);
    else {
      const p = L.places.splitHands;
      row(hand.cards, { x: p.x + parked * p.step, y: p.y });
      parked += 1;
    }
  });

  // Bet: the plaque with the amount, and the chip when the amount is one of the chips.
  if (game.phase !== 'seat' && game.phase !== 'shuffle') {
    put('bet_plaque.bmp', L.places.betPlaque.x, L.places.betPlaque.y);
    digits(items, 'bet_digit_', game.bet, L.places.betDigits, size, 1);
    if (CHIP_LABELS.includes(game.bet)) put(`chip_${game.bet}.bmp`, L.places.chip.x, L.places.chip.y);
  }

  // Up Your Sleeve: the card above the cuff, whose cufflink marks a filled slot.
  if (game.sleeve) put(cardSprite(game.sleeve), L.places.sleeveCard.x, L.places.sleeveCard.y);
  put(game.sleeve ? 'sleeve_cuff.bmp' : 'sleeve_cuff_empty.bmp', L.places.sleeveCuff.x, L.places.sleeveCuff.y);
  if (game.sleeve && shown.has('sleeve')) {
    const p = L.places.sleeveCard;
    const s = size(cardSprite(game.sleeve));
    controls.push({ name: 'sleeve', x: p.x, y: p.y, w: s.w, h: s.h });
  }

  if (game.phase === 'betting' && !game.prompt) {
    put('bets_sign.bmp', L.places.betsSign.x, L.places.betsSign.y);
    for (const [name, place, sprite] of BET_BUTTONS) button(name, place, sprite);
  }
  if (game.phase === 'player' && !game.prompt)
    for (const [name, place, sprite] of PLAY_BUTTONS) if (shown.has(name)) button(name, place, sprite);

  // The message line: a word ending at a fixed column and the amount after it.
  put('message_bar.bmp', L.places.messageBar.x, L.places.messageBar.y);
  const m = game.message;
  if (m?.kind === 'newShoe') put('message_new_shoe_in_play.bmp', L.message.newShoeX, L.message.y);
  else if (m?.kind === 'result') {
    const word = m.amount > 0 ? 'message_you_win.bmp' : m.amount < 0 ? 'message_you_lose.bmp' : 'message_push.bmp';
    put(word, L.message.wordRight - size(word).w, L.message.y);
    if (m.amount !== 0) digits(items, 'message_digit_', Math.abs(m.amount), { x: L.message.amountX, y: L.message.y }, size, 1);
  }

  if (game.prompt) {
    const box = L.places[PROMPT_BOX[game.prompt]];
    put(PROMPT_SPRITE[game.prompt], box.x, box.y);
    if (game.prompt === 'shuffle') put('shuffle_picture.bmp', L.places.shufflePicture.x, L.places.shufflePicture.y);
    for (const [name, place, sprite] of PROMPT_BUTTONS[game.prompt]) button(name, place, sprite);
  }
  return { items, controls };
}

/** Draws a number's digits left to right from `at`, `gap` blank columns apart. */
function digits(items, prefix, value, at, size, gap, minusSprite) {
  let x = at.x;
  if (value < 0 && minusSprite) {
    items.push({ sprite: minusSprite, x, y: at.y });
    x += size(minusSprite).w + gap;
  }
  for (const ch of String(Math.abs(value))) {
    const sprite = `${prefix}${ch}.bmp`;
    items.push({ sprite, x, y: at.y });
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
