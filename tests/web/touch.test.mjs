// web.touch: the page on a touch screen. A press shows what hover shows (the length readout
// of Draw Line Segment while its second point is chosen) and the release acts as the click:
// two taps plot two points, two more draw the segment between them; menu rows are a
// finger high (9 mm).
//   node touch.test.mjs --site DIR --work DIR
import { appState, check, checkEqual, chooseMenu, logText, modelToPx, openApp, runTest, sel,
         settle } from './lib/app.mjs';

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
  const logBefore = await logText(page);
  await touch('touchEnd', b);
  const added = (await logText(page)).slice(logBefore.length);
  check(/\S/.test(added), 'the release draws the segment: a new log line');
  checkEqual((await appState(page)).panel.caption, 'Draw Line Segment', 'the tool keeps running');

  // A finger's height for menu rows.
  await page.locator(sel('MenuConstructions')).first().tap();
  await settle(page);
  const row = await page.locator(sel('MenuDrawCircle')).first().boundingBox();
  check(row.height >= 9 * MM - 0.5, `a menu row ${row.height.toFixed(1)} px high`);
});
