import test from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import net from 'node:net';
import { listen, resolveRequest } from '../server.mjs';

test('request paths stay inside the page folder', () => {
  const root = '/srv/practice';
  assert.equal(resolveRequest(root, '/'), '/srv/practice/index.html');
  assert.equal(resolveRequest(root, '/js/game.mjs?x=1'), '/srv/practice/js/game.mjs');
  assert.equal(resolveRequest(root, '/skins/night/card_As.bmp'), '/srv/practice/skins/night/card_As.bmp');
  for (const bad of ['/../secret', '/js/../../etc/passwd', '/%2e%2e/etc/passwd', '/js/%2e%2e%2f%2e%2e%2fx.mjs',
    '/skins/..%2f..%2fx.png', '/skins/night/../../x.bmp', '/skins/a/b/c.bmp', '/skins/night.bmp',
    '/node_modules/playwright-core/package.json', '/test/game.test.mjs',
    '/server.mjs', '/js/a%00.mjs', '/%E0%A4%A', '/skins/a\\..\\b.png', '//etc/passwd'])
    assert.equal(resolveRequest(root, bad), null, bad);
});

async function get(url, method = 'GET') {
  const res = await fetch(url, { method });
  return { status: res.status, type: res.headers.get('content-type'), body: await res.text() };
}

test('serves the page on 127.0.0.1 and refuses what is outside', async () => {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'practice-'));
  fs.mkdirSync(path.join(root, 'js'));
  fs.writeFileSync(path.join(root, 'index.html'), '<p>table</p>');
  fs.writeFileSync(path.join(root, 'js', 'a.mjs'), 'export {}');
  fs.writeFileSync(path.join(os.tmpdir(), 'outside-secret.mjs'), 'secret');
  fs.symlinkSync(path.join(os.tmpdir(), 'outside-secret.mjs'), path.join(root, 'js', 'link.mjs'));
  const { server, port, url } = await listen(0, root);
  try {
    assert.equal(server.address().address, '127.0.0.1');
    assert.deepEqual(await get(url), { status: 200, type: 'text/html; charset=utf-8', body: '<p>table</p>' });
    assert.equal((await get(`${url}js/a.mjs`)).type, 'text/javascript; charset=utf-8');
    assert.equal((await get(`${url}js/link.mjs`)).status, 404, 'a link out of the folder');
    assert.equal((await get(`${url}js/missing.mjs`)).status, 404);
    assert.equal((await get(url, 'POST')).status, 405);
    // A raw request that a client would have normalised.
    const raw = await new Promise((resolve) => {
      const sock = net.connect(port, '127.0.0.1', () => sock.write('GET /../outside-secret.mjs HTTP/1.0\r\n\r\n'));
      let data = '';
      sock.on('data', (d) => { data += d; });
      sock.on('end', () => resolve(data));
    });
    assert.match(raw, /^HTTP\/1\.1 404/);
  } finally {
    server.close();
    fs.rmSync(root, { recursive: true });
  }
});
