// web.storage: a save the browser's store refuses (IndexedDB failing, as when it is full or
// turned off) is reported with "File Error" instead of passing for saved; a save it accepts
// reports nothing and survives a new start of the page.
//   node storage.test.mjs --site DIR --work DIR
import { check, checkEqual, gotoReady, listedFiles, openApp, runTest, saveAs, sel, settle,
         chooseMenu } from './lib/app.mjs';

await runTest('web.storage', async ({ context, url }) => {
  const page = await openApp(context, url);
  await page.locator(sel('CopyrigntBut(0)')).click();

  let messages = [];
  await saveAs(page, 'kept', messages);
  await page.evaluate(() => window.horodisk.synced);
  checkEqual(messages, [], 'a save the store takes');

  // From now on the store refuses to open.
  await page.evaluate(() => {
    const IDBFS = window.horodisk.Module.FS.filesystems.IDBFS;
    IDBFS.dbs = {};
    IDBFS.getDB = (name, callback) => callback(new Error('the store is refused'));
  });
  messages = [];
  await saveAs(page, 'lost', messages);
  await page.evaluate(() => window.horodisk.synced);
  await settle(page);
  const box = page.locator(sel('MessageBox'));
  if (await box.isVisible()) {
    messages.push(await page.locator(sel('MessageText')).innerText());
    await page.locator(sel('MessageOk')).click();
  }
  checkEqual(messages, ['File Error'], 'a save the store refuses');

  // A new start: what the store took is there, what it refused is not.
  await gotoReady(page, url);
  await chooseMenu(page, 'MenuOpen');
  await page.locator(sel('FormOpenSave')).waitFor({ state: 'visible', timeout: 5000 });
  const files = await listedFiles(page);
  check(files.includes('kept.hdk') && !files.includes('lost.hdk'), `after a new start: ${files.join(', ')}`);
});
