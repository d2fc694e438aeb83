// One run of the real program against the practice table: an X display (a private Xvfb with
// openbox, or the caller's), the page's server, Chromium showing the table, and the program
// started from a folder of its own with a prepared settings file. The end-to-end test and the
// demo both drive it.

import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { spawn, spawnSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { startDisplay } from './display.mjs';
import { launchBrowser } from './browser.mjs';
import { Desktop, readBmp, findTemplate } from './x11.mjs';

export const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../..');
export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The state and data homes this process was started with: a case that sets its own (in
// process.env or the session's env) keeps it; the others get folders of their own.
const INHERITED_HOMES = { XDG_STATE_HOME: process.env.XDG_STATE_HOME, XDG_DATA_HOME: process.env.XDG_DATA_HOME };

/** Exit status of a case that cannot run here (ctest's SKIP_RETURN_CODE). */
export const SKIP = 77;

/** The command line's `--name value` pairs, as an object. */
export function caseArgs(argv = process.argv.slice(2)) {
  return Object.fromEntries(argv.reduce((pairs, a, i, all) => (a.startsWith('--') ? [...pairs, [a.slice(2), all[i + 1]]] : pairs), []));
}

/** Ends the process as skipped unless every file named exists (the programs a case needs). */
export function skipUnlessBuilt(files) {
  for (const need of files) {
    if (!fs.existsSync(need)) {
      console.log(`SKIP: ${need} is not built yet`);
      process.exit(SKIP);
    }
  }
}

/** Settings the program starts with in the tests and the demo (the "OPTIONS" section). */
export const DEFAULT_SETTINGS = {
  PlayWithRobot: 1,
  bMeldImmediately: 3, // Bet Value 15
  CardCount: 0,
  bSaveGoldCards: 0,
  AlwaysOnTop: 1,
  AlwaysHint: 1,
  MinimizeToTray: 0,
  AlwaysPlayAgain: 1,
  PlayTime: 0,
  PlaySoundStartup2: 0,
  PlaySpeed: 300,
  SplitAAOnly: 0,
  BuyInsurance: 0,
  UseWild: 1,
  value1: 0,
};

// The Start/Stop button's faces: AUTOPLAY (normal, hover, pressed) and STOP.
const START_FACES = [56, 54, 55];
const STOP_FACES = [70, 71, 72];

export async function waitFor(what, fn, timeoutMs, stepMs = 250) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const v = await fn();
    if (v) return v;
    if (Date.now() > end) throw new Error(`timed out after ${timeoutMs / 1000}s waiting for ${what}`);
    await sleep(stepMs);
  }
}

export class Session {
  /**
   * program: path of the built program; artifacts: folder for its log and pictures;
   * settings: the OPTIONS to start it with; log: progress printer; ownHomes: the program keeps
   * its log and hand history in the artifacts folder (state/, data/) rather than the user's, so
   * that cases running at once never share them (a case that sets either home keeps its own).
   */
  constructor({ program, artifacts, settings = DEFAULT_SETTINGS, log = () => {}, ownHomes = false }) {
    this.programPath = program;
    this.artifacts = artifacts;
    this.ownHomes = ownHomes;
    this.settings = settings;
    this.log = log;
    fs.mkdirSync(artifacts, { recursive: true });
  }

