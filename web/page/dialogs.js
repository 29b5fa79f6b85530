// Message boxes, the Export Picture dialog, printing, the delivery of exported pictures and
// the beep.
import { baseName, download, el } from './util.js';

// ---- Message box ------------------------------------------------------------------------------

// Modal boxes with OK, one at a time (a second waits for the first). While one is shown the
// rest of the page takes no input. When the last closes, the callbacks queued with
// afterMessages run (the file window takes the keyboard back that way).
export class MessageBoxes {
  constructor() {
    this.queue = [];
    this.after = [];
    this.overlay = el('div', { class: 'modal-overlay message-overlay' });
    this.box = el('div', { class: 'window message-box', name: 'MessageBox', role: 'alertdialog', 'aria-modal': 'true' });
    this.title = el('div', { class: 'titlebar' }, el('span', { class: 'title', text: 'Horodisk' }));
    this.icon = el('div', { class: 'message-icon', text: '\u2716' });
    this.text = el('div', { class: 'message-text', name: 'MessageText' });
    this.ok = el('button', { type: 'button', class: 'command message-ok', name: 'MessageOk', text: 'OK' });
    this.ok.addEventListener('click', () => this.close());
    this.box.append(this.title, el('div', { class: 'message-body' }, this.icon, this.text),
                    el('div', { class: 'message-buttons' }, this.ok));
    this.overlay.append(this.box);
    this.overlay.hidden = true;
    this.overlay.addEventListener('keydown', (e) => {
      if (e.key === 'Enter' || e.key === 'Escape' || e.key === ' ') {
        e.preventDefault();
        e.stopPropagation();
        this.close();
      } else if (e.key === 'Tab') {
        e.preventDefault();
        this.ok.focus();
      }
    });
    document.body.append(this.overlay);
  }

  get visible() {
    return !this.overlay.hidden;
  }

  show(text, critical) {
    this.queue.push({ text: String(text), critical: !!critical });
    if (!this.visible) this.next();
  }

  next() {
    const m = this.queue.shift();
    if (!m) return;
    this.returnFocus = this.returnFocus || document.activeElement;
    this.text.textContent = m.text;
    this.icon.hidden = !m.critical;
    this.overlay.hidden = false;
    this.ok.focus();
  }

  close() {
    if (!this.visible) return;
    this.overlay.hidden = true;
    if (this.queue.length) return this.next();
    const back = this.returnFocus;
    this.returnFocus = null;
    if (back && back.isConnected && typeof back.focus === 'function') back.focus();
    const after = this.after.splice(0);
    for (const f of after) f();
  }

  // Runs f once no box is shown (now, when none is).
  afterMessages(f) {
    if (this.visible) this.after.push(f);
    else f();
  }
}

// ---- Export Picture dialog ----------------------------------------------------------------------

const KINDS = [
  { label: 'SVG picture (*.svg)', suffix: 'svg' },
  { label: 'PDF document (*.pdf)', suffix: 'pdf' },
  { label: 'PNG picture, 300 dpi (*.png)', suffix: 'png' },
];

