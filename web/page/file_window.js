// The file window FormOpenSave over the browser's folder /sketches (IDBFS): a directory list,
// the *.hdk files of the chosen folder, a file name in save mode, OK and Cancel. It does not
// block the main window. Geometry in twips as on the desktop.
import { el, place, ptToPx, twipsToPx, download } from './util.js';
import { makeMovable, nextZ } from './help.js';

export const ROOT = '/sketches';

const isSketchName = (n) => n.length >= 5 && n.slice(-4).toLowerCase() === '.hdk';

// Case-blind in ASCII, then by code units, as the desktop's lists sort.
function nameLess(a, b) {
  const la = a.replace(/[A-Z]/g, (c) => c.toLowerCase()), lb = b.replace(/[A-Z]/g, (c) => c.toLowerCase());
  if (la !== lb) return la < lb ? -1 : 1;
  return a < b ? -1 : a > b ? 1 : 0;
}

const twipsRect = (e, l, t, w, h) => place(e, twipsToPx(l), twipsToPx(t), twipsToPx(w), twipsToPx(h));

export class FileWindow {
  // ctx: { FS, fileOk(dir, name, selected) → bool, fileMode() → 0|-1, layout() → the
  //        engine's places of the controls (twips, by name), message(text), afterMessages(f),
  //        saved(), refresh() → Promise (the store read into the folder) }
  constructor(ctx) {
    this.ctx = ctx;
    // The window while it is open (in the page), else null.
    this.element = null;
    // The window built once and kept while closed: it goes back into the page as a fresh
    // window would come (at its place, the top folder, nothing chosen or typed), which is
    // much cheaper than building it anew.
    this.built = null;
  }

  get isOpen() {
    return !!this.element;
  }

  // host.showFileWindow: create it or bring it to the front, set up for the mode.
  show(fileMode) {
    if (!this.element && this.built) this.reopen();
    else if (!this.element) this.build();
    this.setUpForMode(fileMode);
    this.element.style.zIndex = String(nextZ());
    (this.nameBox.hidden ? this.fileList : this.nameBox).focus();
    // What other pages saved since this one last looked; a store that cannot be read
    // leaves the list as it is.
    this.ctx.refresh?.().then(() => this.relist(), () => {});
  }

  close() {
    if (!this.element) return;
    this.element.remove();
    this.element = null;
  }

  // The kept window as build() leaves it, back in the page.
  reopen() {
    const win = this.built;
    const at = this.ctx.layout();
    win.style.left = `${twipsToPx(at.FormOpenSave.left)}px`;
    win.style.top = `${twipsToPx(at.FormOpenSave.top)}px`;
    this.nameBox.value = '';
    this.drive.value = ROOT;
    this.element = win;
    document.body.append(win);
    this.dirPath = ROOT;
    this.selected = '';
    this.showDirectory(ROOT);
    this.fileList.scrollTop = 0;
    this.dirList.scrollTop = 0;
  }

