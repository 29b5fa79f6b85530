// Small helpers shared by the page's modules.

// Units: a CSS pixel is 1/96 inch; a twip 1/1440 inch (so 15 twips to the pixel); a point 1/72 inch.
export const mmToPx = (mm) => Math.round((mm * 96) / 25.4);
export const twipsToPx = (twips) => Math.round(twips / 15);
export const ptToPx = (pt) => (pt * 96) / 72;

// The bridge hands JSON as text; an embind value or plain object is taken as it is.
export function parsed(value) {
  if (typeof value === 'string') return JSON.parse(value);
  return value;
}

export function asArray(value) {
  if (value == null) return [];
  if (typeof value === 'string') return JSON.parse(value);
  return Array.from(value);
}

// Colours come as '#rrggbb'; a number is the engine's 0x00BBGGRR.
export function cssColor(c) {
  if (typeof c === 'number') {
    const r = c & 255, g = (c >> 8) & 255, b = (c >> 16) & 255;
    return `rgb(${r}, ${g}, ${b})`;
  }
  return c || 'transparent';
}

// The engine's texts break lines with CR LF; text boxes show lines.
export const crLfToLines = (text) => (text || '').replace(/\r\n|\r/g, '\n');

export function el(tag, props = {}, ...children) {
  const e = document.createElement(tag);
  for (const [k, v] of Object.entries(props)) {
    if (k === 'name') e.dataset.name = v;
    else if (k === 'class') e.className = v;
    else if (k === 'text') e.textContent = v;
    else if (k === 'style') Object.assign(e.style, v);
    else if (k.startsWith('on')) e.addEventListener(k.slice(2), v);
    else if (k in e && typeof v !== 'string') e[k] = v;
    else e.setAttribute(k, v);
  }
  for (const c of children) if (c != null) e.append(c);
  return e;
}

// A caption with an access key: "&File" → File with F underlined; "&&" is a literal "&".
// Returns the element's content and the key (lower case, or '').
export function accessCaption(caption) {
  const frag = document.createDocumentFragment();
  let key = '';
  let text = '';
  for (let i = 0; i < caption.length; i++) {
    const c = caption[i];
    if (c === '&' && i + 1 < caption.length) {
      const next = caption[++i];
      if (next === '&') {
        text += '&';
        continue;
      }
      if (text) frag.append(text);
      text = '';
      if (!key) key = next.toLowerCase();
      frag.append(el('u', { text: next }));
      continue;
    }
    text += c;
  }
  if (text) frag.append(text);
  return { content: frag, key };
}

// Places an element at a rectangle in CSS pixels.
export function place(e, left, top, width, height) {
  const s = e.style;
  s.left = `${left}px`;
  s.top = `${top}px`;
  s.width = `${Math.max(0, width)}px`;
  s.height = `${Math.max(0, height)}px`;
}

// A download of bytes or text under a file name.
export function download(fileName, data, type) {
  const blob = data instanceof Blob ? data : new Blob([data], { type });
  const url = URL.createObjectURL(blob);
  const a = el('a', { href: url, download: fileName, style: { display: 'none' } });
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
}

export const baseName = (path) => String(path).split('/').pop();
