// web.save_changes: the page asks "Save changes to the sketch?" (SaveChangesBox) before New,
// Open, an upload's opening and Exit give up a changed sketch. Cancel keeps everything; No
// goes on; Yes saves through the file window (or to the sketch's own file) and then goes on,
// and what it saved reaches the browser's store. An unchanged sketch asks nothing.
//   node save_changes.test.mjs --site DIR --work DIR
import { answerSaveChanges, check, checkEqual, chooseMenu, logText, openApp, runTest, sel, settle,
         uploadFile } from './lib/app.mjs';
import { plotPoint, storedFiles } from './lib/store.mjs';

const asks = (page) => page.locator(sel('SaveChangesBox')).isVisible();
const changed = (page) => page.evaluate(() => JSON.parse(window.horodisk.app.state()).changed);
const fileWindowCaption = (page) => page.locator(sel('FormOpenSaveCaption')).innerText();

await runTest('web.save_changes', async ({ context, url }) => {
  const page = await openApp(context, url);
  await page.locator(sel('CopyrigntBut(0)')).click();

  // An empty sketch asks nothing.
  await chooseMenu(page, 'MenuNew');
  checkEqual(await asks(page), false, 'New on an empty sketch');

  // New: Cancel keeps the sketch, No clears it.
  await plotPoint(page, 0.5, 30);
  const one = await logText(page);
  await chooseMenu(page, 'MenuNew');
  checkEqual(await asks(page), true, 'New on a changed sketch asks');
  checkEqual(await page.locator(sel('SaveChangesText')).innerText(), 'Save changes to the sketch?', 'the question');
  checkEqual(await page.locator(`${sel('SaveChangesBox')} button`).allInnerTexts(), ['Yes', 'No', 'Cancel'],
             'the answers');
  check(await answerSaveChanges(page, 'SaveChangesCancel'), 'Cancel');
  checkEqual(await logText(page), one, 'Cancel keeps the log');
  checkEqual(await changed(page), true, 'Cancel keeps the changes');
  await chooseMenu(page, 'MenuNew');
  check(await answerSaveChanges(page, 'SaveChangesNo'), 'No');
  checkEqual(await logText(page), '', 'No: New clears the sketch');
  checkEqual(await page.title(), 'Horodisk', 'the title after New');

  // Open: Yes without a name is Save As; its OK saves, stores and turns the window to Open.
  await plotPoint(page, 0.5, 30);
  const first = await logText(page);
  await chooseMenu(page, 'MenuOpen');
  check(await answerSaveChanges(page, 'SaveChangesYes'), 'Open asks');
  checkEqual(await fileWindowCaption(page), 'Save File', 'Yes shows the Save File window');
  await page.locator(sel('FileNameText')).fill('first');
  await page.locator(sel('ButOk')).click();
  await settle(page);
  await page.evaluate(() => window.horodisk.synced);
  checkEqual(await fileWindowCaption(page), 'Open File', 'after the save, Open goes on');
  const stored = await storedFiles(page);
  check(stored.get('/sketches/first.hdk')?.toString('latin1').includes('Plot A'), 'first.hdk is in the store');
  checkEqual(await page.title(), 'first.hdk - Horodisk', 'the saved sketch\'s name');
  await page.locator(sel('FormOpenSaveClose')).click();
  await settle(page);

  // An upload on a changed sketch asks before it opens: Cancel keeps the sketch, No opens it.
  const bytes = stored.get('/sketches/first.hdk');
  await plotPoint(page, 0.7, 250);
  const two = await logText(page);
  await uploadFile(page, 'up.hdk', bytes);
  await page.locator(sel('SaveChangesBox')).waitFor({ state: 'visible', timeout: 5000 });
  check(await answerSaveChanges(page, 'SaveChangesCancel'), 'the upload asks');
  checkEqual(await logText(page), two, 'Cancel: the upload does not open');
  await uploadFile(page, 'up2.hdk', bytes);
  await page.locator(sel('SaveChangesBox')).waitFor({ state: 'visible', timeout: 5000 });
  check(await answerSaveChanges(page, 'SaveChangesNo'), 'the second upload asks');
  await page.waitForFunction(() => document.title === 'up2.hdk - Horodisk', null, { timeout: 5000 });
  checkEqual(await logText(page), first, 'No: the upload is opened');
  checkEqual(await page.locator(sel('FormOpenSave')).count(), 0, 'the file window closed after opening');

  // Yes on a sketch with a name saves to its file at once, which the store takes too.
  await plotPoint(page, 0.4, 100);
  await chooseMenu(page, 'MenuNew');
  check(await answerSaveChanges(page, 'SaveChangesYes'), 'New on a changed named sketch asks');
  checkEqual(await logText(page), '', 'after the save, New goes on');
  await page.evaluate(() => window.horodisk.synced);
  const again = await storedFiles(page);
  check(again.get('/sketches/up2.hdk')?.toString('latin1').includes('"TYPED","0.4","100"'),
        'up2.hdk in the store holds the point typed last');

  // Exit: Cancel keeps the page; No ends it, and a new start begins empty.
  await plotPoint(page, 0.3, 45);
  await chooseMenu(page, 'MenuExit');
  check(await answerSaveChanges(page, 'SaveChangesCancel'), 'Exit asks');
  checkEqual(await page.locator(sel('Ended')).count(), 0, 'Cancel: the program goes on');
  await chooseMenu(page, 'MenuExit');
  check(await answerSaveChanges(page, 'SaveChangesNo'), 'Exit asks again');
  await page.locator(sel('Ended')).waitFor({ timeout: 5000 });
  await page.reload();
  await page.waitForFunction(() => window.horodisk?.ready === true, null, { timeout: 30000 });
  checkEqual(await logText(page), '', 'after Exit, a new start keeps nothing of the ended session');
});
