// Teaching a table map of the second table from recorded frames (table2frames.mjs), as a person
// does in the studio: draw the places on a frame, let `tavrin-studio pictures --map` cut and group
// what they show, name each group once, `learn`. Here the places come from where the page drew
// things in the recorded frames and the names from the frames' truth; nothing is typed.

import fs from 'node:fs';
import path from 'node:path';

/** What a frame can teach: each card's rank in its colour, each suit, each character of the
 * balance and bet at its place, each button state and each flag shown. */
export function featuresOf(truth) {
  const out = new Set();
  for (const c of truth.layout.cards) {
    if (c.card === 'X') {
      out.add('back');
      continue;
    }
    const suit = c.card.slice(-1);
    out.add(`rank:${c.card.slice(0, -1)}:${'dh'.includes(suit) ? 'red' : 'black'}`);
    out.add(`suit:${suit}`);
  }
  // Text is drawn at fractions of a pixel: a right-aligned number's character shows a picture of
  // its own at each place from the right, so each character is a feature at each place.
  for (const t of truth.layout.texts)
    if (t.field === 'balance' || t.field === 'bet') {
      const chars = [...t.text.replace(/\s/g, '')].reverse();
      chars.forEach((ch, i) => out.add(`char:${ch}@${i}`));
    }
  for (const [name, state] of Object.entries(truth.buttons)) out.add(`button:${name}:${state}`);
  for (const f of truth.flags) out.add(`flag:${f}`);
  return out;
}

/**
 * Up to `most` of the frames, chosen first to show together every feature any of them shows: each
 * pick the frame showing the most features not yet picked twice (a picture is learnt from its
 * samples, so a second sample of each is worth having), in recording order on ties.
 */
export function chooseTeachingFrames(frames, most) {
  const left = frames.map((f) => ({ f, features: featuresOf(f) }));
  const count = new Map();
  const chosen = [];
  while (chosen.length < most && left.length) {
    let best = -1;
    let bestGain = 0;
    left.forEach((c, i) => {
      let gain = 0;
      for (const x of c.features) gain += (count.get(x) ?? 0) === 0 ? 10 : (count.get(x) ?? 0) === 1 ? 1 : 0;
      if (gain > bestGain) [best, bestGain] = [i, gain];
    });
    // Past full cover the rest go in recording order: more samples of each picture.
    if (best < 0) best = 0;
    const [c] = left.splice(best, 1);
    for (const x of c.features) count.set(x, (count.get(x) ?? 0) + 1);
    chosen.push(c.f);
  }
  return chosen;
}

const union = (rects) => {
  const x0 = Math.min(...rects.map((r) => r[0]));
  const y0 = Math.min(...rects.map((r) => r[1]));
  const x1 = Math.max(...rects.map((r) => r[0] + r[2]));
  const y1 = Math.max(...rects.map((r) => r[1] + r[3]));
  return [x0, y0, x1 - x0, y1 - y0];
};

/**
 * The map's places, without pictures but the anchor, from where the frames show things: the
 * table is the page block; the dealer's and the player's card regions span the felt's width
 * across the rows their cards were seen in; the balance and bet meters; every button; the
 * shuffle notice and the result message. Numbers drawn beside moving cards (the hands' totals
 * and bets) are left out: no rectangle holds them apart from the cards. Writes DIR/map.json and
 * DIR/pictures/anchor.bmp (cut from `anchorImage`, the first frame's picture). Returns the map.
 */
