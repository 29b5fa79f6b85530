// web.canvas_resize: the page through a run of resizes (smaller, larger, a doubled pixel ratio
// and back) with the full sketch open. After each one the canvas shows the engine's picture
// byte for byte at the new size, and a resize that needs no more pixels than the largest
// picture so far keeps the picture's buffer where it was, in the same memory (no new
// buffer). After the last, the canvas equals a fresh page's at that size pixel for pixel.
//   node canvas_resize.test.mjs --site DIR --work DIR --full-sketch web_full_sketch
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { check, checkEqual, gotoReady, openFile, runTest, sel, settle, takeMessages,
         uploadFile } from './lib/app.mjs';

// The viewport (css px) and its pixel ratio, step by step.
const STEPS = [
  { name: 'large', width: 1000, height: 760, ratio: 1 },
  { name: 'smaller', width: 760, height: 560, ratio: 1 },
  { name: 'wider and lower', width: 980, height: 500, ratio: 1 },
  { name: 'the pixel ratio doubled', width: 720, height: 520, ratio: 2 },
  { name: 'the pixel ratio back to one', width: 840, height: 620, ratio: 1 },
  { name: 'large again', width: 1000, height: 760, ratio: 1 },
  { name: 'last', width: 880, height: 640, ratio: 1 },
];

// The viewport at this size and ratio, as another screen or the browser's zoom gives it.
async function emulate(page, cdp, { width, height, ratio }) {
  await cdp.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: ratio, mobile: false });
  // The page resizes in an animation frame after it saw the change.
  await page.waitForFunction(({ width: w, ratio: r }) =>
    window.innerWidth === w && window.devicePixelRatio === r &&
    window.horodisk.app.pictureWidth() ===
      Math.round(document.querySelector('[data-name="DrawingSurface"]').getBoundingClientRect().width * r),
  { width, ratio }, { timeout: 10000 });
  await settle(page);
}

// The picture as the page has it: its size, where its bytes are, whether the memory is the
// one seen last time, and how many bytes of the canvas differ from the engine's picture.
const pictureNow = (page) => page.evaluate(() => {
  const a = window.horodisk.app;
  const c = document.querySelector('[data-name="DrawingSurface"]');
  const bytes = a.picture();
  const shown = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
  let differ = shown.length === bytes.length ? 0 : -1;
  for (let i = 0; differ >= 0 && i < shown.length; i++) if (shown[i] !== bytes[i]) differ++;
  const sameMemory = window.lastMemory === bytes.buffer;
  window.lastMemory = bytes.buffer;
  return { width: a.pictureWidth(), height: a.pictureHeight(), canvas: [c.width, c.height],
           at: bytes.byteOffset, sameMemory, differ };
});

// An FNV-1a hash of the canvas's pixels, with its size.
const canvasHash = (page) => page.evaluate(() => {
  const c = document.querySelector('[data-name="DrawingSurface"]');
  const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
  let h = 0x811c9dc5;
  for (let i = 0; i < d.length; i++) h = Math.imul(h ^ d[i], 16777619);
  return `${c.width} x ${c.height}: ${(h >>> 0).toString(16)}`;
});

async function pageAt(context, url, step) {
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setDeviceMetricsOverride',
    { width: step.width, height: step.height, deviceScaleFactor: step.ratio, mobile: false });
  await gotoReady(page, url);
  await page.locator(sel('CopyrigntBut(0)')).click();
  await settle(page);
  return { page, cdp };
}

await runTest('canvas_resize', async ({ context, url, args, work }) => {
  const file = path.join(work, 'full.hdk');
  execFileSync(args['full-sketch'], [file, '800', '560']);
  const { page, cdp } = await pageAt(context, url, STEPS[0]);
  await uploadFile(page, 'full.hdk', readFileSync(file));
  checkEqual(await takeMessages(page), [], 'messages of opening the full sketch');
  await page.evaluate(() => window.horodisk.synced);

  let largest = 0, before = null;
  for (const step of STEPS) {
    await emulate(page, cdp, step);
    const now = await pictureNow(page);
    const what = `${step.name} (${step.width} x ${step.height} at ${step.ratio})`;
    checkEqual(now.canvas, [now.width, now.height], `${what}: the canvas's size`);
    checkEqual(now.differ, 0, `${what}: bytes of the canvas that differ from the engine's picture`);
    const pixels = now.width * now.height;
    if (before && pixels <= largest) {
      check(now.at === before.at && now.sameMemory,
            `${what}: ${pixels} pixels, no more than ${largest} before, but the picture moved ` +
            `from ${before.at} to ${now.at}${now.sameMemory ? '' : ' and the memory grew'}`);
    }
    largest = Math.max(largest, pixels);
    before = now;
  }

  // A page opened at the last size, with the same sketch.
  const last = STEPS.at(-1);
  const fresh = await pageAt(context, url, last);
  const messages = [];
  await openFile(fresh.page, 'full.hdk', messages);
  checkEqual(messages, [], 'messages of opening the sketch in the fresh page');
  checkEqual(await canvasHash(page), await canvasHash(fresh.page),
             'the resized page\'s canvas against a fresh page\'s at the same size');
});
