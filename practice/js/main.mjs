// The practice table page: loads the layout and the sprites, runs a PracticeGame, draws its scene
// on a canvas at exactly one canvas pixel per screen pixel (at 100 % zoom), turns clicks into
// presses, and offers window.practice for tests.
//
// Page settings come from the address's query: hands (per game, default 10), seed (deals),
// robot / dealer / result / badge (pauses in ms), skin (the look, default classic).

import { PracticeGame } from './game.mjs';
import { buildScene, hitTest, allSprites } from './scene.mjs';
import { normalizeLayout } from './layout.mjs';
import { decodeBmp } from './bmp.mjs';
import { toRendererScene } from './rendererscene.mjs';

const params = new URLSearchParams(location.search);
const num = (key, fallback) => {
  const v = Number(params.get(key));
  return params.has(key) && Number.isFinite(v) && v >= 0 ? v : fallback;
};

// The canvas covers the game area and the margin the end-of-game panel reaches into.
const STAGE = { left: 80, top: 150, right: 30, bottom: 30 };

const status = document.getElementById('status');
const canvas = document.getElementById('stage');
const ctx = canvas.getContext('2d', { alpha: true });

async function loadJson(url) {
  const res = await fetch(url, { cache: 'no-store' });
  if (!res.ok) throw new Error(`${url}: ${res.status}`);
  return res.json();
}

// The skin: one of the folders under skins/ that layout.json lists. Any other name is refused
// before a single sprite is fetched, so the address cannot point the page anywhere else.
const skin = params.get('skin') ?? 'classic';

/** The refusal shown for a skin the table does not have. */
function unknownSkinMessage(name, known) {
  return `Unknown skin "${name}": this table has ${known.join(', ')}.`;
}

const sprites = new Map(); // name → { w, h, canvas }
const missing = new Set();

async function loadSprite(name) {
  if (sprites.has(name) || missing.has(name)) return;
  try {
    const res = await fetch(`skins/${skin}/${name}`, { cache: 'no-store' });
    if (!res.ok) throw new Error(String(res.status));
    const bmp = decodeBmp(new Uint8Array(await res.arrayBuffer()));
    const c = document.createElement('canvas');
    c.width = bmp.width;
    c.height = bmp.height;
    c.getContext('2d').putImageData(new ImageData(bmp.data, bmp.width, bmp.height), 0, 0);
    sprites.set(name, { w: bmp.width, h: bmp.height, canvas: c });
  } catch (e) {
    missing.add(name);
    console.warn(`sprite ${name}: ${e.message}`);
  }
}

function spriteSize(name) {
  const s = sprites.get(name);
  return s ? { w: s.w, h: s.h } : { w: 0, h: 0 };
}

let layout;
let game;
let scene = { items: [], controls: [] };
let timer = null;
const clicks = [];
const keys = [];

function draw() {
  scene = buildScene(game, layout, spriteSize);
  ctx.imageSmoothingEnabled = false;
  ctx.clearRect(0, 0, canvas.width, canvas.height);
  for (const item of scene.items) {
    const s = sprites.get(item.sprite);
    if (s) ctx.drawImage(s.canvas, item.x + STAGE.left, item.y + STAGE.top);
  }
  const hand = game.handNo;
  status.textContent =
    `Game ${game.gameNo} · hand ${hand} of ${game.handsPerGame} · tokens ${game.tokens}` +
    (missing.size ? ` · ${missing.size} sprites missing` : '');
}

/** Runs the table's timed steps (robots, dealer, pauses) one after another. */
function arm() {
  if (timer !== null) return;
  const delay = game.nextDelay();
  if (delay === null) return;
  timer = setTimeout(() => {
    timer = null;
    game.step();
    draw();
    arm();
  }, delay);
}

function gamePoint(event) {
  const r = canvas.getBoundingClientRect();
  // CSS pixels of the canvas are its pixels; at other zooms the browser scales both alike.
  const sx = canvas.width / r.width;
  const sy = canvas.height / r.height;
  return {
    x: Math.floor((event.clientX - r.left) * sx) - STAGE.left,
    y: Math.floor((event.clientY - r.top) * sy) - STAGE.top,
  };
}

function onClick(event) {
  if (event.button !== 0) return;
  const p = gamePoint(event);
  const control = hitTest(scene.controls, p.x, p.y);
  clicks.push({ x: p.x, y: p.y, control, t: Date.now() });
  if (!control || !game.press(control)) {
    game.log.miss(p.x, p.y, { phase: game.phase, prompt: game.prompt, control });
  }
  draw();
  arm();
}

