// The drawing surface: a canvas as large as the client area, in device pixels, that shows
// the bridge's picture buffer. Only what the engine painted since the last call is copied
// (takeBlit); the whole picture only after a new picture (load, resize).
//
// The picture's bytes stay in WebAssembly memory, in the engine's one buffer (grown by half
// when a resize needs more, reused otherwise). The page keeps one ImageData over them and
// one view of the bridge's blit words, and makes new ones only when the picture moved or
// changed size, or memory grew (which empties every view of the old memory).
export class Picture {
  constructor(canvas) {
    this.canvas = canvas;
    this.g = canvas.getContext('2d', { alpha: false });
    this.image = null;
    this.imageAt = -1;
    this.words = null;
    this.width = 0;
    this.height = 0;
    this.ratio = 1;
  }

  // takeBlit's words: [x0, y0, x1, y1, width, height, address].
  blitWords(app) {
    if (!this.words || this.words.length === 0) this.words = app.blitWords();
    return this.words;
  }

  // The picture's bytes as an ImageData: the one kept while the picture is where the words
  // say, with its size, in the memory there is now.
  imageData(app, words) {
    const [, , , , w, h, at] = words;
    const old = this.image;
    if (old && old.width === w && old.height === h && this.imageAt === at && old.data.byteLength !== 0)
      return old;
    let bytes = app.picture();
    if (!(bytes instanceof Uint8ClampedArray))
      bytes = new Uint8ClampedArray(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    this.image = new ImageData(bytes, w, h);
    this.imageAt = at;
    return this.image;
  }

  // A new picture: the canvas takes its size and the whole of it is shown.
  rebuild(app, ratio) {
    app.takeBlit();
    const words = this.blitWords(app);
    const w = words[4], h = words[5];
    this.ratio = ratio;
    if (this.canvas.width !== w) this.canvas.width = w;
    if (this.canvas.height !== h) this.canvas.height = h;
    // CSS size = device size / ratio, so one picture pixel is one device pixel.
    this.canvas.style.width = `${w / ratio}px`;
    this.canvas.style.height = `${h / ratio}px`;
    this.width = w;
    this.height = h;
    if (w > 0 && h > 0) this.g.putImageData(this.imageData(app, words), 0, 0);
  }

  // Copies what was painted since the last call.
  blitDirty(app) {
    if (!app.takeBlit()) return;
    const words = this.blitWords(app);
    if (words[4] !== this.width || words[5] !== this.height) {
      this.rebuild(app, this.ratio);
      return;
    }
    const x0 = Math.max(0, words[0]), y0 = Math.max(0, words[1]);
    const x1 = Math.min(this.width, words[2]), y1 = Math.min(this.height, words[3]);
    if (x1 <= x0 || y1 <= y0) return;
    this.g.putImageData(this.imageData(app, words), 0, 0, x0, y0, x1 - x0, y1 - y0);
  }

  setPointer(kind) {
    this.canvas.classList.toggle('cross', kind === 'cross');
    document.documentElement.classList.toggle('wait', kind === 'wait');
  }
}
