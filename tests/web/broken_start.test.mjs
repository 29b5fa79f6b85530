// web.broken_start: a page that cannot start says so within 3 s, in place of "Horodisk is
// loading…", and says what to do: opened from a file (where no module script runs), its
// WebAssembly or one of its modules missing from the server, a browser without
// WebAssembly.
//   node broken_start.test.mjs --site DIR --work DIR
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { check, runTest } from './lib/app.mjs';
import { launchBrowser } from './lib/browser.mjs';

const SERVE = /\.\/scripts\/serve-web\.sh.*application\/wasm/s;
const CASES = [
  { name: 'opened from a file', file: true, says: SERVE },
  { name: 'no horodisk.wasm', missing: '**/horodisk.wasm', says: SERVE },
  { name: 'no main.js', missing: '**/main.js', says: SERVE },
  { name: 'no horodisk.mjs', missing: '**/horodisk.mjs', says: SERVE },
  { name: 'no WebAssembly', before: () => { delete window.WebAssembly; }, says: /needs a browser with JavaScript modules and WebAssembly/ },
];

await runTest('web.broken_start', async ({ url, args }) => {
  for (const c of CASES) {
    // A browser of its own: the failures are what this test provokes.
    const browser = await launchBrowser();
    try {
      const page = await browser.context.newPage();
      if (c.missing) await page.route(c.missing, (r) => r.fulfill({ status: 404, body: 'not found' }));
      if (c.before) await page.addInitScript(c.before);
      const target = c.file ? pathToFileURL(path.join(path.resolve(args.site), 'index.html')).href : url;
      const started = Date.now();
      await page.goto(target);
      let text = '';
      try {
        await page.waitForFunction((re) => {
          const s = document.getElementById('status');
          return s && !s.hidden && new RegExp(re.source, re.flags).test(s.textContent);
        }, { source: c.says.source, flags: c.says.flags }, { timeout: 3000 - (Date.now() - started) });
      } catch {
        // reported below
      }
      text = await page.evaluate(() => {
        const s = document.getElementById('status');
        return s && !s.hidden ? s.textContent : '(no status shown)';
      });
      check(c.says.test(text) && !/loading/i.test(text), `${c.name}: within 3 s the page says: ${text}`);
      check(await page.evaluate(() => window.horodisk?.ready !== true), `${c.name}: the app is not ready`);
    } finally {
      await browser.close();
    }
  }
});