  /**
   * Starts the display (own Xvfb unless useDisplay names one), the server and the browser at
   * the table. query: the page's settings; zoomed: start the page at 125 % and scrolled;
   * at: the browser window's top-left corner.
   */
  async open({ query = 'hands=12&seed=20261212&result=1600&badge=3000', zoomed = false, useDisplay = null, at = { x: 0, y: 0 } } = {}) {
    if (useDisplay) this.env = { ...process.env, DISPLAY: useDisplay };
    else {
      this.display = await startDisplay();
      this.env = this.display.env;
    }
    this.desktop = new Desktop(this.env);
    const { listen } = await import(path.join(ROOT, 'practice/server.mjs'));
    this.server = await listen(0);
    this.browser = await launchBrowser(this.env, `${this.server.url}?${query}`, { ...at, width: 1150, height: 1000 });
    this.page = this.browser.page;
    await this.page.waitForFunction(() => window.practice?.ready === true, null, { timeout: 20000 });
    [this.browserWin] = await waitFor('the browser window', () => this.desktop.someWindows('Practice'), 15000);
    this.desktop.activate(this.browserWin);
    if (zoomed) {
      this.desktop.key('ctrl+plus');
      await sleep(300);
      this.desktop.key('ctrl+plus');
      await waitFor('125 % zoom', () => this.page.evaluate(() => Math.abs(window.devicePixelRatio - 1.25) < 0.01), 5000);
      // Scrolled so the whole game stays in view at both zooms, away from where it starts.
      await this.page.evaluate(() => window.scrollTo(80, 100));
    }
  }

