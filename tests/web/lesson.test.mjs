// web.lesson: a whole lesson in the page, driven by data-name as a user drives it (menus
// with the mouse, points typed into DialogText(i) and plotted with Enter or DialogBut(0),
// points and segments clicked on the canvas, a triangle with its lengths, angles, angle
// sum and area, a circle meeting a side, delete and undo, Save through the file window,
// New, Open from FileListBox, DownloadSketch and UploadSketch). The same steps
// (lesson/lesson.json) run first in the desktop program (desktop/session_player.cpp),
// which gives what the page must show at each checkpoint: the log (Info) line for line,
// the panel's texts, the sketch files byte for byte, and the picture: the boundary circle
// and every coloured pixel of the drawing where the desktop has it. At the end the page is
// loaded again: the files saved and uploaded are still there (IndexedDB).
//   node lesson.test.mjs --site DIR --player web_session_player --work DIR
import { spawnSync } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { appState, check, checkEqual, openApp, readPageFile, runTest, sel } from './lib/app.mjs';
import { countColour, decodePng, hex } from './lib/png.mjs';
import { playSession, SKETCH_FOLDER } from './lib/session.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));

function firstDifference(a, b) {
  const ra = a.toString('latin1').split('\r\n'), rb = b.toString('latin1').split('\r\n');
  for (let i = 0; i < Math.max(ra.length, rb.length); i++)
    if (ra[i] !== rb[i]) return `record ${i + 1}: desktop ${JSON.stringify(ra[i])}, page ${JSON.stringify(rb[i])}`;
  return a.equals(b) ? null : `${a.length} bytes on the desktop, ${b.length} in the page`;
}
function sameBytes(page, desk, what) {
  if (!check(page, `${what}: the page has no such file`)) return;
  const d = firstDifference(desk, page);
  check(!d, `${what} differs from the desktop's: ${d}`);
}

// The drawing surface as the screen shows it, without the panel, the log and the about
// panel that lie over it (the desktop's picture has none of them either).
const OVER = ['DialogBox', 'Info', 'CopyrightFrame(0)'];
async function canvasShot(page, file) {
  const hide = (names, hidden) => page.evaluate(([n, h]) => {
    for (const name of n) {
      const el = document.querySelector(`[data-name="${name}"]`);
      if (el) el.style.visibility = h ? 'hidden' : '';
    }
  }, [names, hidden]);
  await hide(OVER, true);
  try {
    return decodePng(await page.locator(sel('DrawingSurface')).screenshot({ path: file }));
  } finally {
    await hide(OVER, false);
  }
}

const isGrey = (c) => c.slice(1, 3) === c.slice(3, 5) && c.slice(3, 5) === c.slice(5, 7);

// Every coloured pixel of the desktop's picture (not black, white or grey: the strokes and
// the legend, not the labels' text) has its colour in the page's picture.
function compareColours(pagePic, deskPic, what) {
  if (!checkEqual([pagePic.width, pagePic.height], [deskPic.width, deskPic.height], `${what}: picture size`))
    return;
  // The labels' text comes from each front end's own fonts: where the page's text covers
  // a stroke (a white or grey pixel there) the pixel is the label's, not a stroke missed.
  let coloured = 0, same = 0, underText = 0, first = null;
  const colours = new Map();
  for (let y = 0; y < deskPic.height; y++) {
    for (let x = 0; x < deskPic.width; x++) {
      const c = hex(deskPic, x, y);
      if (isGrey(c)) continue;
      coloured++;
      colours.set(c, (colours.get(c) ?? 0) + 1);
      const p = hex(pagePic, x, y);
      if (p === c) same++;
      else if (isGrey(p) && p !== '#000000') underText++;
      else first ??= `(${x}, ${y}): page ${p}, desktop ${c}`;
    }
  }
  const top = [...colours].sort((a, b) => b[1] - a[1]).slice(0, 4).map(([c, n]) => `${c}×${n}`).join(' ');
  console.log(`  ${what}: ${same} of ${coloured} coloured pixels as on the desktop, ${underText} under ` +
              `the page's label text (${top})`);
  check(!first, `${what}: ${coloured - same - underText} coloured pixels differ from the desktop's; the first at ${first}`);
  check(underText <= coloured / 100, `${what}: ${underText} coloured pixels under text, more than 1%`);
}