  build() {
    const large = `bold ${ptToPx(12)}px sans-serif`;
    const list = `${ptToPx(9.75)}px sans-serif`;
    const win = el('div', { class: 'window file-window', name: 'FormOpenSave', role: 'dialog' });
    const caption = el('span', { class: 'title', name: 'FormOpenSaveCaption' });
    const closeBox = el('button', { type: 'button', class: 'close', name: 'FormOpenSaveClose', title: 'Close', text: '\u00d7' });
    const titlebar = el('div', { class: 'titlebar' }, caption, closeBox);
    const client = el('div', { class: 'win-client' });
    const at = this.ctx.layout();
    const placeAt = (e) => {
      const r = at[e.dataset.name];
      twipsRect(e, r.left, r.top, r.width, r.height);
    };
    client.style.width = `${twipsToPx(at.FormOpenSave.width)}px`;
    client.style.height = `${twipsToPx(at.FormOpenSave.height)}px`;

    this.nameBox = el('input', { type: 'text', name: 'FileNameText', spellcheck: false, autocomplete: 'off' });
    this.nameBox.style.font = large;
    placeAt(this.nameBox);
    this.nameLabel = el('label', { class: 'label condensed', name: 'LabFileName', text: 'File name:' });
    this.nameLabel.style.font = large;
    this.nameLabel.style.fontStretch = 'condensed';
    placeAt(this.nameLabel);
    this.nameLabel.addEventListener('click', () => this.nameBox.focus());
    this.drive = el('select', { name: 'DriveListBox' }, el('option', { value: ROOT, text: ROOT }));
    placeAt(this.drive);
    this.drive.addEventListener('change', () => this.showDirectory(ROOT));
    this.fileList = el('div', { class: 'listbox', name: 'FileListBox', role: 'listbox', tabIndex: 0 });
    this.fileList.style.font = list;
    placeAt(this.fileList);
    this.dirList = el('div', { class: 'listbox tree', name: 'DirListBox', role: 'tree', tabIndex: 0 });
    this.dirList.style.font = list;
    placeAt(this.dirList);
    this.ok = el('button', { type: 'button', class: 'command', name: 'ButOk', text: 'OK' });
    this.ok.style.font = large;
    placeAt(this.ok);
    this.cancel = el('button', { type: 'button', class: 'command', name: 'ButCancel', text: 'Cancel' });
    this.cancel.style.font = large;
    placeAt(this.cancel);
    // The browser's own: the chosen sketch as a download.
    this.downloadButton = el('button', { type: 'button', class: 'command small', name: 'DownloadSketch',
                                         text: 'Download', title: 'Download the sketch chosen in the list' });

    // Tab order as on the desktop: name, drive, files, folders, OK, Cancel.
    client.append(this.nameBox, this.nameLabel, this.drive, this.fileList, this.dirList, this.ok, this.cancel);
    const strip = el('div', { class: 'file-strip' }, this.downloadButton);
    win.append(titlebar, client, strip);
    win.style.left = `${twipsToPx(at.FormOpenSave.left)}px`;
    win.style.top = `${twipsToPx(at.FormOpenSave.top)}px`;
    this.element = win;
    this.built = win;
    this.caption = caption;

    closeBox.addEventListener('click', () => this.close());
    this.cancel.addEventListener('click', () => this.close());
    this.ok.addEventListener('click', () => this.okClick());
    this.downloadButton.addEventListener('click', () => this.downloadSelected());
    this.fileList.addEventListener('keydown', (e) => this.listKey(e, this.fileList, (i) => this.selectFile(i)));
    this.dirList.addEventListener('keydown', (e) => this.listKey(e, this.dirList, (i) => this.openRow(i)));
    // The window has no dialog machinery: Enter that no button took presses OK.
    win.addEventListener('keydown', (e) => {
      if (e.key !== 'Enter' || e.altKey || e.ctrlKey) return;
      e.stopPropagation();
      if (e.target instanceof HTMLButtonElement) return; // a focused button presses itself
      e.preventDefault();
      this.okClick();
    });
    makeMovable(win, titlebar);
    document.body.append(win);

    this.dirPath = ROOT;
    this.selected = '';
    this.showDirectory(ROOT);
  }

  setUpForMode(mode) {
    const save = mode !== 0;
    this.caption.textContent = save ? 'Save File' : 'Open File';
    this.element.setAttribute('aria-label', this.caption.textContent);
    this.nameLabel.hidden = !save;
    this.nameBox.hidden = !save;
  }

  // ---- Folders and files -------------------------------------------------------------------------

  readFolder(path) {
    const FS = this.ctx.FS;
    const folders = [], files = [];
    for (const name of FS.readdir(path)) {
      if (!name || name[0] === '.') continue;
      let mode;
      try {
        mode = FS.stat(`${path}/${name}`).mode;
      } catch {
        continue;
      }
      if (FS.isDir(mode)) folders.push(name);
      else if (FS.isFile ? FS.isFile(mode) : true) {
        if (isSketchName(name)) files.push(name);
      }
    }
    return { folders: folders.sort(nameLess), files: files.sort(nameLess) };
  }

  // The directory list's path changes; a folder that cannot be read stays where it was.
  showDirectory(path) {
    let listing;
    try {
      listing = this.readFolder(path);
    } catch {
      this.ctx.message('File Error');
      this.backFromMessage();
      return false;
    }
    this.dirPath = path;
    this.listing = listing;
    this.renderDirs();
    this.renderFiles('');
    return true;
  }

  relist() {
    if (!this.element) return;
    const keep = this.selected;
    try {
      this.listing = this.readFolder(this.dirPath);
    } catch {
      return;
    }
    this.renderDirs();
    this.renderFiles(this.listing.files.includes(keep) ? keep : '');
  }

