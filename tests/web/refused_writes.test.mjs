// web.refused_writes: every kind of write the browser's store refuses — a full store (a
// real quota, set through Chromium's DevTools protocol), an aborted transaction, a put or
// a transaction that throws, a database that cannot be opened, a database another page
// holds — gives one "File Error"; the refused file is not listed after a new start, and the
// next save works and survives it.
//   node refused_writes.test.mjs --site DIR --work DIR
import { check, checkEqual, gotoReady, openApp, runTest, sel, settle } from './lib/app.mjs';
import { openListing, saveAndStore, storedFiles } from './lib/store.mjs';

// The connection the page holds is gone, as when the browser closes it: the next write
// opens the database again.
const dropConnection = (page) => page.evaluate(() => {
  const IDBFS = window.horodisk.Module.FS.filesystems.IDBFS;
  for (const db of Object.values(IDBFS.dbs)) db.close();
  IDBFS.dbs = {};
});

// Each (its name goes into a file name of 8 letters at most): refuse(tools) makes the store
// refuse from now on; window.restoreStore, which it leaves, undoes that.
const CASES = [
  {
    name: 'abort',
    refuse: ({ page }) => page.evaluate(() => {
      const put = IDBObjectStore.prototype.put;
      window.restoreStore = () => { IDBObjectStore.prototype.put = put; };
      IDBObjectStore.prototype.put = function (...args) {
        const req = put.apply(this, args);
        this.transaction.abort();
        return req;
      };
    }),
  },
  {
    name: 'put',
    refuse: ({ page }) => page.evaluate(() => {
      const put = IDBObjectStore.prototype.put;
      window.restoreStore = () => { IDBObjectStore.prototype.put = put; };
      IDBObjectStore.prototype.put = function () {
        throw new DOMException('the store is read-only', 'ReadOnlyError');
      };
    }),
  },
  {
    name: 'tx',
    refuse: ({ page }) => page.evaluate(() => {
      const transaction = IDBDatabase.prototype.transaction;
      window.restoreStore = () => { IDBDatabase.prototype.transaction = transaction; };
      IDBDatabase.prototype.transaction = function () {
        throw new DOMException('the connection is closing', 'InvalidStateError');
      };
    }),
  },
  {
    name: 'open',
    refuse: ({ page }) => dropConnection(page).then(() => page.evaluate(() => {
      const open = IDBFactory.prototype.open;
      window.restoreStore = () => { IDBFactory.prototype.open = open; };
      IDBFactory.prototype.open = function (...args) {
        const req = open.apply(this, args);
        // The browser's answer turned into a failure of the open.
        req.addEventListener('success', (e) => {
          e.stopImmediatePropagation();
          req.result.close();
          Object.defineProperty(req, 'error', { value: new DOMException('refused', 'UnknownError') });
          req.onerror?.(new Event('error', { cancelable: true }));
        }, { capture: true, once: true });
        return req;
      };
    })),
  },
];
const allowAgain = (page) => page.evaluate(() => window.restoreStore?.());

await runTest('web.refused_writes', async ({ context, freshContext, url }) => {
  const page = await openApp(context, url);
  await page.locator(sel('CopyrigntBut(0)')).click();
  const tools = { page, origin: new URL(url).origin };
  const kept = [];

  checkEqual(await saveAndStore(page, 'first'), [], 'a save the store takes');
  kept.push('first.hdk');
  for (const c of CASES) {
    await c.refuse(tools);
    checkEqual(await saveAndStore(page, `no${c.name}`), ['File Error'], `${c.name}: the refused save`);
    await allowAgain(page);
    checkEqual(await saveAndStore(page, `ok${c.name}`), [], `${c.name}: the next save`);
    kept.push(`ok${c.name}.hdk`);
  }

  await gotoReady(page, url);
  const listed = await openListing(page, kept.at(-1));
  for (const f of kept) check(listed.includes(f), `after a new start ${f} is listed: ${listed.join(', ')}`);
  check(!listed.some((f) => f.startsWith('no')), `after a new start no refused file is listed: ${listed.join(', ')}`);
  checkEqual([...(await storedFiles(page)).keys()].sort(), kept.map((f) => `/sketches/${f}`).sort(), 'the store');

  // Another page of the site holds the database at an older version when the app first
  // opens it: the app starts, a save says "File Error"; once the other page lets go, the
  // next save is stored.
  // A full store, with a real quota: Chromium holds an origin to the quota it had when
  // its storage was first used, so the quota is set before the page starts.
  const small = await freshContext();
  const starter = await small.newPage();
  const cdp = await small.newCDPSession(starter);
  await cdp.send('Storage.overrideQuotaForOrigin', { origin: tools.origin, quotaSize: 1 });
  const full = await openApp(small, url);
  const warnings = [];
  full.on('console', (m) => warnings.push(m.text()));
  await full.locator(sel('CopyrigntBut(0)')).click();
  checkEqual(await saveAndStore(full, 'nofull'), ['File Error'], 'full: the refused save');
  check(warnings.some((w) => /nofull\.hdk was not stored.*Quota/i.test(w)), `full: the store was full: ${warnings.join(' | ')}`);
  await cdp.send('Storage.overrideQuotaForOrigin', { origin: tools.origin, quotaSize: 1 << 30 });
  checkEqual(await saveAndStore(full, 'okfull'), [], 'full: the next save');
  await gotoReady(full, url);
  const fullAfter = await openListing(full, 'okfull.hdk');
  check(fullAfter.includes('okfull.hdk') && !fullAfter.includes('nofull.hdk'),
        `full: after a new start: ${fullAfter.join(', ')}`);

  const other = await freshContext();
  const holder = await other.newPage();
  await holder.goto(`${url}style.css`);
  await holder.evaluate(() => new Promise((resolve, reject) => {
    const req = indexedDB.open('/sketches', 1);
    req.onsuccess = () => {
      window.held = req.result; // no versionchange handler: it does not let go
      resolve();
    };
    req.onerror = () => reject(req.error);
  }));
  const blocked = await openApp(other, url);
  await blocked.locator(sel('CopyrigntBut(0)')).click();
  checkEqual(await saveAndStore(blocked, 'noblock'), ['File Error'], 'blocked: the refused save');
  await holder.evaluate(() => window.held.close());
  await settle(blocked);
  checkEqual(await saveAndStore(blocked, 'okblock'), [], 'blocked: the next save');
  await gotoReady(blocked, url);
  const after = await openListing(blocked, 'okblock.hdk');
  check(after.includes('okblock.hdk') && !after.includes('noblock.hdk'),
        `blocked: after a new start: ${after.join(', ')}`);
});
