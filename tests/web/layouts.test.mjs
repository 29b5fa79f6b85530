// web.layouts: the page on every screen, from a phone to 4K, with a mouse and with touch:
// the menu bar in one row with every menu reachable, the whole disk in sight, the panel and
// the log on the screen; on wide screens the disk centred right of the log column, whose
// lines all fit. On touch screens two fingers zoom and pan the canvas without
// plotting anything, and a tap on the zoomed picture plots the point under the finger.
//   node layouts.test.mjs --site DIR --work DIR
import path from 'node:path';
import { chromium } from 'playwright-core';
import { findChromium } from './lib/browser.mjs';
import { check, checkEqual, chooseMenu, runTest, sel, settle, takeMessages, answerSaveChanges } from './lib/app.mjs';
import { plotPoint } from './lib/store.mjs';

const SCREENS = [
  { name: 'phone', width: 360, height: 640 },
  { name: 'tablet portrait', width: 768, height: 1024 },
  { name: 'tablet landscape', width: 1024, height: 768 },
  { name: 'full HD', width: 1920, height: 1080 },
  { name: '4K', width: 3840, height: 2160 },
];
const K = 96 / 25.4;
// Windows whose drawing surface stays the whole client area, as on the desktop (the other
// browser tests compare these with the desktop pixel for pixel): the design size, one
// larger whose disk fits the width right of the panel, one narrower whose disk fits.
const AS_DESKTOP = [[800, 600], [1400, 1320], [700, 470]];

async function within(page, name, what) {
  const box = await page.locator(sel(name)).first().boundingBox();
  const vp = page.viewportSize();
  return check(box && box.x >= 0 && box.y >= 0 && box.x + box.width <= vp.width + 0.5 &&
               box.y + box.height <= vp.height + 0.5,
               `${what}: ${name} at ${JSON.stringify(box)} is not within ${vp.width} x ${vp.height}`);
}

// The disk on the screen (css px of the page) from the engine's layout.
async function diskOnScreen(page) {
  const st = await page.evaluate(() => JSON.parse(window.horodisk.app.state()));
  const c = page.locator(sel('DrawingSurface'));
  const box = await c.boundingBox();
  const { radius: r, left, top } = st.layout.disk;
  return { x0: box.x + left * K, x1: box.x + (left + 2 * r) * K, y0: box.y + top * K, y1: box.y + (top + 2 * r) * K,
           cx: (left + r) * K, cy: (top + r) * K, r: r * K };
}

const lastLine = (log) => log.trim().split(/\r?\n/).pop().replace(/^Plot [A-Z]+\s+/, '');

async function pinch(cdp, from, to) {
  const points = (spread) => from.map(([x, y], i) => ({ x: x + (to[i][0] - x) * spread, y: y + (to[i][1] - y) * spread, id: i }));
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: points(0) });
  for (let s = 1; s <= 8; s++) await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: points(s / 8) });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

