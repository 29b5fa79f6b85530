// web.page_faults: the page's own parts where a fault would otherwise go unseen, one case
// each: the chosen file kept when the file list is refreshed; a press on the picture
// released outside it is no click; a PNG export that fails says "File Error"; after
// repairs near the colour legend the picture shown equals a full redraw, legend included;
// names starting with a dot (hidden files and folders) are not listed.
//   node page_faults.test.mjs --site DIR --work DIR
import { appState, canvasBox, check, checkEqual, chooseMenu, clickOnSurface, listedFiles,
         modelToPx, openApp, pickFile, readPageFile, runTest, sel, settle, takeMessages,
         uploadFile, waitListed } from './lib/app.mjs';
import { saveAndStore } from './lib/store.mjs';

const SURFACE = [520, 360];

// The canvas as shown: [width, height, RGBA bytes].
const shownPixels = (page) => page.evaluate(() => {
  const c = document.querySelector('[data-name="DrawingSurface"]');
  const d = c.getContext('2d').getImageData(0, 0, c.width, c.height);
  return [c.width, c.height, Array.from(d.data)];
});

// The colour legend's swatches (view/legend.h): the length colours, 5 px wide, 2 px apart,
// from x = 21, on a black strip 153 x 14 px.
const SWATCHES = ['#ff0000', '#ff6400', '#ffaa00', '#ffd200', '#ffe100', '#ffff00', '#e1ff00',
                  '#c8ff00', '#96ff00', '#00ff00', '#00ff64', '#00ffaa', '#00ffd2', '#00ffdf',
                  '#00ffff', '#00e1ff', '#00d2ff', '#00b4ff', '#0000ff'];
function legendFaults([w, , data]) {
  const at = (x, y) => `#${[0, 1, 2].map((k) => data[(y * w + x) * 4 + k].toString(16).padStart(2, '0')).join('')}`;
  const bad = [];
  SWATCHES.forEach((c, i) => {
    const x = 21 + i * 7 + 2;
    if (at(x, 8) !== c) bad.push(`swatch ${i} at ${x},8 is ${at(x, 8)}, not ${c}`);
  });
  if (at(5, 8) !== '#000000') bad.push(`the strip at 5,8 is ${at(5, 8)}`);
  return bad;
}

function samePixels(a, b) {
  if (a[0] !== b[0] || a[1] !== b[1]) return `${a[0]} x ${a[1]} against ${b[0]} x ${b[1]}`;
  let n = 0, first = '';
  for (let i = 0; i < a[2].length; i += 4) {
    if (a[2][i] !== b[2][i] || a[2][i + 1] !== b[2][i + 1] || a[2][i + 2] !== b[2][i + 2]) {
      if (!n++) first = `${(i / 4) % a[0]},${Math.floor(i / 4 / a[0])}`;
    }
  }
  return n ? `${n} pixels differ, the first at ${first}` : '';
}