  renderDirs() {
    const rows = [];
    const parts = this.dirPath.slice(ROOT.length).split('/').filter(Boolean);
    rows.push({ path: ROOT, label: ROOT, depth: 0, open: true });
    let p = ROOT;
    parts.forEach((part, i) => {
      p += `/${part}`;
      rows.push({ path: p, label: part, depth: i + 1, open: true });
    });
    for (const f of this.listing.folders)
      rows.push({ path: `${this.dirPath}/${f}`, label: f, depth: parts.length + 1, open: false });
    this.dirRows = rows;
    this.dirList.replaceChildren(...rows.map((r, i) => {
      const row = el('div', { class: 'row', role: 'treeitem', 'data-path': r.path },
        el('span', { class: r.open ? 'folder open' : 'folder' }), el('span', { class: 'text', text: r.label }));
      row.style.paddingLeft = `${2 + r.depth * 14}px`;
      if (r.path === this.dirPath) {
        row.classList.add('current');
        row.setAttribute('aria-selected', 'true');
        this.dirIndex = i;
      }
      row.addEventListener('click', () => this.openRow(i));
      return row;
    }));
    this.dirList.dataset.path = this.dirPath;
    this.dirList.querySelector('.current')?.scrollIntoView({ block: 'nearest' });
  }

  openRow(i) {
    const r = this.dirRows[i];
    if (!r) return;
    if (r.path === this.dirPath) return;
    this.showDirectory(r.path);
    this.dirList.focus();
  }

  renderFiles(selected) {
    this.selected = selected;
    this.fileList.replaceChildren(...this.listing.files.map((name, i) => {
      const row = el('div', { class: 'row', role: 'option', 'data-file': name, text: name });
      if (name === selected) {
        row.classList.add('current');
        row.setAttribute('aria-selected', 'true');
      }
      row.addEventListener('mousedown', () => this.selectFile(i));
      row.addEventListener('dblclick', () => {
        if (this.ctx.fileMode() === 0) this.okClick();
      });
      return row;
    }));
    this.fileList.dataset.selected = selected;
  }

  selectFile(i) {
    const name = this.listing.files[i];
    if (name === undefined) return;
    this.selected = name;
    this.fileList.dataset.selected = name;
    [...this.fileList.children].forEach((row, k) => {
      row.classList.toggle('current', k === i);
      if (k === i) row.setAttribute('aria-selected', 'true');
      else row.removeAttribute('aria-selected');
    });
    this.fileList.children[i]?.scrollIntoView({ block: 'nearest' });
  }

  listKey(e, list, choose) {
    const rows = list.children.length;
    if (!rows) return;
    const current = [...list.children].findIndex((r) => r.classList.contains('current'));
    const page = Math.max(1, Math.floor(list.clientHeight / (list.children[0].offsetHeight || 16)) - 1);
    let i;
    switch (e.key) {
      case 'ArrowDown': i = current < 0 ? 0 : Math.min(rows - 1, current + 1); break;
      case 'ArrowUp': i = current < 0 ? 0 : Math.max(0, current - 1); break;
      case 'Home': i = 0; break;
      case 'End': i = rows - 1; break;
      case 'PageDown': i = Math.min(rows - 1, Math.max(0, current) + page); break;
      case 'PageUp': i = Math.max(0, Math.max(0, current) - page); break;
      default: return;
    }
    e.preventDefault();
    choose(i);
  }

  // ---- OK, messages, download ----------------------------------------------------------------------

  okClick() {
    const save = this.ctx.fileMode() !== 0;
    const done = this.ctx.fileOk(this.dirPath, this.nameBox.value, this.selected);
    if (done) {
      this.close();
      if (save) this.ctx.saved();
      return;
    }
    // A save that the question before Open asked for went through: the window stays, to
    // choose the sketch to open.
    if (save && this.ctx.fileMode() === 0) this.ctx.saved();
    if (this.element) {
      this.relist();
      this.backFromMessage();
    }
  }

  // A message went away: the name box takes what is typed next, the refused name selected.
  backFromMessage() {
    this.ctx.afterMessages(() => {
      if (!this.element) return;
      this.element.style.zIndex = String(nextZ());
      if (this.nameBox.hidden) {
        this.fileList.focus();
        return;
      }
      this.nameBox.focus();
      this.nameBox.select();
    });
  }

  downloadSelected() {
    if (!this.selected) return this.ctx.beep();
    let bytes;
    try {
      bytes = this.ctx.FS.readFile(`${this.dirPath}/${this.selected}`);
    } catch {
      this.ctx.message('File Error');
      this.backFromMessage();
      return;
    }
    download(this.selected, new Blob([bytes], { type: 'application/octet-stream' }));
  }

  // A file opened as choosing it in the list and pressing OK opens it (an upload opens the
  // file it put into the folder).
  openNamed(folder, name) {
    if (!this.element) return;
    this.showDirectory(folder);
    const i = this.listing.files.indexOf(name);
    if (i < 0) return;
    this.selectFile(i);
    this.okClick();
  }

  // The folder an upload goes into: the one shown, or the top folder when the window is closed.
  get currentFolder() {
    return this.element ? this.dirPath : ROOT;
  }
}
