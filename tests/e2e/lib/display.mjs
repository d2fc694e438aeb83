// A private X display for one end-to-end run: Xvfb on a free display number with openbox as the
// window manager, so that windows get frames, stacking and focus as on a desktop. stop() ends
// both.

import fs from 'node:fs';
import { spawn, spawnSync } from 'node:child_process';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

/**
 * Starts Xvfb on the first free display number from `base` (default TAVRIN_E2E_DISPLAY or 80,
 * away from the numbers desktops and the build's other tests use) and openbox on it.
 */
export async function startDisplay({ width = 1920, height = 1080, base } = {}) {
  const first = Number(base ?? process.env.TAVRIN_E2E_DISPLAY ?? 80);
  let xvfb = null;
  let number = -1;
  for (let n = first; n < first + 60 && !xvfb; n += 1) {
    if (fs.existsSync(`/tmp/.X11-unix/X${n}`) || fs.existsSync(`/tmp/.X${n}-lock`)) continue;
    const p = spawn('Xvfb', [`:${n}`, '-screen', '0', `${width}x${height}x24`, '-nolisten', 'tcp', '-ac'], { stdio: 'ignore' });
    let exited = false;
    p.once('exit', () => { exited = true; });
    for (let i = 0; i < 100 && !exited && !fs.existsSync(`/tmp/.X11-unix/X${n}`); i += 1) await sleep(50);
    if (!exited && fs.existsSync(`/tmp/.X11-unix/X${n}`)) {
      xvfb = p;
      number = n;
    } else if (!exited) p.kill('SIGTERM');
  }
  if (!xvfb) throw new Error(`no free X display from :${first}`);
  const display = `:${number}`;
  const env = { ...process.env, DISPLAY: display };
  const wm = spawn('openbox', [], { env, stdio: 'ignore' });
  for (let i = 0; i < 100; i += 1) {
    const r = spawnSync('xprop', ['-root', '_NET_SUPPORTING_WM_CHECK'], { env, encoding: 'utf8' });
    if (r.stdout.includes('window id')) break;
    await sleep(50);
  }
  return {
    display,
    env,
    async stop() {
      for (const p of [wm, xvfb]) {
        if (p.exitCode === null && p.signalCode === null) {
          p.kill('SIGTERM');
          await Promise.race([new Promise((r) => p.once('exit', r)), sleep(2000)]);
        }
      }
    },
  };
}
