// web.cross_front_end: the same scripted sessions (sessions/*.json) played in the desktop
// program (offscreen, by desktop/session_player.cpp) and in the page (through Playwright,
// by data-name), then compared: the log (the engine's text and the log box's), the
// messages, the panel at each checkpoint and at the end, and every sketch file saved, byte
// for byte. A differing file is reported by its first differing record.
//   node cross_front_end.test.mjs --site DIR --player web_session_player --work DIR
//                                 [--only NAME]
import { spawnSync } from 'node:child_process';
import { readdirSync, readFileSync, writeFileSync, mkdirSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { check, checkEqual, openApp, runTest } from './lib/app.mjs';
import { playSession } from './lib/session.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));

// The first record (CRLF-ended line) where two sketch files differ, or null.
export function firstDifference(a, b) {
  const ra = a.toString('latin1').split('\r\n'), rb = b.toString('latin1').split('\r\n');
  for (let i = 0; i < Math.max(ra.length, rb.length); i++) {
    if (ra[i] !== rb[i]) return { record: i + 1, desktop: ra[i], page: rb[i] };
  }
  return a.equals(b) ? null : { record: 0, desktop: `${a.length} bytes`, page: `${b.length} bytes` };
}

// How many records differ in all.
function differingRecords(a, b) {
  const ra = a.toString('latin1').split('\r\n'), rb = b.toString('latin1').split('\r\n');
  let n = 0;
  for (let i = 0; i < Math.max(ra.length, rb.length); i++) if (ra[i] !== rb[i]) n++;
  return n;
}

function compareLogs(desk, page, where) {
  checkEqual(page.log, desk.log, `${where}: the log (the engine's text)`);
  // The log box shows the same lines; a last line break may or may not end the box's text.
  checkEqual(page.info.replace(/\r\n/g, '\n').replace(/\n$/, ''), desk.info.replace(/\n$/, ''),
             `${where}: the log box Info`);
  checkEqual(page.panel, desk.panel, `${where}: the panel`);
}

await runTest('web.cross_front_end', async ({ freshContext, url, args, work }) => {
  if (!args.player) throw new Error('--player <web_session_player> is required');
  const sessions = readdirSync(path.join(here, 'sessions')).filter((f) => f.endsWith('.json')).sort()
    .filter((f) => !args.only || f === `${args.only}.json`);
  check(sessions.length > 0, 'no sessions');
  for (const file of sessions) {
    const name = file.replace(/\.json$/, '');
    const dir = path.join(work, name);
    console.log(`session ${name}`);
    // (a) the desktop program
    const desktopDir = path.join(dir, 'desktop');
    const run = spawnSync(args.player, [path.join(here, 'sessions', file), desktopDir],
                          { encoding: 'utf8', env: { QT_QPA_PLATFORM: 'offscreen', ...process.env } });
    if (run.status !== 0) {
      check(false, `${name}: the desktop player failed (${run.status}): ${run.stderr}`);
      continue;
    }
    const desk = JSON.parse(readFileSync(path.join(desktopDir, 'result.json'), 'utf8'));

    // (b) the page, at the desktop surface's size, with the positions the desktop used
    // A browser of its own per session: no sketch of another session in its folder.
    const context = await freshContext();
    const page = await openApp(context, url, { surface: desk.surface });
    const result = await playSession(page, desk.steps);
    await context.close();
    const pageDir = path.join(dir, 'page');
    mkdirSync(path.join(pageDir, 'files'), { recursive: true });
    for (const [n, bytes] of Object.entries(result.bytes)) writeFileSync(path.join(pageDir, 'files', n), bytes);
    writeFileSync(path.join(pageDir, 'result.json'),
                  JSON.stringify({ ...result, bytes: undefined }, null, 2));

    checkEqual(result.error, '', `${name}: the page could not play every step`);
    for (const [cp, snap] of Object.entries(desk.checkpoints ?? {})) {
      if (!result.checkpoints[cp]) {
        check(false, `${name}: the page never reached checkpoint ${cp}`);
        continue;
      }
      compareLogs(snap, result.checkpoints[cp], `${name} at ${cp}`);
    }
    compareLogs(desk, result, `${name} at the end`);
    checkEqual(result.messages, desk.messages, `${name}: the messages`);
    checkEqual(result.files, desk.files, `${name}: the sketch files saved`);
    for (const f of desk.files) {
      const a = readFileSync(path.join(desktopDir, 'files', f)), b = result.bytes[f];
      if (!b) continue;
      const d = firstDifference(a, b);
      if (d) {
        check(false, `${name}: ${f} differs in ${differingRecords(a, b)} record(s); the first is ` +
                     `record ${d.record}\n  desktop: ${JSON.stringify(d.desktop)}\n  page:    ${JSON.stringify(d.page)}`);
      } else {
        console.log(`  ${f}: ${a.length} bytes, the same`);
      }
    }
  }
});
