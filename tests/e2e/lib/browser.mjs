// Debian's Chromium, driven with playwright-core, as a visible window on the test's display:
// a fresh profile, no network chatter, the page at 100 % zoom unless a test changes it.

import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const practiceModules = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../../../practice/node_modules');

export const CHROMIUM = '/usr/bin/chromium';

export const CHROMIUM_FLAGS = [
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--no-default-browser-check',
  '--disable-features=Translate,MediaRouter,OptimizationHints',
  '--password-store=basic',
];

export function loadPlaywright() {
  return require(require.resolve('playwright-core', { paths: [practiceModules] }));
}

/**
 * Launches Chromium on `env.DISPLAY` with its window at (x, y) of size w × h and opens `url`.
 * Returns { context, page, profile, close() }.
 */
export async function launchBrowser(env, url, { x = 0, y = 0, width = 1100, height = 900 } = {}) {
  const { chromium } = loadPlaywright();
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tavrin-e2e-profile-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: CHROMIUM,
    headless: false,
    viewport: null,
    env: { ...env },
    args: [...CHROMIUM_FLAGS, `--window-position=${x},${y}`, `--window-size=${width},${height}`],
  });
  const page = context.pages()[0] ?? (await context.newPage());
  await page.goto(url);
  return {
    context,
    page,
    profile,
    async close() {
      await context.close().catch(() => {});
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}
