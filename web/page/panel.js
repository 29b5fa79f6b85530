// The controls laid over the drawing: the instruction panel DialogBox, the log Info and the
// about panel CopyrightFrame(0). Each mirrors the part of app.state() it shows.
import { crLfToLines, cssColor, el, mmToPx, place, ptToPx, twipsToPx } from './util.js';

// A frame with its caption in the top border (the desktop's CaptionFrame): the border is
// black, the caption and ground take the frame's colours.
class CaptionFrame {
  constructor(name, fontPt, bold) {
    this.element = el('div', { class: 'frame', name });
    this.border = el('div', { class: 'frame-border' });
    this.caption = el('span', { class: 'frame-caption', name: `${name}.caption` });
    this.element.append(this.border, this.caption);
    const px = ptToPx(fontPt);
    this.element.style.fontSize = `${px}px`;
    this.element.style.fontWeight = bold ? 'bold' : 'normal';
    // The border runs through the middle of the caption line.
    const lineHeight = Math.ceil(px * 1.17);
    this.caption.style.lineHeight = `${lineHeight}px`;
    this.caption.style.height = `${lineHeight}px`;
    this.border.style.top = `${Math.floor(lineHeight / 2)}px`;
  }

  setTitle(text) {
    this.caption.textContent = text;
    this.caption.hidden = !text;
  }

  setColors(fore, back) {
    this.element.style.backgroundColor = back;
    this.caption.style.backgroundColor = back;
    this.caption.style.color = fore;
  }
}

// The largest font size from startPt down to minPt in quarter points at which fits() holds.
function fitFont(e, startPt, minPt, fits) {
  for (let pt = startPt; pt > minPt; pt -= 0.25) {
    e.style.fontSize = `${ptToPx(pt)}px`;
    if (fits()) return;
  }
  e.style.fontSize = `${ptToPx(minPt)}px`;
}

const PANEL_PT = 8.25, SMALLEST_PT = 7;

export class InstructionPanel {
  // onButton(i), onText(i, text)
  constructor(parent, { onButton, onText }) {
    this.frame = new CaptionFrame('DialogBox', PANEL_PT, true);
    this.frame.element.classList.add('condensed');
    parent.append(this.frame.element);
    this.labels = [0, 1, 2].map((i) => el('div', { class: 'label', name: `DialogLab(${i})` }));
    this.texts = [0, 1, 2].map((i) => i === 1
      ? el('textarea', { class: 'multi', name: 'DialogText(1)', readOnly: true, tabIndex: 0, spellcheck: false })
      : el('input', { type: 'text', class: 'line', name: `DialogText(${i})`, spellcheck: false, autocomplete: 'off' }));
    this.buttons = [0, 1].map((i) => el('button', { type: 'button', class: 'command', name: `DialogBut(${i})` }));
    for (const e of [...this.labels, ...this.texts, ...this.buttons]) {
      e.hidden = true;
      this.frame.element.append(e);
    }
    this.texts.forEach((t, i) => {
      if (i !== 1) t.addEventListener('input', () => onText(i, t.value));
    });
    this.buttons.forEach((b, i) => b.addEventListener('click', () => onButton(i)));
    this.shown = { labels: [], texts: [], buttons: [] };
    this.rect = null;
  }

  get defaultButton() {
    return this.buttons[0];
  }

  placeFrame(r) {
    const key = `${r.left},${r.top},${r.width},${r.height}`;
    if (key === this.rect) return;
    this.rect = key;
    place(this.frame.element, mmToPx(r.left), mmToPx(r.top), mmToPx(r.width), mmToPx(r.height));
  }

  mirror(panel) {
    if (panel.caption !== this.caption) {
      this.caption = panel.caption;
      this.frame.setTitle(panel.caption);
    }
    const colors = `${panel.foreColor}/${panel.backColor}`;
    if (colors !== this.colors) {
      this.colors = colors;
      this.frame.setColors(cssColor(panel.foreColor), cssColor(panel.backColor));
    }
    panel.labels.forEach((c, i) => this.mirrorControl(this.labels[i], 'label', c, this.shown.labels, i));
    panel.texts.forEach((c, i) => this.mirrorControl(this.texts[i], i === 1 ? 'multi' : 'line', c, this.shown.texts, i));
    panel.buttons.forEach((c, i) => this.mirrorControl(this.buttons[i], 'button', c, this.shown.buttons, i));
  }

  mirrorControl(e, kind, c, shownList, i) {
    const s = shownList[i] || {};
    const geometry = `${c.left},${c.top},${c.width},${c.height}`;
    const resized = geometry !== s.geometry;
    if (resized) place(e, twipsToPx(c.left), twipsToPx(c.top), twipsToPx(c.width), twipsToPx(c.height));
    if (kind !== 'button' && (c.foreColor !== s.foreColor || c.backColor !== s.backColor)) {
      e.style.color = cssColor(c.foreColor);
      e.style.backgroundColor = cssColor(c.backColor);
    }
    const retexted = c.text !== s.text;
    if (retexted) {
      if (kind === 'label' || kind === 'button') e.textContent = c.text;
      else if (kind === 'multi') e.value = crLfToLines(c.text);
      else if (e.value !== c.text) e.value = c.text; // after an edit the box already holds it
    }
    if (kind === 'label') e.classList.toggle('disabled', !c.enabled);
    else if (e.disabled !== !c.enabled) e.disabled = !c.enabled;
    const becameVisible = e.hidden === c.visible && c.visible;
    if (e.hidden === c.visible) e.hidden = !c.visible;
    // Texts in fixed boxes show whole: the font follows what they hold.
    if (c.visible && (resized || retexted || becameVisible || s.needsFit)) {
      if (kind === 'label') fitFont(e, PANEL_PT, SMALLEST_PT, () => e.scrollHeight <= e.clientHeight && e.scrollWidth <= e.clientWidth);
      if (kind === 'multi') {
        e.wrap = 'off';
        fitFont(e, PANEL_PT, SMALLEST_PT, () => e.scrollWidth <= e.clientWidth);
        e.wrap = 'soft';
      }
    }
    shownList[i] = { geometry, text: c.text, foreColor: c.foreColor, backColor: c.backColor,
                     needsFit: !c.visible && (resized || retexted || s.needsFit) };
  }
}

