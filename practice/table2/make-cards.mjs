// Writes the second table's card pictures: cards/<rank><suit>.svg for the 52 faces (2c, 10h,
// Qs, Ad, ...) and cards/back.svg. Run `node practice/table2/make-cards.mjs [DIR]` after changing it;
// the output is committed. Deterministic: the same script writes the same bytes. Suits are
// drawn as paths and the only fonts named are DejaVu Sans and Liberation Serif, which every
// machine the table runs on has, so the pictures look alike wherever they are shown.

import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

// An output folder may be given (the tests compare a fresh run with the committed pictures).
const OUT = process.argv[2] ?? path.join(path.dirname(fileURLToPath(import.meta.url)), 'cards');
const W = 240;
const H = 336;
const RED = '#c3122f';
const BLACK = '#16181d';

// Suit outlines in a 100 x 100 box.
const SUITS = {
  d: { color: RED, shape: '<path d="M50 0L90 50L50 100L10 50Z"/>' },
  h: {
    color: RED,
    shape: '<path d="M50 96C22 72 2 54 2 30C2 13 14 2 29 2C39 2 47 8 50 18C53 8 61 2 71 2C86 2 98 13 98 30C98 54 78 72 50 96Z"/>',
  },
  s: {
    color: BLACK,
    shape:
      '<path d="M50 2C78 28 98 44 98 63C98 78 87 88 73 88C64 88 57 84 53 77C54 87 59 94 68 99L32 99C41 94 46 87 47 77C43 84 36 88 27 88C13 88 2 78 2 63C2 44 22 28 50 2Z"/>',
  },
  c: {
    color: BLACK,
    shape:
      '<circle cx="50" cy="26" r="23"/><circle cx="25" cy="60" r="23"/><circle cx="75" cy="60" r="23"/>' +
      '<path d="M50 40L62 62L38 62Z"/><path d="M50 52C52 78 58 92 68 99L32 99C42 92 48 78 50 52Z"/>',
  },
};
const RANKS = ['2', '3', '4', '5', '6', '7', '8', '9', '10', 'J', 'Q', 'K', 'A'];

// Pip centres on the face (x, y); a pip below the middle is drawn upside down.
const L = 80;
const M = 120;
const R = 160;
const rows4 = [72, 137, 201, 266];
const PIPS = {
  2: [[M, 72], [M, 264]],
  3: [[M, 72], [M, 168], [M, 264]],
  4: [[L, 72], [R, 72], [L, 264], [R, 264]],
  5: [[L, 72], [R, 72], [M, 168], [L, 264], [R, 264]],
  6: [[L, 72], [R, 72], [L, 168], [R, 168], [L, 264], [R, 264]],
  7: [[L, 72], [R, 72], [M, 120], [L, 168], [R, 168], [L, 264], [R, 264]],
  8: [[L, 72], [R, 72], [M, 120], [L, 168], [R, 168], [M, 216], [L, 264], [R, 264]],
  9: [...rows4.flatMap((y) => [[L, y], [R, y]]), [M, 168]],
  10: [...rows4.flatMap((y) => [[L, y], [R, y]]), [M, 104], [M, 232]],
};

const n = (v) => Number(v.toFixed(2));

function pip(suit, x, y, size, flip = false) {
  const s = size / 100;
  const t = flip
    ? `translate(${n(x + size / 2)} ${n(y + size / 2)}) rotate(180) scale(${n(s)})`
    : `translate(${n(x - size / 2)} ${n(y - size / 2)}) scale(${n(s)})`;
  return `<use href="#${suit}" transform="${t}"/>`;
}

/** The index in one corner: rank above, suit below; the other corner is the same turned round. */
function corner(rank, suit) {
  const narrow = rank === '10';
  const text =
    `<text x="28" y="54" text-anchor="middle" font-family="DejaVu Sans" font-weight="bold" ` +
    `font-size="${narrow ? 38 : 44}" letter-spacing="${narrow ? -3 : 0}">${rank}</text>`;
  const mark = pip(suit, 28, 80, 30);
  return `<g>${text}${mark}</g><g transform="rotate(180 ${W / 2} ${H / 2})">${text}${mark}</g>`;
}

function face(rank, suit) {
  const color = SUITS[suit].color;
  let body = '';
  if (PIPS[rank]) {
    const size = PIPS[rank].length >= 9 ? 38 : 44; // room between the middle column and the sides
    body = PIPS[rank].map(([x, y]) => pip(suit, x, y, size, y > 168)).join('');
  } else if (rank === 'A') {
    body = pip(suit, W / 2, H / 2, suit === 's' ? 120 : 92);
  } else {
    // Court cards: a framed panel with the letter, the suit above and below it.
    body =
      `<rect x="52" y="40" width="136" height="256" rx="8" fill="#fbf3dc" stroke="${color}" stroke-width="4"/>` +
      `<rect x="60" y="48" width="120" height="240" rx="5" fill="none" stroke="#d6b25e" stroke-width="3"/>` +
      `<path d="M60 168H180" stroke="#d6b25e" stroke-width="2"/>` +
      pip(suit, 120, 94, 50) +
      pip(suit, 120, 242, 50, true) +
      `<text x="120" y="196" text-anchor="middle" font-family="Liberation Serif" font-weight="bold" ` +
      `font-size="84" fill="${color}" stroke="#fbf3dc" stroke-width="6" paint-order="stroke">${rank}</text>`;
  }
  return (
    `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 ${W} ${H}" width="${W}" height="${H}">\n` +
    `<defs><g id="${suit}">${SUITS[suit].shape}</g></defs>\n` +
    `<rect x="2" y="2" width="${W - 4}" height="${H - 4}" rx="16" fill="#fffefa" stroke="#9a9a9a" stroke-width="3"/>\n` +
    `<g fill="${color}">${corner(rank, suit)}${body}</g>\n` +
    `</svg>\n`
  );
}

function back() {
  return (
    `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 ${W} ${H}" width="${W}" height="${H}">\n` +
    '<defs><pattern id="p" width="24" height="24" patternUnits="userSpaceOnUse">' +
    '<rect width="24" height="24" fill="#7d1423"/><path d="M12 0L24 12L12 24L0 12Z" fill="#a11d31"/>' +
    '<circle cx="12" cy="12" r="3" fill="#e2b868"/></pattern></defs>\n' +
    `<rect x="2" y="2" width="${W - 4}" height="${H - 4}" rx="16" fill="#fffefa" stroke="#9a9a9a" stroke-width="3"/>\n` +
    `<rect x="16" y="16" width="${W - 32}" height="${H - 32}" rx="8" fill="url(#p)" stroke="#e2b868" stroke-width="4"/>\n` +
    `<rect x="26" y="26" width="${W - 52}" height="${H - 52}" rx="5" fill="none" stroke="#e2b868" stroke-width="2"/>\n` +
    `<circle cx="${W / 2}" cy="${H / 2}" r="38" fill="#7d1423" stroke="#e2b868" stroke-width="4"/>\n` +
    `<text x="${W / 2}" y="${H / 2 + 14}" text-anchor="middle" font-family="Liberation Serif" font-weight="bold" font-size="40" fill="#e2b868">T2</text>\n` +
    `</svg>\n`
  );
}

fs.mkdirSync(OUT, { recursive: true });
for (const suit of Object.keys(SUITS))
  for (const rank of RANKS) fs.writeFileSync(path.join(OUT, `${rank}${suit}.svg`), face(rank, suit));
fs.writeFileSync(path.join(OUT, 'back.svg'), back());
console.log(`wrote ${Object.keys(SUITS).length * RANKS.length + 1} pictures to ${OUT}`);
