// Horodisk in the browser: the desktop window in a page over the engine compiled to
// WebAssembly. This module starts the module, mounts the browser's folder, creates the app
// and wires the window's parts to it. Every call into the app goes through call(), after
// which the page mirrors app.state() and copies the painted pixels.
import { Picture } from './picture.js';
import { MenuBar } from './menus.js';
import { AboutPanel, InstructionPanel, LogView } from './panel.js';
import { FileWindow, ROOT } from './file_window.js';
import { ExportDialog, MessageBoxes, PrintSpooler, beep, deliverPicture } from './dialogs.js';
import { HelpViewer } from './help.js';
import { SketchStore } from './store.js';
import { KeptSession } from './kept_session.js';
import { CANCEL, SaveChangesBox, YES } from './save_changes.js';
import { startOffline } from './offline.js';
import { startUpload } from './upload.js';
import { copyLink, takeLinkFragment } from './link.js';
import { TouchZoom, surfaceFor, surfacePoint } from './layout.js';
import { PlaneTwist } from './twist.js';
import { asArray, el, parsed } from './util.js';

const form = document.querySelector('[data-name="Form1"]');
const bar = document.querySelector('[data-name="MenuBar"]');
const client = document.querySelector('[data-name="ClientArea"]');
const canvas = document.querySelector('[data-name="DrawingSurface"]');
const status = document.getElementById('status');
// The start page's own script waits for this before it calls the start a failure.
window.horodiskStarting = true;

let Module = null;
let app = null;
let depth = 0;
let exitRequested = false;
let ended = false;
let lastState = '';
let state = null;

const picture = new Picture(canvas);
const messages = new MessageBoxes();
const spooler = new PrintSpooler();
const help = new HelpViewer();
const saveChanges = new SaveChangesBox(answerSaveChanges);
const kept = new KeptSession();
// An upload waits for the question before Open: it opens once the file window is there.
let openUpload = null;
let menus = null;
let panel = null;
let log = null;
let about = null;
let fileWindow = null;
let exportDialog = null;
// The menu items with a key of their own, by the key's name as the menu tree writes it
// ("F5", "Ctrl+Z", "Ctrl+Shift+Z").
const shortcutItems = new Map();
let store = null;

// ---- Calls into the app ---------------------------------------------------------------------------

// Runs fn(app), then mirrors the state and copies what was painted. Host callbacks that run
// inside (message boxes, the file window) only change the page.
function call(fn, { resized = false, checks = true } = {}) {
  if (!app || ended) return undefined;
  depth++;
  let result;
  try {
    result = fn(app);
  } finally {
    depth--;
  }
  if (depth === 0) afterCall(resized, checks);
  return result;
}

function afterCall(resized, checks) {
  if (exitRequested) return end();
  if (resized) picture.rebuild(app, currentRatio);
  else picture.blitDirty(app);
  reflect(checks);
  // Pointer moves change nothing to keep (a drag is kept at its release).
  if (checks) keepSoon();
}

// ---- The kept session ------------------------------------------------------------------------------

// The session's text costs the engine milliseconds on a full sketch: it is taken when the
// browser is idle (after the frame that shows the step), within KEEP_WITHIN_MS at the
// latest. Leaving the page (pagehide, hidden, beforeunload) keeps it at once, so a close
// loses nothing.
const KEEP_WITHIN_MS = 200;
let keepTimer = 0;
const idle = window.requestIdleCallback
  ? { soon: (f) => window.requestIdleCallback(f, { timeout: KEEP_WITHIN_MS }), cancel: (id) => window.cancelIdleCallback(id) }
  : { soon: (f) => setTimeout(f, 30), cancel: (id) => clearTimeout(id) };
function keepSoon() {
  if (!keepTimer) keepTimer = idle.soon(keepNow);
}
function keepNow() {
  if (keepTimer) idle.cancel(keepTimer);
  keepTimer = 0;
  if (app && !ended) kept.keep(app.sessionText());
  return kept.written;
}
// Settled once no step waits to be kept and the last write is done.
function sessionKept() {
  return keepTimer ? new Promise((r) => setTimeout(r, 40)).then(sessionKept) : kept.written;
}

