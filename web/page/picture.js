// The drawing surface: a canvas as large as the client area, in device pixels, that shows
// the bridge's picture buffer. Only what the engine painted since the last call is copied
// (takeDirty); the whole picture only after a new picture (load, resize).
import { asArray } from './util.js';

export class Picture {
  constructor(canvas) {
    this.canvas = canvas;
    this.g = canvas.getContext('2d', { alpha: false });
    this.image = null;
    this.width = 0;
    this.height = 0;
    this.ratio = 1;
  }

  // The picture's bytes as an ImageData; a new one when the buffer moved (memory grew) or
  // the picture changed size.
  imageData(app) {
    let bytes = app.picture();
    if (!(bytes instanceof Uint8ClampedArray))
      bytes = new Uint8ClampedArray(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    const w = app.pictureWidth(), h = app.pictureHeight();
    const old = this.image;
    if (!old || old.width !== w || old.height !== h || old.data.buffer !== bytes.buffer ||
        old.data.byteOffset !== bytes.byteOffset || old.data.byteLength !== bytes.byteLength)
      this.image = new ImageData(bytes, w, h);
    return this.image;
  }

  // A new picture: the canvas takes its size and the whole of it is shown.
  rebuild(app, ratio) {
    const w = app.pictureWidth(), h = app.pictureHeight();
    this.ratio = ratio;
    if (this.canvas.width !== w) this.canvas.width = w;
    if (this.canvas.height !== h) this.canvas.height = h;
    // CSS size = device size / ratio, so one picture pixel is one device pixel.
    this.canvas.style.width = `${w / ratio}px`;
    this.canvas.style.height = `${h / ratio}px`;
    this.width = w;
    this.height = h;
    app.takeDirty();
    if (w > 0 && h > 0) this.g.putImageData(this.imageData(app), 0, 0);
  }

  // Copies what was painted since the last call.
  blitDirty(app) {
    const d = asArray(app.takeDirty());
    if (d.length < 4) return;
    if (app.pictureWidth() !== this.width || app.pictureHeight() !== this.height) {
      this.rebuild(app, this.ratio);
      return;
    }
    const x0 = Math.max(0, Math.floor(d[0])), y0 = Math.max(0, Math.floor(d[1]));
    const x1 = Math.min(this.width, Math.ceil(d[2])), y1 = Math.min(this.height, Math.ceil(d[3]));
    if (x1 <= x0 || y1 <= y0) return;
    this.g.putImageData(this.imageData(app), 0, 0, x0, y0, x1 - x0, y1 - y0);
  }

  setPointer(kind) {
    this.canvas.classList.toggle('cross', kind === 'cross');
    document.documentElement.classList.toggle('wait', kind === 'wait');
  }
}
