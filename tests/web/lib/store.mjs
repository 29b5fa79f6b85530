// What the browser's store holds, read from outside the page's own code, and the small
// actions the store's tests share.
import { chooseMenu, listedFiles, pressButton, saveAs, sel, settle, takeMessages, typeInto,
         waitListed } from './app.mjs';

// Every file of the sketches database (Emscripten's IDBFS layout): path -> Buffer.
export async function storedFiles(page) {
  const entries = await page.evaluate(() => new Promise((resolve, reject) => {
    const req = indexedDB.open('/sketches');
    req.onerror = () => reject(new Error(`the store cannot be opened: ${req.error}`));
    req.onsuccess = () => {
      const db = req.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) {
        db.close();
        return resolve([]);
      }
      const out = [];
      const tx = db.transaction(['FILE_DATA'], 'readonly');
      tx.objectStore('FILE_DATA').openCursor().onsuccess = (e) => {
        const c = e.target.result;
        if (!c) return;
        if (c.value.contents) out.push([String(c.key), Array.from(c.value.contents)]);
        c.continue();
      };
      tx.oncomplete = () => {
        db.close();
        resolve(out);
      };
    };
  }));
  return new Map(entries.map(([k, v]) => [k, Buffer.from(v)]));
}

// File > Save as name, the store's write awaited, and the messages it gave.
export async function saveAndStore(page, name) {
  await page.bringToFront(); // a tab behind another gets its frames slowly
  const messages = [];
  await saveAs(page, name, messages);
  await page.evaluate(() => window.horodisk.synced);
  await settle(page);
  messages.push(...(await takeMessages(page)));
  return messages;
}

// The names File > Open lists once the window has read the store (after waiting for the
// one expected, when given), the window cancelled again.
export async function openListing(page, expected = null) {
  await page.bringToFront();
  await chooseMenu(page, 'MenuOpen');
  await page.locator(sel('FormOpenSave')).waitFor({ state: 'visible', timeout: 5000 });
  if (expected) await waitListed(page, expected);
  await page.evaluate(() => new Promise((r) => setTimeout(r, 300)));
  const files = await listedFiles(page);
  await page.locator(sel('ButCancel')).click();
  await settle(page);
  return files;
}

// A point plotted by its polar coordinates, so that two sketches differ.
export async function plotPoint(page, r, degrees) {
  await page.bringToFront();
  await chooseMenu(page, 'MenuPlotPointCoord');
  await typeInto(page, 0, String(r));
  await typeInto(page, 2, String(degrees));
  await pressButton(page, 0);
}

// A whole sketch file: its 402 records (and whatever follows them), each ended by CR LF.
export const isWholeSketch = (bytes) => {
  const text = bytes.toString('latin1');
  return text.endsWith("\r\n") && text.split("\r\n").length - 1 >= 402;
};
