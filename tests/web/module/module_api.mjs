// web.module_api: the browser module's API under Node.js, without a browser (the page's
// behaviour is web.lesson's and web.cross_front_end's): flow.txt through WebApp, then the
// state, the menu tree, the picture and its dirty boxes, a resize at pixel ratio 2,
// printing, Export Picture (SVG and PNG delivered, PDF refused), saving and opening through
// Emscripten's file system, and Exit, after which events are ignored.
// Usage: node module_api.mjs <site/horodisk.mjs> <flow.txt>
import { readFileSync } from 'node:fs';
import { pathToFileURL } from 'node:url';
import assert from 'node:assert/strict';

const [modulePath, flowPath] = process.argv.slice(2);
const calls = [];
const host = {
  messageBox: (text, critical) => calls.push(['messageBox', text, critical]),
  beep: () => calls.push(['beep']),
  setPointer: (kind) => calls.push(['setPointer', kind]),
  showHelp: () => calls.push(['showHelp']),
  showFileWindow: (mode) => calls.push(['showFileWindow', mode]),
  showExportDialog: () => calls.push(['showExportDialog']),
  exit: () => calls.push(['exit']),
  askSaveChanges: () => calls.push(['askSaveChanges']),
  print: (svg, w, h) => calls.push(['print', svg, w, h]),
  deliverPicture: (name, format, svg, w, h) => calls.push(['deliverPicture', name, format, svg, w, h]),
};
const last = (kind) => calls.filter((c) => c[0] === kind).at(-1);

const { default: createHorodisk } = await import(pathToFileURL(modulePath).href);
const wasmBinary = readFileSync(modulePath.replace(/\.mjs$/, '.wasm'));
const Module = await createHorodisk({ host, wasmBinary });
const app = new Module.WebApp();

for (const line of readFileSync(flowPath, 'utf8').split('\n')) {
  const [op, ...args] = line.trim().split(/\s+/);
  if (!op || op.startsWith('#')) continue;
  if (op === 'load') app.load(+args[0], +args[1], +args[2]);
  else if (op === 'menu') assert.equal(app.menu(args[0]), true, args[0]);
  else if (op === 'move') app.mouseMove(+args[0], +args[1]);
  else if (op === 'click') app.click();
  else if (op === 'text') app.dialogText(+args[0], args[1]);
  else if (op === 'button') app.dialogBut(+args[0]);
  else throw new Error(`unknown step ${op}`);
}
const state = JSON.parse(app.state());

// State
// The flow's records: a segment, a circle, a typed point, a triangle and a distance.
assert.match(state.log, /^Plot A {6}r=[^]*Length  A B  = [^]*Circle   A C    r = [^]*Triangle   A B C [^]*\r\n$/);
assert.ok(/Angle Sum/.test(state.log) && /Area/.test(state.log), state.log);
assert.equal(state.fileMode, 0);
assert.deepEqual(state.colors, { background: '#000000', foreground: '#ffffff' });
assert.equal(state.layout.dialogBox.left, 1);
assert.equal(state.layout.dialogBox.top, 3);
assert.equal(state.layout.copyrightVisible, true);
assert.equal(state.panel.labels.length, 3);
assert.equal(state.panel.texts.length, 3);
assert.equal(state.panel.buttons.length, 2);
assert.match(state.copyrightText, /\S/);
const tree = JSON.parse(app.menuTree());
assert.ok(tree.some((e) => e.name === 'MenuBlue(13)' && e.kind === 'check'));
assert.equal(app.menuChecked('MenuBlue(13)'), true);
assert.equal(app.menu('NoSuchMenu'), false);

// Picture: the legend's first swatch, the black ground, the dirty box
assert.equal(app.pictureWidth(), 800);
assert.equal(app.pictureHeight(), 600);
let px = app.picture();
assert.ok(px instanceof Uint8ClampedArray);
assert.equal(px.length, 800 * 600 * 4);
const at = (x, y) => Array.from(px.subarray((y * app.pictureWidth() + x) * 4, (y * app.pictureWidth() + x) * 4 + 4));
assert.deepEqual(at(22, 5), [255, 0, 0, 255]);
assert.deepEqual(at(20, 5), [0, 0, 0, 255]);
assert.deepEqual(at(795, 595), [0, 0, 0, 255]);
assert.ok(app.takeDirty().length === 4);
assert.deepEqual(app.takeDirty(), []);
app.mouseMove(450, 250); // over point A: marked
const hover = app.takeDirty();
assert.equal(hover.length, 4);
assert.ok(hover[2] - hover[0] < 100 && hover[3] - hover[1] < 100, `small hover box ${hover}`);
app.redrawForBenchmark();
assert.deepEqual(app.takeDirty(), [0, 0, 800, 600]);

