// web.export_compare: File > Export Picture gives the same pictures in both front ends. The
// steps of export/export.json run in the desktop program (desktop/session_player.cpp,
// offscreen, its Export Picture dialog answered) and in the page; then the two SVGs agree
// element by element (kind, stroke colour and width, geometry to 0.01 mm, the labels'
// text), and the PNGs (300 dpi) and the PDFs (rendered by poppler's pdftoppm) agree in size
// and pixel by pixel within one pixel, away from the labels, whose fonts differ.
//   node export_compare.test.mjs --site DIR --player web_session_player --work DIR
import { spawnSync } from 'node:child_process';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { check, checkEqual, openApp, runTest } from './lib/app.mjs';
import { decodePng } from './lib/png.mjs';
import { darkDifferences, elementDifferences, svgElements, textBoxes } from './lib/picture_compare.mjs';
import { playSession } from './lib/session.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const PDF_DPI = 150;

function run(cmd, args) {
  const r = spawnSync(cmd, args, { encoding: 'utf8' });
  if (r.status !== 0) throw new Error(`${cmd} ${args.join(' ')}: ${r.error ?? r.stderr}`);
  return r.stdout;
}

// The page's size in points and its picture at PDF_DPI, without smoothing (as the PNGs).
function renderPdf(file) {
  const size = /Page size:\s+([\d.]+) x ([\d.]+) pts/.exec(run('pdfinfo', [file]));
  const stem = file.replace(/\.pdf$/, '');
  run('pdftoppm', ['-r', String(PDF_DPI), '-aa', 'no', '-aaVector', 'no', '-png', '-singlefile', file, stem]);
  return { points: [Number(size[1]), Number(size[2])], picture: decodePng(readFileSync(`${stem}.png`)) };
}

function comparePictures(desk, page, boxes, what) {
  if (!checkEqual([page.width, page.height], [desk.width, desk.height], `${what}: size in pixels`)) return;
  const d = darkDifferences(desk, page, boxes);
  console.log(`  ${what}: ${d.dark} dark pixels on the desktop; ${d.missing} missing and ${d.extra} extra in the page`);
  check(d.dark > 1000, `${what}: the desktop's picture is nearly empty`);
  check(d.missing === 0 && d.extra === 0, `${what}: ${d.missing + d.extra} pixels differ by more than one pixel; the first at ${d.first}`);
}

await runTest('web.export_compare', async ({ context, url, args, work }) => {
  if (!args.player) throw new Error('--player <web_session_player> is required');
  const deskDir = path.join(work, 'desktop');
  const played = spawnSync(args.player, [path.join(here, 'export', 'export.json'), deskDir],
                           { encoding: 'utf8', env: { QT_QPA_PLATFORM: 'offscreen', ...process.env } });
  if (played.status !== 0) throw new Error(`the desktop player failed (${played.status}): ${played.stderr}`);
  const desk = JSON.parse(readFileSync(path.join(deskDir, 'result.json'), 'utf8'));
  checkEqual(desk.error, '', 'the desktop player');
  const deskFile = (f) => readFileSync(path.join(deskDir, 'exports', f));

  const page = await openApp(context, url, { surface: desk.surface });
  const result = await playSession(page, desk.steps);
  checkEqual(result.error, '', 'the page could not play every step');
  checkEqual(result.messages, desk.messages, 'the messages');
  const pageDir = path.join(work, 'page');
  mkdirSync(pageDir, { recursive: true });
  for (const [name, bytes] of Object.entries(result.downloads)) writeFileSync(path.join(pageDir, name), bytes);

  // SVG: element by element.
  const deskSvg = svgElements(deskFile('pic.svg').toString('utf8'));
  const pageSvg = svgElements(result.downloads['pic.svg'].toString('utf8'));
  const strokes = new Set(pageSvg.elements.map((e) => e.stroke ?? e.fill));
  check(pageSvg.elements.length > 5, `the page's SVG has ${pageSvg.elements.length} elements`);
  check(!strokes.has(undefined), 'an element of the page\'s SVG without a colour');
  const differences = elementDifferences(deskSvg, pageSvg);
  check(differences.length === 0, `the SVGs differ:\n    ${differences.slice(0, 12).join('\n    ')}`);

  // PNG: 300 dpi, pixel by pixel.
  const deskPng = decodePng(deskFile('pic.png'));
  const pagePng = decodePng(result.downloads['pic.png']);
  comparePictures(deskPng, pagePng, textBoxes(deskSvg, 300 / 25.4), 'PNG');

  // PDF: the same page size; its picture as the desktop's.
  const deskPdf = renderPdf(path.join(deskDir, 'exports', 'pic.pdf'));
  const pagePdf = renderPdf(path.join(pageDir, 'pic.pdf'));
  check(deskPdf.points.every((v, i) => Math.abs(v - pagePdf.points[i]) < 0.01),
        `the PDF's page ${pagePdf.points.join(' x ')} pt, desktop ${deskPdf.points.join(' x ')} pt`);
  check(result.downloads['pic.pdf'].every((b) => b < 0x80), 'the page\'s PDF is not ASCII');
  comparePictures(deskPdf.picture, pagePdf.picture, textBoxes(deskSvg, PDF_DPI / 25.4), 'PDF');
});
