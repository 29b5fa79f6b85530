// web.served: the project's server (tests/web/lib/server.mjs, scripts/serve-web.sh) sends
// the precompressed copies build-web.sh writes: each compressed answer decodes to the
// file's own bytes, with Content-Encoding, Vary and the caching rules (the worker, the
// start page and the manifest revalidated; the rest cacheable). Prints the first visit's
// transfer size with and without compression.
//   node served.test.mjs --site DIR --work DIR
import { readFileSync } from 'node:fs';
import { request } from 'node:http';
import path from 'node:path';
import { brotliDecompressSync, gunzipSync } from 'node:zlib';
import { check, checkEqual, gotoReady, runTest } from './lib/app.mjs';
import { waitControlled } from './lib/offline.mjs';

function get(url, headers = {}) {
  return new Promise((resolve, reject) => {
    request(url, { headers }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    }).on('error', reject).end();
  });
}

const CASES = [
  { name: 'Brotli', accept: 'gzip, deflate, br', encoding: 'br', decode: brotliDecompressSync },
  { name: 'gzip only', accept: 'gzip', encoding: 'gzip', decode: gunzipSync },
  { name: 'Brotli refused', accept: 'br;q=0, gzip', encoding: 'gzip', decode: gunzipSync },
  { name: 'none', accept: '', encoding: undefined, decode: (b) => b },
];
const FILES = [
  { file: 'horodisk.wasm', type: 'application/wasm', cache: /max-age=\d+/ },
  { file: 'horodisk.mjs', type: 'text/javascript', cache: /max-age=\d+/ },
  { file: 'main.js', type: 'text/javascript', cache: /max-age=\d+/ },
  { file: 'sw.js', type: 'text/javascript', cache: /^no-cache$/ },
  { file: 'index.html', url: '', type: 'text/html', cache: /^no-cache$/ },
  { file: 'manifest.webmanifest', type: 'application/manifest+json', cache: /^no-cache$/ },
];

await runTest('web.served', async ({ context, url, args }) => {
  for (const f of FILES) {
    const bytes = readFileSync(path.join(args.site, f.file));
    for (const c of CASES) {
      const what = `${f.file} (${c.name})`;
      const res = await get(url + (f.url ?? f.file), { 'Accept-Encoding': c.accept });
      checkEqual(res.status, 200, `${what}: status`);
      checkEqual(res.headers['content-encoding'], c.encoding, `${what}: Content-Encoding`);
      check(/accept-encoding/i.test(res.headers.vary ?? ''), `${what}: no Vary: Accept-Encoding`);
      check(res.headers['content-type']?.startsWith(f.type), `${what}: Content-Type ${res.headers['content-type']}`);
      check(f.cache.test(res.headers['cache-control'] ?? ''), `${what}: Cache-Control ${res.headers['cache-control']}`);
      checkEqual(Number(res.headers['content-length']), res.body.length, `${what}: Content-Length`);
      check(c.decode(res.body).equals(bytes), `${what}: the answer does not decode to the file`);
      if (c.encoding) check(res.body.length < bytes.length * 0.6, `${what}: ${res.body.length} of ${bytes.length} bytes`);
      // Revalidation: the same entity is not sent again.
      const again = await get(url + (f.url ?? f.file), { 'Accept-Encoding': c.accept, 'If-None-Match': res.headers.etag });
      checkEqual(again.status, 304, `${what}: revalidated`);
    }
  }

  // The first visit as the browser makes it, the worker's caching of the site included.
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  let sent = 0, plain = 0;
  const urls = new Map();
  cdp.on('Network.responseReceived', (e) => urls.set(e.requestId, e.response.url));
  cdp.on('Network.loadingFinished', (e) => { sent += e.encodedDataLength; });
  cdp.on('Network.dataReceived', (e) => { plain += e.dataLength; });
  await gotoReady(page, url);
  await waitControlled(page);
  console.log(`  first visit: ${(sent / 1024).toFixed(0)} KB sent (${(plain / 1024).toFixed(0)} KB decoded) in ${urls.size} answers`);
  check(sent > 0 && sent < plain * 0.6, `the first visit sent ${sent} bytes for ${plain}`);
});
