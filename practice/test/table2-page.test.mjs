import test from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { listen, resolveRequest } from '../server.mjs';

const TABLE2 = path.join(path.dirname(fileURLToPath(import.meta.url)), '..', 'table2');

test('the server serves the second table\'s page and pictures, and nothing else of its folder', () => {
  const root = '/srv/practice';
  for (const [url, file] of [
    ['/table2/', 'table2/index.html'],
    ['/table2/?rules=1D+H17&seed=3', 'table2/index.html'],
    ['/table2/js/game.mjs', 'table2/js/game.mjs'],
    ['/table2/cards/10h.svg', 'table2/cards/10h.svg'],
    ['/table2/table2.css', 'table2/table2.css'],
    ['/table2/felt-grain.svg', 'table2/felt-grain.svg'],
  ])
    assert.equal(resolveRequest(root, url), `${root}/${file}`, url);
  for (const bad of ['/table2/make-cards.mjs', '/table2/cards/../../server.mjs', '/table2/js/', '/table2/cards/a/b.svg', '/table2/x.html'])
    assert.equal(resolveRequest(root, bad), null, bad);
});

test('the bare folder name is sent to the page with its query', async () => {
  const { server, url } = await listen(0);
  try {
    const res = await fetch(`${url}table2?rules=LS&seed=4`, { redirect: 'manual' });
    assert.equal(res.status, 301);
    assert.equal(res.headers.get('location'), '/table2/?rules=LS&seed=4');
    const page = await fetch(`${url}table2/`);
    assert.equal(page.status, 200);
    assert.match(await page.text(), /js\/main\.mjs/);
  } finally {
    server.close();
  }
});

test('the committed card pictures are what the generator writes', () => {
  const out = fs.mkdtempSync(path.join(os.tmpdir(), 'table2-cards-'));
  try {
    execFileSync(process.execPath, [path.join(TABLE2, 'make-cards.mjs'), out]);
    const fresh = fs.readdirSync(out).sort();
    assert.equal(fresh.length, 53);
    assert.deepEqual(fs.readdirSync(path.join(TABLE2, 'cards')).sort(), fresh);
    for (const name of fresh)
      assert.equal(fs.readFileSync(path.join(out, name), 'utf8'), fs.readFileSync(path.join(TABLE2, 'cards', name), 'utf8'), name);
    // Only fonts every machine of ours has.
    for (const name of fresh) {
      const fonts = [...fs.readFileSync(path.join(out, name), 'utf8').matchAll(/font-family="([^"]+)"/g)].map((m) => m[1]);
      assert.ok(fonts.every((f) => f === 'DejaVu Sans' || f.startsWith('Liberation')), `${name}: ${fonts}`);
    }
  } finally {
    fs.rmSync(out, { recursive: true });
  }
});
