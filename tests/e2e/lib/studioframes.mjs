// The practice table's game area as the studio's end-to-end cases take it from the page: its
// pixels, what it shows in tavrin-read's form, and BMP files of pictures.

const CHIP_INDEX = { 5: 1, 10: 2, 15: 3, 20: 4, 25: 5, 50: 6 };

/** The page's state as studio labels, in tavrin-read's form; null when it cannot be said exactly. */
export function labelsOf({ scene, exact }, { reach = 5 } = {}) {
  if (!exact || scene.screen === 'blank') return null;
  if (scene.screen === 'badge') return { screen: 'badge', badgeAmount: scene.badgeAmount };
  if (scene.screen !== 'table') return { screen: scene.screen };
  // Rows longer than `reach` (the reader's scan reach) are not labelled exactly: left out.
  if ([scene.dealer, scene.player, scene.left, scene.right].some((r) => r.length > reach)) return null;
  return {
    screen: 'table',
    onTable: true,
    dealer: scene.dealer,
    player: scene.player,
    left: scene.left,
    right: scene.right,
    sleeve: scene.sleeve,
    betting: scene.betting,
    hit: scene.hit,
    stand: scene.stand,
    doubleOffered: !scene.betting && scene.double,
    betAmount: scene.betAmount,
    chipIndex: CHIP_INDEX[scene.chip],
    totalWon: scene.newShoe ? 0 : scene.result ?? 0,
    newShoe: scene.newShoe,
  };
}

/**
 * The game area's pixels as the page drew them (RGBA, top-down), passed as base64 (an array of a
 * million numbers would take a second a frame to cross over), with the page's state.
 */
export async function frameOf(page) {
  const { state, data } = await page.evaluate(() => {
    const p = window.practice;
    const canvas = document.querySelector('canvas');
    const px = canvas.getContext('2d').getImageData(p.stage.left, p.stage.top, 510, 500).data;
    let bin = '';
    for (let i = 0; i < px.length; i += 0x8000) bin += String.fromCharCode.apply(null, px.subarray(i, i + 0x8000));
    return { state: p.rendererScene(), data: btoa(bin) };
  });
  return { state, rgba: Buffer.from(data, 'base64') };
}

/** RGBA game-area pixels as an image { width, height, pixel(x, y) → [r, g, b] }. */
export const picture = (rgba) => ({
  width: 510,
  height: 500,
  pixel: (x, y) => {
    const i = (y * 510 + x) * 4;
    return [rgba[i], rgba[i + 1], rgba[i + 2]];
  },
});

/** An image { width, height, pixel(x, y) → [r, g, b] } as a 24-bit BMP file. */
export function encodeBmp(img) {
  const stride = Math.ceil((img.width * 3) / 4) * 4;
  const b = Buffer.alloc(54 + stride * img.height);
  b.write('BM', 0, 'latin1');
  b.writeUInt32LE(b.length, 2);
  b.writeUInt32LE(54, 10);
  b.writeUInt32LE(40, 14);
  b.writeInt32LE(img.width, 18);
  b.writeInt32LE(img.height, 22);
  b.writeUInt16LE(1, 26);
  b.writeUInt16LE(24, 28);
  b.writeUInt32LE(stride * img.height, 34);
  for (let y = 0; y < img.height; y += 1)
    for (let x = 0; x < img.width; x += 1) {
      const [r, g, bl] = img.pixel(x, y);
      const i = 54 + (img.height - 1 - y) * stride + x * 3;
      b[i] = bl;
      b[i + 1] = g;
      b[i + 2] = r;
    }
  return b;
}
