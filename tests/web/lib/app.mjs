// What every browser test shares: its arguments, the server and the browser it starts,
// the page opened at a given drawing-surface size, and the user's actions on the page by
// its data-name attributes (the desktop's objectNames; see docs/ARCHITECTURE.md).
import { mkdirSync, rmSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { launchBrowser } from './browser.mjs';
import { startServer } from './server.mjs';

export function parseArgs(argv = process.argv.slice(2)) {
  const args = {};
  for (let i = 0; i < argv.length; i++) {
    const m = /^--([a-z-]+)(?:=(.*))?$/.exec(argv[i]);
    if (!m) throw new Error(`unexpected argument ${argv[i]}`);
    args[m[1]] = m[2] ?? argv[++i];
  }
  if (!args.site) throw new Error('--site <build>/web/site is required');
  args.work ??= path.resolve('web-test-work');
  return args;
}

export const sel = (name) => `[data-name="${name}"]`;

let failures = 0;
export function check(ok, what) {
  if (ok) return true;
  failures++;
  console.error(`FAIL: ${what}`);
  return false;
}
export function checkEqual(actual, expected, what) {
  const a = JSON.stringify(actual), e = JSON.stringify(expected);
  return check(a === e, `${what}\n  got:      ${a}\n  expected: ${e}`);
}
export const failureCount = () => failures;

// Runs body({ context, freshContext, url, args, work }) with a served site and a fresh
// browser (freshContext(options) starts another, with launchBrowser's options); prints
// PASS or FAIL and sets the exit code. The work folder keeps screenshots of a failure.
export async function runTest(name, body) {
  const started = Date.now();
  const args = parseArgs();
  const work = path.resolve(args.work);
  rmSync(work, { recursive: true, force: true });
  mkdirSync(work, { recursive: true });
  const server = await startServer(args.site);
  const pages = [];
  const browsers = [];
  // A browser of its own, with an empty profile (no stored sketches, no IndexedDB).
  const freshContext = async (options = {}) => {
    const b = await launchBrowser(options);
    browsers.push(b);
    b.context.on('page', (p) => {
      pages.push(p);
      p.on('pageerror', (e) => check(false, `error in the page: ${e.stack ?? e}`));
      p.on('console', (m) => {
        if (m.type() === 'error') console.error(`page console: ${m.text()}`);
      });
      p.on('response', (r) => {
        if (r.status() >= 400) console.error(`page request: ${r.status()} ${r.url()}`);
      });
    });
    return b.context;
  };
  const context = await freshContext();
  let thrown = null;
  try {
    await body({ context, freshContext, url: server.url, args, work });
  } catch (e) {
    thrown = e;
    failures++;
    console.error(`FAIL: ${e.stack ?? e}`);
  }
  if (failures) {
    for (const [i, p] of pages.entries()) {
      if (p.isClosed()) continue;
      const shot = path.join(work, `failure-${i}.png`);
      await p.screenshot({ path: shot, timeout: 5000 }).then(() => console.error(`screenshot: ${shot}`),
                                                            () => {});
    }
  }
  for (const b of browsers) await b.close();
  await server.close();
  const s = ((Date.now() - started) / 1000).toFixed(1);
  if (failures) {
    console.error(`FAIL: ${name}: ${failures} failure(s) (${s} s); work folder: ${work}`);
    process.exitCode = 1;
  } else {
    console.log(`PASS: ${name} (${s} s)`);
  }
  return !thrown && !failures;
}

// ---- The page ----------------------------------------------------------------------------

// A new page whose drawing surface is surface = [width, height] css px (the canvas fills
// what the menu bar leaves): the viewport is found from a first load, then the page is
// loaded again at that size, so that the app loads at the size itself.
export async function openApp(context, url, { surface = null, dpr = 1, extraHeight = 0 } = {}) {
  let page = await context.newPage();
  await page.setViewportSize({ width: surface ? surface[0] : 800, height: surface ? surface[1] + 40 : 600 });
  await gotoReady(page, url);
  if (surface) {
    const box = await canvasBox(page);
    const vp = page.viewportSize();
    const want = { width: vp.width + surface[0] - Math.round(box.width),
                   height: vp.height + surface[1] - Math.round(box.height) + extraHeight };
    if (want.width !== vp.width || want.height !== vp.height) {
      await page.setViewportSize(want);
      await gotoReady(page, url);
    }
    const again = await canvasBox(page);
    if (Math.round(again.width) !== surface[0] || Math.round(again.height) !== surface[1])
      throw new Error(`the drawing surface is ${again.width} x ${again.height}, not ${surface.join(' x ')}`);
  }
  return page;
}

export async function gotoReady(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => window.horodisk?.ready === true, null, { timeout: 30000 });
}