// "name.hdk* - Horodisk" as the desktop's title shows it; "Horodisk" while nothing is open.
function mirrorTitle() {
  const name = state.titleName;
  const title = name ? `${name}${state.changed ? '*' : ''} - Horodisk` : 'Horodisk';
  if (document.title !== title) document.title = title;
}

function answerSaveChanges(answer) {
  if (answer === CANCEL) openUpload = null;
  call((a) => a.saveChangesAnswer(answer));
  // Yes on a sketch with a name saved it to its file at once: the store takes it too.
  if (answer === YES) syncOut();
}

// The log comes only when it changed since the version shown (and then, mostly, only its new
// lines), so that a pointer move that wrote nothing gives the same state as before.
function readState() {
  let s = app.stateSince(log.version);
  if (typeof s !== 'string') s = JSON.stringify(s);
  if (s !== lastState) {
    lastState = s;
    state = parsed(s);
    return true;
  }
  return false;
}

// The window mirrors the engine: layout, panel, log, about panel, check marks.
function reflect(checks = true) {
  if (readState()) {
    const l = state.layout;
    panel.placeFrame(l.dialogBox);
    panel.mirror(state.panel);
    log.placeAt(l.info);
    log.mirrorColors(state.colors.background, state.colors.foreground);
    log.mirror(state);
    about.placeAt(l.copyrightFrame, client.clientHeight, l.copyrightVisible, state.about);
    about.mirror(state.about, state.copyrightText);
    form.style.backgroundColor = state.colors.background;
    mirrorTitle();
  }
  if (checks) menus.updateChecks();
}

// ---- Host callbacks (the bridge calls them, synchronously) ----------------------------------------

const host = {
  messageBox(text, critical) {
    messages.show(text, critical);
  },
  beep() {
    beep();
  },
  setPointer(kind) {
    picture.setPointer(kind);
  },
  showHelp() {
    help.show();
  },
  // File > Export Picture asks for the picture's name; the dialog's OK exports it.
  showExportDialog() {
    exportDialog.show();
  },
  showFileWindow(fileMode) {
    fileWindow.show(Number(fileMode));
    if (Number(fileMode) === 0 && openUpload) {
      const open = openUpload;
      openUpload = null;
      setTimeout(open, 0); // after the call that showed the window
    }
  },
  askSaveChanges() {
    saveChanges.show();
  },
  exit() {
    exitRequested = true;
    if (depth === 0) end();
  },
  // Bring Point to Centre's journey: one engine frame per browser frame.
  requestFrame() {
    requestAnimationFrame((t) => call((a) => a.frame(t)));
  },
  print(svgText, widthMm, heightMm) {
    spooler.add(svgText, widthMm, heightMm);
    return true;
  },
  copyLink(fragment) {
    const copied = copyLink(fragment);
    if (window.horodisk) window.horodisk.linkCopied = copied;
  },
  deliverPicture(fileName, format, svgText, widthMm, heightMm) {
    deliverPicture(fileName, format, svgText, widthMm, heightMm, (text) => messages.show(text, false));
    return true;
  },
};

// ---- Menu commands -----------------------------------------------------------------------------------

function command(name) {
  openUpload = null; // another command: the engine forgets the question's action too
  call((a) => a.menu(name));
}

// ---- The drawing surface's mouse ---------------------------------------------------------------------

let pressed = null;
let pressedButton = 0;

function canvasPoint(e) {
  return surfacePoint(canvas, e);
}

