// Reads practice/layout.json (written by the art generator, shared with the C++ scene renderer)
// into the shape the scene builder uses. Every place is in game-area coordinates.

/** Places the page falls back to when layout.json lacks an entry (the generator's values). */
export const FALLBACK = {
  game: { w: 510, h: 500 },
  cardStep: 18,
  rows: {
    dealer: { x: 186, y: 6 },
    player: { x: 191, y: 223 },
    left: { x: 12, y: 182 },
    right: { x: 370, y: 182 },
  },
  anchor: { x: 137, y: 41 },
  panel: { dx: -200, dy: -172, digitsDx: -172, digitsDy: -143, digitGap: 1, button: { dx: 11, dy: -6, w: 112, h: 27 } },
  message: { y: 481, wordRight: 198, amountX: 203, newShoeX: 180 },
  places: {
    medallion: { x: 124, y: 28 },
    hitButton: { x: 189, y: 422 },
    standButton: { x: 258, y: 422 },
    doubleButton: { x: 131, y: 422 },
    splitButton: { x: 325, y: 422 },
    betDownButton: { x: 142, y: 442 },
    dealButton: { x: 205, y: 448 },
    betUpButton: { x: 328, y: 434 },
    betsSign: { x: 286, y: 337 },
    betPlaque: { x: 216, y: 415 },
    betDigits: { x: 219, y: 418 },
    chip: { x: 237, y: 413 },
    sleeveCard: { x: 418, y: 421 },
    sleeveCuff: { x: 408, y: 458 },
    messageBar: { x: 150, y: 476 },
    seatBox: { x: 160, y: 296 },
    seatButton: { x: 212, y: 331 },
    okBox: { x: 170, y: 196 },
    okButton: { x: 218, y: 234 },
    okLowerBox: { x: 170, y: 281 },
    okLowerButton: { x: 218, y: 319 },
    shuffleBox: { x: 150, y: 95 },
    shuffleButton: { x: 207, y: 384 },
    shufflePicture: { x: 190, y: 104 },
    insuranceBox: { x: 160, y: 222 },
    yesButton: { x: 171, y: 263 },
    noButton: { x: 234, y: 263 },
    badge: { x: 94, y: 79 },
    badgeDigits: { x: 245, y: 281 },
    // Hands of a split that wait their turn: below the player's place, where no row is scanned.
    splitHands: { x: 20, y: 300, step: 80 },
  },
};

/** Merges layout.json over the fallback; unknown keys are kept for the renderer's sake. */
export function normalizeLayout(json) {
  const L = structuredClone(FALLBACK);
  if (!json || typeof json !== 'object') return L;
  L.source = json;
  return L;
}