export async function canvasBox(page) {
  const box = await page.locator(sel('DrawingSurface')).boundingBox();
  if (!box) throw new Error('no DrawingSurface on the page');
  return box;
}

// The app's state as the bridge reports it (reading it changes nothing).
export const appState = (page) => page.evaluate(() => JSON.parse(window.horodisk.app.state()));

// Lets the page finish what an event started (its handlers run, the picture is blitted).
export async function settle(page) {
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0))));
}

// ---- Menus ---------------------------------------------------------------------------------

let menuTreeCache = null;
async function menuTree(page) {
  menuTreeCache ??= await page.evaluate(() => JSON.parse(window.horodisk.app.menuTree()));
  return menuTreeCache;
}

// The menus that hold an item, outermost first.
async function menuPath(page, name) {
  const tree = await menuTree(page);
  const i = tree.findIndex((e) => e.name === name);
  if (i < 0) throw new Error(`no menu entry ${name}`);
  const chain = [tree[i]];
  for (let j = i - 1, depth = tree[i].depth; j >= 0 && depth > 0; j--) {
    if (tree[j].depth < depth && tree[j].kind === 'menu') {
      chain.unshift(tree[j]);
      depth = tree[j].depth;
    }
  }
  return chain;
}

// Chooses a menu item with the mouse: its menus opened one by one, then the item.
export async function chooseMenu(page, name) {
  const chain = await menuPath(page, name);
  for (const entry of chain) {
    const el = page.locator(sel(entry.name)).first();
    if (entry.kind === 'menu' && entry.depth > 0) {
      await el.hover();
      if (!(await page.locator(sel(chain[chain.indexOf(entry) + 1].name)).first().isVisible()))
        await el.click();
    } else {
      await el.click();
    }
  }
  await settle(page);
}

// A menu's rows as the page shows them: [data-name, caption] (a separator has no caption).
export async function menuRows(page, menu) {
  return page.locator(`${sel(`${menu}.popup`)} > *`).evaluateAll(
    (els) => els.map((e) => [e.dataset.name, e.querySelector('.caption')?.textContent ?? '']));
}

// ---- The drawing surface -------------------------------------------------------------------

// Mouse to a whole css pixel of the drawing surface (and a click there).
export async function moveOnSurface(page, x, y) {
  const box = await canvasBox(page);
  await page.mouse.move(box.x + x, box.y + y);
  await settle(page);
}
export async function clickOnSurface(page, x, y) {
  await moveOnSurface(page, x, y);
  await page.mouse.down();
  await page.mouse.up();
  await settle(page);
}

// Where the engine draws a model point of the disk, as a whole css pixel of the surface
// (where the engine's layout puts the disk: its radius, left and top edges in mm).
export async function modelToPx(page, x, y) {
  const { radius: r, left, top } = (await appState(page)).layout.disk;
  const mmX = r + x * r + left, mmY = r - y * r + top;
  return [Math.round(mmX * 96 / 25.4), Math.round(mmY * 96 / 25.4)];
}

// ---- Panel, log, messages, file window ----------------------------------------------------

export async function typeInto(page, i, text) {
  await page.locator(sel(`DialogText(${i})`)).fill(text);
  await settle(page);
}
export async function pressButton(page, i) {
  await page.locator(sel(`DialogBut(${i})`)).click();
  await settle(page);
}
export const logText = (page) => page.locator(sel('Info')).inputValue();

// The texts of the message boxes shown now, each closed with its OK.
export async function takeMessages(page) {
  const texts = [];
  const box = page.locator(sel('MessageBox'));
  for (let n = 0; n < 20 && (await box.isVisible()); n++) {
    texts.push(await page.locator(sel('MessageText')).innerText());
    await page.locator(sel('MessageOk')).click();
    await settle(page);
  }
  return texts;
}

// Answers "Save changes to the sketch?" with the button named (SaveChangesYes, SaveChangesNo,
// SaveChangesCancel) when the page asks it; whether it asked.
export async function answerSaveChanges(page, button = 'SaveChangesNo') {
  if (!(await page.locator(sel('SaveChangesBox')).isVisible())) return false;
  await page.locator(sel(button)).click();
  await settle(page);
  return true;
}

export async function saveAs(page, name, messages = []) {
  await chooseMenu(page, 'MenuSave');
  const win = page.locator(sel('FormOpenSave'));
  await win.waitFor({ state: 'visible', timeout: 5000 });
  await page.locator(sel('FileNameText')).fill(name);
  await page.locator(sel('ButOk')).click();
  await settle(page);
  await closeFileWindow(page, messages);
}