function installMouse() {
  canvas.addEventListener('pointermove', (e) => {
    if (menus.isOpen) return; // an open menu has the mouse
    const p = canvasPoint(e);
    // While the button is held the surface keeps the mouse, as a pressed widget does.
    if (!p.inside && pressed === null) return;
    call((a) => a.mouseMove(p.x, p.y), { checks: false });
  });
  canvas.addEventListener('pointerdown', (e) => {
    // The right button, or Shift, turns the plane with Move the Plane.
    if (e.button !== 0 && e.button !== 2) return;
    pressed = e.pointerId;
    pressedButton = e.button;
    canvas.setPointerCapture(e.pointerId);
    // A touch or pen has no hover: the press is where the pointer is.
    if (e.pointerType !== 'mouse') {
      const p = canvasPoint(e);
      call((a) => a.mouseMove(p.x, p.y), { checks: false });
    }
    if (e.button === 2 || e.shiftKey) call((a) => a.mouseDownAlternate());
    else call((a) => a.mouseDown());
  });
  // The drawing surface takes no keyboard focus: a click on it leaves the focus where it is.
  canvas.addEventListener('mousedown', (e) => e.preventDefault());
  canvas.addEventListener('pointerup', (e) => {
    if (e.button !== pressedButton || pressed !== e.pointerId) return;
    pressed = null;
    call((a) => a.mouseUp());
    if (e.button === 0 && canvasPoint(e).inside) call((a) => a.click());
  });
  canvas.addEventListener('pointercancel', () => {
    if (pressed !== null) call((a) => a.mouseUp());
    pressed = null;
  });
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  bar.addEventListener('contextmenu', (e) => e.preventDefault());
}

// ---- Keyboard ---------------------------------------------------------------------------------------------

function inOwnWindow(target) {
  return target instanceof Element && target.closest('.window, .modal-overlay');
}

// A key press named as the menu tree names keys: modifiers first, a letter by its key cap.
function keyName(e) {
  const base = /^Key[A-Z]$/.test(e.code) ? e.code.slice(3) : e.key;
  return `${e.ctrlKey ? 'Ctrl+' : ''}${e.altKey ? 'Alt+' : ''}${e.shiftKey ? 'Shift+' : ''}${base}`;
}

function isTextField(target) {
  return target instanceof HTMLInputElement || target instanceof HTMLTextAreaElement;
}

function installKeyboard() {
  window.addEventListener('keydown', (e) => {
    if (ended) return;
    if (messages.visible || exportDialog.visible || saveChanges.visible) return; // modal: their own handlers
    // The file window and the help viewer are windows of their own: the main window's menu
    // keys and default button are not theirs (a menu opened from the main window still is).
    const own = inOwnWindow(e.target);
    if ((!own || menus.isOpen || menus.keyboardMode) && menus.keyDown(e)) {
      e.preventDefault();
      e.stopPropagation();
      return;
    }
    if (own) return;
    const key = e.key;
    // A menu item's own key (View > Presentation's F5, Edit > Undo's Ctrl+Z) runs it, not
    // the browser's reload; a greyed item's key does nothing. In a text box Ctrl keys are
    // the box's own (its text's undo), as in the desktop's boxes.
    const item = e.metaKey ? undefined : shortcutItems.get(keyName(e));
    if (item && !(e.ctrlKey && isTextField(e.target))) {
      e.preventDefault();
      if (menus.enabled(item)) command(item);
      return;
    }
    if ((key === 'Enter') && !e.altKey && !e.ctrlKey && !e.metaKey) {
      // A focused button presses itself (as a desktop button with the focus does).
      if (e.target instanceof HTMLButtonElement) return;
      e.preventDefault();
      // DialogBut(0) is the window's default button: Enter presses it from anywhere.
      const ok = panel.defaultButton;
      if (!ok.hidden && !ok.disabled) ok.click();
      return;
    }
    if (key === 'Escape' && about.visible) {
      e.preventDefault();
      aboutOk();
    } else if (key === 'Escape') {
      // Escape ends the running tool as its Cancel button does.
      const cancel = panel.buttons[1];
      if (!cancel.hidden && !cancel.disabled) {
        e.preventDefault();
        cancel.click();
      }
    }
  });
  window.addEventListener('keyup', (e) => {
    if (ended || messages.visible || exportDialog.visible || saveChanges.visible) return;
    if (inOwnWindow(e.target) && !menus.isOpen && !menus.keyboardMode) return;
    if (menus.keyUp(e)) e.preventDefault();
  });
}

function aboutOk() {
  call((a) => a.aboutOk());
}

