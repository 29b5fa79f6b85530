// web.keys_help: the page by the keyboard as on the desktop, and its help. Esc dismisses the
// about panel; Alt+letter opens a menu and a letter chooses its item (twice for two items
// sharing it); check marks follow the engine's; the help viewer shows the help document
// (data/horodisk.html) with Contents, Back and Forward; Help > About shows the about panel
// again with the engine's text.
//   node keys_help.test.mjs --site DIR --work DIR
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { appState, check, checkEqual, openApp, runTest, sel, settle } from './lib/app.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const helpSource = readFileSync(path.join(here, '../../data/horodisk.html'), 'utf8');

async function keys(page, ...presses) {
  for (const k of presses) {
    await page.keyboard.press(k);
    await settle(page);
  }
}

const visible = (page, name) => page.locator(sel(name)).first().isVisible();
const checked = (page, name) =>
  page.locator(sel(name)).first().getAttribute('aria-checked').then((v) => v === 'true');

await runTest('web.keys_help', async ({ context, url }) => {
  const page = await openApp(context, url, { surface: [900, 620] });
  check(await visible(page, 'CopyrightFrame(0)'), 'the about panel at the start');
  await keys(page, 'Escape');
  check(!(await visible(page, 'CopyrightFrame(0)')), 'Esc dismisses the about panel');

  // Alt+C, then C: the first of the two items with that letter is highlighted, a second C
  // moves on; Enter chooses.
  await keys(page, 'Alt+c');
  check(await visible(page, 'MenuConstructions.popup'), 'Alt+C opens Constructions');
  await keys(page, 'c', 'Enter');
  checkEqual((await appState(page)).panel.caption, 'Plot Point', 'Plot Point (by &Coordinates) by C');
  check(!(await visible(page, 'MenuConstructions.popup')), 'the menu closes on its choice');
  await keys(page, 'Alt+c', 'c', 'c', 'Enter');
  checkEqual((await appState(page)).panel.caption, 'Draw Circle', 'the second C: Draw &Circle');

  // A letter of its own chooses at once; the check mark follows the engine's.
  const labels = await page.evaluate(() => window.horodisk.app.menuChecked('MenuLabel'));
  await keys(page, 'Alt+v', 'l');
  const now = await page.evaluate(() => window.horodisk.app.menuChecked('MenuLabel'));
  checkEqual(now, !labels, 'View > Show &Labels by L toggles it');
  await keys(page, 'Alt+v');
  checkEqual(await checked(page, 'MenuLabel'), now, 'its check mark');
  await keys(page, 'Escape');
  check(!(await visible(page, 'MenuView.popup')), 'Esc closes the menu');

  // Help > Contents: the help document in the page's viewer.
  await keys(page, 'Alt+h', 'c');
  check(await visible(page, 'HelpViewer'), 'Help > &Contents shows the help viewer');
  const frame = page.frameLocator(sel('HelpBrowser'));
  await frame.locator('h1#contents').waitFor({ timeout: 10000 });
  checkEqual(await frame.locator('title').textContent(), helpSource.match(/<title>([^<]*)</)[1],
             'the help document');
  const sections = [...helpSource.matchAll(/<h2 id="([^"]+)"/g)].length;
  checkEqual(await frame.locator('h2[id]').count(), sections, 'all its sections');
  check(await page.locator(sel('HelpBack')).isDisabled(), 'no Back at the start');
  await frame.locator('a[href="#lines"]').first().click();
  await settle(page);
  check(await page.locator(sel('HelpBack')).isEnabled(), 'Back after following a link');
  await page.locator(sel('HelpBack')).click();
  await settle(page);
  check(await page.locator(sel('HelpForward')).isEnabled(), 'Forward after Back');
  await page.locator(sel('HelpClose')).click();
  await settle(page);
  check(!(await visible(page, 'HelpViewer')), 'the help viewer closes');

  // Help > About: the about panel again, with the engine's text; its OK dismisses it.
  await keys(page, 'Alt+h', 'a');
  check(await visible(page, 'CopyrightFrame(0)'), 'Help > &About shows the about panel');
  const text = await page.locator(sel('CopyrightText(1)')).first().evaluate((e) => e.value ?? e.textContent);
  checkEqual(text.replace(/\r\n/g, '\n'), (await appState(page)).copyrightText.replace(/\r\n/g, '\n'),
             'the about text');
  await page.locator(sel('CopyrigntBut(0)')).click();
  await settle(page);
  check(!(await visible(page, 'CopyrightFrame(0)')), 'its OK dismisses it');
});