export function placesMap({ frames, rules, dir, anchorImage, encodeBmp }) {
  const L = frames[0].layout;
  const [tx, ty, tw, th] = L.table;
  const rel = ([x, y, w, h]) => [x - tx, y - ty, w, h];
  const clamp = ([x, y, w, h]) => {
    const x0 = Math.max(0, x);
    const y0 = Math.max(0, y);
    return [x0, y0, Math.min(tw, x + w) - x0, Math.min(th, y + h) - y0];
  };
  const cardsOf = (region) => frames.flatMap((f) => f.layout.cards.filter((c) => c.region === region).map((c) => rel(c.rect)));
  const felt = [40, tw - 80];
  // Card regions hold the cards' top-left index corners, not the whole cards: a corner turned
  // upside down at a card's foot ("9" over "6") is no card. The player's row spans the felt (split
  // hands go out to its sides); the dealer's stays near its cards, clear of the shoe, the prompt
  // and the shuffle notice at the felt's top corners.
  const CORNER = 52;
  const band = (rects, wide) => {
    const u = union(rects.map(([x, y, w]) => [x, y, w, CORNER]));
    const [x, w] = wide ? felt : [u[0] - 90, u[2] + 180];
    return clamp([x, u[1] - 6, w, u[3] + 6]);
  };
  // A number's place is its text's box with a margin, as a person draws it round what it shows.
  const textRect = (field) => {
    const [x, y, w, h] = rel(union(frames.flatMap((f) => f.layout.texts.filter((t) => t.field === field).map((t) => t.rect))));
    return clamp([x - 10, y - 4, w + 20, h + 8]);
  };
  const buttons = {};
  for (const [name, r] of Object.entries(L.buttons)) {
    const [x, y, w, h] = rel(r);
    const place = { rect: [x, y, w, h], click: [x + Math.round(w / 2), y + Math.round(h / 2)] };
    const chip = /^chip-(\d+)$/.exec(name);
    if (chip) place.value = Number(chip[1]);
    buttons[name] = place;
  }
  const flags = {};
  const pictures = { anchor: { file: 'pictures/anchor.bmp' } };
  const shuffleAt = frames.find((f) => f.layout.flags.shuffle);
  if (shuffleAt) {
    flags.shuffle = { rect: rel(shuffleAt.layout.flags.shuffle), picture: 'shuffle' };
    pictures.shuffle = { file: 'pictures/shuffle.bmp' };
  }
  // The result message: the text line inside the box, whose width every message keeps.
  const messages = frames.filter((f) => f.layout.flags.message).map((f) => rel(f.layout.flags.message));
  if (messages.length) {
    const narrowest = messages.reduce((a, b) => (b[2] < a[2] ? b : a));
    for (const name of ['win', 'lose', 'push', 'blackjack']) {
      flags[name] = { rect: narrowest, picture: name };
      pictures[name] = { file: `pictures/${name}.bmp` };
    }
  }
  const [bx, by, bw, bh] = L.brand;
  const map = {
    format: 1,
    name: 'Emerald Room',
    rules,
    find: { titles: ['*Emerald Room*'], size: [tw, th], anchors: [{ picture: 'anchor', at: [bx - tx, by - ty] }] },
    cards: {
      regions: {
        dealer: { rect: band(cardsOf('dealer'), false) },
        player: { rect: band(cardsOf('player'), true), split: 'side-by-side', handGap: 80 },
      },
    },
    numbers: {
      balance: { rect: textRect('balance'), font: 'meter', align: 'right' },
      bet: { rect: textRect('bet'), font: 'meter', align: 'right' },
    },
    buttons,
    flags,
    pictures,
  };
  fs.mkdirSync(path.join(dir, 'pictures'), { recursive: true });
  fs.writeFileSync(
    path.join(dir, 'pictures/anchor.bmp'),
    encodeBmp({ width: bw, height: bh, pixel: (x, y) => anchorImage.pixel(bx + x, by + y) }),
  );
  fs.writeFileSync(path.join(dir, 'map.json'), `${JSON.stringify(map, null, 2)}\n`);
  return map;
}

const inside = ([x, y, w, h], px, py) => px >= x && px < x + w && py >= y && py < y + h;

/**
 * The name of one cut, from its frame's truth; undefined when the truth cannot say. `seen` is
 * one entry of pictures.json ({frame, field, index, x, y}); `cutsInField` how many cuts the
 * field gave in that frame.
 */
export function nameOfCut(part, seen, truth, cutsInField) {
  const px = seen.x + 2;
  const py = seen.y + 2;
  if (part === 'rank' || part === 'suit') {
    // The card on top at the corner: the last drawn of those whose picture holds the point.
    const under = truth.layout.cards.filter((c) => c.region === seen.field && inside(c.rect, px, py));
    const top = under.at(-1);
    if (!top || top.card === 'X') return 'nothing';
    return part === 'rank' ? top.card.slice(0, -1) : top.card.slice(-1);
  }
  if (part === 'back') {
    // A back's cut starts two pixels of border before its pattern.
    const under = truth.layout.cards.filter((c) => c.region === seen.field && inside(c.rect, seen.x + 4, seen.y + 4));
    return under.at(-1)?.card === 'X' ? 'X' : 'nothing';
  }
  if (part === 'char') {
    const text = truth.layout.texts.find((t) => t.field === seen.field);
    if (!text) return 'nothing';
    const chars = text.text.replace(/\s/g, '');
    if (chars.length !== cutsInField) return undefined; // characters that ran together or broke apart
    return chars[chars.length - 1 - seen.index];
  }
  if (part === 'button') return truth.buttons[seen.field];
  if (part === 'flag') return truth.flags.includes(seen.field) ? 'shown' : 'not-shown';
  return undefined;
}

/**
 * Names every group of DIR/pictures.json from the truths of its frames (truthOf(framePath)):
 * the name most of its cuts have. Writes the names back; returns { named, groups, conflicts }:
 * conflicts lists groups whose cuts were not all one thing (the grouping took different
 * pictures for one).
 */
export function namePictures(dir, truthOf) {
  const file = path.join(dir, 'pictures.json');
  const doc = JSON.parse(fs.readFileSync(file, 'utf8'));
  const perField = new Map();
  for (const p of doc.pictures)
    for (const s of p.seen) perField.set(`${s.frame}|${s.field}`, (perField.get(`${s.frame}|${s.field}`) ?? 0) + 1);
  const conflicts = [];
  let named = 0;
  for (const p of doc.pictures) {
    const votes = new Map();
    for (const s of p.seen) {
      const n = nameOfCut(p.part, s, truthOf(s.frame), perField.get(`${s.frame}|${s.field}`));
      if (n !== undefined) votes.set(n, (votes.get(n) ?? 0) + 1);
    }
    const ranked = [...votes].sort((a, b) => b[1] - a[1]);
    if (!ranked.length) continue;
    p.name = ranked[0][0];
    named += 1;
    if (ranked.length > 1) conflicts.push(`${p.file} (${p.part}): ${ranked.map(([n, k]) => `${n} ×${k}`).join(', ')}`);
  }
  fs.writeFileSync(file, JSON.stringify(doc, null, 1));
  return { named, groups: doc.pictures.length, conflicts };
}
