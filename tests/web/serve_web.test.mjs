// web.serve_web: scripts/serve-web.sh with its default port taken serves on another one and
// prints that address, which answers with the page; --lan serves the machine's networks and
// prints the address the students type, which answers too.
//   node serve_web.test.mjs --site DIR --work DIR
import { spawn } from 'node:child_process';
import { createServer } from 'node:net';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { check, checkEqual, failureCount, parseArgs } from './lib/app.mjs';
import { lanAddresses } from './lib/server.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const script = path.join(here, '../../scripts/serve-web.sh');
const args = parseArgs();
// The site's build folder: serve-web.sh rebuilds it incrementally (nothing to do here).
const build = path.dirname(path.resolve(args.site));

function occupy() {
  return new Promise((resolve) => {
    const s = createServer();
    s.listen(0, '127.0.0.1', () => resolve(s));
  });
}

// Starts serve-web.sh and resolves to { child, lines } once `want` lines name an address.
function serve(extra, port, want) {
  const child = spawn('bash', [script, ...extra, build, String(port)], { detached: true });
  const lines = [];
  let text = '';
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`no address in 120 s:\n${text}`)), 120000);
    const take = (chunk) => {
      text += chunk;
      lines.splice(0, lines.length, ...text.split('\n').filter((l) => /http:\/\//.test(l)));
      if (lines.length >= want) {
        clearTimeout(timer);
        resolve({ child, lines });
      }
    };
    child.stdout.on('data', take);
    child.stderr.on('data', take);
    child.on('exit', (code) => reject(new Error(`serve-web.sh ended (${code}):\n${text}`)));
  });
}

const stop = (child) => { try { process.kill(-child.pid); } catch { /* already gone */ } };
const urlIn = (line) => line.match(/http:\/\/[^\s]+/)[0];

async function answers(url) {
  const r = await fetch(url);
  const body = await r.text();
  return r.status === 200 && body.includes('<html');
}

const started = Date.now();
try {
  const taken = await occupy();
  const busy = taken.address().port;
  const { child, lines } = await serve([], busy, 1);
  try {
    const url = urlIn(lines.at(-1));
    const port = Number(new URL(url).port);
    check(port !== busy, `a port other than the taken ${busy}: ${url}`);
    check(await answers(url), `the printed address ${url} answers with the page`);
  } finally {
    stop(child);
    taken.close();
  }

  const lan = lanAddresses();
  const { child: lanChild, lines: lanLines } = await serve(['--lan'], 0, 1 + Math.min(lan.length, 1));
  try {
    const typed = lanLines.filter((l) => /students/.test(l)).map(urlIn);
    checkEqual(typed.map((u) => new URL(u).hostname), lan, 'an address per network of the machine');
    for (const u of typed) check(await answers(u), `the students' address ${u} answers`);
  } finally {
    stop(lanChild);
  }
} catch (e) {
  check(false, e.stack ?? String(e));
}
const s = ((Date.now() - started) / 1000).toFixed(1);
if (failureCount()) {
  console.error(`FAIL: web.serve_web: ${failureCount()} failure(s) (${s} s)`);
  process.exitCode = 1;
} else {
  console.log(`PASS: web.serve_web (${s} s)`);
}
