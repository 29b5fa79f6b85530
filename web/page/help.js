// The help viewer: a window of its own over the page showing help/horodisk.html, with Back,
// Forward and Contents as on the desktop. Its history is the viewer's own (moves inside the
// document do not go into the page's history).
import { el } from './util.js';

const HELP_URL = 'help/horodisk.html';

export class HelpViewer {
  constructor() {
    this.history = []; // entries: {hash} ('' = the top of the document)
    this.index = -1;
    this.element = el('div', { class: 'window help-viewer', name: 'HelpViewer', role: 'dialog', 'aria-label': 'Horodisk Help' });
    this.back = el('button', { type: 'button', class: 'tool', name: 'HelpBack', text: '\u2190 Back', disabled: true });
    this.forward = el('button', { type: 'button', class: 'tool', name: 'HelpForward', text: 'Forward \u2192', disabled: true });
    this.contents = el('button', { type: 'button', class: 'tool', name: 'HelpContents', text: '\u2302 Contents' });
    this.close = el('button', { type: 'button', class: 'close', name: 'HelpClose', title: 'Close', text: '\u00d7' });
    this.frame = el('iframe', { class: 'help-browser', name: 'HelpBrowser', title: 'Horodisk Help' });
    const titlebar = el('div', { class: 'titlebar' }, el('span', { class: 'title', text: 'Horodisk Help' }), this.close);
    this.element.append(titlebar, el('div', { class: 'toolbar' }, this.back, this.forward, this.contents), this.frame);
    this.element.hidden = true;
    this.back.addEventListener('click', () => this.go(-1));
    this.forward.addEventListener('click', () => this.go(1));
    this.contents.addEventListener('click', () => this.showContents());
    this.close.addEventListener('click', () => this.hide());
    this.frame.addEventListener('load', () => this.loaded());
    makeMovable(this.element, titlebar);
    document.body.append(this.element);
  }

  get visible() {
    return !this.element.hidden;
  }

  // host.showHelp: the viewer at the contents page, in front.
  show() {
    this.element.hidden = false;
    this.element.style.zIndex = String(nextZ());
    this.showContents();
  }

  hide() {
    this.element.hidden = true;
  }

  doc() {
    try {
      return this.frame.contentDocument;
    } catch {
      return null;
    }
  }

  showContents() {
    if (!this.frame.getAttribute('src')) {
      this.pendingTop = true;
      this.frame.src = HELP_URL;
      return;
    }
    this.navigate('', true);
  }

  loaded() {
    const d = this.doc();
    if (!d) return;
    // Links inside the document move in the viewer's history; links out open a new tab.
    d.addEventListener('click', (e) => {
      const a = e.target instanceof d.defaultView.Element ? e.target.closest('a[href]') : null;
      if (!a) return;
      const href = a.getAttribute('href');
      e.preventDefault();
      if (href.startsWith('#')) this.navigate(decodeURIComponent(href.slice(1)), true);
      else window.open(new URL(href, d.baseURI).href, '_blank', 'noopener');
    });
    if (this.pendingTop) {
      this.pendingTop = false;
      this.navigate('', true);
    }
  }

  navigate(hash, push) {
    if (push) {
      const current = this.history[this.index];
      if (!current || current.hash !== hash) {
        this.history.splice(this.index + 1);
        this.history.push({ hash });
        this.index = this.history.length - 1;
      }
    }
    this.scrollTo(hash);
    this.update();
  }

  go(step) {
    const i = this.index + step;
    if (i < 0 || i >= this.history.length) return;
    this.index = i;
    this.scrollTo(this.history[i].hash);
    this.update();
  }

  scrollTo(hash) {
    const d = this.doc();
    if (!d) return;
    const target = hash ? d.getElementById(hash) || d.getElementsByName(hash)[0] : null;
    if (target) target.scrollIntoView({ block: 'start' });
    else d.defaultView.scrollTo(0, 0);
  }

  update() {
    this.back.disabled = this.index <= 0;
    this.forward.disabled = this.index >= this.history.length - 1;
    this.element.dataset.anchor = this.history[this.index]?.hash ?? '';
  }
}

// ---- Windows over the page ------------------------------------------------------------------------

let z = 100;
export const nextZ = () => ++z;

// A window moved by dragging its title bar, kept inside the page.
export function makeMovable(win, handle) {
  handle.addEventListener('pointerdown', (e) => {
    if (e.button !== 0 || e.target.closest('button')) return;
    e.preventDefault();
    const r = win.getBoundingClientRect();
    const dx = e.clientX - r.left, dy = e.clientY - r.top;
    handle.setPointerCapture(e.pointerId);
    const move = (m) => {
      const vw = document.documentElement.clientWidth, vh = document.documentElement.clientHeight;
      const x = Math.min(Math.max(0, m.clientX - dx), Math.max(0, vw - 40));
      const y = Math.min(Math.max(0, m.clientY - dy), Math.max(0, vh - 20));
      win.style.left = `${x}px`;
      win.style.top = `${y}px`;
    };
    const up = () => {
      handle.removeEventListener('pointermove', move);
      handle.removeEventListener('pointerup', up);
      handle.removeEventListener('pointercancel', up);
    };
    handle.addEventListener('pointermove', move);
    handle.addEventListener('pointerup', up);
    handle.addEventListener('pointercancel', up);
  });
  win.addEventListener('pointerdown', () => {
    win.style.zIndex = String(nextZ());
  });
}
