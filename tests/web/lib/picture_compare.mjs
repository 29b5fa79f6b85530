// Exported pictures of the two front ends side by side: the drawing elements of an SVG
// with the style each inherits (in millimetres), and the dark pixels of two pictures
// compared within a pixel, away from the labels' text (each front end has its own fonts).

const attrsOf = (text) => Object.fromEntries([...text.matchAll(/([\w:-]+)="([^"]*)"/g)].map((m) => [m[1], m[2]]));
const INHERITED = ['stroke', 'stroke-width', 'fill', 'vector-effect'];

// { widthMm, heightMm, elements: [{ kind, stroke, strokeWidth, fill, effect, ...geometry in mm }] }
export function svgElements(svg) {
  const root = attrsOf(svg.match(/<svg\b[^>]*>/)[0]);
  const widthMm = parseFloat(root.width), heightMm = parseFloat(root.height);
  const [, , vw] = root.viewBox.split(/[\s,]+/).map(Number);
  const k = widthMm / vw;
  const elements = [];
  const stack = [{}];
  for (const m of svg.matchAll(/<(\/?)([\w:]+)\b([^>]*?)(\/?)>([^<]*)/g)) {
    const [, close, tag, body, selfClose, after] = m;
    if (close) {
      if (tag === 'g') stack.pop();
      continue;
    }
    const a = { ...stack.at(-1), ...attrsOf(body) };
    if (tag === 'g' && !selfClose) {
      stack.push(Object.fromEntries(INHERITED.filter((n) => n in a).map((n) => [n, a[n]])));
      continue;
    }
    const style = { stroke: a.stroke, strokeWidth: a['stroke-width'], effect: a['vector-effect'] ?? 'none' };
    if (tag === 'circle') {
      elements.push({ kind: 'circle', ...style, cx: a.cx * k, cy: a.cy * k, r: a.r * k });
    } else if (tag === 'polyline') {
      const pts = a.points.trim().split(/\s+/).map((p) => p.split(',').map((v) => Number(v) * k))
        .filter((p, i, all) => i === 0 || p[0] !== all[i - 1][0] || p[1] !== all[i - 1][1]);
      elements.push({ kind: 'polyline', ...style, points: pts });
    } else if (tag === 'text') {
      elements.push({ kind: 'text', fill: a.fill, x: a.x * k, y: a.y * k, text: after });
    }
  }
  return { widthMm, heightMm, elements };
}

const near = (a, b, tol) => Math.abs(a - b) <= tol;

// The differences between two element lists (empty when they agree), geometry to tol mm.
export function elementDifferences(desk, page, tol = 0.01, textTol = 1) {
  const out = [];
  if (!near(desk.widthMm, page.widthMm, 0.001) || !near(desk.heightMm, page.heightMm, 0.001))
    out.push(`size ${page.widthMm} x ${page.heightMm} mm, desktop ${desk.widthMm} x ${desk.heightMm}`);
  const kinds = (s) => s.elements.map((e) => e.kind).join(' ');
  if (kinds(desk) !== kinds(page)) {
    out.push(`elements: page ${kinds(page)}; desktop ${kinds(desk)}`);
    return out;
  }
  desk.elements.forEach((d, i) => {
    const p = page.elements[i];
    const what = `element ${i + 1} (${d.kind})`;
    for (const key of ['stroke', 'strokeWidth', 'effect', 'fill'])
      if (d[key] !== p[key]) out.push(`${what}: ${key} ${p[key]}, desktop ${d[key]}`);
    if (d.kind === 'circle' && !['cx', 'cy', 'r'].every((key) => near(d[key], p[key], tol)))
      out.push(`${what}: (${p.cx}, ${p.cy}) r ${p.r}, desktop (${d.cx}, ${d.cy}) r ${d.r}`);
    if (d.kind === 'polyline') {
      if (d.points.length !== p.points.length) out.push(`${what}: ${p.points.length} points, desktop ${d.points.length}`);
      else {
        const j = d.points.findIndex((q, n) => !near(q[0], p.points[n][0], tol) || !near(q[1], p.points[n][1], tol));
        if (j >= 0) out.push(`${what}: point ${j + 1} ${p.points[j]}, desktop ${d.points[j]}`);
      }
    }
    if (d.kind === 'text' && (d.text !== p.text || !near(d.x, p.x, textTol) || !near(d.y, p.y, textTol)))
      out.push(`${what}: "${p.text}" at (${p.x}, ${p.y}), desktop "${d.text}" at (${d.x}, ${d.y})`);
  });
  return out;
}

// Rectangles (pixels) around the labels' text, given by the SVG's text elements.
export function textBoxes(svgInfo, dotsPerMm, sizeMm = 8 * 25.4 / 72) {
  return svgInfo.elements.filter((e) => e.kind === 'text').map((t) => ({
    x0: (t.x - sizeMm * 0.3) * dotsPerMm, x1: (t.x + sizeMm * (0.75 * t.text.length + 0.6)) * dotsPerMm,
    y0: (t.y - sizeMm * 1.3) * dotsPerMm, y1: (t.y + sizeMm * 0.5) * dotsPerMm }));
}

const dark = (pic, x, y) => {
  if (x < 0 || y < 0 || x >= pic.width || y >= pic.height) return false;
  const i = (y * pic.width + x) * 4;
  return pic.data[i] + pic.data[i + 1] + pic.data[i + 2] < 3 * 200;
};

// Dark pixels of one picture with no dark pixel within reach in the other, both ways,
// outside the text boxes: { missing, extra, dark, first }.
export function darkDifferences(desk, page, boxes, reach = 1) {
  const inText = (x, y) => boxes.some((b) => x >= b.x0 && x <= b.x1 && y >= b.y0 && y <= b.y1);
  const hasNear = (pic, x, y) => {
    for (let dy = -reach; dy <= reach; dy++)
      for (let dx = -reach; dx <= reach; dx++) if (dark(pic, x + dx, y + dy)) return true;
    return false;
  };
  let missing = 0, extra = 0, count = 0, first = null;
  for (let y = 0; y < desk.height; y++) {
    for (let x = 0; x < desk.width; x++) {
      if (inText(x, y)) continue;
      const d = dark(desk, x, y), p = dark(page, x, y);
      if (d) count++;
      if (d && !hasNear(page, x, y)) { missing++; first ??= `(${x}, ${y}) dark only on the desktop`; }
      if (p && !hasNear(desk, x, y)) { extra++; first ??= `(${x}, ${y}) dark only in the page`; }
    }
  }
  return { missing, extra, dark: count, first };
}
