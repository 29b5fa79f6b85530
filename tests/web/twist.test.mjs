// web.twist: two fingers turning about their midpoint with Edit > Move the Plane chosen turn
// the plane about the centre by the angle they turned: every point keeps its distance from
// the centre and turns by that angle, in the fingers' sense; one log line, and one Undo
// takes it all back. With another tool the same gesture zooms and turns nothing.
//   node twist.test.mjs --site DIR --work DIR
import { check, checkEqual, chooseMenu, clickOnSurface, logText, modelToPx, openApp,
         readPageFile, runTest, saveAs, sel, settle } from './lib/app.mjs';
import { SKETCH_FOLDER } from './lib/session.mjs';

const lines = async (page) => (await logText(page)).split('\n').map((l) => l.replace(/\r$/, ''))
  .filter((l) => l.trim());

// Point slot k's x, y of a saved sketch (record 1 + k).
function savedPoints(bytes, count) {
  const records = bytes.toString('latin1').split('\r\n');
  const points = [];
  for (let k = 1; k <= count; k++) points.push(records[k].split(',').slice(0, 2).map(Number));
  return points;
}

await runTest('web.twist', async ({ freshContext, url }) => {
  const context = await freshContext({ hasTouch: true });
  const page = await openApp(context, url, { surface: [900, 620] });
  await page.keyboard.press('Escape');
  await settle(page);
  const box = await page.locator(sel('DrawingSurface')).boundingBox();
  const cdp = await context.newCDPSession(page);

  await chooseMenu(page, 'MenuPlotPointMouse');
  for (const p of [[0.5, 0], [-0.2, 0.3], [0.1, -0.6]]) await clickOnSurface(page, ...(await modelToPx(page, ...p)));
  let saves = 0;
  const points = async (tool) => {
    const name = `twist${saves++}`;
    await saveAs(page, name);
    await chooseMenu(page, tool);
    return savedPoints(await readPageFile(page, `${SKETCH_FOLDER}/${name}.hdk`), 3);
  };

  // Two fingers 200 px apart about (mx, my), turned by `degrees` in six steps (on the screen,
  // whose y runs down: a positive angle turns clockwise).
  const twist = async ([mx, my], degrees) => {
    const at = (a) => [
      { x: box.x + mx - 100 * Math.cos(a), y: box.y + my - 100 * Math.sin(a) },
      { x: box.x + mx + 100 * Math.cos(a), y: box.y + my + 100 * Math.sin(a) },
    ];
    const send = async (type, touchPoints) => {
      await cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
      await settle(page);
    };
    await send('touchStart', at(0));
    for (let k = 1; k <= 6; k++) await send('touchMove', at((degrees * Math.PI / 180) * k / 6));
    await send('touchEnd', []);
  };
  const mid = await modelToPx(page, -0.1, 0.1);

  // Another tool: the gesture is the picture's zoom, and the sketch stays.
  const before = await points('MenuPlotPointMouse');
  let n = (await lines(page)).length;
  await twist(mid, 30);
  checkEqual((await lines(page)).slice(n), [], 'with Plot Point two fingers write nothing');
  checkEqual(JSON.stringify(await points('MenuMovePlane')), JSON.stringify(before), 'and move no point');

  // The twist, its one line and its one undo step, in the model the picture shows: the Klein
  // disk and the half-plane (whose centre is the image of the disk's) turn by the fingers'
  // angle too, as does either panel of Show Both.
  const twistIn = async (model, about = mid) => {
    n = (await lines(page)).length;
    await twist(about, 30);
    checkEqual((await lines(page)).slice(n), ['Move the plane'], `${model}: one line for the twist`);
    const turned = await points('MenuMovePlane');
    for (let k = 0; k < 3; k++) {
      const [x0, y0] = before[k], [x1, y1] = turned[k];
      check(Math.abs(Math.hypot(x1, y1) - Math.hypot(x0, y0)) < 1e-9, `${model}: point ${k + 1} keeps its distance from the centre`);
      // Clockwise on the screen is clockwise in the model: the angle falls by 30 degrees.
      let turn = (Math.atan2(y1, x1) - Math.atan2(y0, x0)) * 180 / Math.PI;
      turn -= 360 * Math.round(turn / 360);
      check(Math.abs(turn + 30) < 0.5, `${model}: point ${k + 1} turned by ${turn.toFixed(2)} degrees, not -30`);
    }
    await chooseMenu(page, 'MenuUndo');
    checkEqual(JSON.stringify(await points('MenuMovePlane')), JSON.stringify(before), `${model}: one Undo takes the twist back`);
  };
  await twistIn('the Poincare disk');
  for (const [model, items] of [['the Klein disk', ['MenuModelKlein']],
                                ['the half-plane', ['MenuModelHalfPlane']],
                                ['Show Both, its left panel', ['MenuModelSideBySide']]]) {
    for (const item of items) await chooseMenu(page, item);
    await chooseMenu(page, 'MenuMovePlane');
    await twistIn(model);
  }
  // And its right panel, the half-plane's: the fingers about the image of the disk's centre
  // there (any position right of the panels' split is in it).
  const [cx, cy] = await page.evaluate(([w, h]) => window.horodisk.app.surfaceOfDisk(w, h, 0, 0),
    [box.width * 25.4 / 96 - 1, box.height * 25.4 / 96 / 2]);
  await twistIn('Show Both, its right panel', [cx * 96 / 25.4, cy * 96 / 25.4]);
});