// Resize at a pixel ratio of 2
app.resize(640, 480, 2);
assert.equal(app.pictureWidth(), 1280);
assert.equal(app.pictureHeight(), 960);
px = app.picture();
assert.deepEqual(at(2 * 21 + 1, 2 * 2), [255, 0, 0, 255]);
assert.deepEqual(at(2 * 21 - 1, 2 * 2), [0, 0, 0, 255]);

// Printing: an A4 page of SVG, then the success message
assert.equal(app.menu('MenuPrint'), true);
const printed = last('print');
assert.ok(printed, 'host.print was called');
assert.match(printed[1], /^<\?xml[^]*<svg [^]*<circle [^]*<polyline [^]*<\/svg>\n$/);
assert.equal(printed[2], 210);
assert.equal(printed[3], 297);
assert.deepEqual(last('messageBox'), ['messageBox', 'Sketch was successfully sent to your default printer.', false]);

// Export Picture: the dialog, then SVG, PNG and PDF delivered
app.menu('MenuExport');
assert.ok(last('showExportDialog'));
app.exportPicture('/tmp/sketch.svg');
let delivered = last('deliverPicture');
assert.equal(delivered[1], 'sketch.svg');
assert.equal(delivered[2], 'svg');
assert.match(delivered[3], /<rect width="100%" height="100%" fill="#ffffff"\/>/);
app.exportPicture('/tmp/Sketch.PNG');
delivered = last('deliverPicture');
assert.equal(delivered[1], 'Sketch.PNG');
assert.equal(delivered[2], 'png');
const before = calls.length;
app.exportPicture('/tmp/sketch.pdf');
assert.deepEqual(calls.slice(before).filter((c) => c[0] === 'messageBox'), []);
delivered = last('deliverPicture');
assert.equal(delivered[1], 'sketch.pdf');
assert.equal(delivered[2], 'pdf');
assert.match(delivered[3], /^%PDF-1\.4\n[\s\S]*\/MediaBox \[0 0 \d+ \d+\][\s\S]*%%EOF\n$/);

// Files through Emscripten's file system, the help, the file window, Exit
Module.FS.mkdir('/sketches');
app.menu('MenuSave');
assert.deepEqual(last('showFileWindow'), ['showFileWindow', -1]);
assert.equal(app.fileOk('/sketches', 'first', ''), true);
assert.ok(Module.FS.readdir('/sketches').some((n) => n.toLowerCase() === 'first.hdk'));
app.menu('MenuNew');
app.menu('MenuOpen');
assert.deepEqual(last('showFileWindow'), ['showFileWindow', 0]);
const saved = Module.FS.readdir('/sketches').find((n) => n.toLowerCase() === 'first.hdk');
assert.equal(app.fileOk('/sketches', '', saved), true);
app.menu('MenuHelp') || app.menu('mnuHelpContents');
// The log by version: nothing while unchanged, the new lines when it grew, all after a New.
const logged = JSON.parse(app.state());
const shown = logged.logVersion;
assert.equal('log' in JSON.parse(app.stateSince(shown)), false);
app.menu('MenuPlotPointCoord');
app.mouseMove(300, 200);
assert.equal(JSON.parse(app.stateSince(shown)).logVersion, shown, 'a pointer move writes nothing');
app.dialogText(0, '1');
app.dialogText(2, '30');
app.dialogBut(0);
const grown = JSON.parse(app.stateSince(shown));
assert.equal('log' in grown, false);
assert.equal(logged.log + grown.logAppend, JSON.parse(app.state()).log);
// The plotted point is unsaved: New asks first and goes on with the answer No.
app.menu('MenuNew');
assert.ok(last('askSaveChanges'));
assert.equal(JSON.parse(app.state()).changed, true);
app.saveChangesAnswer(1);
assert.equal(JSON.parse(app.stateSince(grown.logVersion)).log, '');
app.menu('MenuExit');
assert.ok(last('exit'));
assert.equal(app.menu('MenuNew'), false);
console.log('PASS: web.module_api');
