// A private X display for one end-to-end run: Xvfb on a display number of its own with openbox as
// the window manager, so that windows get frames, stacking and focus as on a desktop. stop() ends
// both.
//
// The start is certain or fails with its reason: the X server has claimed its number and accepts
// connections (-displayfd), and openbox is running and has taken the screen before anything is
// mapped. A window mapped while no manager runs would stay without a frame and could never be made
// active, which fails a case much later and far from its cause.

import fs from 'node:fs';
import { spawn, spawnSync } from 'node:child_process';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const alive = (p) => p.exitCode === null && p.signalCode === null;

// On a loaded 2-core machine a first start of openbox (fonts, theme) can take many seconds.
const READY_TIMEOUT_MS = 60000;

/**
 * Starts Xvfb on the first display number from `first` that it can claim and resolves to
 * { display: ":N", process } once the server accepts connections. Xvfb locks its number before it
 * reports it, and a server that finds the number taken exits without reporting, so two runs
 * racing for one number never share a display.
 */
export async function startXvfb({ first, width = 1920, height = 1080, count = 60 }) {
  let said = '';
  for (let n = first; n < first + count; n += 1) {
    if (fs.existsSync(`/tmp/.X11-unix/X${n}`) || fs.existsSync(`/tmp/.X${n}-lock`)) continue;
    const p = spawn('Xvfb', [`:${n}`, '-screen', '0', `${width}x${height}x24`, '-nolisten', 'tcp', '-ac', '-displayfd', '3'], {
      stdio: ['ignore', 'ignore', 'pipe', 'pipe'],
    });
    let stderr = '';
    p.stderr.on('data', (d) => { stderr += d; });
    const reported = await new Promise((resolve) => {
      let text = '';
      const timer = setTimeout(() => resolve(null), READY_TIMEOUT_MS);
      p.stdio[3].on('data', (d) => {
        text += d;
        if (text.includes('\n')) {
          clearTimeout(timer);
          resolve(text.trim());
        }
      });
      p.once('exit', () => {
        clearTimeout(timer);
        resolve(null);
      });
    });
    if (reported === String(n) && alive(p)) {
      p.stderr.removeAllListeners('data');
      p.stderr.resume();
      return { display: `:${n}`, process: p };
    }
    if (alive(p)) {
      p.kill('SIGKILL');
      throw new Error(`Xvfb :${n} did not become ready within ${READY_TIMEOUT_MS / 1000} s`);
    }
    said = stderr.trim().split('\n').filter(Boolean).slice(-2).join(' ');
  }
  throw new Error(`no X display could be started from :${first} to :${first + count - 1} (the last Xvfb said: ${said})`);
}

/** The window a manager names on the root as running (_NET_SUPPORTING_WM_CHECK), or 0. */
function managerWindow(env) {
  const r = spawnSync('xprop', ['-root', '_NET_SUPPORTING_WM_CHECK'], { env, encoding: 'utf8', timeout: 10000 });
  const m = /window id # (0x[0-9a-f]+)/i.exec(r.stdout ?? '');
  return m ? Number(m[1]) : 0;
}

/**
 * Starts openbox on env.DISPLAY and resolves to its process once it manages the screen: it has
 * named its check window on the root and is still running. One that exits on the way is started
 * again (twice at most); after that the start fails with what openbox said.
 */
export async function startWindowManager(env, { attempts = 3 } = {}) {
  let said = '';
  for (let attempt = 1; attempt <= attempts; attempt += 1) {
    const wm = spawn('openbox', ['--sm-disable'], { env, stdio: ['ignore', 'ignore', 'pipe'] });
    let stderr = '';
    wm.stderr.on('data', (d) => { stderr += d; });
    const end = Date.now() + READY_TIMEOUT_MS;
    while (alive(wm) && Date.now() < end && !managerWindow(env)) await sleep(50);
    // Still running after it took the screen: a manager that lost to another exits right away.
    if (alive(wm) && managerWindow(env)) {
      await sleep(200);
      if (alive(wm)) {
        wm.stderr.removeAllListeners('data');
        wm.stderr.resume();
        return wm;
      }
    }
    if (alive(wm)) {
      wm.kill('SIGKILL');
      throw new Error(`openbox did not take ${env.DISPLAY} within ${READY_TIMEOUT_MS / 1000} s`);
    }
    said = stderr.trim().split('\n').filter((l) => !/valid menu file/.test(l)).pop() ?? '';
    console.error(`openbox on ${env.DISPLAY} exited as it started (attempt ${attempt}): ${said || `status ${wm.exitCode ?? wm.signalCode}`}`);
  }
  throw new Error(`openbox would not start on ${env.DISPLAY}: ${said}`);
}

/**
 * Starts Xvfb on the first free display number from `base` (default TAVRIN_E2E_DISPLAY or 80,
 * away from the numbers desktops and the build's other tests use) and openbox on it. The result's
 * problem() tells, once something has gone, that the server or the manager ended before stop().
 */
export async function startDisplay({ width = 1920, height = 1080, base } = {}) {
  const first = Number(base ?? process.env.TAVRIN_E2E_DISPLAY ?? 80);
  const { display, process: xvfb } = await startXvfb({ first, width, height });
  const env = { ...process.env, DISPLAY: display };
  let wm;
  try {
    wm = await startWindowManager(env);
  } catch (e) {
    xvfb.kill('SIGTERM');
    throw e;
  }
  let stopping = false;
  const ended = [];
  for (const [name, p] of [['openbox', wm], ['Xvfb', xvfb]])
    p.once('exit', (code, signal) => {
      if (!stopping) ended.push(`${name} ended during the run (${signal ?? `status ${code}`})`);
    });
  return {
    display,
    env,
    problem: () => ended.join('; '),
    async stop() {
      stopping = true;
      for (const p of [wm, xvfb]) {
        if (alive(p)) {
          p.kill('SIGTERM');
          await Promise.race([new Promise((r) => p.once('exit', r)), sleep(5000)]);
          if (alive(p)) p.kill('SIGKILL');
        }
      }
    },
  };
}