function onMove(event) {
  if (game.phase !== 'panel') return;
  const p = gamePoint(event);
  const hover = hitTest(scene.controls, p.x, p.y) === 'panelButton';
  if (hover !== Boolean(game.panelHover)) {
    game.panelHover = hover;
    draw();
  }
}

async function start() {
  layout = normalizeLayout(await loadJson('layout.json'));
  const choice = document.getElementById('skin');
  for (const name of layout.skins) choice.add(new Option(name, name, false, name === skin));
  if (!layout.skins.includes(skin)) {
    const message = unknownSkinMessage(skin, layout.skins);
    status.textContent = message;
    status.classList.add('refused');
    window.practice = { ready: false, refused: message };
    return;
  }
  document.body.style.backgroundImage = `url("skins/${skin}/page_tile.bmp")`;
  await Promise.all(allSprites(layout).map(loadSprite));
  const hands = num('hands', 10);
  const seed = params.has('seed') ? num('seed', 1) : undefined;
  game = new PracticeGame({
    handsPerGame: hands,
    seed,
    rowLimits: { dealer: layout.rows.dealer.max, user: layout.rows.player.max, seat: Math.min(layout.rows.left.max, layout.rows.right.max) },
    pace: { robot: num('robot', 350), dealer: num('dealer', 450), result: num('result', 2500), badge: num('badge', 3500) },
  });
  canvas.width = layout.game.w + STAGE.left + STAGE.right;
  canvas.height = layout.game.h + STAGE.top + STAGE.bottom;
  canvas.style.width = `${canvas.width}px`;
  canvas.style.height = `${canvas.height}px`;
  canvas.addEventListener('click', onClick);
  canvas.addEventListener('mousemove', onMove);
  window.addEventListener('keydown', (e) => {
    if (e.ctrlKey) keys.push({ key: e.key, t: Date.now(), dpr: window.devicePixelRatio });
  });
  window.addEventListener('practice-redraw', () => { draw(); arm(); });
  document.getElementById('hands').value = String(game.handsPerGame);
  draw();

  window.practice = {
    ready: true,
    skin,
    game,
    stage: STAGE,
    log: () => game.log.toJSON(),
    status: () => ({
      hands: game.log.hands.length,
      gamesEnded: game.log.games.length,
      clicks: clicks.length,
      misses: game.log.misses.length,
      screen: game.phase,
      prompt: game.prompt,
      tokens: game.tokens,
    }),
    clicks: () => clicks.slice(),
    keys: () => keys.slice(),
    scene: () => ({ game: layout.game, stage: STAGE, items: scene.items.map((i) => ({ ...i })) }),
    missingSprites: () => [...missing],
    /** The state as the C++ renderer's scene; the game area's place on the page for the panel. */
    rendererScene: () => {
      const r = canvas.getBoundingClientRect();
      return toRendererScene(game, {
        width: Math.round(r.left + window.scrollX) + canvas.width + 200,
        height: Math.round(r.top + window.scrollY) + canvas.height + 200,
        gameX: Math.round(r.left + window.scrollX) + STAGE.left,
        gameY: Math.round(r.top + window.scrollY) + STAGE.top,
      });
    },
    /** Pixels of a rectangle of the stage in game-area coordinates: RGBA rows, top-down. */
    stagePixels: (x, y, w, h) => Array.from(ctx.getImageData(x + STAGE.left, y + STAGE.top, w, h).data),
    /** Screen position of a spot on the page away from the game, e.g. to hold the mouse on. */
    quietPoint: () => {
      const r = canvas.getBoundingClientRect();
      const z = window.devicePixelRatio;
      const chromeY = window.outerHeight - window.innerHeight * z;
      const x = Math.min(r.right + 60, window.innerWidth - 20);
      const y = Math.min(r.top + 60, window.innerHeight - 20);
      return { x: Math.round(window.screenX + x * z), y: Math.round(window.screenY + chromeY + y * z) };
    },
    /** The game area's pixels as drawn: RGBA rows, top-down, 510 × 500. */
    gamePixels: () => Array.from(ctx.getImageData(STAGE.left, STAGE.top, layout.game.w, layout.game.h).data),
  };
}

start().catch((e) => {
  status.textContent = `The table could not start: ${e.message}`;
  console.error(e);
});