  /**
   * The program in a folder of its own, so that its settings file is the prepared one. args: its
   * command line (Qt's own options included).
   */
  async startProgram(args = []) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tavrin-e2e-prog-'));
    const exe = path.join(dir, 'tavrin');
    fs.copyFileSync(this.programPath, exe);
    fs.chmodSync(exe, 0o755);
    const lines = ['[OPTIONS]', ...Object.entries(this.settings).map(([k, v]) => `${k}=${v}`), ''];
    fs.writeFileSync(path.join(dir, 'Tavrin.ini'), lines.join('\n'));
    const out = fs.openSync(path.join(this.artifacts, 'program.log'), 'w');
    const env = { ...this.env };
    if (this.ownHomes) {
      for (const [key, sub] of [['XDG_STATE_HOME', 'state'], ['XDG_DATA_HOME', 'data']]) {
        if (env[key] !== undefined && env[key] !== INHERITED_HOMES[key]) continue;
        env[key] = path.join(this.artifacts, sub);
        fs.mkdirSync(env[key], { recursive: true });
      }
    }
    const child = spawn(exe, args, { cwd: dir, env, stdio: ['ignore', out, out] });
    const exited = new Promise((resolve) => child.once('exit', (code, signal) => resolve({ code, signal, at: Date.now() })));
    this.program = { child, dir, exited };
    [this.win] = await waitFor('the program window', () => this.desktop.someWindows('^Tavrin'), 20000);
    if (this.display) {
      // On the display of this run a manager runs (display.mjs): one that does not take the window
      // is a fault here, not a mystery at Esc minutes later.
      await waitFor('the window manager to manage the program window', () => this.managed(), 20000).catch((e) => {
        throw new Error(`${e.message}${this.displayProblem()}`);
      });
    }
    this.desktop.run('xdotool', ['windowmove', String(this.win), '1180', '40'], { allowFail: true });
    this.log(`program window ${this.win}`);
    // The program makes itself the foreground window as it starts; only after that may the
    // browser be brought up, or the program would take the focus back from it. The program takes
    // the foremost browser window: give the search (and the zoom reset, three seconds after the
    // window is found) time to run.
    await waitFor('the program in the foreground', () => this.desktop.activeWindow() === this.win, 5000).catch(() =>
      this.log('the program did not take the focus as it started'),
    );
    this.focusBrowser();
    await sleep(5000);
  }

  /** Whether a window manager has taken the program window (managers set WM_STATE on theirs). */
  managed() {
    return /window state: (Normal|Iconic)/.test(this.desktop.run('xprop', ['-id', String(this.win), 'WM_STATE'], { allowFail: true }));
  }

  /** What went wrong with this run's own display, as a clause to append to an error; or ''. */
  displayProblem() {
    const problem = this.display?.problem();
    return problem ? ` (${problem})` : '';
  }

  /** Gives the browser the keyboard focus again, as a user clicking on it would. */
  focusBrowser() {
    if (this.desktop.activeWindow() !== this.browserWin) this.desktop.activate(this.browserWin);
  }

  /** Finds one of the program's button faces (res/bitmaps/<id>.bmp) on the screen near its window. */
  findFace(ids) {
    const g = this.desktop.geometry(this.win);
    const shot = this.desktop.capture();
    for (const id of ids) {
      const file = path.join(ROOT, 'res/bitmaps', `${id}.bmp`);
      if (!fs.existsSync(file)) continue;
      const face = readBmp(file);
      const at = findTemplate(shot, face, { x: g.x - 10, y: g.y - 40, width: g.width + 20, height: g.height + 50 });
      if (at) return { x: at.x + face.width / 2, y: at.y + face.height / 2, how: `face ${id}` };
    }
    return null;
  }

  /**
   * Clicks Start for real and waits for the button to show STOP. The program ignores Start until
   * it has found the game window, so a press that did not take is repeated a few times.
   */
  async pressStart() {
    for (let attempt = 1; attempt <= 5; attempt += 1) {
      let btn = this.findFace(START_FACES);
      if (!btn) {
        // The dialog template's place of the button (77, 147, 71, 18 dialog units at 1.5 × 1.625).
        const g = this.desktop.geometry(this.win);
        btn = { x: g.x + (77 + 71 / 2) * 1.5, y: g.y + (147 + 18 / 2) * 1.625, how: 'dialog units' };
      }
      this.log(`Start at (${Math.round(btn.x)}, ${Math.round(btn.y)}) by ${btn.how}`);
      // Off the button after the click, so its face is not the hover face. Both go in one xdotool
      // command: the program clicks the game within moments of Start, and a move sent on its own
      // could land between its move to a button and its press there, sending that press astray.
      const [x, y] = [Math.round(btn.x), Math.round(btn.y)];
      this.desktop.xdotool('mousemove', x, y, 'click', 1, 'mousemove', x, y + 200);
      for (let i = 0; i < 8; i += 1) {
        await sleep(250);
        if (this.findFace(STOP_FACES)) return;
      }
      this.log('Start did not take yet; the program may still be looking for the game');
      await sleep(2000);
    }
    throw new Error('the program did not start auto-play after five presses of Start');
  }

  status() {
    return this.page.evaluate(() => window.practice.status());
  }

  handLog() {
    return this.page.evaluate(() => window.practice.log());
  }

  /** Waits until `done(status)` holds, failing when nothing moves on the page for a minute. */
  async waitForPlay(what, done, timeoutMs) {
    let last = { hands: -1, clicks: -1 };
    let lastChange = Date.now();
    return waitFor(
      what,
      async () => {
        const s = await this.status();
        if (s.hands !== last.hands || s.clicks !== last.clicks) {
          if (s.hands !== last.hands) this.log(`hands ${s.hands}, games ended ${s.gamesEnded}, screen ${s.screen}`);
          last = s;
          lastChange = Date.now();
        }
        if (Date.now() - lastChange > 60000) throw new Error(`no play for 60 s (screen ${s.screen}, prompt ${s.prompt})`);
        return done(s);
      },
      timeoutMs,
      500,
    );
  }

  /**
   * Presses Esc in the program's window and checks that the program ends within 5 s of it, with
   * no mouse button left down.
   */
  async escAndExit() {
    const { desktop, win } = this;
    // While it plays, the program brings the game window to the front before every step, so the
    // focus may go back to the browser at any moment. The activation and the key go in one xdotool
    // command, and a key that went to the browser instead (where Esc does nothing) is sent again.
    let sentAt = null;
    let done = null;
    for (let attempt = 0; attempt < 20 && !done; attempt += 1) {
      const r = spawnSync('xdotool', ['windowactivate', '--sync', String(win), 'key', 'Escape'], {
        env: desktop.env,
        timeout: 2000,
      });
      if (r.status !== 0) continue;
      sentAt = sentAt ?? Date.now(); // the exit is timed from the first key that was sent
      done = await Promise.race([this.program.exited, sleep(1000).then(() => null)]);
    }
    if (sentAt === null) {
      const managed = this.managed() ? 'managed' : 'not managed by the window manager';
      throw new Error(`the program window (${managed}) never became active for Esc${this.displayProblem()}`);
    }
    done = done ?? (await Promise.race([this.program.exited, sleep(6000).then(() => null)]));
    if (!done) throw new Error('the program did not exit within 5 s of Esc');
    const secs = (done.at - sentAt) / 1000;
    this.log(`exited ${Math.max(0, secs).toFixed(2)} s after Esc (code ${done.code}, signal ${done.signal})`);
    if (secs > 5) throw new Error(`the program took ${secs.toFixed(1)} s to exit after Esc`);
    const down = desktop.buttonsDown();
    if (down.length) throw new Error(`mouse buttons left down: ${down.join(', ')}`);
  }

  /** Writes the whole screen as a PNG. */
  screenshot(file) {
    const shot = this.desktop.capture();
    fs.writeFileSync(file, encodePng(shot));
  }

  async close() {
    const p = this.program;
    if (p && p.child.exitCode === null && p.child.signalCode === null) {
      p.child.kill('SIGKILL');
      await p.exited;
    }
    if (p) fs.rmSync(p.dir, { recursive: true, force: true });
    if (this.browser) {
      const json = await this.page
        .evaluate(() => JSON.stringify({ ...window.practice.log(), clicks: window.practice.clicks(), keys: window.practice.keys() }))
        .catch(() => null);
      if (json) fs.writeFileSync(path.join(this.artifacts, 'hands.json'), json);
      await this.browser.close();
    }
    this.server?.server.close();
    await this.display?.stop();
  }
}