export class ExportDialog {
  // onChosen(fileName, withLog): the name as typed, with the chosen type's extension when it has none.
  constructor(onChosen) {
    this.onChosen = onChosen;
    this.overlay = el('div', { class: 'modal-overlay' });
    this.box = el('div', { class: 'window export-dialog', name: 'ExportDialog', role: 'dialog', 'aria-modal': 'true' });
    this.name = el('input', { type: 'text', name: 'ExportFileName', value: 'picture.svg', spellcheck: false, autocomplete: 'off' });
    this.kind = el('select', { name: 'ExportType' }, ...KINDS.map((k, i) => el('option', { value: String(i), text: k.label })));
    this.withLog = el('input', { type: 'checkbox', name: 'ExportWithLog' });
    this.ok = el('button', { type: 'button', class: 'command', name: 'ExportOk', text: 'OK' });
    this.cancel = el('button', { type: 'button', class: 'command', name: 'ExportCancel', text: 'Cancel' });
    this.kind.addEventListener('change', () => {
      // The type chosen gives the name its extension.
      const k = KINDS[this.kind.value];
      const v = this.name.value;
      const dot = v.lastIndexOf('.');
      const stem = dot > 0 && KINDS.some((x) => v.slice(dot + 1).toLowerCase() === x.suffix) ? v.slice(0, dot) : v;
      this.name.value = `${stem || 'picture'}.${k.suffix}`;
    });
    this.ok.addEventListener('click', () => this.accept());
    this.cancel.addEventListener('click', () => this.close());
    this.box.append(
      el('div', { class: 'titlebar' }, el('span', { class: 'title', text: 'Export Picture' })),
      el('div', { class: 'export-body' },
        el('label', { class: 'export-row' }, el('span', { text: 'File name:' }), this.name),
        el('label', { class: 'export-row' }, el('span', { text: 'Save as type:' }), this.kind),
        el('label', { class: 'export-row export-check' }, this.withLog,
          el('span', { text: 'Put the construction log beside the picture' })),
        el('div', { class: 'export-note', text: 'The picture is downloaded by the browser.' })),
      el('div', { class: 'dialog-buttons' }, this.ok, this.cancel));
    this.overlay.append(this.box);
    this.overlay.hidden = true;
    this.overlay.addEventListener('keydown', (e) => {
      if (e.key === 'Escape') {
        e.preventDefault();
        e.stopPropagation();
        this.close();
      } else if (e.key === 'Enter' && e.target !== this.cancel) {
        e.preventDefault();
        e.stopPropagation();
        this.accept();
      }
    });
    document.body.append(this.overlay);
  }

  get visible() {
    return !this.overlay.hidden;
  }

  show() {
    this.returnFocus = document.activeElement;
    this.overlay.hidden = false;
    this.name.focus();
    const v = this.name.value, dot = v.lastIndexOf('.');
    this.name.setSelectionRange(0, dot > 0 ? dot : v.length);
  }

  close() {
    this.overlay.hidden = true;
    if (this.returnFocus?.isConnected) this.returnFocus.focus();
  }

  accept() {
    let name = baseName(this.name.value.trim());
    if (!name) return;
    if (!/\.[^.]+$/.test(name)) name += `.${KINDS[this.kind.value].suffix}`;
    this.close();
    this.onChosen(name, this.withLog.checked);
  }
}

// ---- Pictures: download, PNG at 300 dpi ------------------------------------------------------------

