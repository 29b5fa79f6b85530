// web.print_export: File > Print and File > Export Picture in the page. A segment is drawn
// with the mouse; the printed page (with the log beside the disk, as Print with Log starts
// on) is an A4 SVG in black on white with the disk at the
// window's size when it fits and fitted to the printable area (centred) when the window is
// larger; the exported SVG and PNG hold the drawing at full size, the PNG at 300 dpi.
//   node print_export.test.mjs --site DIR --work DIR
import path from 'node:path';
import { appState, check, checkEqual, chooseMenu, clickOnSurface, modelToPx, openApp, runTest, sel, settle,
         takeMessages } from './lib/app.mjs';
import { decodePng, hex } from './lib/png.mjs';


function attr(tag, name) {
  const m = tag.match(new RegExp(`\\b${name}="([^"]*)"`));
  return m ? m[1] : null;
}

// The boundary: the SVG's one circle with the largest radius, in millimetres (the page is
// drawn in them, a picture in the desktop's units of 1/1200 inch).
function boundary(svg) {
  const root = svg.match(/<svg\b[^>]*>/)[0];
  const k = parseFloat(attr(root, 'width')) / Number(attr(root, 'viewBox').split(/\s+/)[2]);
  const circles = [...svg.matchAll(/<circle\b[^>]*>/g)].map((m) => ({
    cx: k * attr(m[0], 'cx'), cy: k * attr(m[0], 'cy'), r: k * attr(m[0], 'r'),
    stroke: attr(m[0], 'stroke') }));
  return circles.sort((a, b) => b.r - a.r)[0];
}

const simple = (s) => s.replace(/\s+/g, ' ').trim();

// The texts of a page longer than a label (the log's lines), in millimetres of the page.
function logTexts(svg) {
  const root = svg.match(/<svg\b[^>]*>/)[0];
  const k = parseFloat(attr(root, 'width')) / Number(attr(root, 'viewBox').split(/\s+/)[2]);
  return [...svg.matchAll(/<text\b[^>]*>[^<]*<\/text>/g)]
    .map((m) => ({ x: k * Number(attr(m[0], 'x')), y: k * Number(attr(m[0], 'y')),
                   text: simple(m[0].replace(/<[^>]*>/g, '').replace(/&amp;/g, '&')) }))
    .filter((t) => t.text.length > 2);
}

const strokes = (svg) => new Set([...svg.matchAll(/\b(?:stroke|fill)="(#[0-9a-f]{6})"/g)].map((m) => m[1]));

// The disk on the screen in millimetres, where the engine's layout puts it.
async function screenDisk(page) {
  const { radius: r, left, top } = (await appState(page)).layout.disk;
  return { cx: left + r, cy: top + r, r };
}

async function drawSegment(page) {
  await chooseMenu(page, 'MenuDrawLineEndpoints');
  for (const [x, y] of [[-0.5, -0.2], [0.4, 0.5]]) await clickOnSurface(page, ...(await modelToPx(page, x, y)));
}

async function printPage(page) {
  await page.evaluate(() => { window.horodisk.lastPrint = null; });
  await chooseMenu(page, 'MenuPrint');
  await page.waitForFunction(() => window.horodisk.lastPrint?.length > 0, null, { timeout: 10000 });
  const messages = await takeMessages(page);
  checkEqual(messages, ['Sketch was successfully sent to your default printer.'], 'the message after printing');
  const printed = await page.evaluate(() => window.horodisk.lastPrint);
  checkEqual(printed.length, 1, 'pages printed');
  return printed[0];
}

async function exportPicture(page, name, withLog = false) {
  await chooseMenu(page, 'MenuExport');
  await page.locator(sel('ExportDialog')).waitFor({ state: 'visible', timeout: 5000 });
  await page.locator(sel('ExportFileName')).fill(name);
  await page.locator(sel('ExportWithLog')).setChecked(withLog);
  const [download] = await Promise.all([page.waitForEvent('download', { timeout: 15000 }),
                                        page.locator(sel('ExportOk')).click()]);
  checkEqual(download.suggestedFilename(), name, 'the downloaded picture\'s name');
  const chunks = [];
  for await (const c of await download.createReadStream()) chunks.push(c);
  await settle(page);
  checkEqual(await takeMessages(page), [], `messages after exporting ${name}`);
  return Buffer.concat(chunks);
}

