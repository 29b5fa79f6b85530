// web.touch: the page on a touch screen. A press shows what hover shows (the length readout
// of Draw Line Segment while its second point is chosen, and the segment to be made as a
// preview mark) and the release acts as the click: two taps plot two points, two more draw
// the segment between them; a circle is drawn by pressing its centre and dragging to a
// point on it, the preview following the finger; menu rows are a finger high (9 mm).
//   node touch.test.mjs --site DIR --work DIR
import { appState, check, checkEqual, chooseMenu, logText, modelToPx, openApp, runTest, sel,
         settle } from './lib/app.mjs';
import { countColour, decodePng } from './lib/png.mjs';

const MM = 96 / 25.4;

await runTest('web.touch', async ({ freshContext, url }) => {
  const context = await freshContext({ hasTouch: true });
  const page = await openApp(context, url, { surface: [900, 620] });
  checkEqual(await page.evaluate(() => matchMedia('(pointer: coarse)').matches), true,
             'the browser reports a touch screen');
  await page.keyboard.press('Escape');
  await settle(page);
  const box = await page.locator(sel('DrawingSurface')).boundingBox();
  const cdp = await context.newCDPSession(page);
  const touch = async (type, [x, y]) => {
    const points = type === 'touchEnd' ? [] : [{ x: box.x + x, y: box.y + y }];
    await cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
    await settle(page);
  };
  const tap = async (at) => {
    await touch('touchStart', at);
    await touch('touchEnd', at);
  };

  // The preview is drawn in the mark colour.
  const previewPixels = async () => {
    const img = decodePng(await page.locator(sel('DrawingSurface')).screenshot());
    return countColour(img, 0, 0, img.width - 1, img.height - 1, '#ff0096');
  };

  const a = await modelToPx(page, -0.4, 0.1), b = await modelToPx(page, 0.35, -0.2);
  const lines = async () => (await logText(page)).split('\n').filter((l) => l.trim()).length;
  await chooseMenu(page, 'MenuPlotPointMouse');
  const start = await lines();
  await tap(a);
  await tap(b);
  checkEqual(await lines() - start, 2, 'two taps plot two points (a log line each)');

  await chooseMenu(page, 'MenuDrawLineEndpoints');
  await tap(a);
  const readout = () => page.locator(sel('DialogLab(1)')).textContent();
  const before = await readout();
  await touch('touchStart', b);
  const pressed = await readout();
  check(pressed !== before && /\d/.test(pressed), `the press shows the length readout: "${pressed}"`);
  check(await previewPixels() > 30, 'the press shows the segment to be made');
  const logBefore = await logText(page);
  await touch('touchEnd', b);
  const added = (await logText(page)).slice(logBefore.length);
  check(/^Length {2}/.test(added), `the release draws the segment: "${added.trim()}"`);
  checkEqual((await appState(page)).panel.caption, 'Draw Line Segment', 'the tool keeps running');
  checkEqual(await previewPixels(), 0, 'no preview once the segment is drawn');

  // A circle by press and drag: the press on its centre, the preview following the finger,
  // the release on a point of it.
  await chooseMenu(page, 'MenuDrawCircle');
  const centre = await modelToPx(page, 0.1, 0.4), through = await modelToPx(page, -0.2, 0.05);
  const points = (await logText(page)).split('\n').filter((l) => l.startsWith('Plot')).length;
  await touch('touchStart', centre);
  let seen = 0;
  for (let k = 1; k <= 6; k++) {
    const at = centre.map((c, i) => Math.round(c + ((through[i] - c) * k) / 6));
    await touch('touchMove', at);
    if (k >= 2) seen = Math.max(seen, await previewPixels());
    if (k === 6) check(/Radius: {2}\d/.test(await readout()), `the radius readout while dragging: "${await readout()}"`);
  }
  check(seen > 30, 'the circle to be made follows the finger');
  const circleBefore = await logText(page);
  await touch('touchEnd', through);
  const circleAdded = (await logText(page)).slice(circleBefore.length);
  check(/Circle {3}/.test(circleAdded), `the release draws the circle: "${circleAdded.trim()}"`);
  const plotted = (await logText(page)).split('\n').filter((l) => l.startsWith('Plot')).length;
  checkEqual(plotted - points, 2, 'the centre and the point on the circle plotted');
  checkEqual(await previewPixels(), 0, 'no preview once the circle is drawn');
  checkEqual((await appState(page)).panel.caption, 'Draw Circle', 'the circle tool keeps running');

  // A finger's height for menu rows.
  await page.locator(sel('MenuConstructions')).first().tap();
  await settle(page);
  const row = await page.locator(sel('MenuDrawCircle')).first().boundingBox();
  check(row.height >= 9 * MM - 0.5, `a menu row ${row.height.toFixed(1)} px high`);
});