let crcTable = null;
function crc32(bytes) {
  if (!crcTable) {
    crcTable = new Uint32Array(256);
    for (let n = 0; n < 256; n++) {
      let c = n;
      for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
      crcTable[n] = c >>> 0;
    }
  }
  let c = 0xffffffff;
  for (const b of bytes) c = crcTable[(c ^ b) & 255] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

// The PNG with a pHYs chunk saying dpi (after IHDR, which is the first chunk).
function withResolution(png, dpi) {
  const ppm = Math.round(dpi / 0.0254);
  const chunk = new Uint8Array(4 + 4 + 9 + 4);
  const v = new DataView(chunk.buffer);
  v.setUint32(0, 9);
  chunk.set([0x70, 0x48, 0x59, 0x73], 4); // "pHYs"
  v.setUint32(8, ppm);
  v.setUint32(12, ppm);
  chunk[16] = 1; // unit: metre
  v.setUint32(17, crc32(chunk.subarray(4, 17)));
  const ihdrEnd = 8 + 4 + 4 + 13 + 4;
  const out = new Uint8Array(png.length + chunk.length);
  out.set(png.subarray(0, ihdrEnd), 0);
  out.set(chunk, ihdrEnd);
  out.set(png.subarray(ihdrEnd), ihdrEnd + chunk.length);
  return out;
}

// The SVG drawn at dpi into a PNG (a Blob).
export async function rasterise(svgText, widthMm, heightMm, dpi = 300) {
  // Whole pixels as the desktop's picture takes them; its lines are drawn without
  // smoothing, so the browser draws this one without it too.
  const dotsPerMm = dpi / 25.4;
  const w = Math.max(1, Math.ceil(widthMm * dotsPerMm));
  const h = Math.max(1, Math.ceil(heightMm * dotsPerMm));
  const crisp = svgText.replace('<svg ', '<svg shape-rendering="crispEdges" ');
  const url = URL.createObjectURL(new Blob([crisp], { type: 'image/svg+xml' }));
  try {
    const img = new Image();
    img.decoding = 'sync';
    await new Promise((resolve, reject) => {
      img.onload = resolve;
      img.onerror = () => reject(new Error('the picture could not be drawn'));
      img.src = url;
    });
    const canvas = document.createElement('canvas');
    canvas.width = w;
    canvas.height = h;
    const g = canvas.getContext('2d');
    g.fillStyle = '#ffffff';
    g.fillRect(0, 0, w, h);
    g.drawImage(img, 0, 0, w, h);
    const blob = await new Promise((resolve) => canvas.toBlob(resolve, 'image/png'));
    if (!blob) throw new Error('the picture could not be encoded');
    const png = new Uint8Array(await blob.arrayBuffer());
    return new Blob([withResolution(png, dpi)], { type: 'image/png' });
  } finally {
    URL.revokeObjectURL(url);
  }
}

// host.deliverPicture: the picture goes to the user as a download.
export function deliverPicture(fileName, format, svgText, widthMm, heightMm, onError) {
  const name = baseName(fileName);
  if (format === 'svg') {
    download(name, svgText, 'image/svg+xml');
    return;
  }
  if (format === 'pdf') {
    // The engine's PDF is ASCII: its text is its bytes.
    download(name, new Blob([svgText], { type: 'application/pdf' }));
    return;
  }
  if (format === 'png') {
    const done = rasterise(svgText, widthMm, heightMm, 300).then((blob) => download(name, blob));
    window.horodisk && (window.horodisk.lastDelivery = done);
    done.catch(() => onError('File Error'));
    return;
  }
  onError('File Error');
}

// ---- Printing ------------------------------------------------------------------------------------

// host.print may be called once per page during one command; the pages are printed together
// once the command has returned.
export class PrintSpooler {
  constructor() {
    this.pages = [];
  }

  add(svgText, widthMm, heightMm) {
    this.pages.push({ svgText, widthMm, heightMm });
    if (this.pages.length === 1) setTimeout(() => this.flush(), 0);
  }

  flush() {
    const pages = this.pages.splice(0);
    if (!pages.length) return;
    const frame = el('iframe', { class: 'print-frame', name: 'PrintFrame', title: 'Printed pages' });
    const body = pages.map((p) => `<div class="page" style="width:${p.widthMm}mm;height:${p.heightMm}mm">${p.svgText}</div>`).join('');
    frame.srcdoc = `<!DOCTYPE html><html><head><meta charset="utf-8"><title>Horodisk</title><style>
@page { size: A4; margin: 0 }
html, body { margin: 0; padding: 0; background: white; }
.page { overflow: hidden; break-after: page; page-break-after: always; }
.page:last-child { break-after: auto; page-break-after: auto; }
.page > svg { display: block; width: 100%; height: 100%; }
</style></head><body>${body}</body></html>`;
    frame.addEventListener('load', () => {
      const w = frame.contentWindow;
      const remove = () => setTimeout(() => frame.remove(), 1000);
      w.addEventListener('afterprint', remove);
      try {
        w.focus();
        w.print();
      } catch {
        remove();
      }
      // Browsers without afterprint (or a headless one) drop the frame after a while.
      setTimeout(() => frame.remove(), 60000);
    }, { once: true });
    document.body.append(frame);
    window.horodisk && (window.horodisk.lastPrint = pages);
  }
}

// ---- Beep ----------------------------------------------------------------------------------------

let audio = null;
export function beep() {
  try {
    audio = audio || new (window.AudioContext || window.webkitAudioContext)();
    const t = audio.currentTime;
    const osc = audio.createOscillator();
    const gain = audio.createGain();
    osc.type = 'square';
    osc.frequency.value = 880;
    gain.gain.setValueAtTime(0.05, t);
    gain.gain.exponentialRampToValueAtTime(0.0001, t + 0.12);
    osc.connect(gain).connect(audio.destination);
    osc.start(t);
    osc.stop(t + 0.13);
  } catch {
    // no sound: nothing
  }
}
