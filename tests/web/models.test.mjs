// web.models: View > Model in the page, chosen with the mouse: the submenu from the menu
// rows with its check marks, each model a picture of its own, the log and the saved bytes
// the same in every model, and the Poincaré disk's picture back as it was.
//   node models.test.mjs --site DIR --work DIR
import {
  appState, check, checkEqual, chooseMenu, clickOnSurface, menuRows, modelToPx, openApp, readPageFile,
  runTest, saveAs, sel, writeResult,
} from './lib/app.mjs';
import { SKETCH_FOLDER } from './lib/session.mjs';

const engineChecked = (page, name) =>
  page.evaluate((n) => window.horodisk.app.menuChecked(n), name);
const markChecked = (page, name) =>
  page.locator(sel(name)).first().getAttribute('aria-checked').then((v) => v === 'true');
const picture = (page) => page.locator(sel('DrawingSurface')).screenshot();
const kModels = ['MenuModelPoincare', 'MenuModelKlein', 'MenuModelHalfPlane'];

// Saves the sketch as `name` (the page adds .hdk) and returns the bytes written.
async function savedBytes(page, name) {
  const messages = [];
  await saveAs(page, name, messages);
  checkEqual(messages, [], `saving ${name} asks nothing`);
  return readPageFile(page, `${SKETCH_FOLDER}/${name}.hdk`);
}

await runTest('web.models', async ({ context, url, work }) => {
  const page = await openApp(context, url, { surface: [1000, 560] });
  await page.keyboard.press('Escape');  // the about panel at the start

  // A segment and a circle: straight and curved images to tell the models apart.
  await chooseMenu(page, 'MenuDrawLineEndpoints');
  for (const [x, y] of [[-0.5, -0.2], [0.4, 0.3]]) {
    await clickOnSurface(page, ...(await modelToPx(page, x, y)));
  }
  await chooseMenu(page, 'MenuDrawCircle');
  for (const [x, y] of [[0.1, 0.5], [0.3, 0.55]]) {
    await clickOnSurface(page, ...(await modelToPx(page, x, y)));
  }
  const log = (await appState(page)).log;
  check(log.includes('Length') && log.includes('Circle'), 'the segment and the circle drawn');
  const plain = await picture(page);
  const bytes = await savedBytes(page, 'disk');
  check(bytes && bytes.length > 0, 'the sketch saved');

  // The submenu as the menu rows have it: last in View, three models, one checked, and
  // Show Both below a separator.
  const view = await menuRows(page, 'MenuView');
  checkEqual(JSON.stringify(view[view.length - 1]), JSON.stringify(['MenuModel', 'Model']),
             'View > Model is the View menu\'s last row');
  checkEqual(JSON.stringify(await menuRows(page, 'MenuModel')), JSON.stringify([
    ['MenuModelPoincare', 'Poincaré Disk'], ['MenuModelKlein', 'Klein Disk'],
    ['MenuModelHalfPlane', 'Upper Half-Plane'], ['MnuSep7', ''],
    ['MenuModelSideBySide', 'Show Both']]), 'the Model submenu');
  check(await engineChecked(page, 'MenuModelPoincare'), 'the Poincaré disk is checked at start');

  const pictures = [plain];
  for (const [model, file] of [['MenuModelKlein', 'klein'], ['MenuModelHalfPlane', 'half']]) {
    await chooseMenu(page, model);
    for (const other of kModels) {
      checkEqual(await engineChecked(page, other), other === model, `${model}: ${other}'s mark`);
      checkEqual(await markChecked(page, other), other === model, `${model}: the page marks ${other}`);
    }
    const shown = await picture(page);
    check(pictures.every((p) => !p.equals(shown)), `${model} draws a picture of its own`);
    pictures.push(shown);
    writeResult(work, `${file}.png`, shown);  // for a look at what the page showed
    checkEqual((await appState(page)).log, log, `${model} leaves the log as it was`);
    const again = await savedBytes(page, file);
    check(again && again.equals(bytes), `${model}: the saved bytes are the Poincaré disk's`);
  }

  // Show Both: the disk beside the half-plane, another picture again.
  await chooseMenu(page, 'MenuModelSideBySide');
  check(await engineChecked(page, 'MenuModelSideBySide'), 'Show Both is checked');
  checkEqual(await markChecked(page, 'MenuModelSideBySide'), true, 'the page marks Show Both');
  const both = await picture(page);
  writeResult(work, 'both.png', both);
  check(pictures.every((p) => !p.equals(both)), 'Show Both draws a picture of its own');
  checkEqual((await appState(page)).log, log, 'Show Both leaves the log as it was');

  // Back to the one Poincaré disk: today's picture to the pixel.
  await chooseMenu(page, 'MenuModelSideBySide');
  await chooseMenu(page, 'MenuModelPoincare');
  check(plain.equals(await picture(page)), 'the Poincaré disk gives the picture back');
  const last = await savedBytes(page, 'back');
  check(last && last.equals(bytes), 'and the same bytes');
});
