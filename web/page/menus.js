// The menu bar, built from app.menuTree(): captions with underlined access keys, check
// marks, greyed items, a submenu, mouse and keyboard as in the desktop's menu bar (Alt+letter opens a
// menu; arrows, letters, Enter and Esc inside; Alt alone puts the bar in keyboard mode).
import { accessCaption, el } from './util.js';

function buildTree(entries) {
  const root = { kind: 'menu', name: 'MenuBar', children: [] };
  const open = [root];
  for (const [index, e] of entries.entries()) {
    const node = { ...e, treeIndex: index, children: [] };
    const parent = open[e.depth] || root;
    parent.children.push(node);
    if (e.kind === 'menu') open[e.depth + 1] = node;
  }
  return root;
}

const usable = (n) => n.kind !== 'separator' && n.visible !== false;

export class MenuBar {
  // onCommand(name) runs an item; isChecked(name) reads a check mark; isEnabled(name) says
  // whether an item that may be greyed (mayGrey) can be chosen now; marks(), where given,
  // says both for every row at once (app.menuMarks(): a digit a row of entries, 1 checked
  // plus 2 enabled), which is what the page reads after each event.
  constructor(bar, entries, { onCommand, isChecked, isEnabled, marks, onOpenChange }) {
    this.bar = bar;
    this.onCommand = onCommand;
    this.isChecked = isChecked;
    this.isEnabled = isEnabled || (() => true);
    this.marks = marks || null;
    this.greyItems = [];
    this.onOpenChange = onOpenChange || (() => {});
    this.root = buildTree(entries);
    this.checkItems = [];
    this.stack = []; // open popups: {node, popup, active (index into node.children or -1)}
    this.barIndex = -1; // highlighted title in keyboard mode (no popup open)
    this.keyboardMode = false;
    this.altAlone = false;
    this.titles = this.root.children.map((m, i) => this.buildTitle(m, i));
    for (const m of this.root.children) this.buildPopup(m);
    this.updateChecks();
    this.installGlobalHandlers();
  }

  // ---- Building ------------------------------------------------------------------------

  buildTitle(menu, index) {
    const { content, key } = accessCaption(menu.caption);
    menu.key = key;
    const t = el('div', { class: 'mb-title', name: menu.name, role: 'menuitem', tabIndex: 0,
                          'aria-haspopup': 'true', 'aria-expanded': 'false' }, content);
    menu.element = t;
    menu.index = index;
    t.hidden = menu.visible === false;
    t.addEventListener('mousedown', (e) => {
      if (e.button !== 0) return;
      e.preventDefault();
      if (this.stack.length && this.stack[0].node === menu) this.closeAll();
      else this.openTop(menu, false);
    });
    // A title reached with Tab opens its menu as Alt and its letter would.
    t.addEventListener('keydown', (e) => {
      if (this.isOpen || e.altKey || e.ctrlKey || e.metaKey) return;
      if (e.key !== 'Enter' && e.key !== ' ' && e.key !== 'ArrowDown') return;
      e.preventDefault();
      e.stopPropagation();
      this.openTop(menu, true);
    });
    t.addEventListener('mouseenter', () => {
      if (this.stack.length && this.stack[0].node !== menu) this.openTop(menu, false);
    });
    this.bar.append(t);
    return t;
  }

  buildPopup(menu) {
    const popup = el('div', { class: 'popup', name: `${menu.name}.popup`, role: 'menu' });
    popup.hidden = true;
    menu.popup = popup;
    menu.children.forEach((item, i) => {
      item.parent = menu;
      item.index = i;
      if (item.kind === 'separator') {
        item.element = el('div', { class: 'sep', name: item.name, role: 'separator' });
        item.element.hidden = item.visible === false;
        popup.append(item.element);
        return;
      }
      const { content, key } = accessCaption(item.caption);
      item.key = key;
      const check = el('span', { class: 'check' });
      const row = el('div', { class: 'item', name: item.name, role: item.kind === 'check' ? 'menuitemcheckbox' : 'menuitem' },
        check, el('span', { class: 'caption' }, content),
        el('span', { class: 'arrow', text: item.kind === 'menu' ? '\u25B8' : '' }));
      row.hidden = item.visible === false;
      item.element = row;
      if (item.kind === 'check') {
        item.checkElement = check;
        this.checkItems.push(item);
      }
      item.enabled = true;
      if (item.mayGrey) this.greyItems.push(item);
      if (item.kind === 'menu') {
        row.setAttribute('aria-haspopup', 'true');
        this.buildPopup(item);
      }
      row.addEventListener('mouseenter', () => this.hoverItem(item));
      row.addEventListener('mousedown', (e) => e.preventDefault());
      // Items run on release, as in a desktop menu (press on a title, release on an item).
      row.addEventListener('mouseup', (e) => {
        if (e.button !== 0) return;
        if (item.kind === 'menu') this.openSub(item, false);
        else this.activate(item);
      });
      popup.append(row);
    });
    document.body.append(popup);
  }

