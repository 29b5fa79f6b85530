// Starts the chromium found on PATH (or HORODISK_CHROMIUM) through playwright-core: no
// browser of Playwright's own is downloaded or used.
import { accessSync, constants, mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';

export function findChromium() {
  const named = process.env.HORODISK_CHROMIUM;
  if (named) return named;
  const names = ['chromium', 'chromium-browser', 'google-chrome', 'google-chrome-stable'];
  for (const dir of (process.env.PATH ?? '').split(path.delimiter)) {
    for (const name of names) {
      const file = path.join(dir || '.', name);
      try {
        accessSync(file, constants.X_OK);
        return file;
      } catch {}
    }
  }
  throw new Error('no chromium on PATH (install it: bash scripts/install-deps.sh --test), ' +
                  'or set HORODISK_CHROMIUM to a Chromium or Chrome program');
}

// Chromium's own connections (updates, sync, safe browsing) go nowhere on a closed
// network and only slow it down; tests need none of them.
const QUIET = ['--disable-background-networking', '--disable-component-update',
               '--disable-sync', '--disable-quic', '--no-first-run', '--disable-gpu'];

// hasTouch: a touch screen (pointer: coarse; taps and touches as a finger gives them).
export async function launchBrowser({ headless = true, hasTouch = false } = {}) {
  const args = [...QUIET];
  // Chromium refuses to start as root with its sandbox (Playwright passes the flag too).
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const profile = mkdtempSync(path.join(os.tmpdir(), 'horodisk-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(),
    headless,
    args,
    viewport: { width: 800, height: 600 },
    deviceScaleFactor: 1,
    acceptDownloads: true,
    hasTouch,
  });
  const close = async () => {
    await context.close().catch(() => {});
    rmSync(profile, { recursive: true, force: true });
  };
  return { context, close };
}
