// Static file server for the practice table: `node practice/server.mjs [PORT]` (default 8765;
// 0 picks a free port). Browsers refuse ES modules and JSON from file://, so the page is served.
//
// It listens on 127.0.0.1 only, answers GET and HEAD, and serves files from inside practice/
// alone: the request path is decoded, resolved against the folder, and refused unless it stays
// inside it (no "..", no absolute paths, no symbolic links out). It prints
// "practice table at http://127.0.0.1:PORT/" once listening.

import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const ROOT = path.dirname(fileURLToPath(import.meta.url));

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.json': 'application/json; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.png': 'image/png',
  '.bmp': 'image/bmp',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
};

// Served folders and files; node_modules, tests and the renderer's sources stay private.
const PUBLIC = /^(index\.html|favicon\.ico|layout\.json|js\/[\w.-]+\.mjs|css\/[\w.-]+\.css|skins\/[\w-]+\/[\w.-]+\.(png|bmp|json)|table2\/(index\.html|[\w-]+\.(css|svg)|js\/[\w.-]+\.mjs|cards\/[\w-]+\.svg))$/;

/**
 * Maps a request URL path to a file inside `root`, or null when it is not one the page may read.
 * Exported for the tests.
 */
export function resolveRequest(root, urlPath) {
  let decoded;
  try {
    decoded = decodeURIComponent(urlPath.split('?')[0].split('#')[0]);
  } catch {
    return null;
  }
  if (decoded.includes('\0') || decoded.includes('\\')) return null;
  let rel = decoded.replace(/^\/+/, '');
  if (rel === '' || rel.endsWith('/')) rel += 'index.html';
  if (!PUBLIC.test(rel) || rel.split('/').some((part) => part === '..' || part === '.' || part === '')) return null;
  const full = path.resolve(root, rel);
  if (!full.startsWith(root + path.sep)) return null;
  return full;
}

export function createServer(root = ROOT) {
  const realRoot = fs.realpathSync(root);
  return http.createServer((req, res) => {
    const send = (status, text) => {
      res.writeHead(status, { 'Content-Type': 'text/plain; charset=utf-8' });
      res.end(req.method === 'HEAD' ? undefined : text);
    };
    if (req.method !== 'GET' && req.method !== 'HEAD') return send(405, 'method not allowed\n');
    // The second table's pages load their files relative to /table2/, so the bare folder name
    // is sent there with its query.
    const [pathPart, query] = (req.url ?? '/').split(/\?(.*)/s);
    if (pathPart === '/table2') {
      res.writeHead(301, { Location: `/table2/${query ? `?${query}` : ''}` });
      return res.end();
    }
    const file = resolveRequest(realRoot, req.url ?? '/');
    if (!file) return send(404, 'not found\n');
    fs.realpath(file, (err, real) => {
      if (err || !real.startsWith(realRoot + path.sep)) return send(404, 'not found\n');
      fs.stat(real, (err2, st) => {
        if (err2 || !st.isFile()) return send(404, 'not found\n');
        res.writeHead(200, {
          'Content-Type': TYPES[path.extname(real)] ?? 'application/octet-stream',
          'Content-Length': st.size,
          'Cache-Control': 'no-store',
        });
        if (req.method === 'HEAD') return res.end();
        fs.createReadStream(real).pipe(res);
      });
    });
  });
}

/** Starts the server on 127.0.0.1; resolves to { server, port, url }. */
export function listen(port = 8765, root = ROOT) {
  const server = createServer(root);
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      const actual = server.address().port;
      resolve({ server, port: actual, url: `http://127.0.0.1:${actual}/` });
    });
  });
}

if (process.argv[1] && fileURLToPath(import.meta.url) === path.resolve(process.argv[1])) {
  const arg = process.argv[2] ?? '8765';
  const port = Number(arg);
  if (!Number.isInteger(port) || port < 0 || port > 65535) {
    console.error(`usage: node server.mjs [PORT]   (not a port: ${arg})`);
    process.exit(2);
  }
  listen(port).then(
    ({ url }) => console.log(`practice table at ${url}`),
    (err) => {
      console.error(`practice table: cannot listen on 127.0.0.1:${port}: ${err.message}`);
      process.exit(1);
    },
  );
}
