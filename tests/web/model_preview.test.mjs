// web.model_preview: the preview mark in the Klein disk, the half-plane and Show Both on a
// touch screen. A circle pressed at its centre and dragged shows in the mark colour in every
// panel while the finger moves, and a segment's second press shows it too; once the object
// is made no mark colour is left and the picture is the one a full redraw gives.
//   node model_preview.test.mjs --site DIR --work DIR
import { appState, check, checkEqual, chooseMenu, logText, modelToPx, openApp, runTest, sel,
         settle, writeResult } from './lib/app.mjs';
import { countColour, decodePng } from './lib/png.mjs';

const MM = 96 / 25.4;
const klein = ([x, y]) => {
  const f = 2 / (1 + x * x + y * y);
  return [f * x, f * y];
};

// Each row: the View > Model items chosen, how a disk point becomes a position of the square
// the finger works in (the half-plane's positions are the square's own: all but its lowest
// fiftieth is the half-plane), and where the circle and the segment go.
const kRows = [
  { name: 'Klein disk', menus: ['MenuModelKlein'], toSquare: klein, panels: 1,
    centre: [0.1, 0.4], through: [-0.3, 0.05], from: [-0.5, -0.3], to: [0.3, -0.5] },
  { name: 'half-plane', menus: ['MenuModelHalfPlane'], toSquare: (p) => p, panels: 1,
    centre: [0.2, 0.1], through: [0.5, 0.4], from: [-0.6, 0.5], to: [-0.2, -0.4] },
  { name: 'Show Both with the Klein disk', menus: ['MenuModelKlein', 'MenuModelSideBySide'],
    toSquare: (p) => p, panels: 2,
    centre: [-0.2, -0.45], through: [0.25, -0.2], from: [0.55, 0.1], to: [-0.1, 0.6] },
];

await runTest('web.model_preview', async ({ freshContext, url, work }) => {
  const context = await freshContext({ hasTouch: true });
  // Wide enough for Show Both's two squares at the disk's own size.
  const page = await openApp(context, url, { surface: [1500, 380] });
  await page.keyboard.press('Escape');
  await settle(page);
  const box = await page.locator(sel('DrawingSurface')).boundingBox();
  const cdp = await context.newCDPSession(page);
  const touch = async (type, [x, y]) => {
    const points = type === 'touchEnd' ? [] : [{ x: box.x + x, y: box.y + y }];
    await cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
    await settle(page);
  };
  const shot = () => page.locator(sel('DrawingSurface')).screenshot();
  // The mark colour's pixels left and right of the room between Show Both's squares (of the
  // disk's right edge with one panel).
  let split = 0;
  const previewPixels = async () => {
    const img = decodePng(await shot());
    return [countColour(img, 0, 0, split - 1, img.height - 1, '#ff0096'),
            countColour(img, split, 0, img.width - 1, img.height - 1, '#ff0096')];
  };
  const total = (counts) => counts[0] + counts[1];

  for (const row of kRows) {
    for (const menu of row.menus) await chooseMenu(page, menu);
    const { radius, left } = (await appState(page)).layout.disk;
    split = Math.round((left + 2 * radius + 1) * MM);
    const at = (p) => modelToPx(page, ...row.toSquare(p));
    const shows = (counts, what) => {
      check(counts[0] > 30, `${row.name}: ${what} in the first panel (${counts[0]} px)`);
      if (row.panels === 2) check(counts[1] > 30, `${row.name}: ${what} in the second panel (${counts[1]} px)`);
      else checkEqual(counts[1], 0, `${row.name}: nothing beside the one panel`);
    };

    await chooseMenu(page, 'MenuDrawCircle');
    const centre = await at(row.centre), through = await at(row.through);
    await touch('touchStart', centre);
    let seen = [0, 0];
    for (let k = 1; k <= 6; k++) {
      await touch('touchMove', centre.map((c, i) => Math.round(c + ((through[i] - c) * k) / 6)));
      if (k >= 3) {
        const counts = await previewPixels();
        if (total(counts) > total(seen)) seen = counts;
      }
    }
    shows(seen, 'the circle follows the finger');
    const beforeCircle = await logText(page);
    await touch('touchEnd', through);
    check(/Circle {3}/.test((await logText(page)).slice(beforeCircle.length)), `${row.name}: the release draws the circle`);
    checkEqual(total(await previewPixels()), 0, `${row.name}: no preview once the circle is drawn`);

    await chooseMenu(page, 'MenuDrawLineEndpoints');
    const from = await at(row.from), to = await at(row.to);
    await touch('touchStart', from);
    await touch('touchEnd', from);
    await touch('touchStart', to);
    shows(await previewPixels(), 'the pressed segment shows');
    writeResult(work, `${row.menus.join('-')}.png`, await shot());  // for a look at the preview
    const beforeSegment = await logText(page);
    await touch('touchEnd', to);
    check(/Length {2}/.test((await logText(page)).slice(beforeSegment.length)), `${row.name}: the release draws the segment`);
    checkEqual(total(await previewPixels()), 0, `${row.name}: no preview once the segment is drawn`);

    // The repaired picture against a full redraw: Show Points off and on again redraws it.
    const repaired = await shot();
    await chooseMenu(page, 'MenuShowPoints');
    await chooseMenu(page, 'MenuShowPoints');
    check(repaired.equals(await shot()), `${row.name}: the picture is a full redraw's`);
  }
});
