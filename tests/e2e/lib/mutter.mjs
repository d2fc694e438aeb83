// A GNOME-like Wayland session for one end-to-end run: headless mutter (one 1280x720 virtual
// monitor) with PipeWire, WirePlumber and the real xdg-desktop-portal, whose screen-cast and
// remote-desktop dialogs a test backend answers (scripts/lib-mutter.sh run_mutter_portal_desktop
// starts them all on a private session bus). stop() ends everything; so does this process's end,
// which closes the session script's stdin.

import { spawn, spawnSync } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../..');

/** Whether this machine has what the session needs; a reason when it has not. */
export function mutterPortalMissing() {
  for (const tool of ['mutter', 'pipewire', 'wireplumber', 'dbus-daemon', 'gdbus']) {
    if (spawnSync('sh', ['-c', `command -v ${tool}`]).status !== 0) return `${tool} is not installed`;
  }
  if (spawnSync('sh', ['-c', 'test -x /usr/libexec/xdg-desktop-portal']).status !== 0) return 'xdg-desktop-portal is not installed';
  if (spawnSync('/usr/bin/python3', ['-c', 'import gi']).status !== 0) return 'python3-gi is not installed';
  return null;
}

/**
 * Starts the session with one monitor of `size`. Resolves to { env, waylandDisplay, runtimeDir, log(name), setDialogAnswer(a),
 * stop() }: `env` is process.env with the session's variables (WAYLAND_DISPLAY, XDG_RUNTIME_DIR,
 * DBUS_SESSION_BUS_ADDRESS, PIPEWIRE_RUNTIME_DIR, XDG_CURRENT_DESKTOP, XDG_STATE_HOME,
 * XDG_CONFIG_HOME, TAVRIN_PORTAL_DESKTOP) and without DISPLAY, for every program of the run.
 * Rejects, with the session's own error, when a part does not come up within `timeoutMs`.
 */
export async function startMutterPortal({ size = '1280x720', timeoutMs = 60000 } = {}) {
  if (!/^\d+x\d+$/.test(size)) throw new Error(`not a monitor size: ${size}`);
  const child = spawn('bash', ['-c', `source "${ROOT}/scripts/lib.sh"; run_mutter_portal_desktop ${size}`], {
    stdio: ['pipe', 'pipe', 'pipe'],
  });
  const vars = {};
  let stderr = '';
  child.stderr.on('data', (d) => { stderr += d; });
  await new Promise((resolve, reject) => {
    let pending = '';
    const timer = setTimeout(() => { child.kill('SIGTERM'); reject(new Error(`the mutter session did not start in ${timeoutMs} ms\n${stderr}`)); }, timeoutMs);
    child.once('exit', (code) => { clearTimeout(timer); reject(new Error(`the mutter session ended (${code}) before it was ready\n${stderr}`)); });
    child.stdout.on('data', (d) => {
      pending += d;
      let end;
      while ((end = pending.indexOf('\n')) >= 0) {
        const line = pending.slice(0, end);
        pending = pending.slice(end + 1);
        if (line === 'ready') { clearTimeout(timer); child.removeAllListeners('exit'); resolve(); return; }
        const eq = line.indexOf('=');
        if (eq > 0) vars[line.slice(0, eq)] = line.slice(eq + 1);
      }
    });
  });
  const env = { ...process.env, ...vars };
  delete env.DISPLAY;
  const runtimeDir = vars.MUTTER_PORTAL_RUNTIME_DIR;
  return {
    env,
    waylandDisplay: vars.WAYLAND_DISPLAY,
    runtimeDir,
    /** A part's log while the session runs: 'mutter', 'portal', 'forwarding-portal', 'pipewire', 'wireplumber'. */
    log(name) {
      const r = spawnSync('cat', [path.join(runtimeDir, `${name}.log`)], { encoding: 'utf8' });
      return r.stdout ?? '';
    },
    /** How the test backend answers the next screen-sharing dialogs: 'allow', 'refuse' or 'fail'. */
    setDialogAnswer(answer) {
      const r = spawnSync('gdbus', ['call', '--session', '--dest', 'org.freedesktop.impl.portal.desktop.tavrintest',
        '--object-path', '/org/tavrin/TestPortal', '--method', 'org.tavrin.TestPortal.SetAnswer', answer],
      { env, encoding: 'utf8' });
      if (r.status !== 0) throw new Error(`SetAnswer ${answer}: ${r.stderr}`);
    },
    async stop() {
      if (child.exitCode !== null || child.signalCode !== null) return;
      const exited = new Promise((r) => child.once('exit', r));
      child.kill('SIGTERM');
      await Promise.race([exited, new Promise((r) => setTimeout(r, 10000))]);
      if (child.exitCode === null && child.signalCode === null) child.kill('SIGKILL');
    },
  };
}
