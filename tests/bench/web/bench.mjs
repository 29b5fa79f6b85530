// Browser benchmarks of the page (headless chromium from PATH, through playwright-core):
//   first frame   navigation start to the page's performance mark 'horodisk-first-frame'
//                 (set once the first frame has been presented)
//   redraw        app.redrawForBenchmark() of the full sketch (199 infinite lines, 199
//                 points, labels off as in the desktop's Redraw rows) on a 1240 x 1000 px
//                 picture, the size of the desktop's Redraw/1000; also with the blit of the
//                 whole picture to the canvas
//   hover         a hover move on the full sketch with Measure Distance active, the window
//                 at its design size as the desktop's HoverMove: app.mouseMove + takeDirty
//                 + putImageData of the dirty rect, alternately onto the newest point and
//                 onto an empty spot; also through the page's own pointermove handler
//   drag          Drag Point on the drag sketch (199 points and 199 objects built on the
//                 dragged point, from the desktop's own builder), the window at 1000 x 1000
//                 px as the desktop's DragFrame/1000: one move = app.mouseMove + takeDirty +
//                 putImageData of the dirty rect + the copy's wait, back and forth between
//                 two places; and the full redraw of the same sketch with its blit alone
//   file load     the full sketch opened again through the file window's OK (the button's
//                 click, the handler the page runs), the window at its design size as the
//                 desktop's LoadAndRedraw: to the handler's return (the sketch read, redrawn
//                 and its picture on the canvas) and to the frame presented
//   hover frame   a real pointer move (Playwright's mouse, through the browser's input) onto
//                 the newest point with Measure Distance active, from the event's time stamp
//                 to the frame with the hover mark presented
// A frame counts as presented when the requestAnimationFrame after the one that painted it
// runs. With --desktop-bench, the desktop's LoadAndRedraw and HoverMoveToFrame rows run from
// here by turns with the page's file load and hover frame rows (--rounds rounds), so that
// their ratio is of one run under the same load.
// Each is printed with min / median / max and, given the desktop's figures (Google
// Benchmark's JSON of build-bench/tests/horodisk_bench), the ratio of the medians and
// whether its target is met: redraw, hover and drag <= 2 x desktop, file load <= 1.2 x
// desktop, first frame <= 1 s.
// tests/bench/web/run.sh builds everything and runs both in one go.
//   node bench.mjs --site DIR --sketch-tool web_full_sketch [--desktop desktop.json]
//                  [--desktop-bench horodisk_bench] [--rounds 3] [--runs 15] [--work DIR]
import { spawnSync } from 'node:child_process';
import { mkdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const webTests = path.resolve(here, '../../web');
const { launchBrowser } = await import(path.join(webTests, 'lib/browser.mjs'));
const { startServer } = await import(path.join(webTests, 'lib/server.mjs'));
const app = await import(path.join(webTests, 'lib/app.mjs'));

const args = {};
for (let i = 2; i < process.argv.length; i++) {
  const m = /^--([a-z-]+)(?:=(.*))?$/.exec(process.argv[i]);
  if (!m) throw new Error(`unexpected argument ${process.argv[i]}`);
  args[m[1]] = m[2] ?? process.argv[++i];
}
if (!args.site || !args['sketch-tool']) {
  console.error('usage: node bench.mjs --site DIR --sketch-tool web_full_sketch [--desktop desktop.json] [--runs N] [--work DIR]');
  process.exit(2);
}
const runs = Number(args.runs ?? 15);
const rounds = Number(args.rounds ?? 3);
const work = path.resolve(args.work ?? 'web-bench-work');
mkdirSync(work, { recursive: true });

const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
const stats = (v) => ({ min: Math.min(...v), median: median(v), max: Math.max(...v), n: v.length });

// The full sketch for a surface of this size, and where its hover move goes (mm); with drag,
// the drag sketch too (dragBytes) and where its drag goes (spots.drag).
function fullSketch(w, h, { drag = false } = {}) {
  const file = path.join(work, `full-${w}x${h}.hdk`);
  const dragFile = path.join(work, `drag-${w}x${h}.hdk`);
  const r = spawnSync(args['sketch-tool'], [file, String(w), String(h), ...(drag ? [dragFile] : [])],
    { encoding: 'utf8' });
  if (r.status !== 0) throw new Error(`web_full_sketch failed: ${r.stderr}`);
  return { bytes: readFileSync(file), spots: JSON.parse(r.stdout),
           dragBytes: drag ? readFileSync(dragFile) : null };
}

// A page at this surface size with the full sketch uploaded and opened through the file window.
async function pageWithSketch(context, url, surface, bytes) {
  const page = await app.openApp(context, url, { surface });
  return openSketch(page, bytes);
}
async function openSketch(page, bytes) {
  await page.locator(app.sel('CopyrigntBut(0)')).click();
  await app.uploadFile(page, 'full.hdk', bytes);
  const messages = [];
  await app.openFile(page, 'full.hdk', messages);
  // Both sketches save their log, which ends with the 199th point (Q7).
  const st = await app.appState(page);
  if (messages.length || !/\bQ7\b/.test(st.log) ||
      !(await page.evaluate(() => window.horodisk.app.pictureWidth() > 0)))
    throw new Error(`the sketch did not open: ${messages.join('; ')}`);
  return page;
}

// ---- File load and hover frame, by turns with the desktop -------------------------------------

// The desktop's figures by row name ('Redraw/1000'), in ms: min, median, max, and a paired
// row's baseline and median ratio to it.
function readDesktop(file) {
  const rows = {};
  const json = JSON.parse(readFileSync(file, 'utf8'));
  const unit = { ns: 1e-6, us: 1e-3, ms: 1, s: 1e3 };
  for (const b of json.benchmarks ?? []) {
    if (b.run_type !== 'aggregate') continue;
    // 'Redraw/1000/repeats:9/manual_time' -> 'Redraw/1000'
    const base = b.run_name.split('/')
      .filter((part) => !/^(repeats|min_warmup_time|min_time|iterations|threads):/.test(part) &&
                        part !== 'manual_time' && part !== 'real_time')
      .join('/');
    rows[base] ??= {};
    rows[base][b.aggregate_name] = b.real_time * unit[b.time_unit];
    if (b.aggregate_name === 'median' && b.baseline_ms !== undefined)
      Object.assign(rows[base], { baselineMs: b.baseline_ms, pairedRatio: b.ratio });
  }
  return rows;
}

// One run of the desktop's matching rows (its own X display and environment come from ours).
function desktopRound(i) {
  const out = path.join(work, `desktop-round${i}.json`);
  const r = spawnSync(args['desktop-bench'], [
    '--benchmark_filter=^(LoadAndRedraw|HoverMoveToFrame)(/|$)',
    `--benchmark_out=${out}`, '--benchmark_out_format=json'], { encoding: 'utf8' });
  if (r.status !== 0) throw new Error(`horodisk_bench failed: ${r.stdout}${r.stderr}`);
  return readDesktop(out);
}

// Resolves once the frame painted after now has been presented: the rAF after the one
// before its paint.
const shownJs = 'new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)))';

// n loads of the sketch that is open (full.hdk) through the file window's OK, each to the
// handler's return and to the frame presented. The canvas is blanked before each OK: the
// loaded picture on it afterwards shows that the load painted.
async function loadRound(page, n) {
  const back = [], shown = [];
  for (let i = 0; i < n; i++) {
    await app.chooseMenu(page, 'MenuOpen');
    await page.locator(app.sel('FormOpenSave')).waitFor({ state: 'visible', timeout: 5000 });
    await app.waitListed(page, 'full.hdk');
    await app.pickFile(page, 'full.hdk');
    const t = await page.evaluate(async () => {
      const canvas = document.querySelector('[data-name="DrawingSurface"]');
      const g = canvas.getContext('2d', { alpha: false });
      g.fillStyle = '#ff00ff';
      g.fillRect(0, 0, canvas.width, canvas.height);
      const ok = document.querySelector('[data-name="FormOpenSave"] [data-name="ButOk"]');
      const t0 = performance.now();
      ok.click();
      const back = performance.now() - t0;
      await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
      const shown = performance.now() - t0;
      const px = g.getImageData(canvas.width >> 1, canvas.height >> 1, 1, 1).data;
      return { back, shown, painted: !(px[0] === 255 && px[1] === 0 && px[2] === 255) };
    });
    const st = await app.appState(page);
    if (!t.painted || !/\bQ7\b/.test(st.log) || st.changed ||
        (await page.locator(app.sel('FormOpenSave')).isVisible()))
      throw new Error('a load through the file window did not open the sketch and paint it');
    back.push(t.back);
    shown.push(t.shown);
  }
  return { back, shown };
}

// A hash of the canvas's pixels (the hover mark shown or not).
const canvasHash = (page) => page.evaluate(() => {
  const canvas = document.querySelector('[data-name="DrawingSurface"]');
  const d = canvas.getContext('2d', { alpha: false }).getImageData(0, 0, canvas.width, canvas.height).data;
  let h = 0;
  for (let i = 0; i < d.length; i++) h = (Math.imul(h, 31) + d[i]) | 0;
  return h;
});

// n real pointer moves onto the point (page px), each after a move away and its frame, timed
// from the move's event time stamp and from the page's listener to the frame presented.
async function hoverRound(page, n, onto, away) {
  await page.evaluate(() => {
    if (window.hoverBench) return;
    const h = (window.hoverBench = { armed: false, stamp: [], handler: [] });
    // Capturing on the window: runs before the page's own listener on the canvas.
    window.addEventListener('pointermove', (e) => {
      if (!h.armed) return;
      h.armed = false;
      const t0 = performance.now();
      requestAnimationFrame(() => requestAnimationFrame(() => {
        const t = performance.now();
        h.stamp.push(t - e.timeStamp);
        h.handler.push(t - t0);
      }));
    }, { capture: true });
  });
  const first = await page.evaluate(() => window.hoverBench.stamp.length);
  for (let i = 0; i < n; i++) {
    await page.mouse.move(...away);
    await page.evaluate(shownJs);
    await page.evaluate(() => { window.hoverBench.armed = true; });
    await page.mouse.move(...onto);
    await page.waitForFunction((k) => window.hoverBench.stamp.length >= k, first + i + 1,
                               { timeout: 5000 });
  }
  return page.evaluate((k) => ({ stamp: window.hoverBench.stamp.slice(k),
                                 handler: window.hoverBench.handler.slice(k) }), first);
}

const server = await startServer(args.site);
const browser = await launchBrowser();
const results = {};
try {
  // ---- First frame -------------------------------------------------------------------------
  {
    const times = [];
    for (let i = 0; i < runs; i++) {
      const page = await browser.context.newPage();
      await page.setViewportSize({ width: 1000, height: 760 });
      await app.gotoReady(page, server.url);
      times.push(await page.evaluate(() => performance.getEntriesByName('horodisk-first-frame')[0].startTime));
      await page.close();
    }
    results.firstFrame = stats(times);
  }

  // ---- Full redraw -------------------------------------------------------------------------
  {
    const surface = [1240, 1000];
    const { bytes } = fullSketch(...surface);
    const page = await pageWithSketch(browser.context, server.url, surface, bytes);
    if (await page.evaluate(() => window.horodisk.app.menuChecked('MenuLabel')))
      await app.chooseMenu(page, 'MenuLabel');
    if (await page.evaluate(() => window.horodisk.app.menuChecked('MenuLabel')))
      throw new Error('the labels stay on');
    const t = await page.evaluate((n) => {
      const a = window.horodisk.app;
      const canvas = document.querySelector('[data-name="DrawingSurface"]');
      const g = canvas.getContext('2d', { alpha: false });
      const redraw = [], withBlit = [];
      for (let i = 0; i < 3; i++) a.redrawForBenchmark();  // warm
      for (let i = 0; i < n; i++) {
        let t0 = performance.now();
        a.redrawForBenchmark();
        redraw.push(performance.now() - t0);
        t0 = performance.now();
        a.redrawForBenchmark();
        a.takeDirty();
        const bytes = a.picture();
        const px = bytes instanceof Uint8ClampedArray ? bytes
          : new Uint8ClampedArray(bytes.buffer, bytes.byteOffset, bytes.byteLength);
        g.putImageData(new ImageData(px, a.pictureWidth(), a.pictureHeight()), 0, 0);
        g.getImageData(0, 0, 1, 1);  // waits for the copy
        withBlit.push(performance.now() - t0);
      }
      return { redraw, withBlit, w: a.pictureWidth(), h: a.pictureHeight() };
    }, runs * 2);
    results.redraw = { ...stats(t.redraw), size: `${t.w}x${t.h}` };
    results.redrawBlit = stats(t.withBlit);
    await page.close();
  }

  // ---- Hover move --------------------------------------------------------------------------
  {
    const surface = [572, 392];
    const { bytes, spots } = fullSketch(...surface);
    const page = await pageWithSketch(browser.context, server.url, surface, bytes);
    await app.chooseMenu(page, 'MenuMeasureDistance');
    const k = 96 / 25.4;
    const t = await page.evaluate(({ n, batch, p, e }) => {
      const a = window.horodisk.app;
      const canvas = document.querySelector('[data-name="DrawingSurface"]');
      const g = canvas.getContext('2d', { alpha: false });
      const rect = canvas.getBoundingClientRect();
      const blit = () => {
        const d = Array.from(a.takeDirty());
        if (d.length < 4) return;
        const bytes = a.picture();
        const px = bytes instanceof Uint8ClampedArray ? bytes
          : new Uint8ClampedArray(bytes.buffer, bytes.byteOffset, bytes.byteLength);
        const img = new ImageData(px, a.pictureWidth(), a.pictureHeight());
        g.putImageData(img, 0, 0, d[0], d[1], d[2] - d[0], d[3] - d[1]);
      };
      const direct = [], viaPage = [];
      let on = false, marked = 0;
      const hoverState = () => JSON.parse(a.state());
      for (let s = 0; s < n; s++) {
        let t0 = performance.now();
        for (let i = 0; i < batch; i++) {
          on = !on;
          const [x, y] = on ? p : e;
          a.mouseMove(x, y);
          blit();
        }
        direct.push((performance.now() - t0) / batch);
        t0 = performance.now();
        for (let i = 0; i < batch; i++) {
          on = !on;
          const [x, y] = on ? p : e;
          canvas.dispatchEvent(new PointerEvent('pointermove', {
            bubbles: true, clientX: rect.left + x, clientY: rect.top + y, pointerType: 'mouse' }));
        }
        viaPage.push((performance.now() - t0) / batch);
      }
      // The point is picked and let go: the mark shows and goes (the picture changes).
      a.mouseMove(...p);
      const dirtyOn = Array.from(a.takeDirty()).length;
      a.mouseMove(...e);
      const dirtyOff = Array.from(a.takeDirty()).length;
      return { direct, viaPage, dirtyOn, dirtyOff, hoverState: hoverState().panel.caption };
    }, { n: runs, batch: 20, p: spots.pointMm.map((v) => v * k), e: spots.emptyMm.map((v) => v * k) });
    if (!t.dirtyOn || !t.dirtyOff) console.error('warning: a hover move painted nothing: the spots miss the point');
    results.hover = stats(t.direct);
    results.hoverPage = stats(t.viaPage);
  }

  // ---- File load and hover frame, rounds by turns with the desktop -------------------------
  {
    // The window at its design size, as the desktop's LoadAndRedraw and HoverMoveToFrame.
    const surface = [572, 392];
    const { bytes, spots } = fullSketch(...surface);
    const loadPage = await pageWithSketch(browser.context, server.url, surface, bytes);
    const hoverPage = await pageWithSketch(browser.context, server.url, surface, bytes);
    await app.chooseMenu(hoverPage, 'MenuMeasureDistance');
    const box = await app.canvasBox(hoverPage);
    const k = 96 / 25.4;
    const at = (mm) => [box.x + mm[0] * k, box.y + mm[1] * k];
    const onto = at(spots.pointMm), away = at(spots.emptyMm);
    await hoverPage.mouse.move(...away);
    await hoverPage.evaluate(shownJs);
    const offHash = await canvasHash(hoverPage);
    await hoverPage.mouse.move(...onto);
    await hoverPage.evaluate(shownJs);
    if ((await canvasHash(hoverPage)) === offHash)
      throw new Error('the pointer onto the point showed no hover mark');
    await loadPage.bringToFront();
    await loadRound(loadPage, 2);  // warm
    const load = { back: [], shown: [] }, hover = { stamp: [], handler: [] };
    const deskLoad = [], deskHover = [], loadRatios = [];
    for (let r = 0; r < rounds; r++) {
      const d = args['desktop-bench'] ? desktopRound(r) : null;
      // A tab in the background gets its frames late: the measured one comes to the front.
      await loadPage.bringToFront();
      const l = await loadRound(loadPage, runs);
      await hoverPage.bringToFront();
      const h = await hoverRound(hoverPage, runs, onto, away);
      load.back.push(...l.back);
      load.shown.push(...l.shown);
      hover.stamp.push(...h.stamp);
      hover.handler.push(...h.handler);
      if (d?.LoadAndRedraw?.median !== undefined) {
        deskLoad.push(d.LoadAndRedraw);
        loadRatios.push(median(l.back) / d.LoadAndRedraw.median);
      }
      if (d?.HoverMoveToFrame?.median !== undefined) deskHover.push(d.HoverMoveToFrame);
    }
    results.load = stats(load.back);
    results.loadShown = stats(load.shown);
    results.hoverFrame = stats(hover.stamp);
    results.hoverFrameHandler = stats(hover.handler);
    results.loadRatios = loadRatios;
    // The desktop's rounds as one row: the extremes of all, the median of the rounds' medians.
    const merged = (list) => list.length ? {
      min: Math.min(...list.map((x) => x.min)), median: median(list.map((x) => x.median)),
      max: Math.max(...list.map((x) => x.max)) } : undefined;
    results.deskRounds = { LoadAndRedraw: merged(deskLoad), HoverMoveToFrame: merged(deskHover) };
    await loadPage.close();
    await hoverPage.close();
  }

  // ---- Drag move ---------------------------------------------------------------------------
  {
    // The window (the viewport) at the desktop's 1000 x 1000 px; the sketch's drag spots for
    // the drawing surface it leaves.
    const page = await browser.context.newPage();
    await page.setViewportSize({ width: 1000, height: 1000 });
    await app.gotoReady(page, server.url);
    const box = await app.canvasBox(page);
    const surface = [Math.round(box.width), Math.round(box.height)];
    const { dragBytes, spots } = fullSketch(...surface, { drag: true });
    await openSketch(page, dragBytes);
    await app.chooseMenu(page, 'MenuDragPoint');
    const k = 96 / 25.4;
    const t = await page.evaluate(({ n, from, to }) => {
      const a = window.horodisk.app;
      const canvas = document.querySelector('[data-name="DrawingSurface"]');
      const g = canvas.getContext('2d', { alpha: false });
      const image = () => {
        const bytes = a.picture();
        const px = bytes instanceof Uint8ClampedArray ? bytes
          : new Uint8ClampedArray(bytes.buffer, bytes.byteOffset, bytes.byteLength);
        return new ImageData(px, a.pictureWidth(), a.pictureHeight());
      };
      // The dirty rect to the canvas, and the wait for the copy (the frame is on the canvas).
      const blit = () => {
        const d = Array.from(a.takeDirty());
        if (d.length < 4) return 0;
        g.putImageData(image(), 0, 0, d[0], d[1], d[2] - d[0], d[3] - d[1]);
        g.getImageData(0, 0, 1, 1);
        return (d[2] - d[0]) * (d[3] - d[1]);
      };
      a.mouseMove(...from);
      a.mouseDown();
      blit();
      const move = [], redraw = [];
      let atTo = false, painted = 0;
      for (let i = 0; i < 3; i++) {  // warm
        atTo = !atTo;
        a.mouseMove(...(atTo ? to : from));
        blit();
      }
      for (let s = 0; s < n; s++) {
        atTo = !atTo;
        let t0 = performance.now();
        a.mouseMove(...(atTo ? to : from));
        painted += blit() > 0 ? 1 : 0;
        move.push(performance.now() - t0);
        t0 = performance.now();
        a.redrawForBenchmark();
        a.takeDirty();
        g.putImageData(image(), 0, 0);
        g.getImageData(0, 0, 1, 1);
        redraw.push(performance.now() - t0);
      }
      a.mouseUp();
      return { move, redraw, painted };
    }, { n: runs, from: spots.drag.fromMm.map((v) => v * k), to: spots.drag.toMm.map((v) => v * k) });
    if (t.painted !== runs) throw new Error(`only ${t.painted} of ${runs} drag moves painted: the press missed the point`);
    results.drag = { ...stats(t.move), size: surface.join('x') };
    results.dragRedraw = stats(t.redraw);
    results.dragPaired = stats(t.move.map((m, i) => m / t.redraw[i]));
    await page.close();
  }
} finally {
  await browser.close();
  await server.close();
}

// ---- The desktop's figures -----------------------------------------------------------------
const desktop = args.desktop ? readDesktop(args.desktop) : {};
// Those of the rounds run by turns with the page's are of the same run: they come first.
for (const [name, row] of Object.entries(results.deskRounds)) if (row) desktop[name] = row;

const ms = (v) => (v >= 10 ? v.toFixed(1) : v >= 1 ? v.toFixed(2) : v.toFixed(3));
const rows = [
  ['first frame (navigation to horodisk-first-frame)', results.firstFrame, null, 1000, 'absolute'],
  [`full redraw ${results.redraw.size} px (redrawForBenchmark)`, results.redraw, 'Redraw/1000', 2],
  ['  the same with the blit of the whole picture', results.redrawBlit, 'Redraw/1000', null],
  ['hover move (mouseMove + blit of the dirty rect)', results.hover, 'HoverMove', 2],
  ['  the same through the page\'s pointermove handler', results.hoverPage, 'HoverMove', null],
  [`drag move ${results.drag.size} px (mouseMove + blit + wait)`, results.drag, 'DragFrame/1000', 2],
  ['  full redraw of the drag sketch with its blit', results.dragRedraw, null, null],
  ['(desktop: start to first frame, for comparison)', null, 'StartToFirstFrame', null],
  ['file load (file window OK to the handler\'s return)', results.load, 'LoadAndRedraw', 1.2],
  ['  the same to the frame presented', results.loadShown, 'LoadAndRedraw', null],
  ['hover move onto a point to the frame presented', results.hoverFrame, 'HoverMoveToFrame', null],
  ['  the same from the page\'s listener', results.hoverFrameHandler, 'HoverMoveToFrame', null],
];
console.log('\nBrowser benchmarks (ms; min / median / max; page: %d runs; ratio: page median / desktop median)\n', runs);
const pad = (s, n) => String(s).padEnd(n);
console.log(pad('', 54) + pad('page', 26) + pad('desktop', 26) + pad('ratio', 7) + 'target');
let missed = 0;
for (const [name, page, deskName, target, kind] of rows) {
  const d = deskName ? desktop[deskName] : null;
  const pageText = page ? `${ms(page.min)} / ${ms(page.median)} / ${ms(page.max)}` : '';
  const deskText = d?.median !== undefined ? `${ms(d.min ?? NaN)} / ${ms(d.median)} / ${ms(d.max ?? NaN)}`
    : deskName ? 'n/a' : '';
  let ratio = '', verdict = '';
  if (page && kind === 'absolute') {
    verdict = page.median <= target ? `<= ${target / 1000} s: met` : `<= ${target / 1000} s: MISSED`;
    if (page.median > target) missed++;
  } else if (page && d?.median !== undefined) {
    const r = page.median / d.median;
    ratio = r.toFixed(2);
    if (target) {
      verdict = r <= target ? `<= ${target} x: met` : `<= ${target} x: MISSED`;
      if (r > target) missed++;
    }
  } else if (target) {
    verdict = 'no desktop figure';
  }
  console.log(pad(name, 54) + pad(pageText, 26) + pad(deskText, 26) + pad(ratio, 7) + verdict);
}
const dragDesk = desktop['DragFrame/1000'];
console.log('\ndrag move / full redraw of the drag sketch: page %s / %s / %s (per run: min / median / max)' +
  '; desktop median %s (redraw %s ms)',
  results.dragPaired.min.toFixed(2), results.dragPaired.median.toFixed(2), results.dragPaired.max.toFixed(2),
  dragDesk?.pairedRatio?.toFixed(2) ?? 'n/a', dragDesk?.baselineMs !== undefined ? ms(dragDesk.baselineMs) : 'n/a');
if (results.loadRatios.length) {
  const r = results.loadRatios;
  console.log('file load / desktop load and redraw, per round (%d page runs each): %s',
    runs, r.map((x) => x.toFixed(2)).join(' '));
}
console.log(missed ? `\n${missed} target(s) missed` : '\nevery target met');
