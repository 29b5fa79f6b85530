// web.kept_session: the page keeps what it was doing. A reload brings the sketch, its log
// and its name back; two tabs of one browser keep a sketch each; a tab opened after one
// was closed gets the closed tab's sketch; the title names the sketch and marks changes;
// leaving with unsaved changes asks the browser's own question, and nothing else does; the
// undo history comes back with the sketch.
//   node kept_session.test.mjs --site DIR --work DIR
import { check, checkEqual, chooseMenu, logText, openApp, runTest, saveAs, sel, settle } from './lib/app.mjs';
import { plotPoint } from './lib/store.mjs';

// Everything a page keeps: the log, the engine's session, the title, the changed state.
async function shown(page) {
  await page.evaluate(() => window.horodisk.sessionKept());
  return {
    log: await logText(page),
    session: await page.evaluate(() => Array.from(window.horodisk.app.sessionText()).join(',')),
    title: await page.title(),
    changed: await page.evaluate(() => JSON.parse(window.horodisk.app.state()).changed),
  };
}

async function reload(page) {
  await page.reload();
  await page.waitForFunction(() => window.horodisk?.ready === true, null, { timeout: 30000 });
  await settle(page);
}

// The pages' beforeunload questions, by page.
const asked = new Map();
function answerLeaving(page, accept = true) {
  asked.set(page, 0);
  page.on('dialog', async (d) => {
    if (d.type() === 'beforeunload') asked.set(page, asked.get(page) + 1);
    if (accept) await d.accept();
    else await d.dismiss();
  });
}

await runTest('web.kept_session', async ({ context, url }) => {
  const a = await openApp(context, url);
  answerLeaving(a);
  checkEqual(await a.title(), 'Horodisk', 'the title at start');
  await a.locator(sel('CopyrigntBut(0)')).click();
  await plotPoint(a, 0.5, 30);
  await plotPoint(a, 0.8, 200);
  await chooseMenu(a, 'MenuDrawLineEndpoints');
  const before = await shown(a);
  check(before.log.includes('Plot A') && before.log.includes('Plot B'), `the log before: ${before.log}`);
  checkEqual(before.title, 'Untitled* - Horodisk', 'the title of a changed sketch without a name');
  checkEqual(before.changed, true, 'changed before the reload');

  await reload(a);
  checkEqual(await shown(a), before, 'after a reload: log, session, title and changed state');
  check((await a.evaluate(() => JSON.parse(window.horodisk.app.state()).panel.caption)) === '',
        'a reload starts no tool');

  // A second tab, opened while the first is open, starts empty and keeps its own.
  const b = await openApp(context, url);
  answerLeaving(b);
  checkEqual(await logText(b), '', 'a second tab starts with an empty log');
  await b.locator(sel('CopyrigntBut(0)')).click();
  await plotPoint(b, 0.3, 90);
  const second = await shown(b);
  check(second.log.includes('Plot A') && !second.log.includes('Plot B'), `tab 2's log: ${second.log}`);
  await reload(a);
  await reload(b);
  checkEqual(await shown(a), before, 'tab 1 after both reloaded');
  checkEqual(await shown(b), second, 'tab 2 after both reloaded');

  // A saved sketch: its name in the title, no mark, and no question on leaving.
  await a.bringToFront();
  await saveAs(a, 'kept');
  await a.evaluate(() => window.horodisk.synced);
  const saved = await shown(a);
  checkEqual(saved.title, 'kept.hdk - Horodisk', 'the title after Save As');
  checkEqual(saved.changed, false, 'unchanged after Save As');
  await reload(a);
  checkEqual(await shown(a), saved, 'a saved sketch after a reload');
  await plotPoint(a, 0.2, 300);
  checkEqual(await a.title(), 'kept.hdk* - Horodisk', 'the title after a change to a saved sketch');

  // The undo history comes back with the sketch: after a reload the last plot is undone,
  // and that is the saved sketch again.
  await a.evaluate(() => window.horodisk.sessionKept());
  await reload(a);
  const about = a.locator(sel('CopyrigntBut(0)'));
  if (await about.isVisible()) await about.click();
  checkEqual(await a.evaluate(() => window.horodisk.app.menuEnabled('MenuUndo')), true,
             'Undo can be chosen after a reload');
  await chooseMenu(a, 'MenuUndo');
  const undone = await logText(a);
  check(undone.trimEnd().endsWith('Undo Plot Point (by Coordinates)'), `the log after Undo: ${undone}`);
  checkEqual(await a.title(), 'kept.hdk - Horodisk', 'undone back to the saved sketch');

  // Leaving a changed sketch asks; staying keeps the page. An unchanged one asks nothing.
  const questions = asked.get(b);
  const stay = await openApp(context, url);
  answerLeaving(stay, false);
  await stay.locator(sel('CopyrigntBut(0)')).click();
  await plotPoint(stay, 0.6, 10);
  await stay.evaluate(() => window.horodisk.sessionKept());
  await stay.close({ runBeforeUnload: true });
  await stay.waitForTimeout(500);
  checkEqual(asked.get(stay), 1, 'leaving a changed sketch asks the browser\'s question');
  check(!stay.isClosed(), 'staying keeps the page');
  await b.evaluate(() => window.horodisk.sessionKept());
  checkEqual(asked.get(b), questions, 'keeping the session asks nothing');

  // A closed tab's sketch goes to the next tab opened fresh.
  await b.close();
  const c = await openApp(context, url);
  answerLeaving(c);
  checkEqual(await shown(c), second, 'a fresh tab after tab 2 was closed has tab 2\'s sketch');

  // Unchanged: nothing asked on leaving.
  await c.locator(sel('CopyrigntBut(0)')).click();
  await chooseMenu(c, 'MenuSave');
  await c.locator(sel('FileNameText')).fill('fromc');
  await c.locator(sel('ButOk')).click();
  await settle(c);
  await c.evaluate(() => window.horodisk.sessionKept());
  await c.close({ runBeforeUnload: true });
  await a.waitForTimeout(500);
  check(c.isClosed(), 'an unchanged sketch\'s page closes');
  checkEqual(asked.get(c), 0, 'an unchanged sketch asks nothing on leaving');
});
