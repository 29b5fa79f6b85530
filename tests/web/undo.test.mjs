// web.undo: Edit > Undo and Redo in the page. The Edit menu shows them after a separator
// below the delete items, greyed as the engine says after every event; Ctrl+Z, Ctrl+Shift+Z
// and Ctrl+Y run them (not inside a text box, whose own keys they are there); a greyed item
// does nothing; each writes its log line and leaves the sketch, saved, as it stood at that
// step, and the picture as a full redraw draws it. The cross-front-end session
// sessions/undo.json shows the same log and files as the desktop.
//   node undo.test.mjs --site DIR --work DIR
import {
  appState, check, checkEqual, chooseMenu, clickOnSurface, menuRows, modelToPx, openApp,
  readPageFile, runTest, saveAs, sel, settle,
} from './lib/app.mjs';

const engineEnabled = (page, name) =>
  page.evaluate((n) => window.horodisk.app.menuEnabled(n), name);
const shownEnabled = (page, name) =>
  page.locator(sel(name)).first().getAttribute('aria-disabled').then((v) => v !== 'true');
const logNow = async (page) => (await appState(page)).log;
const picture = (page) => page.locator(sel('DrawingSurface')).screenshot();

// Both items greyed as the engine says; returns [undo, redo] enabled.
async function greyed(page, where) {
  const out = [];
  for (const name of ['MenuUndo', 'MenuRedo']) {
    const enabled = await engineEnabled(page, name);
    checkEqual(await shownEnabled(page, name), enabled, `${where}: ${name} greyed as the engine says`);
    out.push(enabled);
  }
  return out;
}

async function key(page, k) {
  await page.keyboard.press(k);
  await settle(page);
}

// A sketch file without its log: the records and the construction (the section's header
// then says no log lines).
function withoutLog(bytes) {
  const text = bytes.toString('latin1');
  const at = text.indexOf('"HORODISK-CONSTRUCTION",');
  if (at < 0) return text;
  const headerEnd = text.indexOf('\r\n', at);
  const comma = text.lastIndexOf(',', headerEnd);
  const lines = Number(text.slice(comma + 1, headerEnd));
  const rest = text.slice(headerEnd + 2).split('\r\n'); // the last is '' after the last CRLF
  const kept = rest.slice(0, rest.length - 1 - lines);
  return `${text.slice(0, comma + 1)}0\r\n${kept.map((r) => `${r}\r\n`).join('')}`;
}

async function saved(page, name) {
  await saveAs(page, name);
  const bytes = await readPageFile(page, `/sketches/${name}.hdk`);
  check(bytes !== null, `${name}.hdk saved`);
  return bytes ?? Buffer.alloc(0);
}

await runTest('web.undo', async ({ context, url }) => {
  const page = await openApp(context, url, { surface: [900, 620] });
  await key(page, 'Escape'); // the about panel at the start

  // Edit: the two delete items, a separator, Undo and Redo.
  checkEqual(JSON.stringify(await menuRows(page, 'MenuEdit')), JSON.stringify([
    ['MenuDeletePoint', 'Delete Point'], ['MenuDeleteObject', 'Delete Line or Circle'],
    ['MnuSep5', ''], ['MenuUndo', 'Undo'], ['MenuRedo', 'Redo'], ['MenuMovePlane', 'Move the Plane'],
    ['MenuCentrePoint', 'Bring Point to Centre']]), 'the Edit menu');
  checkEqual(JSON.stringify(await greyed(page, 'at the start')), '[false,false]', 'nothing to undo');

  // A greyed item chosen does nothing; its menu stays open, as on the desktop.
  await page.locator(sel('MenuEdit')).click();
  await page.locator(sel('MenuUndo')).click({ force: true }); // greyed, yet clicked
  await settle(page);
  check(await page.locator(sel('MenuEdit.popup')).isVisible(), 'a greyed item leaves its menu open');
  checkEqual(await logNow(page), '', 'a greyed Undo writes nothing');
  await key(page, 'Escape');
  await key(page, 'Escape');
  await key(page, 'Control+z');
  checkEqual(await logNow(page), '', 'a greyed Undo\'s key does nothing');

  await chooseMenu(page, 'MenuPlotPointMouse');
  await clickOnSurface(page, ...(await modelToPx(page, 0.3, 0.2)));
  const one = withoutLog(await saved(page, 'one'));
  checkEqual(JSON.stringify(await greyed(page, 'one step')), '[true,false]', 'one step to undo');
  await chooseMenu(page, 'MenuPlotPointMouse');
  await clickOnSurface(page, ...(await modelToPx(page, -0.3, 0.1)));
  const two = withoutLog(await saved(page, 'two'));
  const plotted = (await logNow(page)).split('\r\n').filter(Boolean).at(-1);
  check(one.split('\r\n').length > 402 && one !== two, 'two saved sketches, one point apart');

  // Each way, one step back or forward, to the sketch that stood there.
  const ways = [
    { keys: 'Control+z', line: 'Undo Plot Point (by Mouse)\r\n', sketch: one, state: '[true,true]' },
    { keys: 'Control+Shift+Z', line: `Redo Plot Point (by Mouse)\r\n${plotted}\r\n`, sketch: two, state: '[true,false]' },
    { menu: 'MenuUndo', line: 'Undo Plot Point (by Mouse)\r\n', sketch: one, state: '[true,true]' },
    { keys: 'Control+y', line: `Redo Plot Point (by Mouse)\r\n${plotted}\r\n`, sketch: two, state: '[true,false]' },
    { menu: 'MenuUndo', line: 'Undo Plot Point (by Mouse)\r\n', sketch: one, state: '[true,true]' },
    { menu: 'MenuRedo', line: `Redo Plot Point (by Mouse)\r\n${plotted}\r\n`, sketch: two, state: '[true,false]' },
  ];
  let n = 0;
  for (const w of ways) {
    const where = `${w.keys ?? w.menu} (${++n})`;
    const before = await logNow(page);
    if (w.keys) await key(page, w.keys);
    else await chooseMenu(page, w.menu);
    const after = await logNow(page);
    checkEqual(after.slice(before.length), w.line, `${where}: its log lines`);
    checkEqual(JSON.stringify(await greyed(page, where)), w.state, `${where}: the items greyed`);
    checkEqual((await appState(page)).panel.caption, '', `${where}: the tool ended`);
    const shown = await picture(page);
    await chooseMenu(page, 'MenuRefresh');
    check(shown.equals(await picture(page)), `${where}: the picture is a full redraw`);
    checkEqual(withoutLog(await saved(page, `way${n}`)), w.sketch, `${where}: the saved sketch`);
  }

  // In a text box the keys are the box's own: the sketch stays.
  await chooseMenu(page, 'MenuPlotPointCoord');
  const box = page.locator(sel('DialogText(0)'));
  await box.click();
  await page.keyboard.type('1');
  const before = await logNow(page);
  await key(page, 'Control+z');
  checkEqual(await logNow(page), before, 'Ctrl+Z in a text box is no Undo');
  checkEqual((await appState(page)).panel.caption, 'Plot Point', 'and the tool runs on');

  // File > New: a fresh history.
  await chooseMenu(page, 'MenuNew');
  checkEqual(JSON.stringify(await greyed(page, 'after New')), '[false,false]', 'New forgets the steps');
});
