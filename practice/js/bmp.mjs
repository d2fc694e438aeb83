// Decodes the art's uncompressed 24- and 32-bit BMP sprites into RGBA pixels, with the
// transparent key colour (pure magenta) given alpha 0. Decoding here rather than through an
// <img> keeps every pixel exactly as the file has it.

export const CLEAR = [255, 0, 255];

/** bytes: Uint8Array of a BMP file → { width, height, data: Uint8ClampedArray RGBA }, or throws. */
export function decodeBmp(bytes) {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  if (bytes[0] !== 0x42 || bytes[1] !== 0x4d) throw new Error('not a BMP file');
  const offset = view.getUint32(10, true);
  const width = view.getInt32(18, true);
  const rawHeight = view.getInt32(22, true);
  const bpp = view.getUint16(28, true);
  const compression = view.getUint32(30, true);
  if ((bpp !== 24 && bpp !== 32) || (compression !== 0 && compression !== 3)) throw new Error(`BMP of ${bpp} bits, compression ${compression}`);
  if (width <= 0 || rawHeight === 0 || width > 8192 || Math.abs(rawHeight) > 8192) throw new Error('BMP size out of range');
  const height = Math.abs(rawHeight);
  const stride = Math.ceil((width * bpp) / 32) * 4;
  if (offset + stride * height > bytes.length) throw new Error('BMP file is cut short');
  const step = bpp / 8;
  const data = new Uint8ClampedArray(width * height * 4);
  for (let y = 0; y < height; y += 1) {
    const src = offset + (rawHeight > 0 ? height - 1 - y : y) * stride;
    for (let x = 0; x < width; x += 1) {
      const i = src + x * step;
      const o = (y * width + x) * 4;
      const [r, g, b] = [bytes[i + 2], bytes[i + 1], bytes[i]];
      data[o] = r;
      data[o + 1] = g;
      data[o + 2] = b;
      data[o + 3] = r === CLEAR[0] && g === CLEAR[1] && b === CLEAR[2] ? 0 : 255;
    }
  }
  return { width, height, data };
}
