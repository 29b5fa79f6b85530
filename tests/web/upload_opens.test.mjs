// web.upload_opens: UploadSketch puts the file into the folder and opens it, as File > Open
// of that file does: the same log, panel and picture, the file window closed. A file the
// folder refuses (not a .hdk, hidden) says "File Error" and changes nothing; a .hdk that is
// no sketch is opened as File > Open opens it, with the same message.
//   node upload_opens.test.mjs --site DIR --work DIR
import { appState, check, checkEqual, chooseMenu, clickOnSurface, modelToPx, openApp, openFile, readPageFile,
         runTest, saveAs, sel, settle, takeMessages } from './lib/app.mjs';

async function upload(page, name, bytes) {
  const [chooser] = await Promise.all([page.waitForEvent('filechooser', { timeout: 10000 }),
                                       page.locator(sel('UploadSketch')).click()]);
  await chooser.setFiles({ name, mimeType: 'application/octet-stream', buffer: bytes });
  await page.waitForFunction(() => window.horodisk.synced);
  await page.evaluate(() => window.horodisk.synced);
  await page.waitForTimeout(100);
  await settle(page);
}

// What the user sees: the log, the panel, the picture.
async function seen(page) {
  const { log, panel } = await appState(page);
  const picture = (await page.locator(sel('DrawingSurface')).screenshot()).toString('base64');
  return { log, panel, picture };
}

const REFUSED = [
  { name: 'notes.txt', why: 'not a sketch file' },
  { name: '.hidden.hdk', why: 'a hidden file' },
];

await runTest('web.upload_opens', async ({ context, url }) => {
  const page = await openApp(context, url);
  await page.locator(sel('CopyrigntBut(0)')).click();
  await chooseMenu(page, 'MenuDrawLineEndpoints');
  for (const [x, y] of [[-0.5, -0.2], [0.4, 0.5]]) await clickOnSurface(page, ...(await modelToPx(page, x, y)));
  await saveAs(page, 'one.hdk');
  const bytes = await readPageFile(page, '/sketches/one.hdk');
  await chooseMenu(page, 'MenuNew');
  await takeMessages(page);
  const empty = await seen(page);

  await upload(page, 'two.hdk', bytes);
  checkEqual(await takeMessages(page), [], 'messages of the upload');
  check((await readPageFile(page, '/sketches/two.hdk'))?.equals(bytes), 'two.hdk is not in the folder as uploaded');
  check(!(await page.locator(sel('FormOpenSave')).isVisible()), 'the file window is left open after the upload');
  const uploaded = await seen(page);
  check(uploaded.picture !== empty.picture, 'the upload left the picture empty: nothing was opened');
  await chooseMenu(page, 'MenuNew');
  await takeMessages(page);
  const opened = [];
  await openFile(page, 'two.hdk', opened);
  checkEqual(await seen(page), uploaded, 'the page after the upload and after File > Open of the file');

  for (const c of REFUSED) {
    const before = await seen(page);
    await upload(page, c.name, bytes);
    checkEqual(await takeMessages(page), ['File Error'], `the upload of ${c.why}`);
    checkEqual(await seen(page), before, `the page after the refused upload of ${c.why}`);
    checkEqual(await readPageFile(page, `/sketches/${c.name}`), null, `${c.why} in the folder`);
  }

  // A .hdk that is no sketch: what File > Open of it says, and the sketch kept.
  const broken = Buffer.from('this is no sketch\r\n');
  await upload(page, 'broken.hdk', broken);
  const saidByUpload = await takeMessages(page);
  // As after File > Open of it: the file window stays open for another choice.
  check(await page.locator(sel('FormOpenSave')).isVisible(), 'the file window closed after a broken file');
  await page.locator(sel('ButCancel')).click();
  await settle(page);
  const afterUpload = await seen(page);
  const saidByOpen = [];
  await openFile(page, 'broken.hdk', saidByOpen);
  check(saidByOpen.length > 0, 'File > Open of a broken file says nothing');
  checkEqual(saidByUpload, saidByOpen, 'the upload of a broken file says what File > Open says');
  checkEqual(afterUpload, uploaded, 'the sketch after the upload of a broken file');
});
