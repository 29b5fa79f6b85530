// web.drag_readout: Drag Point in the page. While a point is held the log box ends with the
// lines its release will write (the move, a triangle, an angle and two distances built on the
// point), every one of them unwrapped and in view; the release makes them the log's own, and
// measuring afresh where the point now is logs the same lines.
//   node drag_readout.test.mjs --site DIR --work DIR
import {
  appState, check, checkEqual, chooseMenu, clickOnSurface, logText, modelToPx, moveOnSurface,
  openApp, pressButton, runTest, settle, sel, typeInto,
} from './lib/app.mjs';

const lines = (text) => text.split(/\r\n|\n/).filter((l, i, all) => l !== '' || i < all.length - 1);
const engineLog = async (page) => lines((await appState(page)).log);

// Typed points are plotted at a hyperbolic distance r from the centre: tanh(r / 2) in the disk.
const at = (r, degrees) => {
  const e = Math.tanh(r / 2), a = (degrees * Math.PI) / 180;
  return [e * Math.cos(a), e * Math.sin(a)];
};
const A = at(1, 0), B = at(1, 120), C = at(1, 240), D = at(1.5, 60);

async function measure(page, tool, points) {
  const before = (await engineLog(page)).length;
  await chooseMenu(page, tool);
  for (const p of points) await clickOnSurface(page, ...p);
  return (await engineLog(page)).slice(before);
}

// Each line of the log box from `first` on: wrapped or not, and whether it lies in view. The
// box's text is laid out again in a copy of the same width and font to find the lines.
const tailLayout = (page, first) =>
  page.evaluate((from) => {
    const box = document.querySelector('[data-name="Info"]');
    const cs = getComputedStyle(box);
    const copy = document.createElement('div');
    for (const p of ['font', 'letterSpacing', 'paddingLeft', 'paddingRight', 'paddingTop',
      'boxSizing', 'lineHeight', 'tabSize', 'wordSpacing']) copy.style[p] = cs[p];
    Object.assign(copy.style, { position: 'absolute', visibility: 'hidden', whiteSpace: 'pre-wrap',
      overflowWrap: 'break-word', width: `${box.clientWidth}px`, paddingBottom: '0px',
      borderStyle: 'none' });
    const all = box.value.split('\n');
    if (all[all.length - 1] === '') all.pop();
    const rows = all.map((t) => {
      const d = document.createElement('div');
      d.textContent = t || '\u200b';
      copy.append(d);
      return d;
    });
    document.body.append(copy);
    const one = rows[0].getBoundingClientRect().height;
    const top = box.scrollTop, bottom = box.scrollTop + box.clientHeight;
    const out = rows.slice(from).map((d) => ({
      text: d.textContent,
      wrapped: d.getBoundingClientRect().height > one * 1.5,
      inView: d.offsetTop >= top - 0.5 && d.offsetTop + d.offsetHeight <= bottom + 0.5,
    }));
    copy.remove();
    return out;
  }, first);

await runTest('web.drag_readout', async ({ freshContext, url }) => {
  for (const surface of [[900, 620], [760, 420]]) {
    // A browser of its own for each size: a new tab would take up the last one's sketch.
    const page = await openApp(await freshContext(), url, { surface });
    await page.keyboard.press('Escape');  // the about panel at the start
    await settle(page);
    await chooseMenu(page, 'MenuPlotPointCoord');
    for (const [r, a] of [['1', '0'], ['1', '120'], ['1', '240'], ['1.5', '60']]) {
      await typeInto(page, 0, r);
      await typeInto(page, 2, a);
      await pressButton(page, 0);
    }
    const px = async (p) => modelToPx(page, ...p);
    const [a, b, c, d] = [await px(A), await px(B), await px(C), await px(D)];
    const measured = [
      ...(await measure(page, 'MenuMeasureTriangle', [a, b, c])),
      ...(await measure(page, 'MenuMeasureAngle', [d, a, b])),
      ...(await measure(page, 'MenuMeasureDistance', [a, b])),
    ];
    await measure(page, 'MenuMeasureDistance', [b, d]);  // not built on A
    measured.push(...(await measure(page, 'MenuMeasureDistance', [a, d])));
    checkEqual(measured.length, 12, `${surface}: a triangle, an angle and two distances on A`);
    const logBefore = await engineLog(page);

    await chooseMenu(page, 'MenuDragPoint');
    await moveOnSurface(page, ...a);
    await page.mouse.down();
    await settle(page);
    let to = a;
    for (let k = 1; k <= 5; k++) {
      to = [a[0] - 6 * k, a[1] + 5 * k];
      await moveOnSurface(page, ...to);
    }
    const shown = lines(await logText(page));
    checkEqual(await engineLog(page), logBefore, `${surface}: nothing is logged while held`);
    checkEqual(shown.slice(0, logBefore.length), logBefore, `${surface}: the log shows first`);
    const tail = shown.slice(logBefore.length);
    checkEqual(tail.length, 1 + measured.length, `${surface}: the move and every measurement`);
    check(tail[0]?.startsWith('Move A '), `${surface}: the move line "${tail[0]}"`);
    check(JSON.stringify(tail.slice(1)) !== JSON.stringify(measured),
          `${surface}: the values are the moved point's`);
    const layout = await tailLayout(page, logBefore.length);
    checkEqual(layout.map((l) => l.text), tail, `${surface}: the laid-out lines`);
    for (const l of layout) {
      check(!l.wrapped, `${surface}: "${l.text}" on one line`);
      check(l.inView, `${surface}: "${l.text}" in view`);
    }

    await page.mouse.up();
    await settle(page);
    checkEqual(await engineLog(page), [...logBefore, ...tail], `${surface}: the release logs them`);
    checkEqual(lines(await logText(page)), [...logBefore, ...tail], `${surface}: shown once`);

    const again = [
      ...(await measure(page, 'MenuMeasureTriangle', [to, b, c])),
      ...(await measure(page, 'MenuMeasureAngle', [d, to, b])),
      ...(await measure(page, 'MenuMeasureDistance', [to, b])),
      ...(await measure(page, 'MenuMeasureDistance', [to, d])),
    ];
    checkEqual(again, tail.slice(1), `${surface}: measured afresh, the lines shown`);

    // A press without a move writes nothing, and the box is the log again.
    const kept = await engineLog(page);
    await chooseMenu(page, 'MenuDragPoint');
    await moveOnSurface(page, ...b);
    await page.mouse.down();
    await settle(page);
    check(lines(await logText(page)).length > kept.length, `${surface}: a press shows the lines`);
    await page.mouse.up();
    await settle(page);
    checkEqual(lines(await logText(page)), kept, `${surface}: the box is the log again`);
    await page.close();
  }
});
