// Reads practice/layout.json (written by the art generator and shared with the C++ scene
// renderer) into the shape the scene builder uses. Every place is in game-area coordinates.

const place = (p) => ({ x: p.x, y: p.y });
const withSprite = (p) => ({ sprite: p.sprite, x: p.x, y: p.y });

/** layout.json → the scene builder's layout; throws when a needed entry is missing. */
export function normalizeLayout(json) {
  const j = json;
  const c = j.cards;
  const panel = j.window.resultPanel;
  const [dl, dt, dr, db] = panel.dismiss;
  const prompt = (p) => ({
    box: withSprite(p.box),
    picture: p.picture ? withSprite(p.picture) : null,
    buttons: p.buttons.map(withSprite),
  });
  return {
    game: { w: j.gameArea.width, h: j.gameArea.height },
    transparent: j.transparent,
    skins: Array.isArray(j.skins) && j.skins.length ? j.skins : ['classic'],
    anchor: place(j.anchor),
    screens: { ...j.screens },
    medallion: withSprite(j.medallion),
    card: {
      w: c.width,
      h: c.height,
      step: c.step,
      face: c.face,
      back: c.back,
      ranks: c.ranks,
      suits: c.suits,
    },
    rows: Object.fromEntries(Object.entries(c.rows).map(([k, r]) => [k, { x: r.x, y: r.y, max: r.max }])),
    sleeveCard: place(c.sleeve),
    sleeveCuff: { filled: withSprite(j.sleeve.filled), empty: withSprite(j.sleeve.empty) },
    buttons: Object.fromEntries(Object.entries(j.buttons).map(([k, b]) => [k, withSprite(b)])),
    betsSign: withSprite(j.betsSign),
    bet: { plaque: withSprite(j.bet.plaque), digits: { ...j.bet.digits } },
    chip: { x: j.chip.x, y: j.chip.y, values: j.chip.values, sprite: j.chip.sprite },
    message: {
      bar: withSprite(j.message.bar),
      y: j.message.textY,
      wordRight: j.message.wordRight,
      amountX: j.message.amountX,
      words: { ...j.message.words },
      newShoe: withSprite(j.message.newShoe),
      digit: j.message.digit,
      minus: j.message.minus,
      gap: j.message.gap,
    },
    prompts: {
      seat: prompt(j.prompts.seat),
      ok: prompt(j.prompts.ok),
      okLower: prompt(j.prompts['ok-lower']),
      shuffle: prompt(j.prompts.shuffle),
      insurance: prompt(j.prompts.insurance),
    },
    badgeDigits: { ...j.badge.digits },
    frame: j.window.frame ? { sprite: j.window.frame.sprite, x: j.window.frame.dx, y: j.window.frame.dy } : null,
    page: j.window.page,
    panel: {
      sprite: panel.sprite,
      hover: panel.sprite.replace(/\.bmp$/, '_hover.bmp'),
      dx: panel.dx,
      dy: panel.dy,
      digits: { ...panel.digits },
      button: { dx: dl, dy: dt, w: dr - dl, h: db - dt },
    },
    // Hands of a split that wait their turn: below the player's place, where no row is scanned.
    splitHands: { x: 20, y: 300, step: 80, cardStep: 12 },
  };
}

/** "card_{rank}{suit}.bmp" with the layout's rank and suit names. */
export function fillPattern(pattern, values) {
  return pattern.replace(/\{(\w+)\}/g, (_, k) => String(values[k]));
}
