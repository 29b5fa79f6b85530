// web.update: a new build of the site reaches a page that has the old one cached. The site
// is copied, visited, then changed in the copy and stamped again as build-web.sh stamps it
// (scripts/finish-site.mjs). The next start still runs the old version and says that a new
// one is ready; the start after that runs the new one. A rebuild that changes nothing
// keeps the version.
//   node update.test.mjs --site DIR --work DIR
import { spawnSync } from 'node:child_process';
import { appendFileSync, cpSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { check, checkEqual, gotoReady, runTest, sel } from './lib/app.mjs';
import { startServer } from './lib/server.mjs';
import { startControlled, waitControlled } from './lib/offline.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const READY = 'A new version of Horodisk is ready: it starts next time.';

function stamp(site) {
  const run = spawnSync(process.execPath, [path.join(root, 'scripts/finish-site.mjs'), site], { encoding: 'utf8' });
  if (run.status !== 0) throw new Error(`finish-site.mjs failed: ${run.stderr}`);
  return /^const VERSION = "([0-9a-f]+)";$/m.exec(readFileSync(path.join(site, 'sw.js'), 'utf8'))?.[1];
}

// What the page runs: a rule only the new style sheet has.
const runsNew = (page) => page.evaluate(() =>
  getComputedStyle(document.documentElement).getPropertyValue('--horodisk-build').trim() === 'two');

await runTest('web.update', async ({ context, args, work }) => {
  const site = path.join(work, 'site');
  cpSync(args.site, site, { recursive: true });
  const first = stamp(site);
  checkEqual(stamp(site), first, 'the version of a rebuild that changed nothing');
  const server = await startServer(site);
  try {
    const page = await context.newPage();
    await gotoReady(page, server.url);
    await waitControlled(page);
    await startControlled(page, server.url);
    check(!(await page.locator(sel('UpdateReady')).isVisible()), 'an update is announced before any rebuild');

    appendFileSync(path.join(site, 'style.css'), '\n:root { --horodisk-build: two; }\n');
    const second = stamp(site);
    check(second && second !== first, `the changed site kept its version ${first}`);

    // The next start: the old version, and the note once the new one is fetched.
    await gotoReady(page, server.url);
    check(!(await runsNew(page)), 'the new version runs at once, under the running page');
    const note = page.locator(sel('UpdateReady'));
    await note.waitFor({ state: 'visible', timeout: 20000 });
    checkEqual((await note.innerText()).replace(/\s*×\s*$/, '').trim(), READY, 'the note of a new version');
    check(await page.evaluate(() => window.horodisk.ready), 'the page stopped working after the note');

    // The start after: the new version, with nothing to announce.
    await page.waitForFunction(async (v) => {
      const keys = await caches.keys();
      return keys.length === 1 && keys[0] === `horodisk-${v}`;
    }, second, { timeout: 20000 });
    await gotoReady(page, server.url);
    check(await runsNew(page), 'the new version does not run at the next start');
    check(!(await page.locator(sel('UpdateReady')).isVisible()), 'the note is shown again after the update');
    checkEqual(await page.evaluate(() => caches.keys()), [`horodisk-${second}`], 'the caches after the update');
  } finally {
    await server.close();
  }
});
