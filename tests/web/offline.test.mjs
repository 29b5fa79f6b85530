// web.offline: Horodisk as an installed classroom app. After one visit the service worker
// controls the page; with the network gone the page starts again from its cache and a
// short lesson runs (points, a segment, a measurement, save and open). Chromium finds the
// app installable (the manifest's fields, its icons fetchable, a worker with a fetch
// handler: Page.getInstallabilityErrors is empty).
//   node offline.test.mjs --site DIR --work DIR
import { check, checkEqual, gotoReady, openApp, runTest } from './lib/app.mjs';
import { decodePng } from './lib/png.mjs';
import { shortLesson, startControlled, waitControlled } from './lib/offline.mjs';

await runTest('web.offline', async ({ context, url }) => {
  const page = await openApp(context, url);
  await waitControlled(page);

  // Installable: the manifest as Chromium reads it, and its icons.
  const cdp = await context.newCDPSession(page);
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  checkEqual(installabilityErrors, [], 'Chromium\'s installability errors');
  const manifestUrl = await page.evaluate(() => document.querySelector('link[rel="manifest"]')?.href);
  check(manifestUrl, 'the page links no manifest');
  const manifest = await (await page.request.get(manifestUrl)).json();
  checkEqual([manifest.name, manifest.display, manifest.start_url], ['Horodisk', 'standalone', './'],
             'the manifest\'s name, display and start');
  check(/^#[0-9a-f]{6}$/i.test(manifest.theme_color ?? '') && /^#[0-9a-f]{6}$/i.test(manifest.background_color ?? ''),
        'the manifest\'s theme colours');
  const sizes = [];
  for (const icon of manifest.icons) {
    const res = await page.request.get(new URL(icon.src, manifestUrl).href);
    check(res.ok(), `icon ${icon.src}: ${res.status()}`);
    const body = await res.body();
    if (icon.type === 'image/png') {
      const png = decodePng(body);
      checkEqual(`${png.width}x${png.height}`, icon.sizes, `icon ${icon.src}'s size`);
      sizes.push(icon.sizes);
    } else {
      check(body.toString('utf8').includes('<svg'), `icon ${icon.src} is no SVG`);
    }
  }
  checkEqual(sizes.sort(), ['192x192', '512x512'], 'the PNG icons');

  await startControlled(page, url);
  // Offline: the reload comes from the worker's cache (the server's answers are
  // revalidated, so the browser's HTTP cache cannot start the page by itself).
  await context.setOffline(true);
  const failed = [];
  page.on('requestfailed', (r) => failed.push(r.url()));
  await gotoReady(page, url);
  checkEqual(failed, [], 'requests that failed offline');
  check(await page.evaluate(() => !navigator.onLine), 'the browser is not offline');
  await shortLesson(page, 'offline.hdk', 'offline');
  // The help document is part of the cached site.
  const help = await page.evaluate(async () => (await fetch('help/horodisk.html')).status);
  checkEqual(help, 200, 'the help document offline');
  // A second page started offline finds the sketch saved offline.
  const second = await context.newPage();
  await gotoReady(second, url);
  const listed = await second.evaluate(() => window.horodisk.Module.FS.readdir('/sketches'));
  check(listed.includes('offline.hdk'), `a new page offline does not find offline.hdk (${listed})`);
  await context.setOffline(false);
});