  // ---- Check marks ------------------------------------------------------------------------

  updateChecks() {
    const marks = this.marks ? this.marks() : null;
    const mark = (item) => marks.charCodeAt(item.treeIndex) - 48;
    for (const item of this.checkItems) {
      const on = marks ? (mark(item) & 1) !== 0 : !!this.isChecked(item.name);
      if (item.checked === on) continue;
      item.checked = on;
      item.element.setAttribute('aria-checked', String(on));
      item.element.dataset.checked = String(on);
      item.checkElement.textContent = on ? '\u2713' : '';
    }
    for (const item of this.greyItems) {
      const on = marks ? (mark(item) & 2) !== 0 : !!this.isEnabled(item.name);
      if (item.enabled === on) continue;
      item.enabled = on;
      item.element.classList.toggle('disabled', !on);
      item.element.setAttribute('aria-disabled', String(!on));
      item.element.dataset.enabled = String(on);
    }
  }

  // Whether the item named name can be chosen now (a greyed one cannot).
  enabled(name) {
    const item = this.greyItems.find((i) => i.name === name);
    return !item || item.enabled;
  }

  // ---- Opening and closing --------------------------------------------------------------------

  get isOpen() {
    return this.stack.length > 0;
  }

  openTop(menu, byKeyboard) {
    this.closeAll(true);
    this.keyboardMode = false;
    this.barIndex = menu.index;
    menu.element.classList.add('open');
    menu.element.setAttribute('aria-expanded', 'true');
    const r = menu.element.getBoundingClientRect();
    this.showPopup(menu, r.left, r.bottom);
    this.stack.push({ node: menu, active: -1 });
    if (byKeyboard) this.setActive(0, this.step(menu, -1, 1));
    this.onOpenChange(true);
  }

  openSub(item, byKeyboard) {
    const level = this.levelOf(item.parent);
    if (level < 0) return;
    this.closeFrom(level + 1);
    this.setActive(level, item.index);
    const r = item.element.getBoundingClientRect();
    item.element.classList.add('open');
    this.showPopup(item, r.right - 2, r.top - 3, r.left);
    this.stack.push({ node: item, active: -1 });
    if (byKeyboard) this.setActive(level + 1, this.step(item, -1, 1));
  }

  showPopup(menu, x, y, leftAlternative) {
    const p = menu.popup;
    p.hidden = false;
    p.style.left = '0px';
    p.style.top = '0px';
    const w = p.offsetWidth, h = p.offsetHeight;
    const vw = document.documentElement.clientWidth, vh = document.documentElement.clientHeight;
    if (x + w > vw) x = leftAlternative !== undefined ? leftAlternative - w + 2 : vw - w;
    if (y + h > vh) y = Math.max(0, vh - h);
    p.style.left = `${Math.max(0, x)}px`;
    p.style.top = `${Math.max(0, y)}px`;
  }

  levelOf(menu) {
    return this.stack.findIndex((s) => s.node === menu);
  }

  closeFrom(level) {
    while (this.stack.length > level) {
      const s = this.stack.pop();
      s.node.popup.hidden = true;
      s.node.element.classList.remove('open');
      s.node.element.setAttribute('aria-expanded', 'false');
      for (const c of s.node.children) c.element?.classList.remove('active');
    }
  }

  closeAll(keepOpenState) {
    const was = this.isOpen || this.keyboardMode;
    this.closeFrom(0);
    this.keyboardMode = false;
    this.barIndex = -1;
    for (const t of this.titles) t.classList.remove('active');
    if (was && !keepOpenState) this.onOpenChange(false);
  }

  setActive(level, index) {
    const s = this.stack[level];
    if (!s) return;
    for (const c of s.node.children) c.element?.classList.remove('active');
    s.active = index;
    const item = s.node.children[index];
    if (item) item.element.classList.add('active');
  }

  hoverItem(item) {
    const level = this.levelOf(item.parent);
    if (level < 0) return;
    if (!usable(item)) return;
    if (item.kind === 'menu') {
      if (this.stack[level + 1]?.node !== item) this.openSub(item, false);
      return;
    }
    this.closeFrom(level + 1);
    this.setActive(level, item.index);
  }

  activate(item) {
    // A greyed item does nothing and its menu stays open, as on the desktop.
    if (item.enabled === false) return;
    this.closeAll();
    this.onCommand(item.name);
  }

  // The next usable child of menu after index in direction dir, wrapping; -1 if none.
  step(menu, index, dir) {
    const n = menu.children.length;
    for (let k = 1; k <= n; k++) {
      const i = (((index + dir * k) % n) + n) % n;
      const c = menu.children[i];
      if (usable(c) && !c.element.hidden && c.enabled !== false) return i;
    }
    return -1;
  }

  visibleTitles() {
    return this.root.children.filter((m) => m.visible !== false);
  }

