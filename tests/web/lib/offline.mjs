// What the offline tests share: waiting for the service worker to control a page, and a
// short lesson (points, a segment, a measurement, save and open) that checks what it sees.
import { appState, gotoReady, check, checkEqual, chooseMenu, clickOnSurface, modelToPx, openFile, readPageFile,
         saveAs, sel, takeMessages } from './app.mjs';

// The worker has cached the site and serves this page.
export async function waitControlled(page) {
  await page.waitForFunction(async () => {
    const r = await navigator.serviceWorker.getRegistration();
    return !!(navigator.serviceWorker.controller && r?.active?.state === 'activated');
  }, null, { timeout: 30000, polling: 100 });
}

// A page loaded (again) and controlled from its navigation on: the browser has stored the
// worker's registration and routes the start through it.
export async function startControlled(page, url) {
  for (let i = 0; i < 20; i++) {
    await gotoReady(page, url);
    if (await page.evaluate(() => !!navigator.serviceWorker.controller)) return;
    await page.waitForTimeout(250);
  }
  throw new Error('no page start is served by the worker');
}

export async function shortLesson(page, name, what) {
  const about = page.locator(sel('CopyrigntBut(0)'));
  if (await about.isVisible()) await about.click();
  const logBefore = (await appState(page)).log.length;
  await chooseMenu(page, 'MenuDrawLineEndpoints');
  const ends = [[-0.5, -0.2], [0.4, 0.5]];
  for (const [x, y] of ends) await clickOnSurface(page, ...(await modelToPx(page, x, y)));
  await chooseMenu(page, 'MenuMeasureDistance');
  for (const [x, y] of ends) await clickOnSurface(page, ...(await modelToPx(page, x, y)));
  const log = (await appState(page)).log;
  check(log.length > logBefore, `${what}: the segment and the measurement left nothing in the log`);
  const messages = [];
  await saveAs(page, name, messages);
  checkEqual(messages, [], `${what}: messages of the save`);
  const saved = await readPageFile(page, `/sketches/${name}`);
  check(saved && saved.length > 0, `${what}: ${name} is not in the folder after the save`);
  await chooseMenu(page, 'MenuNew');
  await takeMessages(page);
  await openFile(page, name, messages);
  checkEqual(messages, [], `${what}: messages of the save and the open`);
  // What was opened is what was saved: saved again it gives the same bytes.
  await page.evaluate((f) => window.horodisk.Module.FS.unlink(f), `/sketches/${name}`);
  await saveAs(page, name, messages);
  const again = await readPageFile(page, `/sketches/${name}`);
  const records = (b) => b?.toString('latin1').split('\r\n').slice(0, 402).join('\n');
  checkEqual(records(again), records(saved), `${what}: the sketch's records opened and saved again`);
  return { saved, log };
}
