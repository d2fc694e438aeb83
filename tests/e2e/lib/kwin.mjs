// A KDE Plasma-like Wayland session for one end-to-end run: headless kwin (one virtual output)
// with PipeWire, WirePlumber, KDE's own portal backend (xdg-desktop-portal-kde) and the real
// xdg-desktop-portal (scripts/lib-kwin.sh run_kwin_portal_desktop starts them all on a private
// session bus). KDE asks nothing for remote control from an unsandboxed program; the window to
// share is approved ahead by seedWindowToken, as KDE's chooser would store it. stop() ends
// everything; so does this process's end, which closes the session script's stdin.

import { spawn, spawnSync } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../..');

/** Whether this machine has what the session needs; a reason when it has not. */
export function kwinPortalMissing() {
  for (const tool of ['kwin_wayland', 'pipewire', 'wireplumber', 'dbus-daemon', 'gdbus']) {
    if (spawnSync('sh', ['-c', `command -v ${tool}`]).status !== 0) return `${tool} is not installed`;
  }
  if (spawnSync('sh', ['-c', 'test -x /usr/libexec/xdg-desktop-portal']).status !== 0) return 'xdg-desktop-portal is not installed';
  const kde = spawnSync('bash', ['-c', `source "${ROOT}/scripts/lib.sh"; kwin_portal_kde_program`]);
  if (kde.status !== 0) return 'xdg-desktop-portal-kde is not installed';
  if (spawnSync('/usr/bin/python3', ['-c', 'import gi']).status !== 0) return 'python3-gi is not installed';
  return null;
}

/**
 * Starts the session with one output of `size`. Resolves to { env, waylandDisplay, runtimeDir,
 * log(name), seedWindowToken(classRegex, tokenFile), stop() }: `env` is process.env with the
 * session's variables (WAYLAND_DISPLAY, XDG_RUNTIME_DIR, DBUS_SESSION_BUS_ADDRESS,
 * PIPEWIRE_RUNTIME_DIR, XDG_CURRENT_DESKTOP=KDE, XDG_STATE_HOME, XDG_CONFIG_HOME,
 * TAVRIN_PORTAL_DESKTOP) and without DISPLAY, for every program of the run. Rejects, with the
 * session's own error, when a part does not come up within `timeoutMs`.
 */
export async function startKwinPortal({ size = '1280x720', timeoutMs = 60000 } = {}) {
  if (!/^\d+x\d+$/.test(size)) throw new Error(`not an output size: ${size}`);
  const child = spawn('bash', ['-c', `source "${ROOT}/scripts/lib.sh"; run_kwin_portal_desktop ${size}`], {
    stdio: ['pipe', 'pipe', 'pipe'],
  });
  const vars = {};
  let stderr = '';
  const answers = [];
  let waiting = null;
  child.stderr.on('data', (d) => { stderr += d; });
  await new Promise((resolve, reject) => {
    let pending = '';
    let ready = false;
    const timer = setTimeout(() => { child.kill('SIGTERM'); reject(new Error(`the kwin session did not start in ${timeoutMs} ms\n${stderr}`)); }, timeoutMs);
    child.once('exit', (code) => { clearTimeout(timer); if (!ready) reject(new Error(`the kwin session ended (${code}) before it was ready\n${stderr}`)); });
    child.stdout.on('data', (d) => {
      pending += d;
      let end;
      while ((end = pending.indexOf('\n')) >= 0) {
        const line = pending.slice(0, end);
        pending = pending.slice(end + 1);
        if (!ready) {
          if (line === 'ready') { ready = true; clearTimeout(timer); resolve(); continue; }
          const eq = line.indexOf('=');
          if (eq > 0) vars[line.slice(0, eq)] = line.slice(eq + 1);
          continue;
        }
        // After "ready", each line answers one command.
        if (waiting) { const w = waiting; waiting = null; w(line); } else answers.push(line);
      }
    });
  });
  const env = { ...process.env, ...vars };
  delete env.DISPLAY;
  const runtimeDir = vars.KWIN_PORTAL_RUNTIME_DIR;
  const ask = (command) => new Promise((resolve, reject) => {
    if (child.exitCode !== null) { reject(new Error(`the kwin session has ended\n${stderr}`)); return; }
    waiting = resolve;
    child.stdin.write(`${command}\n`);
  });
  return {
    env,
    waylandDisplay: vars.WAYLAND_DISPLAY,
    runtimeDir,
    /** A part's log while the session runs: 'kwin', 'portal', 'portal-kde', 'pipewire', 'wireplumber'. */
    log(name) {
      const r = spawnSync('cat', [path.join(runtimeDir, `${name}.log`)], { encoding: 'utf8' });
      return r.stdout ?? '';
    },
    /**
     * Approves sharing the newest window whose resource class matches `classRegex` (a regular
     * expression for awk): a restore token for it goes into the permission store and into
     * `tokenFile`, where the program keeps its window token. Rejects when no such window shows.
     */
    async seedWindowToken(classRegex, tokenFile) {
      if (/\s/.test(classRegex) || /\s/.test(tokenFile)) throw new Error('seedWindowToken: no spaces, please');
      const answer = await ask(`seed ${classRegex} ${tokenFile}`);
      if (answer !== 'seeded') throw new Error(`no window of class ${classRegex} to share (${answer})\n${stderr}`);
    },
    async stop() {
      if (child.exitCode !== null || child.signalCode !== null) return;
      const exited = new Promise((r) => child.once('exit', r));
      child.stdin.end();
      child.kill('SIGTERM');
      await Promise.race([exited, new Promise((r) => setTimeout(r, 10000))]);
      if (child.exitCode === null && child.signalCode === null) child.kill('SIGKILL');
    },
  };
}
