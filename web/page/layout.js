// Every screen: the drawing surface the engine is given, and pinch-zoom and two-finger pan
// of the canvas on touch screens.
//
// The engine sizes the disk by the smaller of the surface's height and the width right of the
// panel's column; on a wide surface it centres the disk in the room right of the log column,
// which widens with the rest (the same rule as the desktop's, in the engine). Where the
// client area is too narrow for a disk as high as it (a phone, a tablet in portrait) the
// engine gets a surface only as tall as the width allows, so that the whole disk is in
// sight; the panel and the log keep their places in the column, the log running on below
// the picture (its whole width below it). Where the disk fits, and on any screen as wide as the desktop's window and
// not in portrait, the surface is the client area, exactly as on the desktop.
//
// Zoom and pan are a CSS transform of the canvas only: the engine's millimetres and the
// picture stay as they are, and pointer positions are mapped back through the transform.
const PX_PER_MM = 96 / 25.4;
const MIN_HEIGHT = 120; // below this a disk is no use: the width is left to cut it off
const MAX_ZOOM = 4;
const DESIGN_WIDTH = 800; // the desktop window's width

// The surface for a client area of w x h css px, with the panel's column panelMm wide.
export function fitSurface(w, h, panelMm) {
  if (!(panelMm > 0)) return { w, h };
  // The disk's right edge: left = panel + 3 mm, diameter = height - 5 mm.
  const diskRight = Math.ceil((panelMm - 2) * PX_PER_MM + h);
  if (w >= diskRight || (w >= DESIGN_WIDTH && w >= h)) return { w, h };
  const fitted = Math.floor(w - (panelMm - 2) * PX_PER_MM) - 1;
  return { w, h: Math.max(Math.min(h, MIN_HEIGHT), Math.min(h, fitted)) };
}

// fitSurface for the client element; a fitted surface also moves the log below it.
export function surfaceFor(client, panelMm) {
  const w = client.clientWidth, h = client.clientHeight;
  const s = fitSurface(w, h, panelMm);
  const fitted = s.h < h;
  client.classList.toggle('fitted', fitted);
  if (fitted) client.style.setProperty('--surface-height', `${s.h}px`);
  else client.style.removeProperty('--surface-height');
  return s;
}

// A pointer event's position on the drawing surface in its own css px (before any zoom).
export function surfacePoint(canvas, e) {
  const r = canvas.getBoundingClientRect();
  const s = canvas.offsetWidth > 0 ? r.width / canvas.offsetWidth : 1;
  return {
    x: (e.clientX - r.left) / s,
    y: (e.clientY - r.top) / s,
    inside: e.clientX >= r.left && e.clientX < r.right && e.clientY >= r.top && e.clientY < r.bottom,
  };
}

// Two fingers on the canvas zoom and pan it; their events never reach the drawing tools,
// so a gesture plots nothing. One finger draws as before. With a twist (twist.js) that
// wants the gesture, the two fingers turn the plane instead.
export class TouchZoom {
  constructor(client, canvas, twist = null) {
    this.client = client;
    this.canvas = canvas;
    this.twist = twist;
    this.twisting = false;
    this.scale = 1;
    this.tx = 0;
    this.ty = 0;
    this.touches = new Map(); // pointerId -> { x, y } (client px)
    this.gesture = null;
    this.inGesture = new Set();
    canvas.style.transformOrigin = '0 0';
    const capture = { capture: true };
    client.addEventListener('pointerdown', (e) => this.down(e), capture);
    client.addEventListener('pointermove', (e) => this.move(e), capture);
    client.addEventListener('pointerup', (e) => this.up(e), capture);
    client.addEventListener('pointercancel', (e) => this.up(e), capture);
  }

  get zoomed() {
    return this.scale !== 1 || this.tx !== 0 || this.ty !== 0;
  }

  // A new picture (a resize) starts unzoomed.
  reset() {
    this.scale = 1;
    this.tx = this.ty = 0;
    this.apply();
  }

  down(e) {
    if (e.pointerType !== 'touch' || e.target !== this.canvas) return;
    this.touches.set(e.pointerId, { x: e.clientX, y: e.clientY });
    if (this.touches.size === 2) {
      // The second finger: a gesture of both, from what they touch now.
      for (const id of this.touches.keys()) this.inGesture.add(id);
      e.stopPropagation();
      if (this.twist && this.twist.wanted()) {
        this.twisting = true;
        this.twist.start(...this.fingers());
        return;
      }
      this.gesture = this.measure();
      this.gesture.scale = this.scale;
      this.gesture.tx = this.tx;
      this.gesture.ty = this.ty;
      e.stopPropagation();
    } else if (this.inGesture.size) {
      e.stopPropagation();
    }
  }

  move(e) {
    if (!this.touches.has(e.pointerId)) return;
    this.touches.set(e.pointerId, { x: e.clientX, y: e.clientY });
    if (!this.inGesture.has(e.pointerId)) return;
    e.stopPropagation();
    if (this.twisting) {
      if (this.touches.size >= 2) this.twist.move(...this.fingers());
      return;
    }
    if (!this.gesture || this.touches.size < 2) return;
    const g = this.gesture, now = this.measure();
    const scale = Math.min(MAX_ZOOM, Math.max(1, g.scale * (now.d / g.d)));
    // The picture's point under the fingers' midpoint stays under it.
    const box = this.client.getBoundingClientRect();
    const cx = (g.mx - box.left - g.tx) / g.scale, cy = (g.my - box.top - g.ty) / g.scale;
    this.scale = scale;
    this.tx = now.mx - box.left - scale * cx;
    this.ty = now.my - box.top - scale * cy;
    this.clamp();
    this.apply();
  }

  up(e) {
    if (!this.touches.delete(e.pointerId)) return;
    if (this.inGesture.has(e.pointerId)) {
      this.inGesture.delete(e.pointerId);
      e.stopPropagation();
    }
    if (this.touches.size < 2) this.gesture = null;
    if (this.twisting && this.touches.size < 2) {
      this.twisting = false;
      this.twist.end();
    }
  }

  // The two fingers on the surface, in its own css px.
  fingers() {
    return [...this.touches.values()].slice(0, 2).map((t) => surfacePoint(this.canvas, { clientX: t.x, clientY: t.y }));
  }

  measure() {
    const [a, b] = [...this.touches.values()];
    return { d: Math.max(1, Math.hypot(a.x - b.x, a.y - b.y)), mx: (a.x + b.x) / 2, my: (a.y + b.y) / 2 };
  }

  // The zoomed picture keeps the client area covered where it can.
  clamp() {
    const w = this.canvas.offsetWidth, h = this.canvas.offsetHeight;
    const cw = this.client.clientWidth, ch = this.client.clientHeight;
    const lo = (view, size) => Math.min(0, view - size * this.scale);
    this.tx = Math.min(0, Math.max(lo(Math.min(cw, w * this.scale), w), this.tx));
    this.ty = Math.min(0, Math.max(lo(Math.min(ch, h * this.scale), h), this.ty));
  }

  apply() {
    this.canvas.style.transform = this.zoomed ? `translate(${this.tx}px, ${this.ty}px) scale(${this.scale})` : '';
  }
}