// ---- Size ---------------------------------------------------------------------------------------------------

let currentRatio = window.devicePixelRatio || 1;
let zoom = null;
let shownSize = '';

function clientSize() {
  const { w, h } = surfaceFor(client, state?.layout?.dialogBox?.width);
  return { w, h, r: window.devicePixelRatio || 1 };
}

function watchRatio() {
  const r = window.devicePixelRatio || 1;
  const mq = window.matchMedia(`(resolution: ${r}dppx)`);
  mq.addEventListener('change', () => {
    watchRatio();
    scheduleResize();
  }, { once: true });
}

let resizePending = false;
function scheduleResize() {
  if (resizePending) return;
  resizePending = true;
  requestAnimationFrame(() => {
    resizePending = false;
    resizeNow();
  });
}

function resizeNow() {
  if (!app || ended) return;
  const { w, h, r } = clientSize();
  const key = `${w}x${h}@${r}`;
  if (key === shownSize) return;
  shownSize = key;
  currentRatio = r;
  zoom?.reset();
  call((a) => a.resize(w, h, r), { resized: true });
}

// ---- Upload -------------------------------------------------------------------------------------------------

function installUpload() {
  // In the Tab order: Enter or Space opens the browser's file chooser as a click does.
  const label = document.querySelector('[data-name="UploadSketch"]');
  label.tabIndex = 0;
  label.addEventListener('keydown', (e) => {
    if (e.key !== 'Enter' && e.key !== ' ') return;
    e.preventDefault();
    e.stopPropagation();
    document.querySelector('[data-name="UploadSketchInput"]').click();
  });
  // File > Open, asking first when the sketch has changes; then(): the file window is open.
  const open = (then) => {
    openUpload = null;
    call((a) => a.menu('MenuOpen'));
    if (fileWindow.isOpen && state && Number(state.fileMode) === 0) then();
    else if (saveChanges.visible) openUpload = then;
  };
  startUpload({ store, fileWindow, track, open,
                fileError: () => host.messageBox('File Error', false) });
}

// The folder's changes go to the browser's store (store.js), which says "File Error" for a
// write it refuses; horodisk.synced is the last of them.
let syncing = Promise.resolve();
function track(written) {
  syncing = written.then(() => fileWindow.relist(), () => {});
  if (window.horodisk) window.horodisk.synced = syncing;
  return syncing;
}
const syncOut = () => track(store.flush());

// ---- Ending --------------------------------------------------------------------------------------------------

function end() {
  if (ended) return;
  ended = true;
  const old = app;
  app = null;
  if (keepTimer) idle.cancel(keepTimer);
  keepTimer = 0;
  kept.forget();
  fileWindow?.close();
  help.hide();
  for (const p of document.querySelectorAll('.popup')) p.hidden = true;
  form.replaceWith(el('div', { class: 'ended', name: 'Ended' },
    el('p', { text: 'Horodisk has ended.' }),
    el('p', {}, el('a', { href: location.href, text: 'Start it again' }))));
  document.title = 'Horodisk (ended)';
  setTimeout(() => {
    try {
      old?.delete?.();
    } catch {
      // already gone
    }
  }, 0);
  if (window.horodisk) Object.assign(window.horodisk, { app: null, ready: false, ended: true });
}

// ---- Start -------------------------------------------------------------------------------------------------

function fail(error) {
  console.error(error);
  if (window.horodiskCannotStart) {
    window.horodiskCannotStart(error && error.message ? error.message : String(error));
  } else if (status) {
    status.hidden = false;
    status.textContent = `Horodisk could not start: ${error && error.message ? error.message : error}`;
  }
}