await runTest('web.layouts', async ({ url, work }) => {
  const browser = await chromium.launch({ executablePath: findChromium(),
                                          args: process.getuid?.() === 0 ? ['--no-sandbox'] : [] });
  try {
    for (const [width, height] of AS_DESKTOP) {
      const context = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: 1 });
      const page = await context.newPage();
      await page.goto(url);
      await page.waitForFunction(() => window.horodisk?.ready === true, null, { timeout: 30000 });
      const sizes = await page.evaluate(() => {
        const c = document.querySelector('[data-name="DrawingSurface"]'), a = document.querySelector('[data-name="ClientArea"]');
        return [[c.offsetWidth, c.offsetHeight], [a.clientWidth, a.clientHeight]];
      });
      checkEqual(sizes[0], sizes[1], `${width} x ${height}: the drawing surface and the client area`);
      await context.close();
    }
    for (const screen of SCREENS) {
      for (const touch of [false, true]) {
        const what = `${screen.name} ${screen.width} x ${screen.height}${touch ? ' (touch)' : ''}`;
        const context = await browser.newContext({ viewport: { width: screen.width, height: screen.height },
                                                   hasTouch: touch, isMobile: touch, deviceScaleFactor: 1 });
        const page = await context.newPage();
        page.on('pageerror', (e) => check(false, `${what}: error in the page: ${e.message}`));
        await page.goto(url);
        await page.waitForFunction(() => window.horodisk?.ready === true, null, { timeout: 30000 });
        await page.locator(sel('CopyrigntBut(0)')).click();
        await settle(page);

        // One row of menus, each reachable.
        const bar = await page.locator(sel('MenuBar')).boundingBox();
        check(bar.height < 24, `${what}: the menu bar is ${bar.height} px high`);
        const tops = await page.locator('.mb-title').evaluateAll((ts) => ts.map((t) => t.getBoundingClientRect().top));
        checkEqual(new Set(tops).size, 1, `${what}: rows of menu titles`);
        const titles = await page.locator('.mb-title').evaluateAll((ts) => ts.map((t) => t.dataset.name));
        for (const name of [...titles, 'UploadSketch']) {
          await page.locator(sel(name)).first().scrollIntoViewIfNeeded();
          await within(page, name, what);
          if (name === 'UploadSketch') continue;
          // Its menu opens within the screen too.
          await page.locator(sel(name)).first().click();
          await settle(page);
          const popups = await page.locator('.popup:not([hidden])').evaluateAll((ps) => ps.map((p) => {
            const r = p.getBoundingClientRect();
            return { name: p.dataset.name, left: r.left, right: r.right, bottom: r.bottom };
          }));
          checkEqual(popups.map((p) => p.name), [`${name}.popup`], `${what}: the menus open after a click on ${name}`);
          for (const p of popups)
            check(p.left >= 0 && p.right <= screen.width + 0.5 && p.bottom <= screen.height + 0.5,
                  `${what}: ${p.name} reaches past the screen (${p.left}..${p.right}, bottom ${p.bottom})`);
          await page.keyboard.press('Escape');
          await settle(page);
        }
        await page.locator(sel(titles[0])).first().scrollIntoViewIfNeeded();

        // The whole disk, the panel and the log in sight.
        const d = await diskOnScreen(page);
        check(d.x0 >= 0 && d.y0 >= 0 && d.x1 <= screen.width && d.y1 <= screen.height,
              `${what}: the disk (${d.x0.toFixed(0)}..${d.x1.toFixed(0)}, ${d.y0.toFixed(0)}..${d.y1.toFixed(0)}) is not all on the screen`);
        check(d.r * 2 > Math.min(screen.width, screen.height) * 0.4, `${what}: the disk is only ${(2 * d.r).toFixed(0)} px across`);
        // A wide screen: the disk centred between the log column and the right edge, the
        // log column wide enough that none of its lines wraps.
        if (!touch && screen.width >= 1280) {
          for (const degrees of [358.7, 247.2, 123.4]) await plotPoint(page, 8.49, degrees);
          const canvasBox = await page.locator(sel('DrawingSurface')).boundingBox();
          const infoBox = await page.locator(sel('Info')).boundingBox();
          const leftGap = d.x0 - (infoBox.x + infoBox.width), rightGap = canvasBox.x + canvasBox.width - d.x1;
          check(leftGap > 0 && Math.abs(leftGap - rightGap) <= 2,
                `${what}: the disk's gaps to the log and to the right edge are ${leftGap.toFixed(1)} and ${rightGap.toFixed(1)} px`);
          check(2 * d.r >= canvasBox.height - 5 * K - 2, `${what}: the disk is as high as the surface allows`);
          const wrapped = await page.locator(sel('Info')).evaluate((t) => {
            const cs = getComputedStyle(t);
            const ctx = document.createElement('canvas').getContext('2d');
            ctx.font = `${cs.fontStyle} ${cs.fontWeight} ${cs.fontSize} ${cs.fontFamily}`;
            const room = t.clientWidth - parseFloat(cs.paddingLeft) - parseFloat(cs.paddingRight);
            return t.value.split('\n').filter((l) => ctx.measureText(l).width > room);
          });
          checkEqual(wrapped, [], `${what}: log lines wider than the log`);
        }
        await chooseMenu(page, 'MenuPlotPointMouse');
        await within(page, 'DialogBox', what);
        await within(page, 'Info', what);
        // Where the surface was fitted to the width, the log runs below the picture.
        const canvasBottom = await page.locator(sel('DrawingSurface')).evaluate((e) => e.getBoundingClientRect().bottom);
        const info = await page.locator(sel('Info')).boundingBox();
        const clientBox = await page.locator(sel('ClientArea')).boundingBox();
        if (canvasBottom < clientBox.y + clientBox.height - 1)
          check(info.y >= canvasBottom && info.width >= screen.width * 0.9,
                `${what}: the log (${JSON.stringify(info)}) is not below the picture (bottom ${canvasBottom})`);
        await page.screenshot({ path: path.join(work, `${screen.width}x${screen.height}${touch ? '-touch' : ''}.png`) });

        if (touch) {
          const canvas = page.locator(sel('DrawingSurface'));
          const box = await canvas.boundingBox();
          const at = [Math.round(d.cx + 0.3 * d.r), Math.round(d.cy - 0.2 * d.r)];
          await page.touchscreen.tap(box.x + at[0], box.y + at[1]);
          await settle(page);
          const plain = await page.evaluate(() => JSON.parse(window.horodisk.app.state()).log);
          check(/Plot/.test(plain), `${what}: a tap plots no point`);
          // A new sketch, so that the same point can be plotted again.
          await chooseMenu(page, 'MenuNew');
          await answerSaveChanges(page); // the tapped point is given up
          await takeMessages(page);
          await chooseMenu(page, 'MenuPlotPointMouse');
          const base = await page.evaluate(() => JSON.parse(window.horodisk.app.state()).log);
          // Two fingers spread around the disk's centre: zoomed, nothing plotted.
          const c = [box.x + d.cx, box.y + d.cy];
          const s = Math.min(60, d.r / 3);
          await pinch(await context.newCDPSession(page),
                      [[c[0] - s, c[1]], [c[0] + s, c[1]]], [[c[0] - 2.5 * s, c[1] - 10], [c[0] + 2.5 * s, c[1] - 10]]);
          await settle(page);
          const zoomed = await canvas.evaluate((e) => e.getBoundingClientRect().width / e.offsetWidth);
          check(zoomed > 1.5, `${what}: two fingers spread zoom the canvas ${zoomed.toFixed(2)} times`);
          checkEqual(await page.evaluate(() => JSON.parse(window.horodisk.app.state()).log), base,
                     `${what}: the log after the pinch`);
          // A tap where the same point of the picture now is: the same point plotted.
          const r = await canvas.evaluate((e) => { const b = e.getBoundingClientRect(); return { x: b.x, y: b.y, s: b.width / e.offsetWidth }; });
          const tx = r.x + at[0] * r.s, ty = r.y + at[1] * r.s;
          if (check(tx > 0 && ty > 0 && tx < screen.width && ty < screen.height, `${what}: the point is off the zoomed screen`)) {
            await page.touchscreen.tap(tx, ty);
            await settle(page);
            const after = await page.evaluate(() => JSON.parse(window.horodisk.app.state()).log);
            check(after !== base, `${what}: a tap on the zoomed picture plots nothing`);
            checkEqual(lastLine(after), lastLine(plain), `${what}: the point a tap plots on the zoomed picture`);
          }
        }
        await context.close();
      }
    }
  } finally {
    await browser.close();
  }
});
