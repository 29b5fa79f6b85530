// Plays a scripted session (the steps of tests/web/sessions/*.json, as the desktop player
// tests/web/desktop/session_player.cpp resolved them: positions as whole pixels) on the
// page, through its data-name elements, and gathers what the desktop player writes: the
// log, the log box's text, the messages, the panel and the sketch files.
import { appState, chooseMenu, clickOnSurface, downloadFile, moveOnSurface, openFile,
         pressButton, readPageFile, saveAs, sel, settle, takeMessages, typeInto,
         uploadFile } from './app.mjs';

export const SKETCH_FOLDER = '/sketches';

// Plays one step. downloads: the files downloaded so far, by name (uploads take them).
export async function playStep(page, step, messages, downloads = {}) {
  if ('about_ok' in step) {
    await page.locator(sel('CopyrigntBut(0)')).click();
    await settle(page);
  } else if ('menu' in step) {
    await chooseMenu(page, step.menu);
  } else if ('move_px' in step) {
    await moveOnSurface(page, ...step.move_px);
  } else if ('click_px' in step) {
    await clickOnSurface(page, ...step.click_px);
  } else if ('press_px' in step) {
    await moveOnSurface(page, ...step.press_px);
    await page.mouse.down();
    await settle(page);
  } else if ('release_px' in step) {
    await moveOnSurface(page, ...step.release_px);
    await page.mouse.up();
    await settle(page);
  } else if ('wait' in step) {
    await page.waitForTimeout(step.wait);
    await settle(page);
  } else if ('text' in step) {
    if (step.page === 'type') {
      // Typed as a user types: the box clicked, its text selected, the keys one by one.
      const box = page.locator(sel(`DialogText(${step.text[0]})`));
      await box.click();
      await box.press('Control+A');
      if (step.text[1] === '') await box.press('Backspace');
      else await page.keyboard.type(step.text[1]);
      await settle(page);
    } else {
      await typeInto(page, step.text[0], step.text[1]);
    }
  } else if ('key' in step) {
    // Qt's names of keys as Playwright names them: Ctrl+Shift+Z is Control+Shift+Z.
    await page.keyboard.press(step.key.replace(/^Ctrl\+/, 'Control+'));
    await settle(page);
  } else if ('button' in step) {
    if (step.page === 'enter') {
      await page.keyboard.press('Enter');
      await settle(page);
    } else {
      await pressButton(page, step.button);
    }
  } else if ('download' in step) {
    downloads[step.download] = await downloadFile(page, `${step.download}.hdk`, messages);
  } else if ('upload' in step) {
    const [name, as] = step.upload;
    const bytes = downloads[name];
    if (!bytes) throw new Error(`${name}.hdk was not downloaded before its upload`);
    await uploadFile(page, `${as}.hdk`, bytes);
  } else if ('export' in step) {
    downloads[step.export] = await exportPicture(page, step.export);
  } else if ('save' in step) {
    await saveAs(page, step.save, messages);
  } else if ('open' in step) {
    await openFile(page, `${step.open}.hdk`, messages);
  } else {
    throw new Error(`a step the page player does not know: ${JSON.stringify(step)}`);
  }
  messages.push(...(await takeMessages(page)));
}

// File > Export Picture in the page's own dialog: the bytes the browser downloaded.
export async function exportPicture(page, name) {
  await chooseMenu(page, 'MenuExport');
  await page.locator(sel('ExportDialog')).waitFor({ state: 'visible', timeout: 5000 });
  await page.locator(sel('ExportFileName')).fill(name);
  const [download] = await Promise.all([page.waitForEvent('download', { timeout: 15000 }),
                                        page.locator(sel('ExportOk')).click()]);
  const chunks = [];
  for await (const c of await download.createReadStream()) chunks.push(c);
  await settle(page);
  return Buffer.concat(chunks);
}

// What the user sees now: the log (the engine's text and the log box's) and the panel
// (the texts of the controls shown, '' for hidden ones).
export async function snapshot(page) {
  const st = await appState(page);
  const shown = (c) => (c.visible ? c.text : '');
  const panel = {
    buttons: st.panel.buttons.map(shown),
    caption: st.panel.caption,
    labels: st.panel.labels.map(shown),
    texts: st.panel.texts.map(shown),
  };
  const info = await page.locator(sel('Info')).inputValue();
  return { log: st.log, info, panel };
}

export async function playSession(page, steps, { onCheckpoint = null } = {}) {
  const messages = [];
  const downloads = {};
  const checkpoints = {};
  let error = '';
  for (const [i, step] of steps.entries()) {
    try {
      if ('checkpoint' in step) {
        checkpoints[step.checkpoint] = await snapshot(page);
        if (onCheckpoint) await onCheckpoint(step.checkpoint, { downloads, messages });
      } else {
        await playStep(page, step, messages, downloads);
      }
    } catch (e) {
      error = `step ${i + 1} ${JSON.stringify(step)}: ${e.message ?? e}`;
      break;
    }
  }
  const { log, info, panel } = await snapshot(page);
  const names = await page.evaluate((dir) => {
    try {
      return window.horodisk.Module.FS.readdir(dir).filter((n) => n.endsWith('.hdk')).sort();
    } catch {
      return [];
    }
  }, SKETCH_FOLDER);
  const files = {};
  for (const n of names) files[n] = await readPageFile(page, `${SKETCH_FOLDER}/${n}`);
  return { error, log, info, messages, panel, checkpoints, files: names, bytes: files, downloads };
}
