// Real desktop input and output for the end-to-end tests: windows found with xdotool, clicks and
// keys synthesised through XTest (as a user's would arrive), the pointer's button state from
// xinput, and screen captures with xwd, decoded here.

import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';

export class Desktop {
  constructor(env) {
    this.env = env;
  }

  run(cmd, args, { allowFail = false } = {}) {
    const r = spawnSync(cmd, args, { env: this.env, encoding: 'utf8', timeout: 15000 });
    if (r.status !== 0 && !allowFail) throw new Error(`${cmd} ${args.join(' ')} failed: ${r.stderr || r.status}`);
    return r.status === 0 ? r.stdout : '';
  }

  xdotool(...args) {
    return this.run('xdotool', args.map(String));
  }

  /** Visible windows whose title matches the regular expression text, as X ids. */
  findWindows(nameRegex) {
    return this.run('xdotool', ['search', '--onlyvisible', '--name', nameRegex], { allowFail: true })
      .split('\n')
      .filter(Boolean)
      .map(Number);
  }

  /** The windows whose title matches, or null while there is none (for polling). */
  someWindows(nameRegex) {
    const list = this.findWindows(nameRegex);
    return list.length ? list : null;
  }

  /**
   * A window's contents on the screen, where X puts them: { x, y, width, height }. From xwininfo:
   * xdotool's geometry adds the window's offset inside its manager's frame a second time.
   */
  geometry(id) {
    const out = this.run('xwininfo', ['-id', String(id)]);
    const n = (label) => Number((out.match(new RegExp(`${label}:\\s*(-?\\d+)`)) ?? [])[1]);
    return { x: n('Absolute upper-left X'), y: n('Absolute upper-left Y'), width: n('Width'), height: n('Height') };
  }

  activate(id) {
    this.run('xdotool', ['windowactivate', '--sync', String(id)], { allowFail: true });
  }

  /** The window that has the keyboard focus, as an X id (0 when none is known). */
  activeWindow() {
    return Number(this.run('xdotool', ['getactivewindow'], { allowFail: true }).trim()) || 0;
  }

  // Moves go without --sync: it waits for a motion event, which never comes when the pointer is
  // already there or is moved again by someone else first. XTest events are handled in order, so
  // a press sent after a move lands where the move put the pointer.
  move(x, y) {
    this.xdotool('mousemove', Math.round(x), Math.round(y));
  }

  click(x, y) {
    this.xdotool('mousemove', Math.round(x), Math.round(y), 'click', 1);
  }

  buttonDown(x, y) {
    this.xdotool('mousemove', Math.round(x), Math.round(y), 'mousedown', 1);
  }

  buttonUp() {
    this.xdotool('mouseup', 1);
  }

  key(...keys) {
    this.xdotool('key', '--clearmodifiers', ...keys);
  }

  /**
   * The pointer buttons that are down now (numbers), over every slave pointer: synthesised input
   * (XTest, as the program and this test send it) and the server's own mouse. xinput cannot query
   * the master pointer itself.
   */
  buttonsDown() {
    const list = this.run('xinput', ['list']);
    const ids = [...list.matchAll(/↳ .*?pointer.*?id=(\d+)|↳ .*?mouse.*?id=(\d+)/gi)].map((m) => m[1] ?? m[2]);
    if (ids.length === 0) throw new Error(`no pointer devices in:\n${list}`);
    const down = new Set();
    for (const id of ids) {
      const out = this.run('xinput', ['--query-state', id], { allowFail: true });
      for (const m of out.matchAll(/button\[(\d+)\]=down/g)) down.add(Number(m[1]));
    }
    return [...down].sort();
  }

  /** The whole screen as { width, height, pixel(x, y) → [r, g, b] }. */
  capture() {
    const buf = execFileSync('xwd', ['-root', '-silent'], { env: this.env, maxBuffer: 64 << 20 });
    return decodeXwd(buf);
  }
}

/** Decodes an xwd dump of a 24- or 32-bit TrueColor screen. */
export function decodeXwd(buf) {
  const u32 = (i) => buf.readUInt32BE(i * 4);
  const headerSize = u32(0);
  const width = u32(4);
  const height = u32(5);
  const byteOrder = u32(7); // 0: least significant byte first
  const bitsPerPixel = u32(11);
  const bytesPerLine = u32(12);
  const masks = [u32(14), u32(15), u32(16)];
  const ncolors = u32(19);
  if (bitsPerPixel !== 32 && bitsPerPixel !== 24) throw new Error(`xwd: ${bitsPerPixel} bits per pixel not handled`);
  const data = headerSize + ncolors * 12;
  const shifts = masks.map((m) => Math.log2(m & -m));
  const bytes = bitsPerPixel / 8;
  const read =
    byteOrder === 0
      ? (i) => buf.readUIntLE(i, bytes)
      : (i) => buf.readUIntBE(i, bytes);
  return {
    width,
    height,
    pixel(x, y) {
      const v = read(data + y * bytesPerLine + x * bytes);
      return masks.map((m, k) => (v & m) >>> shifts[k]);
    },
  };
}

/** A 24- or 32-bit uncompressed BMP as { width, height, pixel(x, y) → [r, g, b] } (top-down y). */
export function readBmp(file) {
  const b = fs.readFileSync(file);
  if (b.toString('latin1', 0, 2) !== 'BM') throw new Error(`${file}: not a BMP`);
  const offset = b.readUInt32LE(10);
  const width = b.readInt32LE(18);
  const rawHeight = b.readInt32LE(22);
  const bpp = b.readUInt16LE(28);
  if (bpp !== 24 && bpp !== 32) throw new Error(`${file}: ${bpp}-bit BMP not handled`);
  const height = Math.abs(rawHeight);
  const stride = Math.ceil((width * bpp) / 32) * 4;
  const bytes = bpp / 8;
  return {
    width,
    height,
    pixel(x, y) {
      const row = rawHeight > 0 ? height - 1 - y : y;
      const i = offset + row * stride + x * bytes;
      return [b[i + 2], b[i + 1], b[i]];
    },
  };
}

/**
 * Finds `tmpl` inside `rect` of `image` (per-channel tolerance, white template pixels ignored);
 * returns the top-left { x, y } of the first match or null.
 */
export function findTemplate(image, tmpl, rect, tolerance = 8) {
  const x1 = Math.min(rect.x + rect.width, image.width) - tmpl.width;
  const y1 = Math.min(rect.y + rect.height, image.height) - tmpl.height;
  const t = [];
  for (let ty = 0; ty < tmpl.height; ty += 1)
    for (let tx = 0; tx < tmpl.width; tx += 1) {
      const p = tmpl.pixel(tx, ty);
      if (!(p[0] === 255 && p[1] === 255 && p[2] === 255)) t.push([tx, ty, p]);
    }
  if (t.length === 0) return null;
  for (let y = Math.max(0, rect.y); y <= y1; y += 1)
    for (let x = Math.max(0, rect.x); x <= x1; x += 1) {
      let ok = true;
      for (const [tx, ty, p] of t) {
        const q = image.pixel(x + tx, y + ty);
        if (Math.abs(q[0] - p[0]) > tolerance || Math.abs(q[1] - p[1]) > tolerance || Math.abs(q[2] - p[2]) > tolerance) {
          ok = false;
          break;
        }
      }
      if (ok) return { x, y };
    }
  return null;
}