const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k += 1) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(buf) {
  let c = 0xffffffff;
  for (const b of buf) c = CRC_TABLE[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

/** An image { width, height, pixel(x, y) → [r, g, b] } as an 8-bit RGB PNG file. */
export function encodePng(img) {
  const raw = Buffer.alloc((img.width * 3 + 1) * img.height);
  let o = 0;
  for (let y = 0; y < img.height; y += 1) {
    raw[o++] = 0; // no filter
    for (let x = 0; x < img.width; x += 1) {
      const [r, g, b] = img.pixel(x, y);
      raw[o++] = r;
      raw[o++] = g;
      raw[o++] = b;
    }
  }
  const chunk = (type, data) => {
    const len = Buffer.alloc(4);
    len.writeUInt32BE(data.length);
    const body = Buffer.concat([Buffer.from(type, 'latin1'), data]);
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(crc32(body));
    return Buffer.concat([len, body, crc]);
  };
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(img.width, 0);
  ihdr.writeUInt32BE(img.height, 4);
  ihdr[8] = 8; // bit depth
  ihdr[9] = 2; // truecolour
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', ihdr),
    chunk('IDAT', zlib.deflateSync(raw)),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

/**
 * Runs one e2e case on a new session and ends the process: a picture of the desktop on failure,
 * the session closed (and `cleanup`, if given, awaited) on every path, then "e2e NAME: 1 passed,
 * 0 failed" and exit 0, or the failure, "0 passed, 1 failed" and exit 1.
 */
export async function runCase(name, body, { program, artifacts, settings, log, cleanup = async () => {} }) {
  const session = new Session({ program, artifacts, settings, log, ownHomes: true });
  let failed = null;
  try {
    await body(session);
  } catch (e) {
    failed = e;
    try {
      session.screenshot(path.join(artifacts, 'failure.png'));
    } catch (e2) {
      log(`no screenshot: ${e2.message}`);
    }
  } finally {
    await session.close();
    await cleanup(session);
  }
  if (failed) {
    console.error(`[e2e ${name}] FAILED: ${failed.stack ?? failed}`);
    console.log(`artifacts in ${artifacts}`);
    console.log(`e2e ${name}: 0 passed, 1 failed`);
    process.exit(1);
  }
  console.log(`e2e ${name}: 1 passed, 0 failed`);
  process.exit(0);
}
