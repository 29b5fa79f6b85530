// A tiny static file server for the browser build's site folder (no dependency): the
// tests start it on a free port of 127.0.0.1; `node lib/server.mjs DIR [PORT]` serves by
// hand (scripts/serve-web.sh); --lan serves every network of the machine.
import { createServer } from 'node:http';
import { createReadStream, promises as fs } from 'node:fs';
import { networkInterfaces } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.htm': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json; charset=utf-8',
  '.wasm': 'application/wasm',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
  '.gif': 'image/gif',
  '.ico': 'image/x-icon',
  '.txt': 'text/plain; charset=utf-8',
  '.hdk': 'application/octet-stream',
  '.map': 'application/json; charset=utf-8',
  '.webmanifest': 'application/manifest+json; charset=utf-8',
};

// What a browser has to ask for again at every start: the worker (so that a new version is
// found), the start page and the manifest. The rest may be kept a while; the worker fetches
// a new version past the HTTP cache anyway.
const REVALIDATED = new Set(['sw.js', 'index.html', 'manifest.webmanifest']);
export function cacheControl(file) {
  return REVALIDATED.has(path.basename(file)) ? 'no-cache' : 'public, max-age=600';
}

// The precompressed copy (build-web.sh writes FILE.br and FILE.gz) that the request
// accepts, Brotli first: [path, encoding, stat] or null.
async function precompressed(file, accept) {
  const wanted = new Set();
  for (const part of String(accept ?? '').toLowerCase().split(',')) {
    const [name, ...params] = part.trim().split(';').map((t) => t.trim());
    if (name && !params.some((p) => /^q=0(\.0*)?$/.test(p))) wanted.add(name);
  }
  for (const [ext, encoding] of [['.br', 'br'], ['.gz', 'gzip']]) {
    if (!wanted.has(encoding)) continue;
    const stat = await fs.stat(file + ext).catch(() => null);
    if (stat?.isFile()) return [file + ext, encoding, stat];
  }
  return null;
}

export function contentType(file) {
  return TYPES[path.extname(file).toLowerCase()] ?? 'application/octet-stream';
}

// Serves root on host:port (port 0: a free one). Resolves to { url, port, close() }.
export function startServer(root, { port = 0, host = '127.0.0.1', log = false, requests = null } = {}) {
  const base = path.resolve(root);
  const server = createServer(async (req, res) => {
    const fail = (code, text) => {
      res.writeHead(code, { 'Content-Type': 'text/plain; charset=utf-8' });
      res.end(text);
    };
    // requests: every request's URL as it came (path, query and whatever else was sent).
    requests?.push(req.url);
    try {
      if (req.method !== 'GET' && req.method !== 'HEAD') return fail(405, 'method not allowed');
      let rel = decodeURIComponent(new URL(req.url, 'http://x').pathname);
      let file = path.resolve(base, '.' + rel);
      if (file !== base && !file.startsWith(base + path.sep)) return fail(403, 'forbidden');
      let stat = await fs.stat(file).catch(() => null);
      if (stat?.isDirectory()) {
        if (!rel.endsWith('/')) {
          res.writeHead(301, { Location: rel + '/' });
          return res.end();
        }
        file = path.join(file, 'index.html');
        stat = await fs.stat(file).catch(() => null);
      }
      if (!stat?.isFile()) return fail(404, 'not found');
      const headers = { 'Content-Type': contentType(file), 'Cache-Control': cacheControl(file),
                        'Vary': 'Accept-Encoding' };
      const packed = await precompressed(file, req.headers['accept-encoding']);
      // The copy's own time and size: a copy written later than its file is a new entity.
      const served = packed ? packed[2] : stat;
      const etag = `"${served.size.toString(16)}-${Math.floor(served.mtimeMs).toString(16)}${packed ? '-' + packed[1] : ''}"`;
      headers.ETag = etag;
      headers['Last-Modified'] = stat.mtime.toUTCString();
      if (req.headers['if-none-match'] === etag) {
        res.writeHead(304, headers);
        return res.end();
      }
      if (packed) headers['Content-Encoding'] = packed[1];
      headers['Content-Length'] = served.size;
      res.writeHead(200, headers);
      if (log) console.log(`${req.method} ${rel}${packed ? ' (' + packed[1] + ')' : ''}`);
      if (req.method === 'HEAD') return res.end();
      createReadStream(packed ? packed[0] : file).pipe(res);
    } catch (e) {
      fail(500, String(e));
    }
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => {
      const actual = server.address().port;
      resolve({
        url: `http://${host === '0.0.0.0' ? 'localhost' : host}:${actual}/`,
        port: actual,
        close: () => new Promise((r) => server.close(() => r())),
      });
    });
  });
}

// The machine's addresses on its networks (IPv4, not loopback): what the students type.
export function lanAddresses() {
  return Object.values(networkInterfaces()).flat()
    .filter((a) => a && a.family === 'IPv4' && !a.internal)
    .map((a) => a.address);
}

// startServer on port, or when another program has it, on the next free one of the
// following `tries`; resolves to the server and the port asked for.
export async function startOnFreePort(root, { port, host, tries = 20, log = false }) {
  for (let p = port; ; p++) {
    try {
      return await startServer(root, { port: p, host, log });
    } catch (e) {
      if (e.code !== 'EADDRINUSE' || p >= port + tries || p >= 65535) throw e;
    }
  }
}

if (process.argv[1] && fileURLToPath(import.meta.url) === path.resolve(process.argv[1])) {
  const args = process.argv.slice(2);
  const lan = args.includes('--lan');
  const [root, port = '8080', host = lan ? '0.0.0.0' : '127.0.0.1'] =
    args.filter((a) => a !== '--lan');
  if (!root) {
    console.error('usage: node server.mjs [--lan] DIR [PORT] [HOST]');
    process.exit(2);
  }
  const asked = Number(port);
  let s;
  try {
    s = await startOnFreePort(root, { port: asked, host, log: true });
  } catch (e) {
    console.error(e.code === 'EADDRINUSE'
      ? `ports ${asked} to ${asked + 20} are all taken: give another one (serve-web.sh DIR PORT)`
      : `cannot serve on ${host}:${asked}: ${e.message}`);
    process.exit(1);
  }
  if (asked && s.port !== asked) console.log(`port ${asked} is taken by another program; using ${s.port}`);
  console.log(`serving ${path.resolve(root)} on ${s.url}`);
  if (host === '0.0.0.0') {
    const lanUrls = lanAddresses().map((a) => `http://${a}:${s.port}/`);
    if (lanUrls.length)
      for (const u of lanUrls) console.log(`on the students' machines: ${u}`);
    else console.log('this machine has no network address besides its own (localhost)');
  }
}
