// A Wayland desktop for the end-to-end tests: a headless sway started through scripts/lib.sh
// (start_sway: an unprivileged user of its own, a private runtime folder), clients started as
// root on its socket, its IPC through swaymsg, and pictures of its output through the wlroots
// backend (tavrin-wlroots-shot). Chromium runs natively on it (--ozone-platform=wayland).

import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { spawn, execFileSync } from 'node:child_process';
import { CHROMIUM, CHROMIUM_FLAGS, loadPlaywright } from './browser.mjs';
import { ROOT, sleep, waitFor } from './session.mjs';

/**
 * Starts sway with one output of `mode` at `scale`; resolves to
 * { env, display, runtime, swaysock, swaymsg(...args), tree(), stop() }. `env` is the
 * environment for clients: WAYLAND_DISPLAY (the socket's absolute path), a runtime folder of
 * root's own, XDG_SESSION_TYPE=wayland, and no DISPLAY. sway stops when stop() is called or this
 * process ends (the shell that started it waits on a pipe from us).
 */
export async function startSway({ mode = '1920x1080', scale = 1 } = {}) {
  const script = `source '${ROOT}/scripts/lib.sh' && start_sway ${mode} ${scale} >&2 && ` +
    'printf "%s\\n%s\\n%s\\n" "$SWAY_WAYLAND_DISPLAY" "$SWAY_RUNTIME_DIR" "$SWAYSOCK" && read -r _';
  const shell = spawn('bash', ['-c', script], { stdio: ['pipe', 'pipe', 'pipe'] });
  let out = '';
  let err = '';
  shell.stdout.on('data', (d) => { out += d; });
  shell.stderr.on('data', (d) => { err += d; });
  const exited = new Promise((r) => shell.once('exit', r));
  await waitFor('sway', () => out.split('\n').length > 3 || shell.exitCode !== null, 20000, 50).catch(() => {});
  const [display, swayRuntime, swaysock] = out.split('\n');
  if (!swaysock) {
    shell.stdin.end();
    throw new Error(`sway did not start: ${err.trim()}`);
  }
  const runtime = fs.mkdtempSync(path.join(os.tmpdir(), 'tavrin-e2e-wl-'));
  fs.chmodSync(runtime, 0o700);
  const env = { ...process.env, WAYLAND_DISPLAY: display, XDG_RUNTIME_DIR: runtime, XDG_SESSION_TYPE: 'wayland', SWAYSOCK: swaysock };
  delete env.DISPLAY;
  const swaymsg = (...args) => execFileSync('swaymsg', args.map(String), { env, encoding: 'utf8', timeout: 10000 });
  return {
    env,
    display,
    swayRuntime,
    swaysock,
    swaymsg,
    tree: () => JSON.parse(swaymsg('-t', 'get_tree', '-r')),
    async stop() {
      shell.stdin.end();
      await Promise.race([exited, sleep(5000)]);
      fs.rmSync(runtime, { recursive: true, force: true });
    },
  };
}

/** Every window (view) of a sway tree, depth first: { app_id, name, rect, floating, pid }. */
export function views(tree) {
  const found = [];
  const walk = (node, floating) => {
    if (node.type === 'con' || node.type === 'floating_con') {
      if (node.pid) found.push({ app_id: node.app_id, name: node.name, rect: node.rect, floating, pid: node.pid, focused: node.focused });
    }
    for (const child of node.nodes ?? []) walk(child, false);
    for (const child of node.floating_nodes ?? []) walk(child, true);
  };
  walk(tree, false);
  return found;
}

/**
 * Chromium as a native Wayland client of `sway` (any session with `env`), showing `url`, with
 * `extraArgs` after the usual flags: { context, page, close() }.
 */
export async function launchWaylandBrowser(sway, url, extraArgs = []) {
  const { chromium } = loadPlaywright();
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tavrin-e2e-profile-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: CHROMIUM,
    headless: false,
    viewport: null,
    env: { ...sway.env },
    args: [...CHROMIUM_FLAGS, '--ozone-platform=wayland', ...extraArgs],
  });
  const page = context.pages()[0] ?? (await context.newPage());
  await page.goto(url);
  return {
    context,
    page,
    async close() {
      await context.close().catch(() => {});
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

/**
 * The output's picture through the wlroots backend: { width, height, pixel(x, y) -> [r, g, b] }.
 * `shot` is the tavrin-wlroots-shot program.
 */
export function captureOutput(sway, shot) {
  const buf = execFileSync(shot, [], { env: sway.env, maxBuffer: 64 << 20, timeout: 20000 });
  // P6\nW H\n255\n then rows of RGB.
  let pos = 0;
  const fields = [];
  while (fields.length < 4) {
    let end = buf.indexOf(0x0a, pos);
    const line = buf.subarray(pos, end).toString('latin1');
    pos = end + 1;
    fields.push(...line.split(' ').filter(Boolean));
  }
  const [magic, w, h] = fields;
  if (magic !== 'P6') throw new Error('tavrin-wlroots-shot wrote no P6 picture');
  const width = Number(w);
  const height = Number(h);
  const data = buf.subarray(pos);
  return {
    width,
    height,
    pixel(x, y) {
      const o = (y * width + x) * 3;
      return [data[o], data[o + 1], data[o + 2]];
    },
  };
}

/**
 * The pattern window (tests/wayland) as a floating window of `width` x `height` with its top-left
 * corner at output (x, y): { presses(), lines, stop() }. Every line it prints is kept.
 */
export async function floatPatternWindow(sway, program, { x, y, width, height, appId = 'tavrin-cover' }) {
  sway.swaymsg(`for_window [app_id="${appId}"] "floating enable, border none, move absolute position ${x} ${y}"`);
  const child = spawn(program, ['--windowed', `${width}x${height}`, '--app-id', appId, '--title', 'Cover'], {
    env: { ...sway.env, QT_QPA_PLATFORM: 'wayland' },
    stdio: ['pipe', 'pipe', 'ignore'],
  });
  const lines = [];
  let partial = '';
  child.stdout.on('data', (d) => {
    partial += d;
    const parts = partial.split('\n');
    partial = parts.pop();
    lines.push(...parts);
  });
  const exited = new Promise((r) => child.once('exit', r));
  await waitFor('the cover window to paint', () => lines.some((l) => l.startsWith('ready ')), 15000, 50);
  const view = await waitFor('the cover window in place', () => {
    const v = views(sway.tree()).find((w) => w.app_id === appId);
    return v && v.rect.x === x && v.rect.y === y ? v : null;
  }, 5000, 50).catch(() => views(sway.tree()).find((w) => w.app_id === appId));
  return {
    view,
    lines,
    presses: () => lines.filter((l) => l.startsWith('press ')),
    async stop() {
      child.stdin.end();
      child.kill('SIGTERM');
      await Promise.race([exited, sleep(3000)]);
    },
  };
}

/** Whether the program's binary knows a command-line option (its text is in the file). */
export function programHasOption(program, option) {
  return fs.readFileSync(program).includes(Buffer.from(option));
}
