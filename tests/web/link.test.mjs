// web.link: File > Copy Link puts the address of the page with the sketch in its fragment on
// the clipboard. Opening it opens the sketch as a new one, without a name, to the same bytes a
// save writes, and replaces nothing in the browser's folder; the address bar loses the
// fragment. Broken or hostile fragments open an empty sketch with one message, and run
// nothing. No fragment ever reaches the server: its log of request URLs holds none.
//   node link.test.mjs --site DIR --work DIR --full-sketch web_full_sketch
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { deflateRawSync } from 'node:zlib';
import { appState, check, checkEqual, chooseMenu, gotoReady, modelToPx, moveOnSurface, openApp, readPageFile, runTest, saveAs,
         sel, settle, takeMessages, uploadFile } from './lib/app.mjs';
import { startServer } from './lib/server.mjs';

// What the student sees: the log and the picture.
async function seen(page) {
  const { log } = await appState(page);
  const picture = (await page.locator(sel('DrawingSurface')).screenshot()).toString('base64');
  return { log, picture };
}

async function sketchFiles(page) {
  return page.evaluate(() => {
    const FS = window.horodisk.Module.FS;
    return FS.readdir('/sketches').filter((f) => f.endsWith('.hdk')).sort()
      .map((f) => [f, Array.from(FS.readFile(`/sketches/${f}`)).join(',')]);
  });
}

// A link of the program's own form whose construction is a cycle: points 1 and 2 each the
// midpoint of the other and point 3. Deflated here by zlib, so the page's inflate reads a
// stream it did not write.
function cycleLink() {
  const bytes = [];
  const count = (n) => {
    for (; n >= 0x80; n >>>= 7) bytes.push((n & 0x7f) | 0x80);
    bytes.push(n);
  };
  const slots = (list) => {
    count(list.length);
    let before = 0;
    for (const s of list) {
      bytes.push((before - s) & 0xff);
      before = s;
    }
  };
  const range = (a, b) => Array.from({ length: b - a + 1 }, (_, i) => a + i);
  bytes.push(0); // flags: no log, slots 200 as reset
  slots([1, 2, 3]);
  slots(range(4, 199));
  slots([]);
  slots(range(1, 199));
  // Recipes, each slot as its step down from the one before (255: one up): midpoint (2) of
  // slot 1 from 2 and 3, midpoint of slot 2 from 1 and 3, free (0) slot 3.
  count(3);
  bytes.push(2, 255, 2, 3, 2, 255, 1, 3, 0, 255);
  count(0); // measurements
  bytes.push(1, 1, 1); // each point's numbers as they are
  const numbers = [0.5, -0.1, 0.1, 0.2, -0.3, 0.4, 0.5, -0.1];
  const planes = Buffer.alloc(8 * numbers.length);
  numbers.forEach((v, i) => {
    const b = Buffer.alloc(8);
    b.writeDoubleBE(v);
    for (let k = 0; k < 8; k++) planes[k * numbers.length + i] = b[k];
  });
  const head = [];
  for (let n = bytes.length; ; n >>>= 7) {
    if (n < 0x80) {
      head.push(n);
      break;
    }
    head.push((n & 0x7f) | 0x80);
  }
  head.push(numbers.length);
  const payload = Buffer.concat([Buffer.from(head), Buffer.from(bytes), planes]);
  return 'v1.' + deflateRawSync(payload).toString('base64url');
}

await runTest('web.link', async ({ context, freshContext, args, work }) => {
  const requests = [];
  const server = await startServer(args.site, { requests });
  // A failure still lets the process end: the server stops listening whatever happens.
  try {
    await linkTest({ context, freshContext, args, work, server, requests });
  } finally {
    server.close();
  }
});