export class LogView {
  constructor(parent) {
    this.element = el('textarea', { class: 'log condensed', name: 'Info', readOnly: true, spellcheck: false });
    this.element.style.fontSize = `${ptToPx(9.75)}px`;
    parent.append(this.element);
    this.shownVersion = 0; // the engine's log before anything: empty, as the box is
    this.text = '';
    this.tail = '';
    this.rect = null;
  }

  placeAt(r) {
    const key = `${r.left},${r.top},${r.width},${r.height}`;
    if (key === this.rect) return;
    this.rect = key;
    place(this.element, mmToPx(r.left), mmToPx(r.top), mmToPx(r.width), mmToPx(r.height));
  }

  mirrorColors(back, fore) {
    const key = `${back}/${fore}`;
    if (key === this.colors) return;
    this.colors = key;
    this.element.style.backgroundColor = cssColor(back);
    this.element.style.color = cssColor(fore);
  }

  // The log's text as the engine's state brings it: whole, as lines appended to what is
  // shown, or not at all while its version is the one shown.
  get version() {
    return this.shownVersion;
  }

  // A tail (Drag Point's lines while a point is held) shows after the log's lines without
  // being part of them.
  mirror(state) {
    const e = this.element;
    const tail = crLfToLines(state.logTail);
    if (typeof state.log === 'string' || typeof state.logAppend === 'string') {
      if (typeof state.log === 'string') this.text = crLfToLines(state.log);
      else this.text += crLfToLines(state.logAppend);
      this.shownVersion = state.logVersion;
    } else if (tail === this.tail) return;
    this.tail = tail;
    e.value = this.text + tail;
    e.scrollTop = e.scrollHeight;
  }
}

const placeTwips = (e, r) => place(e, twipsToPx(r.left), twipsToPx(r.top), twipsToPx(r.width), twipsToPx(r.height));

// The about panel: its texts and the places of its children (twips inside the frame) come
// from the engine; placesFor(twips) gives the notice's and OK's places in a shortened frame.
export class AboutPanel {
  constructor(parent, onOk, placesFor) {
    this.placesFor = placesFor;
    this.frame = new CaptionFrame('CopyrightFrame(0)', 24, true);
    this.frame.setTitle('Horodisk');
    this.frame.setColors('rgb(128, 0, 128)', 'rgb(192, 192, 192)');
    this.frame.element.classList.add('about');
    this.purpose = el('div', { class: 'label about-purpose', name: 'CopyrightLab(6)' });
    this.version = el('div', { class: 'label about-version', name: 'CopyrightLab(0)' });
    this.notice = el('textarea', { class: 'about-notice', name: 'CopyrightText(1)', readOnly: true, spellcheck: false });
    this.ok = el('button', { type: 'button', class: 'command about-ok', name: 'CopyrigntBut(0)', text: 'OK' });
    this.ok.addEventListener('click', () => onOk());
    this.frame.element.append(this.purpose, this.version, this.notice, this.ok);
    this.frame.element.hidden = true;
    parent.append(this.frame.element);
    this.placed = null;
    this.text = null;
  }

  get visible() {
    return !this.frame.element.hidden;
  }

  // about: the engine's about panel (state.about).
  placeAt(design, clientHeight, visible, about) {
    const fixed = `${JSON.stringify(about.purposeRect)}/${JSON.stringify(about.versionRect)}`;
    if (fixed !== this.fixed) {
      this.fixed = fixed;
      placeTwips(this.purpose, about.purposeRect);
      placeTwips(this.version, about.versionRect);
    }
    let { left, top, width, height } = { left: mmToPx(design.left), top: mmToPx(design.top),
                                         width: mmToPx(design.width), height: mmToPx(design.height) };
    const fullHeight = height;
    if (top + height > clientHeight) height = Math.max(twipsToPx(about.shortestFrame), clientHeight - top);
    const key = `${left},${top},${width},${height}`;
    if (key !== this.placed) {
      this.placed = key;
      place(this.frame.element, left, top, width, height);
      const twips = height >= fullHeight ? about.frameHeight : Math.floor(height * 15);
      const p = this.placesFor(twips);
      placeTwips(this.notice, p.notice);
      this.notice.hidden = !p.noticeShown;
      placeTwips(this.ok, p.ok);
    }
    if (this.frame.element.hidden === visible) this.frame.element.hidden = !visible;
  }

  mirror(about, notice) {
    if (this.purpose.textContent !== about.purpose) this.purpose.textContent = about.purpose;
    if (this.version.textContent !== about.version) this.version.textContent = about.version;
    if (notice === this.text) return;
    this.text = notice;
    this.notice.value = crLfToLines(notice);
  }
}