const CASES = {
  async 'the chosen file stays chosen when the list is refreshed'(page) {
    await saveAndStore(page, 'alpha');
    await saveAndStore(page, 'beta');
    const bytes = await readPageFile(page, '/sketches/alpha.hdk');
    await chooseMenu(page, 'MenuOpen');
    await page.locator(sel('FormOpenSave')).waitFor({ state: 'visible', timeout: 5000 });
    await waitListed(page, 'beta.hdk');
    await page.waitForTimeout(300); // the window's own reading of the store
    await pickFile(page, 'beta.hdk');
    // An upload while the window is open refreshes the list.
    await uploadFile(page, 'gamma.hdk', bytes);
    await page.evaluate(() => window.horodisk.synced);
    await waitListed(page, 'gamma.hdk');
    await settle(page);
    const list = page.locator(sel('FileListBox'));
    checkEqual(await list.getAttribute('data-selected'), 'beta.hdk', 'the chosen file after the refresh');
    checkEqual(await list.locator('.current').allInnerTexts(), ['beta.hdk'], 'the row shown chosen');
    await page.locator(sel('ButOk')).click();
    await settle(page);
    checkEqual(await takeMessages(page), [], 'opening the chosen file');
    check(!(await page.locator(sel('FormOpenSave')).isVisible()), 'the file window closed after OK');
  },

  // The window is narrower than the disk, so that the release beyond the picture's right
  // edge is still over the disk: a click there would plot a point out of sight.
  async 'a press released outside the picture is no click'(page) {
    await page.setViewportSize({ width: 300, height: page.viewportSize().height });
    await settle(page);
    await chooseMenu(page, 'MenuPlotPointMouse');
    const box = await canvasBox(page);
    const [, y] = await modelToPx(page, 0, 0);
    const x = Math.round(box.width) - 20;
    const before = (await appState(page)).log;
    await page.mouse.move(box.x + x, box.y + y);
    await page.mouse.down();
    await page.mouse.move(box.x + box.width + 15, box.y + y, { steps: 4 });
    await page.mouse.up();
    await settle(page);
    checkEqual((await appState(page)).log, before, 'the log after a press released outside');
    await clickOnSurface(page, x, y);
    check((await appState(page)).log !== before, 'a press released inside plots the point');
    await takeMessages(page);
  },

  async 'a PNG export that fails says File Error'(page) {
    const failures = {
      'the picture cannot be encoded': () => {
        HTMLCanvasElement.prototype.toBlob = function (callback) { setTimeout(() => callback(null), 0); };
      },
      'the picture cannot be drawn': () => {
        CanvasRenderingContext2D.prototype.drawImage = function () { throw new Error('no picture'); };
      },
    };
    for (const [what, plant] of Object.entries(failures)) {
      await page.evaluate(() => {
        window.unplant = ((toBlob, drawImage) => () => {
          HTMLCanvasElement.prototype.toBlob = toBlob;
          CanvasRenderingContext2D.prototype.drawImage = drawImage;
        })(HTMLCanvasElement.prototype.toBlob, CanvasRenderingContext2D.prototype.drawImage);
      });
      await page.evaluate(plant);
      await chooseMenu(page, 'MenuExport');
      await page.locator(sel('ExportDialog')).waitFor({ state: 'visible', timeout: 5000 });
      await page.locator(sel('ExportType')).selectOption('1');
      await page.locator(sel('ExportFileName')).fill('failed.png');
      await page.locator(sel('ExportOk')).click();
      await page.evaluate(() => window.horodisk.lastDelivery?.catch(() => {}));
      await settle(page);
      checkEqual(await takeMessages(page), ['File Error'], `an export where ${what}`);
      await page.evaluate(() => window.unplant());
    }
  },

  async 'the picture after repairs near the legend equals a full redraw'(page) {
    check(legendFaults(await shownPixels(page)).length === 0,
          `the legend at the start: ${legendFaults(await shownPixels(page)).join('; ')}`);
    // Points and a segment at the disk's upper left, nearest the legend; their marks drawn
    // and taken away again, which repairs the picture there.
    await chooseMenu(page, 'MenuPlotPointMouse');
    for (const [mx, my] of [[-0.62, 0.62], [-0.9, 0.3], [-0.2, 0.95]]) await clickOnSurface(page, ...(await modelToPx(page, mx, my)));
    await chooseMenu(page, 'MenuDrawLineEndpoints');
    for (const [mx, my] of [[-0.62, 0.62], [-0.2, 0.95]]) await clickOnSurface(page, ...(await modelToPx(page, mx, my)));
    await chooseMenu(page, 'MenuDeletePoint');
    await clickOnSurface(page, ...(await modelToPx(page, -0.9, 0.3)));
    await takeMessages(page);
    const repaired = await shownPixels(page);
    const faults = legendFaults(repaired);
    check(faults.length === 0, `the legend after repairs: ${faults.join('; ')}`);
    await chooseMenu(page, 'MenuRefresh');
    const redrawn = await shownPixels(page);
    const differs = samePixels(repaired, redrawn);
    check(!differs, `the repaired picture against a full redraw: ${differs}`);
  },

  async 'hidden files and folders are not listed'(page) {
    await saveAndStore(page, 'shown');
    // A hidden file and folder in the folder, and a hidden file another page stored.
    await page.evaluate(() => new Promise((resolve, reject) => {
      const FS = window.horodisk.Module.FS;
      FS.writeFile('/sketches/.local.hdk', FS.readFile('/sketches/shown.hdk'));
      FS.mkdir('/sketches/.cache');
      const req = indexedDB.open('/sketches');
      req.onsuccess = () => {
        const tx = req.result.transaction(['FILE_DATA'], 'readwrite');
        tx.objectStore('FILE_DATA').put({ timestamp: new Date(), mode: 33206,
                                          contents: FS.readFile('/sketches/shown.hdk') }, '/sketches/.stored.hdk');
        tx.oncomplete = () => { req.result.close(); resolve(); };
        tx.onabort = () => reject(tx.error);
      };
    }));
    await chooseMenu(page, 'MenuOpen');
    await page.locator(sel('FormOpenSave')).waitFor({ state: 'visible', timeout: 5000 });
    await waitListed(page, 'shown.hdk');
    await page.waitForFunction(() => window.horodisk.Module.FS.analyzePath('/sketches/.stored.hdk').exists,
                               null, { timeout: 5000 });
    await settle(page);
    const files = await listedFiles(page);
    const folders = await page.locator(`${sel('DirListBox')} .row`).allInnerTexts();
    check(files.includes('shown.hdk') && !files.some((f) => f.startsWith('.')), `files listed: ${files.join(', ')}`);
    check(!folders.some((f) => f.trim().startsWith('.')), `folders listed: ${folders.join(', ')}`);
    await page.locator(sel('ButCancel')).click();
    await settle(page);
  },
};

await runTest('web.page_faults', async ({ freshContext, url, args }) => {
  for (const [name, body] of Object.entries(CASES)) {
    if (args.only && !name.includes(args.only)) continue;
    console.log(name);
    const context = await freshContext();
    const page = await openApp(context, url, { surface: SURFACE });
    await page.locator(sel('CopyrigntBut(0)')).click();
    await settle(page);
    await body(page);
  }
});