// The disk's centre and radius in surface pixels (the desktop's DrawConstants).
async function disk(page) {
  const { radius: r, left, top } = (await appState(page)).layout.disk;
  const k = 96 / 25.4;
  return { cx: (r + left) * k, cy: (r + top) * k, r: r * k };
}

// The boundary circle: white within 2 px at 72 angles, black 8 px inside and outside it.
function checkBoundary(pic, d, what) {
  let bad = 0;
  for (let i = 0; i < 72; i++) {
    const a = (i * Math.PI) / 36;
    const at = (dr) => [Math.round(d.cx + (d.r + dr) * Math.cos(a)), Math.round(d.cy - (d.r + dr) * Math.sin(a))];
    const [x, y] = at(0), [xi, yi] = at(-8), [xo, yo] = at(8);
    const on = countColour(pic, x - 2, y - 2, x + 2, y + 2, '#ffffff');
    const inside = countColour(pic, xi - 2, yi - 2, xi + 2, yi + 2, '#ffffff');
    const outside = countColour(pic, xo - 2, yo - 2, xo + 2, yo + 2, '#ffffff');
    const offPicture = yo < 0 || yo >= pic.height || xo < 0;
    if (!on || inside || (!offPicture && outside)) bad++;
  }
  check(bad === 0, `${what}: ${bad} of 72 angles miss the boundary circle at (${d.cx.toFixed(1)}, ${d.cy.toFixed(1)}) r ${d.r.toFixed(1)}`);
}

// The panel's elements show what the desktop's panel shows.
async function checkPanelElements(page, panel, what) {
  const shown = async (name) => page.locator(sel(name)).isVisible();
  for (let i = 0; i < 3; i++) {
    const want = panel.labels[i];
    if (want) checkEqual((await page.locator(sel(`DialogLab(${i})`)).innerText()).replace(/\s+/g, ' ').trim(),
                         want.replace(/\s+/g, ' ').trim(), `${what}: DialogLab(${i})`);
    const text = panel.texts[i];
    if (text && i !== 1) checkEqual(await page.locator(sel(`DialogText(${i})`)).inputValue(), text,
                                    `${what}: DialogText(${i})`);
  }
  for (let i = 0; i < 2; i++) {
    const want = panel.buttons[i];
    checkEqual(await shown(`DialogBut(${i})`), Boolean(want), `${what}: DialogBut(${i}) shown`);
    if (want) checkEqual((await page.locator(sel(`DialogBut(${i})`)).innerText()).trim(), want,
                         `${what}: DialogBut(${i})'s caption`);
  }
}