// The file list's entries (their texts).
export async function listedFiles(page) {
  return page.locator(`${sel('FileListBox')} option, ${sel('FileListBox')} [data-file], ${sel('FileListBox')} li`)
    .allInnerTexts().then((t) => t.map((s) => s.trim()).filter(Boolean));
}

// Chooses a file in FileListBox by its name, as the user's click does.
export async function pickFile(page, file) {
  const list = page.locator(sel('FileListBox'));
  const tag = await list.evaluate((el) => el.tagName);
  if (tag === 'SELECT') {
    await list.selectOption({ label: file });
  } else {
    await list.getByText(file, { exact: true }).first().click();
  }
  await settle(page);
}

export async function openFile(page, file, messages = []) {
  await chooseMenu(page, 'MenuOpen');
  const win = page.locator(sel('FormOpenSave'));
  await win.waitFor({ state: 'visible', timeout: 5000 });
  await waitListed(page, file);
  await pickFile(page, file);
  await page.locator(sel('ButOk')).click();
  await settle(page);
  await closeFileWindow(page, messages);
}

// After the file window's OK: its messages taken; a window left open is cancelled.
async function closeFileWindow(page, messages) {
  messages.push(...(await takeMessages(page)));
  const win = page.locator(sel('FormOpenSave'));
  if (await win.isVisible()) {
    await page.waitForTimeout(200);
    messages.push(...(await takeMessages(page)));
    if (await win.isVisible()) {
      await page.locator(sel('ButCancel')).click();
      await settle(page);
    }
  }
}

// The bytes of a file in the page's file system.
export async function readPageFile(page, file) {
  const bytes = await page.evaluate((f) => {
    try {
      return Array.from(window.horodisk.Module.FS.readFile(f));
    } catch {
      return null;
    }
  }, file);
  return bytes && Buffer.from(bytes);
}

// The folder the page saves into now (the file window's), from the bridge's state or /sketches.
export async function pageFolder(page) {
  return page.evaluate(() => {
    const FS = window.horodisk.Module.FS;
    try {
      return FS.cwd();
    } catch {
      return '/sketches';
    }
  });
}

export function writeResult(dir, name, data) {
  mkdirSync(dir, { recursive: true });
  writeFileSync(path.join(dir, name), data);
}

// File > Open, the file chosen in FileListBox, DownloadSketch, then Cancel: the bytes the
// browser downloaded.
export async function downloadFile(page, file, messages = []) {
  await chooseMenu(page, 'MenuOpen');
  await page.locator(sel('FormOpenSave')).waitFor({ state: 'visible', timeout: 5000 });
  await waitListed(page, file);
  await pickFile(page, file);
  const [download] = await Promise.all([page.waitForEvent('download', { timeout: 10000 }),
                                        page.locator(sel('DownloadSketch')).click()]);
  const suggested = download.suggestedFilename();
  if (suggested !== file) throw new Error(`the download is named ${suggested}, not ${file}`);
  const stream = await download.createReadStream();
  const chunks = [];
  for await (const c of stream) chunks.push(c);
  messages.push(...(await takeMessages(page)));
  await page.locator(sel('ButCancel')).click();
  await settle(page);
  return Buffer.concat(chunks);
}

// UploadSketch with a file of this name and content, chosen in the browser's file chooser.
export async function uploadFile(page, file, bytes) {
  const [chooser] = await Promise.all([page.waitForEvent('filechooser', { timeout: 10000 }),
                                       page.locator(sel('UploadSketch')).click()]);
  await chooser.setFiles({ name: file, mimeType: 'application/octet-stream', buffer: bytes });
  // The page writes it into the current folder (and syncs): wait until it is there.
  await page.waitForFunction((f) => {
    const FS = window.horodisk.Module.FS;
    for (const dir of [FS.cwd(), '/sketches']) {
      try {
        FS.stat(`${dir}/${f}`);
        return true;
      } catch {}
    }
    return false;
  }, file, { timeout: 10000 });
  await settle(page);
}

export async function waitListed(page, file) {
  await page.waitForFunction((f) => {
    const list = document.querySelector('[data-name="FileListBox"]');
    if (!list) return false;
    if (list.tagName === 'SELECT') return [...list.options].some((o) => o.text.trim() === f);
    return [...list.querySelectorAll('*')].some((e) => e.children.length === 0 && e.textContent.trim() === f);
  }, file, { timeout: 5000 });
}