  neighbourTitle(index, dir) {
    const titles = this.visibleTitles();
    const at = titles.findIndex((m) => m.index === index);
    return titles[(at + dir + titles.length) % titles.length];
  }

  enterKeyboardMode(index) {
    this.closeAll(true);
    this.keyboardMode = true;
    this.barIndex = index;
    this.titles[index].classList.add('active');
    this.onOpenChange(true);
  }

  // ---- Keyboard ----------------------------------------------------------------------------

  // Returns true when the menu bar took the key.
  keyDown(e) {
    const letter = /^Key[A-Z]$/.test(e.code) ? e.code.slice(3).toLowerCase()
                 : /^Digit[0-9]$/.test(e.code) ? e.code.slice(5) : '';
    if (e.key === 'Alt') {
      this.altAlone = !e.repeat;
      return false;
    }
    this.altAlone = false;
    if (e.altKey && !e.ctrlKey && !e.metaKey && letter) {
      const menu = this.visibleTitles().find((m) => m.key === letter);
      if (menu) {
        this.openTop(menu, true);
        return true;
      }
      if (!this.isOpen && !this.keyboardMode) return false;
    }
    if (this.isOpen) return this.keyInPopup(e, letter);
    if (this.keyboardMode) return this.keyInBar(e, letter);
    return false;
  }

  keyUp(e) {
    if (e.key !== 'Alt') return false;
    const alone = this.altAlone;
    this.altAlone = false;
    if (!alone) return false;
    // Alt pressed and released alone: into or out of the bar's keyboard mode.
    if (this.isOpen || this.keyboardMode) this.closeAll();
    else this.enterKeyboardMode(this.visibleTitles()[0].index);
    return true;
  }

  keyInBar(e, letter) {
    const top = this.root.children[this.barIndex];
    switch (e.key) {
      case 'ArrowLeft':
      case 'ArrowRight': {
        const next = this.neighbourTitle(this.barIndex, e.key === 'ArrowLeft' ? -1 : 1);
        this.enterKeyboardMode(next.index);
        return true;
      }
      case 'ArrowDown':
      case 'ArrowUp':
      case 'Enter':
      case ' ':
        this.openTop(top, true);
        return true;
      case 'Escape':
        this.closeAll();
        return true;
      case 'Tab':
        this.closeAll();
        return false;
      default: {
        if (!letter) return true;
        const menu = this.visibleTitles().find((m) => m.key === letter);
        if (menu) this.openTop(menu, true);
        return true;
      }
    }
  }

  keyInPopup(e, letter) {
    const level = this.stack.length - 1;
    const s = this.stack[level];
    const menu = s.node;
    switch (e.key) {
      case 'ArrowDown':
      case 'ArrowUp': {
        const i = this.step(menu, s.active < 0 && e.key === 'ArrowUp' ? 0 : s.active,
                            e.key === 'ArrowDown' ? 1 : -1);
        if (i >= 0) this.setActive(level, i);
        return true;
      }
      case 'Home':
      case 'End': {
        const i = e.key === 'Home' ? this.step(menu, -1, 1) : this.step(menu, 0, -1);
        if (i >= 0) this.setActive(level, i);
        return true;
      }
      case 'ArrowRight': {
        const item = menu.children[s.active];
        if (item && item.kind === 'menu') this.openSub(item, true);
        else this.openTop(this.neighbourTitle(this.stack[0].node.index, 1), true);
        return true;
      }
      case 'ArrowLeft':
        if (level > 0) this.closeFrom(level);
        else this.openTop(this.neighbourTitle(menu.index, -1), true);
        return true;
      case 'Enter':
      case ' ': {
        const item = menu.children[s.active];
        if (!item) return true;
        if (item.kind === 'menu') this.openSub(item, true);
        else this.activate(item);
        return true;
      }
      case 'Escape':
        if (level > 0) this.closeFrom(level);
        else this.enterKeyboardMode(menu.index);
        return true;
      case 'Tab':
        return true;
      default: {
        if (!letter) return true;
        // One item with the key runs; several take the highlight in turn.
        const matches = menu.children.filter((c) => usable(c) && !c.element.hidden && c.key === letter);
        if (matches.length === 1) {
          const item = matches[0];
          if (item.kind === 'menu') this.openSub(item, true);
          else this.activate(item);
        } else if (matches.length > 1) {
          const next = matches.find((c) => c.index > s.active) || matches[0];
          this.setActive(level, next.index);
        }
        return true;
      }
    }
  }

  installGlobalHandlers() {
    // A press outside the menus closes them and goes no further (as a popup's click-away).
    document.addEventListener('pointerdown', (e) => {
      if (!this.isOpen && !this.keyboardMode) return;
      const t = e.target;
      if (t instanceof Element && (t.closest('.popup') || t.closest('.mb-title'))) return;
      const wasOpen = this.isOpen;
      this.closeAll();
      if (wasOpen) {
        e.stopPropagation();
        e.preventDefault();
      }
    }, true);
    window.addEventListener('blur', () => this.closeAll());
  }
}