await runTest('web.lesson', async ({ context, url, args, work }) => {
  if (!args.player) throw new Error('--player <web_session_player> is required');
  const deskDir = path.join(work, 'desktop');
  const run = spawnSync(args.player, [path.join(here, 'lesson', 'lesson.json'), deskDir],
                        { encoding: 'utf8', env: { QT_QPA_PLATFORM: 'offscreen', ...process.env } });
  if (run.status !== 0) throw new Error(`the desktop player failed (${run.status}): ${run.stderr}`);
  const desk = JSON.parse(readFileSync(path.join(deskDir, 'result.json'), 'utf8'));
  const deskFile = (f) => readFileSync(path.join(deskDir, f));
  const deskPicture = (cp) => decodePng(deskFile(`pictures/${cp}.png`));

  const page = await openApp(context, url, { surface: desk.surface });
  const onCheckpoint = async (cp, { downloads }) => {
    const want = desk.checkpoints[cp];
    console.log(`checkpoint ${cp}`);
    const st = await appState(page);
    checkEqual(st.log, want.log, `${cp}: the log`);
    const info = (await page.locator(sel('Info')).inputValue()).replace(/\r\n/g, '\n');
    checkEqual(info.replace(/\n$/, '').split('\n'), want.info.replace(/\n$/, '').split('\n'),
               `${cp}: the lines of Info`);
    await checkPanelElements(page, want.panel, cp);
    const pic = await canvasShot(page, path.join(work, `${cp}.png`));

    if (cp === 'start') {
      check(await page.locator(sel('CopyrightFrame(0)')).isVisible(), 'start: no about panel');
      const norm = (t) => t.replace(/\r\n/g, '\n').replace(/\n$/, '');
      check(want.copyright.length > 0, 'start: the desktop has no about text');
      checkEqual(norm(await page.locator(sel('CopyrightText(1)')).inputValue()), norm(want.copyright),
                 'start: the about panel\'s text CopyrightText(1)');
      return;
    }
    compareColours(pic, deskPicture(cp), cp);
    if (cp === 'empty') {
      check(!(await page.locator(sel('CopyrightFrame(0)')).isVisible()), 'empty: the about panel is still shown');
      checkBoundary(pic, await disk(page), cp);
      // The colour legend, top left: red first, blue last.
      const row = 7;
      let x0 = -1, x1 = -1;
      for (let x = 0; x < 200; x++) if (hex(pic, x, row) !== '#000000') { if (x0 < 0) x0 = x; x1 = x; }
      check(x0 >= 0 && hex(pic, x0, row) === '#ff0000' && hex(pic, x1, row) === '#0000ff',
            `empty: the legend runs from ${x0 >= 0 ? hex(pic, x0, row) : 'nothing'} to ${x1 >= 0 ? hex(pic, x1, row) : 'nothing'}`);
    }
    if (cp === 'new') {
      // Nothing on the disk but its boundary.
      const d = await disk(page);
      let drawn = 0;
      for (let y = 0; y < pic.height; y++)
        for (let x = 0; x < pic.width; x++)
          if (Math.hypot(x - d.cx, y - d.cy) < d.r - 4 && hex(pic, x, y) !== '#000000') drawn++;
      checkEqual(drawn, 0, 'new: pixels drawn inside the disk after File > New');
    }
    if (cp === 'saved') {
      sameBytes(await readPageFile(page, `${SKETCH_FOLDER}/lesson.hdk`), deskFile('files/lesson.hdk'),
                'lesson.hdk as saved (FS.readFile)');
    }
    if (cp === 'uploaded') {
      sameBytes(downloads.lesson, deskFile('downloads/lesson.hdk'), 'lesson.hdk as downloaded');
      sameBytes(await readPageFile(page, `${SKETCH_FOLDER}/again.hdk`), deskFile('files/again.hdk'),
                'again.hdk as uploaded');
    }
  };
  const result = await playSession(page, desk.steps, { onCheckpoint });
  checkEqual(result.error, '', 'the page could not play every step');
  checkEqual(Object.keys(result.checkpoints).sort(), Object.keys(desk.checkpoints).sort(), 'the checkpoints reached');
  checkEqual(result.messages, desk.messages, 'the messages');
  checkEqual(result.files, desk.files, 'the sketch files in the page');
  for (const f of desk.files) if (result.bytes[f]) sameBytes(result.bytes[f], deskFile(`files/${f}`), f);
  // What was saved and uploaded is in the browser's storage: a new start of the page finds it.
  await page.reload();
  await page.waitForFunction(() => window.horodisk?.ready === true, null, { timeout: 30000 });
  for (const f of desk.files)
    sameBytes(await readPageFile(page, `${SKETCH_FOLDER}/${f}`), deskFile(`files/${f}`), `${f} after a reload`);
  writeFileSync(path.join(work, 'page-result.json'), JSON.stringify({ ...result, bytes: undefined, downloads: undefined }, null, 2));
});
