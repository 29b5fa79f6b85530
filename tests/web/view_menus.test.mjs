// web.view_menus: the page's own menus for the View and File settings the keyboard and print
// tests do not reach, chosen with the mouse as a user does: Presentation (and its key F5), the two colour
// schemes, Color and Print with Log follow the engine's check marks and change the picture
// only while they are on; a tool and About start from their items.
//   node view_menus.test.mjs --site DIR --work DIR
import {
  appState, check, checkEqual, chooseMenu, clickOnSurface, menuRows, modelToPx, openApp, runTest, sel, settle,
} from './lib/app.mjs';

const engineChecked = (page, name) =>
  page.evaluate((n) => window.horodisk.app.menuChecked(n), name);
const markChecked = (page, name) =>
  page.locator(sel(name)).first().getAttribute('aria-checked').then((v) => v === 'true');
const picture = (page) => page.locator(sel('DrawingSurface')).screenshot();

// A check item chosen by the mouse: the engine's setting and the page's mark both flip.
async function toggle(page, name) {
  const before = await engineChecked(page, name);
  await chooseMenu(page, name);
  const after = await engineChecked(page, name);
  checkEqual(after, !before, `${name} toggles`);
  checkEqual(await markChecked(page, name), after, `${name}: its check mark`);
}

await runTest('web.view_menus', async ({ context, url }) => {
  const page = await openApp(context, url, { surface: [900, 620] });
  await page.keyboard.press('Escape');  // the about panel at the start

  // A segment, so that colours and widths have something to show.
  await chooseMenu(page, 'MenuDrawLineEndpoints');
  for (const [x, y] of [[-0.5, -0.2], [0.4, 0.3]]) {
    await clickOnSurface(page, ...(await modelToPx(page, x, y)));
  }
  check((await appState(page)).log.includes('Length'), 'the segment drawn and measured');
  const plain = await picture(page);

  // View > Presentation: another picture while on, today's again once off.
  check(!(await engineChecked(page, 'MenuPresentation')), 'Presentation is off at the start');
  await toggle(page, 'MenuPresentation');
  check(!plain.equals(await picture(page)), 'the presentation view draws another picture');
  await toggle(page, 'MenuPresentation');
  check(plain.equals(await picture(page)), 'Presentation off gives the picture back');

  // F5, the item's key, toggles it the same way, and the browser does not reload the page.
  await page.evaluate(() => { window.horodisk.beforeF5 = true; });
  for (const on of [true, false]) {
    await page.keyboard.press('F5');
    await settle(page);
    checkEqual(await engineChecked(page, 'MenuPresentation'), on, `F5 turns Presentation ${on ? 'on' : 'off'}`);
    checkEqual(await markChecked(page, 'MenuPresentation'), on, 'the check mark after F5');
    checkEqual(plain.equals(await picture(page)), !on, `the picture after F5 ${on ? 'on' : 'off'}`);
  }
  check(await page.evaluate(() => window.horodisk.beforeF5 === true), 'F5 reloads nothing');

  // View > Colour Scheme: a submenu of two checked items, one at a time.
  check((await menuRows(page, 'MenuView')).some(([n, c]) => n === 'MenuColorScheme' && c === 'Colour Scheme'),
        'View has the Colour Scheme submenu');
  checkEqual(JSON.stringify(await menuRows(page, 'MenuColorScheme')), JSON.stringify([
    ['MenuSchemeSpectrum', 'Spectrum'], ['MenuSchemeSafe', 'Colour-blind Safe']]),
    'the Colour Scheme submenu');
  check(await engineChecked(page, 'MenuSchemeSpectrum'), 'Spectrum is checked at the start');
  check(!(await engineChecked(page, 'MenuSchemeSafe')), 'Colour-blind Safe is not');
  await chooseMenu(page, 'MenuSchemeSafe');
  check(await engineChecked(page, 'MenuSchemeSafe'), 'Colour-blind Safe chosen');
  check(!(await engineChecked(page, 'MenuSchemeSpectrum')), 'Spectrum no longer checked');
  checkEqual(await markChecked(page, 'MenuSchemeSafe'), true, 'the page marks Colour-blind Safe');
  checkEqual(await markChecked(page, 'MenuSchemeSpectrum'), false, 'and not Spectrum');
  await chooseMenu(page, 'MenuSchemeSpectrum');
  check(await engineChecked(page, 'MenuSchemeSpectrum'), 'Spectrum chosen again');
  check(plain.equals(await picture(page)), 'Spectrum gives today\'s picture back');

  // View > Color: the length colours off, then on again.
  await toggle(page, 'MenuColor');
  check(!plain.equals(await picture(page)), 'Color off draws in one colour');
  await toggle(page, 'MenuColor');
  check(plain.equals(await picture(page)), 'Color on again gives the picture back');

  // View > Length of Blue: a submenu item, checked alone.
  await chooseMenu(page, 'MenuBlue(4)');
  check(await engineChecked(page, 'MenuBlue(4)'), 'Length of Blue 4 chosen');
  check(!(await engineChecked(page, 'MenuBlue(13)')), 'and 13 no longer');

  // File > Print with Log: a setting only; on at the start.
  check(await engineChecked(page, 'MenuPrintWithLog'), 'Print with Log is on at the start');
  await toggle(page, 'MenuPrintWithLog');
  await toggle(page, 'MenuPrintWithLog');

  // Items that start something: a tool of Constructions, one of Measurements, one of Edit,
  // and Help > About.
  await chooseMenu(page, 'MenuDrawLineLength');
  checkEqual((await appState(page)).panel.caption, 'Draw Line Segment', 'the length tool starts');
  await chooseMenu(page, 'MenuMeasureDistance');
  checkEqual((await appState(page)).panel.caption, 'Measure Distance', 'a Measurements tool');
  await chooseMenu(page, 'MenuDeletePoint');
  checkEqual((await appState(page)).panel.caption, 'Delete Point', 'an Edit tool');
  await chooseMenu(page, 'MenuAbout');
  check(await page.locator(sel('CopyrightFrame(0)')).first().isVisible(), 'About shows the panel');
});
