// The site's last build step (scripts/build-web.sh runs it): the scalable icon copied in,
// the service worker stamped with the site's version and file list, and precompressed
// copies (.gz, .br) written beside every text file and the WebAssembly module.
// The version is a hash of every file the worker caches, so each rebuild that changes
// anything is a new version, and one that changes nothing is not.
//   node scripts/finish-site.mjs SITE_DIR
import { createHash } from 'node:crypto';
import { copyFileSync, existsSync, mkdirSync, readdirSync, readFileSync, rmSync, statSync,
         writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

const site = path.resolve(process.argv[2] ?? '');
if (!process.argv[2] || !existsSync(path.join(site, 'sw.js'))) {
  console.error('usage: node finish-site.mjs SITE_DIR (a site folder with sw.js)');
  process.exit(2);
}
const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const icon = path.join(root, 'data', 'io.github.horodisk.Horodisk.svg');
if (existsSync(icon)) {
  mkdirSync(path.join(site, 'icons'), { recursive: true });
  copyFileSync(icon, path.join(site, 'icons', 'horodisk.svg'));
}

const COMPRESSED = /\.(gz|br)$/;
const COMPRESSIBLE = /\.(html|js|mjs|css|json|webmanifest|svg|wasm|txt)$/;

function walk(dir, rel = '') {
  const out = [];
  for (const e of readdirSync(dir, { withFileTypes: true }).sort((a, b) => (a.name < b.name ? -1 : 1))) {
    const r = rel ? `${rel}/${e.name}` : e.name;
    if (e.isDirectory()) out.push(...walk(path.join(dir, e.name), r));
    else if (e.isFile() && !COMPRESSED.test(e.name)) out.push(r);
  }
  return out;
}

const files = walk(site);
const cached = files.filter((f) => f !== 'sw.js');
const hash = createHash('sha256');
for (const f of cached) hash.update(f).update('\0').update(readFileSync(path.join(site, f))).update('\0');
const version = hash.digest('hex').slice(0, 16);

// Lines the template keeps for this step (so that running it again restamps them).
const swFile = path.join(site, 'sw.js');
let sw = readFileSync(swFile, 'utf8');
sw = sw.replace(/^const VERSION = .*;$/m, `const VERSION = ${JSON.stringify(version)};`)
       .replace(/^const FILES = .*;$/m, `const FILES = ${JSON.stringify(['./', ...cached])};`);
if (!sw.includes(version)) {
  console.error('sw.js has no "const VERSION = …;" line to stamp');
  process.exit(1);
}
writeFileSync(swFile, sw);

// Precompressed copies, written afresh each time (a copied file's time says nothing of its
// content); a copy that saves nothing is left out, and one whose source is gone removed.
let plain = 0, gz = 0, br = 0;
for (const f of files) {
  const src = path.join(site, f);
  if (!COMPRESSIBLE.test(f)) continue;
  const bytes = readFileSync(src);
  const variants = [
    ['.gz', () => gzipSync(bytes, { level: 9 })],
    ['.br', () => brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11,
                                                        [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length } })],
  ];
  plain += bytes.length;
  for (const [ext, make] of variants) {
    const out = src + ext;
    const packed = make();
    if (packed.length < bytes.length) writeFileSync(out, packed);
    else rmSync(out, { force: true });
    const size = existsSync(out) ? statSync(out).size : bytes.length;
    if (ext === '.gz') gz += size;
    else br += size;
  }
}
for (const f of readdirSync(site, { recursive: true })) {
  const name = String(f);
  if (COMPRESSED.test(name) && !existsSync(path.join(site, name.replace(COMPRESSED, ''))))
    rmSync(path.join(site, name), { force: true });
}
const kb = (n) => `${(n / 1024).toFixed(0)} KB`;
console.log(`site version ${version}: ${cached.length} files; text and module ${kb(plain)}, ` +
            `gzip ${kb(gz)}, brotli ${kb(br)}`);
