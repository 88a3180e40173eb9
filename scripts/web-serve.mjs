// The web build's server: serves one folder (the packaged site) and nothing outside it.
// A file is sent as its precompressed .br or .gz twin when the browser accepts that
// encoding. Content-hashed files are cached for a year; the page, the manifest and the
// service worker are checked again on every visit, so a deploy is seen at the next launch.
// Usage: node scripts/web-serve.mjs SITE_DIR [PORT] [HOST]   (defaults 8080, 127.0.0.1)
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize, sep } from 'node:path';
import { pathToFileURL } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.json': 'application/json', '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
};
const HASHED = /\.[0-9a-f]{12}\.[a-z]+$/;

// `options.blocked()` true answers every request with a network error (offline tests).
export function serveSite(root, port = 0, host = '127.0.0.1', options = {}) {
  const base = normalize(root) + sep;
  const server = createServer(async (request, response) => {
    if (options.blocked && options.blocked()) {
      request.socket.destroy();
      return;
    }
    let path;
    try {
      path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    } catch {
      response.writeHead(400).end();
      return;
    }
    const file = normalize(join(base, path.endsWith('/') ? path + 'index.html' : path));
    if (!file.startsWith(base) || file.endsWith('.gz') || file.endsWith('.br')) {
      response.writeHead(404).end();
      return;
    }
    const accepts = String(request.headers['accept-encoding'] || '');
    const headers = {
      'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
      'Cache-Control': HASHED.test(file) ? 'public, max-age=31536000, immutable' : 'no-cache',
      'Vary': 'Accept-Encoding',
      'X-Content-Type-Options': 'nosniff',
    };
    for (const [encoding, suffix] of [['br', '.br'], ['gzip', '.gz']]) {
      if (!new RegExp(`\\b${encoding}\\b`).test(accepts)) continue;
      try {
        const body = await readFile(file + suffix);
        response.writeHead(200, { ...headers, 'Content-Encoding': encoding, 'Content-Length': body.length });
        response.end(request.method === 'HEAD' ? undefined : body);
        return;
      } catch {
        // no twin: try the next encoding, then the file itself
      }
    }
    try {
      const body = await readFile(file);
      response.writeHead(200, { ...headers, 'Content-Length': body.length });
      response.end(request.method === 'HEAD' ? undefined : body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((resolve) => server.listen(port, host, () => resolve(server)));
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [root, port = '8080', host = '127.0.0.1'] = process.argv.slice(2);
  if (!root) {
    console.error('usage: node scripts/web-serve.mjs SITE_DIR [PORT] [HOST]');
    process.exit(2);
  }
  const server = await serveSite(root, Number(port), host);
  const { address, port: bound } = server.address();
  console.log(`Serving ${root} on http://${address}:${bound}/ (Ctrl+C stops)`);
}
