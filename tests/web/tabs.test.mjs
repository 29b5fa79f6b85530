// web.tabs: two pages of the same site (two browser tabs) share the sketches store. Each
// save writes only its own file, so neither tab deletes the other's; a tab's file window
// lists what the other saved; two saves of one name leave the later one, whole, and every
// other file. A store as earlier versions of the page left it (Emscripten's IDBFS) is read.
//   node tabs.test.mjs --site DIR --work DIR
import { check, checkEqual, gotoReady, openApp, readPageFile, runTest, sel } from './lib/app.mjs';
import { isWholeSketch, openListing, plotPoint, saveAndStore, storedFiles } from './lib/store.mjs';

await runTest('web.tabs', async ({ context, freshContext, url }) => {
  // Both tabs start before either saves: each holds the folder as it was then.
  const tabs = [await openApp(context, url), await openApp(context, url)];
  for (const t of tabs) await t.locator(sel('CopyrigntBut(0)')).click();

  checkEqual(await saveAndStore(tabs[0], 'one'), [], 'tab 1 saves one');
  checkEqual(await saveAndStore(tabs[1], 'two'), [], 'tab 2 saves two');
  let stored = await storedFiles(tabs[0]);
  checkEqual([...stored.keys()].sort(), ['/sketches/one.hdk', '/sketches/two.hdk'],
             'the store after two tabs saved different names');

  // Tab 1 has never seen two.hdk: its file window reads it in.
  const listed = await openListing(tabs[0], 'two.hdk');
  check(listed.includes('one.hdk') && listed.includes('two.hdk'), `tab 1 lists ${listed.join(', ')}`);

  // The same name from both tabs, with different sketches: the later save wins, whole.
  await plotPoint(tabs[0], 0, 0);
  checkEqual(await saveAndStore(tabs[0], 'same'), [], 'tab 1 saves same');
  await plotPoint(tabs[1], 0.5, 90);
  await plotPoint(tabs[1], 0.5, 270);
  checkEqual(await saveAndStore(tabs[1], 'same'), [], 'tab 2 saves same');
  const first = await readPageFile(tabs[0], '/sketches/same.hdk');
  const later = await readPageFile(tabs[1], '/sketches/same.hdk');
  check(first && later && !first.equals(later), 'the two tabs saved different sketches');
  stored = await storedFiles(tabs[0]);
  checkEqual([...stored.keys()].sort(), ['/sketches/one.hdk', '/sketches/same.hdk', '/sketches/two.hdk'],
             'the store after both tabs saved same');
  check(stored.get('/sketches/same.hdk')?.equals(later) && isWholeSketch(later),
        'same.hdk is tab 2\'s file, whole');

  // Tab 1 reads the later file in; a new start of the page lists every file.
  await openListing(tabs[0], 'same.hdk');
  check((await readPageFile(tabs[0], '/sketches/same.hdk'))?.equals(later), 'tab 1 now holds tab 2\'s same.hdk');
  await gotoReady(tabs[0], url);
  const again = await openListing(tabs[0], 'two.hdk');
  checkEqual(again.filter((f) => f.endsWith('.hdk')).sort(), ['one.hdk', 'same.hdk', 'two.hdk'],
             'after a new start');
  check((await readPageFile(tabs[0], '/sketches/same.hdk'))?.equals(later), 'after a new start, same.hdk is tab 2\'s');

  // The store as the page's earlier versions wrote it, through Emscripten's IDBFS: a folder
  // entry and a file entry in FILE_DATA, with its timestamp index.
  const earlier = await freshContext();
  const writer = await earlier.newPage();
  await writer.goto(`${url}style.css`);
  await writer.evaluate((bytes) => new Promise((resolve, reject) => {
    const req = indexedDB.open('/sketches', 21);
    req.onupgradeneeded = () => req.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp', { unique: false });
    req.onsuccess = () => {
      const tx = req.result.transaction(['FILE_DATA'], 'readwrite');
      const files = tx.objectStore('FILE_DATA');
      files.put({ timestamp: new Date(2024, 0, 2), mode: 16895 }, '/sketches/lessons');
      files.put({ timestamp: new Date(2024, 0, 2), mode: 33206, contents: new Uint8Array(bytes) },
                '/sketches/lessons/old.hdk');
      tx.oncomplete = () => { req.result.close(); resolve(); };
      tx.onabort = () => reject(tx.error);
    };
    req.onerror = () => reject(req.error);
  }), [...later]);
  await writer.close();
  const reader = await openApp(earlier, url);
  check((await readPageFile(reader, '/sketches/lessons/old.hdk'))?.equals(later), 'a file the earlier page stored is read');
  checkEqual((await storedFiles(reader)).get('/sketches/lessons/old.hdk')?.equals(later), true,
             'and stays stored as it was');
});