await runTest('web.print_export', async ({ context, url, work }) => {
  // A window whose disk fits on the page: printed at the window's size, 5 mm in.
  const page = await openApp(context, url, { surface: [700, 450] });
  await page.locator(sel('CopyrigntBut(0)')).click();
  await drawSegment(page);
  const screen = await screenDisk(page);
  const sheet = await printPage(page);
  checkEqual([sheet.widthMm, sheet.heightMm], [210, 297], 'the printed page (A4)');
  const disk = boundary(sheet.svgText);
  check(Math.abs(disk.r - screen.r) < 0.05, `printed disk radius ${disk.r} mm, on screen ${screen.r} mm`);
  check(Math.abs(disk.cx - (screen.cx + 5)) < 0.05 && Math.abs(disk.cy - (screen.cy + 5)) < 0.05,
        `printed disk centre (${disk.cx}, ${disk.cy}), on screen (${screen.cx}, ${screen.cy}) + 5 mm`);
  checkEqual([...strokes(sheet.svgText)], ['#000000'], 'the colours on paper');
  check(/<polyline\b/.test(sheet.svgText), 'the segment is on the page');

  // Print with Log is on from the start: the printed page carries the window's log, line
  // by line, beside the disk and not over it; turned off, the picture is printed alone.
  check(await page.evaluate(() => window.horodisk.app.menuChecked('MenuPrintWithLog')),
        'Print with Log is on at the start');
  const windowLog = (await page.locator(sel('Info')).inputValue()).split('\n').map(simple).filter(Boolean);
  const printedLog = logTexts(sheet.svgText);
  check(windowLog.length >= 3, `the window's log has ${windowLog.length} lines`);
  checkEqual(printedLog.map((t) => t.text), windowLog, 'the log on the printed page');
  check(printedLog.every((t) => t.x > disk.cx + disk.r || t.y > disk.cy + disk.r),
        'the printed log lies beside or below the disk');
  await chooseMenu(page, 'MenuPrintWithLog');
  const alone = await printPage(page);
  checkEqual(logTexts(alone.svgText), [], 'the log left out with Print with Log off');
  check(Math.abs(boundary(alone.svgText).cx - disk.cx) < 0.01, 'the disk where it was with the log');
  await chooseMenu(page, 'MenuPrintWithLog');

  // Export Picture: the drawing at full size, from the disk's left edge; the log is left
  // out unless asked for.
  await chooseMenu(page, 'MenuExport');
  checkEqual(await page.locator(sel('ExportWithLog')).isChecked(), false, 'the log box at first');
  await page.locator(sel('ExportCancel')).click();
  const svg = (await exportPicture(page, 'pic.svg')).toString('utf8');
  const widthMm = Number(attr(svg.match(/<svg\b[^>]*>/)[0], 'width').replace('mm', ''));
  const heightMm = Number(attr(svg.match(/<svg\b[^>]*>/)[0], 'height').replace('mm', ''));
  const pictured = boundary(svg);
  check(Math.abs(pictured.r - screen.r) < 0.05, `exported disk radius ${pictured.r} mm, on screen ${screen.r}`);
  check(pictured.cx - pictured.r > 0 && pictured.cx - pictured.r < 1,
        `the exported disk starts at the picture's left edge (${pictured.cx - pictured.r} mm)`);
  check(widthMm >= 2 * screen.r && widthMm < 2 * screen.r + 10, `exported width ${widthMm} mm`);
  checkEqual([...strokes(svg)].filter((c) => c !== '#ffffff'), ['#000000'], 'the exported colours');

  // With the log: its lines, as the window's log shows them, in a column right of the labels.
  const numbered = (await exportPicture(page, 'numbers.svg', true)).toString('utf8');
  const logLines = (await page.locator(sel('Info')).inputValue()).split('\n').map(simple).filter(Boolean);
  const texts = [...numbered.matchAll(/<text\b[^>]*>[^<]*<\/text>/g)].map((m) => ({
    x: Number(attr(m[0], 'x')), text: simple(m[0].replace(/<[^>]*>/g, '')),
  }));
  const logged = texts.filter((t) => t.text.length > 2);
  check(logLines.length >= 2, `the window's log has ${logLines.length} lines`);
  checkEqual(logged.map((t) => t.text), logLines, 'the log beside the exported picture');
  const labelsRight = Math.max(...texts.filter((t) => t.text.length <= 2).map((t) => t.x));
  check(logged.every((t) => t.x > labelsRight), 'the log lies right of the drawing');
  const numberedWidth = Number(attr(numbered.match(/<svg\b[^>]*>/)[0], 'width').replace('mm', ''));
  check(numberedWidth > widthMm + 10, `the picture with the log is wider (${numberedWidth} mm)`);

  const png = decodePng(await exportPicture(page, 'pic.png'));
  const dpmm = 300 / 25.4;
  check(Math.abs(png.width - widthMm * dpmm) <= 1 && Math.abs(png.height - heightMm * dpmm) <= 1,
        `PNG ${png.width} x ${png.height} px for ${widthMm} x ${heightMm} mm at 300 dpi`);
  // Black on the boundary (its left- and rightmost points), white at the centre's side.
  const row = Math.round(pictured.cy * dpmm);
  const dark = (x) => [-1, 0, 1].some((d) => hex(png, Math.round(x * dpmm) + d, row) !== '#ffffff');
  check(dark(pictured.cx - pictured.r) && dark(pictured.cx + pictured.r), 'the boundary in the PNG');
  checkEqual(hex(png, Math.round((pictured.cx + pictured.r / 2) * dpmm), row + 40), '#ffffff',
             'white inside the disk');
  await page.screenshot({ path: path.join(work, 'small.png') });
  await page.close();

  // A window larger than the page: the drawing is scaled down to the printable width and
  // centred on the page with the room its labels may take on the right.
  const big = await openApp(context, url, { surface: [1400, 1300] });
  await big.locator(sel('CopyrigntBut(0)')).click();
  await drawSegment(big);
  const bigScreen = await screenDisk(big);
  check(2 * bigScreen.r > 200, `the big window's disk (${2 * bigScreen.r} mm) is wider than the page`);
  const bigDisk = boundary((await printPage(big)).svgText);
  check(2 * bigDisk.r <= 200 && 2 * bigDisk.r > 190, `fitted disk diameter ${2 * bigDisk.r} mm`);
  check(Math.abs(bigDisk.cx - 105) < 4 && bigDisk.cy - bigDisk.r >= 5 && bigDisk.cy + bigDisk.r <= 292,
        `fitted disk centred on the page: (${bigDisk.cx}, ${bigDisk.cy}) r ${bigDisk.r}`);
  await big.close();
});
