// UploadSketch: the chosen sketches go into the folder the file window shows (or the top
// folder), and the first of them is opened as File > Open of that file opens it: the
// engine's Open, then its file window's OK on the file. With the file window open the
// user is choosing there: the upload joins its list and their choice stays. The store
// refuses what is no sketch (not .hdk, too large) with "File Error".
const input = () => document.querySelector('[data-name="UploadSketchInput"]');

// ctx: { store, fileWindow, track(promise), open(then) (File > Open; then() once its file
//        window is open), fileError() }
export function startUpload(ctx) {
  const chooser = input();
  chooser.addEventListener('change', () => {
    const files = [...chooser.files];
    chooser.value = '';
    const folder = ctx.fileWindow.currentFolder;
    const choosing = ctx.fileWindow.isOpen;
    const written = [];
    const stored = ctx.store.upload(files, folder, ctx.fileError, (name) => written.push(name));
    ctx.track(stored);
    // Opened once the store has it (or has said why not: the file is in the folder either way).
    stored.catch(() => {}).then(() => {
      if (!written.length || choosing || ctx.fileWindow.isOpen) return;
      // A changed sketch asks first: the file opens once the answer lets File > Open go on.
      ctx.open(() => ctx.fileWindow.openNamed(folder, written[0]));
    });
  });
}
