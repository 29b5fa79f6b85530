// web.upload_limit: an upload larger than any sketch a save can write (with room for a
// section after record 402) is refused with one "File Error" before anything is stored;
// one at the limit is taken; one over it that an earlier version stored is not read.
//   node upload_limit.test.mjs --site DIR --work DIR
import { readFileSync } from 'node:fs';
import { check, checkEqual, gotoReady, openApp, runTest, sel, settle, takeMessages,
         uploadFile } from './lib/app.mjs';
import { openListing, storedFiles } from './lib/store.mjs';

// A sketch file of at least size bytes: a real saved sketch, then filler lines after its
// 402 records (which readers leave unread).
function sketchOfSize(sketch, size) {
  const filler = Buffer.alloc(Math.max(0, size - sketch.length), 'x');
  if (filler.length >= 2) filler.write('\r\n', filler.length - 2, 'latin1');
  return Buffer.concat([sketch, filler]);
}

await runTest('web.upload_limit', async ({ context, url }) => {
  const page = await openApp(context, url);
  await page.locator(sel('CopyrigntBut(0)')).click();
  const limit = await page.evaluate(async () => (await import('./store.js')).MAX_SKETCH_BYTES);
  // The longest file a save writes: 402 records of the longest numbers.
  check(limit >= 43630, `the limit ${limit} holds the longest save, 43630 bytes`);
  const sketch = readFileSync(new URL('../data/fresh_sketch.hdk', import.meta.url));

  // Too large: refused, in the folder nowhere, in the store nowhere.
  const [chooser] = await Promise.all([page.waitForEvent('filechooser', { timeout: 10000 }),
                                       page.locator(sel('UploadSketch')).click()]);
  await chooser.setFiles({ name: 'huge.hdk', mimeType: 'application/octet-stream',
                           buffer: sketchOfSize(sketch, limit + 1) });
  await page.locator(sel('MessageBox')).waitFor({ state: 'visible', timeout: 10000 });
  await page.evaluate(() => window.horodisk.synced);
  checkEqual(await takeMessages(page), ['File Error'], 'an upload one byte over the limit');
  check(!(await storedFiles(page)).has('/sketches/huge.hdk'), 'the store holds no huge.hdk');
  check(await page.evaluate(() => !window.horodisk.Module.FS.analyzePath('/sketches/huge.hdk').exists),
        'the folder holds no huge.hdk');

  // At the limit: taken, and read by File > Open after a new start.
  await uploadFile(page, 'large.hdk', sketchOfSize(sketch, limit));
  await page.evaluate(() => window.horodisk.synced);
  await settle(page);
  checkEqual(await takeMessages(page), [], 'an upload at the limit');
  checkEqual((await storedFiles(page)).get('/sketches/large.hdk')?.length, limit, 'large.hdk in the store');
  await gotoReady(page, url);
  const listed = await openListing(page, 'large.hdk');
  check(listed.includes('large.hdk') && !listed.includes('huge.hdk'), `after a new start: ${listed.join(', ')}`);

  // A file over the limit that an earlier version of the page stored is left out of the
  // folder when the page starts.
  await page.evaluate((size) => new Promise((resolve, reject) => {
    const req = indexedDB.open('/sketches');
    req.onsuccess = () => {
      const tx = req.result.transaction(['FILE_DATA'], 'readwrite');
      tx.objectStore('FILE_DATA').put({ timestamp: new Date(), mode: 33206, contents: new Uint8Array(size) },
                                      '/sketches/old.hdk');
      tx.oncomplete = () => { req.result.close(); resolve(); };
      tx.onabort = () => reject(tx.error);
    };
  }), limit + 1);
  await gotoReady(page, url);
  check(await page.evaluate(() => !window.horodisk.Module.FS.analyzePath('/sketches/old.hdk').exists),
        'a stored file over the limit is not read into the folder');
});
