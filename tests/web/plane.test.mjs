// web.plane: Edit > Move the Plane and Bring Point to Centre in the page. A click brings a
// point to the centre in the page's animation frames (one line, the point saved exactly at
// the centre's place); the plane moves with the mouse, turns with the right button and with
// Shift, and moves with a finger, each one line and nothing measured again; afterwards the
// same two points measure what they measured before.
//   node plane.test.mjs --site DIR --work DIR
import { check, checkEqual, chooseMenu, clickOnSurface, logText, modelToPx, moveOnSurface,
         openApp, readPageFile, runTest, saveAs, sel, settle } from './lib/app.mjs';
import { SKETCH_FOLDER } from './lib/session.mjs';

const lines = async (page) => (await logText(page)).split('\n').map((l) => l.replace(/\r$/, ''))
  .filter((l) => l.trim());

// The points of a saved sketch: record 1 holds the counts, record 1 + k point slot k's x, y
// (and its link in the list of points).
function savedPoints(bytes) {
  const records = bytes.toString('latin1').split('\r\n');
  const points = {};
  for (let k = 1; k <= 200; k++) {
    const [x, y] = records[k].split(',');
    points[k] = [Number(x), Number(y)];
  }
  return points;
}

await runTest('web.plane', async ({ freshContext, url }) => {
  const context = await freshContext({ hasTouch: true });
  const page = await openApp(context, url, { surface: [900, 620] });
  await page.keyboard.press('Escape');
  await settle(page);
  const box = await page.locator(sel('DrawingSurface')).boundingBox();

  await chooseMenu(page, 'MenuPlotPointMouse');
  await clickOnSurface(page, ...(await modelToPx(page, 0.3, 0.2)));
  await clickOnSurface(page, ...(await modelToPx(page, -0.4, 0.1)));
  const measure = async (pa, pb) => {
    await chooseMenu(page, 'MenuMeasureDistance');
    await clickOnSurface(page, ...(await modelToPx(page, ...pa)));
    await clickOnSurface(page, ...(await modelToPx(page, ...pb)));
    return (await lines(page)).at(-1);
  };
  const length = await measure([0.3, 0.2], [-0.4, 0.1]);
  check(/^Length +A B += \d\.\d\d$/.test(length), `the distance measured: "${length}"`);

  // Bring Point to Centre: the journey runs on the page's frames; the click returns at once.
  await chooseMenu(page, 'MenuCentrePoint');
  const before = (await lines(page)).length;
  await clickOnSurface(page, ...(await modelToPx(page, 0.3, 0.2)));
  await page.waitForFunction(() => document.querySelector('[data-name="Info"]').value
    .includes('Centre on A'), null, { timeout: 5000 });
  await page.waitForTimeout(200);
  await settle(page);
  checkEqual((await lines(page)).slice(before), ['Centre on A'], 'one line for the journey');
  await saveAs(page, 'centred');
  let points = savedPoints(await readPageFile(page, `${SKETCH_FOLDER}/centred.hdk`));
  checkEqual(points[1], [0.0001, 0], 'A saved exactly at the centre\'s place');

  // Move the Plane: the left button, the right button, Shift and a finger.
  await chooseMenu(page, 'MenuMovePlane');
  const drag = async (from, to, { button = 'left', shift = false } = {}) => {
    const n = (await lines(page)).length;
    const a = await modelToPx(page, ...from), b = await modelToPx(page, ...to);
    await moveOnSurface(page, ...a);
    if (shift) await page.keyboard.down('Shift');
    await page.mouse.down({ button });
    for (let k = 1; k <= 4; k++) await moveOnSurface(page, a[0] + (b[0] - a[0]) * k / 4, a[1] + (b[1] - a[1]) * k / 4);
    await page.mouse.up({ button });
    if (shift) await page.keyboard.up('Shift');
    await settle(page);
    return (await lines(page)).slice(n);
  };
  const file = async (name) => {
    await saveAs(page, name);
    await chooseMenu(page, 'MenuMovePlane');
    return savedPoints(await readPageFile(page, `${SKETCH_FOLDER}/${name}.hdk`));
  };
  checkEqual(await drag([0.1, 0.1], [0.3, -0.2]), ['Move the plane'], 'the left button moves the plane');
  const moved = await file('moved');
  check(Math.hypot(moved[1][0] - 0.0001, moved[1][1]) > 0.1, 'A left the centre');
  const radius = (p) => Math.hypot(...p);
  checkEqual(await drag([0.5, 0], [0, 0.5], { button: 'right' }), ['Move the plane'],
             'the right button turns the plane');
  const turned = await file('turned');
  check(Math.abs(radius(turned[1]) - radius(moved[1])) < 1e-12 &&
        Math.abs(radius(turned[2]) - radius(moved[2])) < 1e-12, 'a turn about the centre keeps radii');
  check(Math.hypot(turned[1][0] - moved[1][0], turned[1][1] - moved[1][1]) > 0.05, 'and turns');
  checkEqual(await drag([0, 0.5], [0.5, 0], { shift: true }), ['Move the plane'], 'Shift turns it back');
  const back = await file('back');
  check(Math.hypot(back[1][0] - moved[1][0], back[1][1] - moved[1][1]) < 1e-3, 'back where it was');

  const cdp = await context.newCDPSession(page);
  const touch = async (type, [x, y]) => {
    const touchPoints = type === 'touchEnd' ? [] : [{ x: box.x + x, y: box.y + y }];
    await cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
    await settle(page);
  };
  const n = (await lines(page)).length;
  const f0 = await modelToPx(page, -0.2, -0.2), f1 = await modelToPx(page, 0.1, 0.0);
  await touch('touchStart', f0);
  await touch('touchMove', [(f0[0] + f1[0]) / 2, (f0[1] + f1[1]) / 2]);
  await touch('touchMove', f1);
  await touch('touchEnd', f1);
  checkEqual((await lines(page)).slice(n), ['Move the plane'], 'a finger moves the plane');

  // The same two points measure what they did.
  points = await file('touched');
  checkEqual(await measure(points[1], points[2]), length, 'the distance stays');
});