async function linkTest({ context, freshContext, args, work, server, requests }) {
  const origin = new URL(server.url).origin;
  await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin });

  // The full sketch with its construction and log: 199 points, 199 objects with recipes.
  const made = path.join(work, 'drag.hdk');
  execFileSync(args['full-sketch'], [path.join(work, 'full.hdk'), '800', '560', made]);
  const page = await openApp(context, server.url);
  await page.locator(sel('CopyrigntBut(0)')).click();
  await uploadFile(page, 'full.hdk', readFileSync(made));
  checkEqual(await takeMessages(page), [], 'messages of opening the full sketch');
  await saveAs(page, 'orig');
  const saved = await readPageFile(page, '/sketches/orig.hdk');
  check(saved && saved.length > 40000, 'the full sketch was not saved');
  await page.evaluate(() => window.horodisk.synced);
  const folder = await sketchFiles(page);

  await chooseMenu(page, 'MenuCopyLink');
  check(await page.evaluate(() => window.horodisk.linkCopied), 'the clipboard did not take the link');
  const link = await page.evaluate(() => navigator.clipboard.readText());
  checkEqual(link, await page.evaluate(() => window.horodisk.link), 'the clipboard and horodisk.link');
  check(link.startsWith(`${server.url}#v1.`), `the link is no address of the page: ${link.slice(0, 60)}`);
  const fragment = link.slice(link.indexOf('#') + 1);
  console.log(`full sketch: saved ${saved.length} bytes, link ${link.length} characters (fragment ${fragment.length})`);
  check(link.length < 8192, `the full sketch's link is ${link.length} characters, not below 8 KB`);

  // A page without navigator.clipboard (served over plain http in a classroom) copies the
  // link all the same.
  const bare = await context.newPage();
  await bare.addInitScript(() => Object.defineProperty(Navigator.prototype, 'clipboard', { get: () => undefined }));
  await gotoReady(bare, link);
  checkEqual(await bare.evaluate(() => navigator.clipboard ?? null), null, 'navigator.clipboard in the bare page');
  await page.evaluate(() => navigator.clipboard.writeText('nothing yet'));
  await chooseMenu(bare, 'MenuCopyLink');
  check(await bare.evaluate(() => window.horodisk.linkCopied), 'the copy command did not take the link');
  checkEqual(await page.evaluate(() => navigator.clipboard.readText()), link, 'the link copied without navigator.clipboard');
  await bare.close();

  // Opened in another tab of the same browser: the same sketch, saved to the same bytes.
  const other = await context.newPage();
  await gotoReady(other, link);
  checkEqual(await takeMessages(other), [], 'messages of opening the link');
  checkEqual(other.url(), server.url, 'the address bar after opening the link');
  checkEqual(await sketchFiles(other), folder, 'the folder after opening the link');
  checkEqual((await appState(other)).log, (await appState(page)).log, 'the log the link brought');
  await saveAs(other, 'mine');
  checkEqual((await readPageFile(other, '/sketches/mine.hdk'))?.toString('latin1'), saved.toString('latin1'),
             'the sketch saved from the link');
  checkEqual(await readPageFile(other, '/sketches/orig.hdk'), saved, 'orig.hdk after saving the link');
  // The link pasted into the address bar of a page already open changes only its fragment:
  // the page opens it all the same.
  const open = await context.newPage();
  await gotoReady(open, server.url);
  await open.locator(sel('CopyrigntBut(0)')).click();
  await open.evaluate((f) => { location.hash = f; }, fragment);
  await open.waitForFunction((url) => location.href === url, server.url);
  await settle(open);
  checkEqual(await takeMessages(open), [], 'messages of the link pasted into an open page');
  checkEqual((await appState(open)).log, (await appState(page)).log, 'the log of the link pasted into an open page');
  await open.close();

  // A reload no longer has the link: the sketch is the student's now, and whatever the page
  // keeps of it across a reload, the link never comes back over the student's work.
  const linkLog = (await appState(other)).log;
  // The student drags A, on which the whole sketch is built.
  await other.locator(sel('CopyrigntBut(0)')).click();
  await chooseMenu(other, 'MenuDragPoint');
  await moveOnSurface(other, ...(await modelToPx(other, 0.05, 0.02)));
  await other.mouse.down();
  await moveOnSurface(other, ...(await modelToPx(other, 0.08, 0.04)));
  await other.mouse.up();
  await settle(other);
  check((await appState(other)).log !== linkLog, 'dragging A wrote nothing to the log');
  await gotoReady(other, other.url());
  checkEqual(await takeMessages(other), [], 'messages of the reload');
  check((await appState(other)).log !== linkLog, 'the reload opened the link again');
  await other.close();

  // Every hostile fragment: one message and the empty sketch a fresh page shows (in a browser
  // of its own: this one keeps the closed tabs' sessions, which a fresh tab takes up).
  const fresh = await (await freshContext()).newPage();
  await gotoReady(fresh, server.url);
  const empty = await seen(fresh);
  await fresh.close();
  const hostile = [
    ['cut short', fragment.slice(0, Math.floor(fragment.length / 2))],
    ['huge', 'v1.' + 'A'.repeat(600000)],
    ['a later version', 'v2.' + fragment.slice(3)],
    ['script in the fragment', '<script>window.pwned=1</script>'],
    ['script after the version', 'v1.<img src=x onerror="window.pwned=1">'],
    ['bad base64', 'v1.' + fragment.slice(3, 40) + '*+/='],
    ['a cycle in the construction', cycleLink()],
  ];
  let said = null;
  for (const [why, frag] of hostile) {
    const p = await context.newPage();
    await gotoReady(p, `${server.url}#${frag}`);
    const messages = await takeMessages(p);
    check(messages.length === 1, `${why}: ${messages.length} messages, not one: ${JSON.stringify(messages)}`);
    said ??= messages[0];
    checkEqual(messages[0], said, `${why}: the message`);
    checkEqual(await seen(p), empty, `${why}: the sketch opened`);
    checkEqual(await p.evaluate(() => window.pwned ?? null), null, `${why}: the fragment ran`);
    checkEqual(p.url(), server.url, `${why}: the address bar`);
    await p.close();
  }
  check(said && said.length > 10, 'no message for a broken link');

  // The server saw every request, and none held a fragment or the sketch.
  check(requests.length > 0, 'the server logged no requests');
  const leaked = requests.filter((u) => u.includes('#') || u.includes('v1.') || u.includes('pwned'));
  checkEqual(leaked, [], 'request URLs with a fragment in them');
  await page.close();
}
