// The table's state as a scene description of the C++ scene renderer (tavrin-render), so that a
// test can have both draw the same screen and compare the pixels. `exact` is false when the page
// shows something such a description cannot say (a split hand waiting, a bet without a chip, a
// negative badge amount, the panel button lit by the pointer).

import { FACE_DOWN } from './cards.mjs';

const RANKS = { 11: 'J', 12: 'Q', 13: 'K', 14: 'A' };
const SUITS = { 1: 'd', 2: 'h', 3: 's', 4: 'c' };
const PROMPT_SCREENS = { seat: 'seat', ok: 'ok', okLower: 'ok-lower', shuffle: 'shuffle', insurance: 'insurance' };
const CHIPS = [5, 10, 15, 20, 25, 50];

export const cardNotation = (c) => (c.rank === FACE_DOWN ? 'X' : `${RANKS[c.rank] ?? c.rank}${SUITS[c.suit]}`);

/** window: { width, height, gameX, gameY } of the page around the game, for the panel. */
export function toRendererScene(game, window = { width: 1280, height: 900, gameX: 380, gameY: 200 }) {
  const cards = (list) => list.map(cardNotation);
  const controls = game.prompt ? [] : game.controls();
  const scene = {
    screen: PROMPT_SCREENS[game.prompt] ?? 'table',
    dealer: cards(game.dealerShown),
    player: cards(game.activeHand?.cards ?? []),
    left: cards(game.robots.left.cards),
    right: cards(game.robots.right.cards),
    sleeve: game.sleeve ? cardNotation(game.sleeve) : null,
    betting: game.phase === 'betting' && !game.prompt,
    hit: controls.includes('hit'),
    stand: controls.includes('stand'),
    double: controls.includes('double'),
    split: controls.includes('split'),
    betAmount: game.bet,
    chip: CHIPS.includes(game.bet) ? game.bet : 5,
    result: game.message?.kind === 'result' ? game.message.amount : null,
    lossWord: true,
    newShoe: game.message?.kind === 'newShoe',
    badgeAmount: 0,
  };
  let exact = CHIPS.includes(game.bet) && game.hands.length <= 1;
  if (game.phase === 'badge') {
    const amount = game.log.games.at(-1)?.amount ?? game.gameTokens;
    Object.assign(scene, { screen: 'badge', badgeAmount: Math.max(0, amount) });
    exact = amount >= 0;
  } else if (game.phase === 'panel') {
    Object.assign(scene, { screen: 'blank', window: { ...window, resultPanel: game.gameTokens } });
    exact = !game.panelHover;
  }
  return { scene, exact };
}