async function start() {
  // Imported here, so that a module that cannot load is reported on the page.
  const { default: createHorodisk } = await import('./horodisk.mjs');
  Module = await createHorodisk({ host });
  const FS = Module.FS;
  try {
    FS.mkdir(ROOT);
  } catch {
    // already there
  }
  FS.mount(FS.filesystems.IDBFS, {}, ROOT);
  store = new SketchStore(FS, ROOT, () => host.messageBox('File Error', false));
  const [, keptBytes] = await Promise.all([
    store.load().catch((err) => console.warn('Horodisk: the sketches folder could not be read', err)),
    kept.open({ adoptClosed: !location.hash || location.hash === '#' }),
  ]);

  app = new Module.WebApp();
  const tree = asArray(app.menuTree());
  for (const item of tree)
    for (const k of [item.shortcut, item.otherShortcut]) if (k) shortcutItems.set(k, item.name);
  menus = new MenuBar(bar, tree, {
    onCommand: command,
    isChecked: (name) => (app ? app.menuChecked(name) : false),
    isEnabled: (name) => (app ? app.menuEnabled(name) : true),
    marks: () => (app ? app.menuMarks() : null),
  });
  // The upload button sits at the menu bar's right end.
  bar.append(document.querySelector('[data-name="UploadSketch"]'));
  panel = new InstructionPanel(client, {
    onButton: (i) => call((a) => a.dialogBut(i)),
    onText: (i, text) => call((a) => a.dialogText(i, text)),
  });
  log = new LogView(client);
  about = new AboutPanel(client, aboutOk, (twips) => parsed(app.aboutPlaces(twips)));
  fileWindow = new FileWindow({
    FS,
    fileOk: (dir, name, selected) => !!call((a) => a.fileOk(dir, name, selected)),
    fileMode: () => (state ? Number(state.fileMode) : 0),
    layout: () => state.fileWindow,
    message: (text) => messages.show(text, false),
    afterMessages: (f) => messages.afterMessages(f),
    saved: () => syncOut(),
    // Other pages' saves are read in before the window lists the folder.
    refresh: () => store.load(),
    beep,
  });
  exportDialog = new ExportDialog((name, withLog) =>
    call((a) => (withLog ? a.exportPictureWithLog(`/tmp/${name}`, true) : a.exportPicture(`/tmp/${name}`))));
  installMouse();
  installKeyboard();
  installUpload();

  // Form_Load at the client area's size.
  const { w, h, r } = clientSize();
  shownSize = `${w}x${h}@${r}`;
  currentRatio = r;
  depth++;
  try {
    app.load(w, h, r);
    // The sketch this tab had before a reload (or a closed tab's) comes back as it was.
    if (keptBytes && !app.restoreSession(keptBytes)) console.warn('Horodisk: the kept session could not be read');
  } finally {
    depth--;
  }
  if (exitRequested) return end();
  picture.rebuild(app, r);
  reflect(true);
  if (status) status.hidden = true;
  // A link opens as a new sketch, with no name: Save As asks for one.
  const openLinkHere = () => {
    const fragment = takeLinkFragment();
    if (fragment !== null) call((a) => a.openLink(fragment));
  };
  openLinkHere();
  // A link pasted into the address bar of this page changes only the fragment: no new page.
  window.addEventListener('hashchange', openLinkHere);

  zoom = new TouchZoom(client, canvas, new PlaneTwist(call, () => state));
  // The panel's width is known now: a narrow screen gets the surface that fits the disk.
  scheduleResize();
  new ResizeObserver(scheduleResize).observe(client);
  // A new pixel ratio (another screen, the browser's zoom) is a new picture too.
  window.addEventListener('resize', scheduleResize);
  watchRatio();

  // Leaving with unsaved changes asks the browser's own question; what the page did is kept.
  window.addEventListener('beforeunload', (e) => {
    if (!app || ended) return;
    keepNow();
    if (state?.changed) {
      e.preventDefault();
      e.returnValue = '';
    }
  });
  window.addEventListener('pagehide', () => keepNow());
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') keepNow();
  });

  // The first rAF runs before the first frame is painted; the next one runs once that frame
  // has been presented, which is when the page is shown (and ready).
  requestAnimationFrame(() => requestAnimationFrame(() => {
    window.horodisk = { app, Module, ready: true, synced: syncing, sessionKept };
    performance.mark('horodisk-first-frame');
    document.documentElement.dataset.ready = 'true';
  }));
}

start().then(startOffline, fail);
