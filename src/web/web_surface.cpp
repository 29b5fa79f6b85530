#include "web/web_surface.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <string>

// Rasterises text in the page's sans-serif font on an OffscreenCanvas (or a canvas element)
// and writes its alpha, w x h bytes, to `out` when it holds `capacity` bytes. info receives
// w, h, pad, the baseline's row and the font's ascent (as doubles). Returns w * h, or -1
// without a canvas (Node.js): the label is then left out.
// clang-format off
EM_JS(int, hd_text_mask, (const char* text, int bold, double sizePx, std::uint8_t* out,
                          int capacity, double* info), {
    var canvas = Module.hdTextCanvas;
    if (!canvas) {
        if (typeof OffscreenCanvas !== 'undefined') canvas = new OffscreenCanvas(1, 1);
        else if (typeof document !== 'undefined') canvas = document.createElement('canvas');
        else return -1;
        Module.hdTextCanvas = canvas;
    }
    var g = canvas.getContext('2d', {willReadFrequently: true});
    if (!g) return -1;
    var font = (bold ? 'bold ' : "") + sizePx + 'px sans-serif';
    var s = UTF8ToString(text);
    g.font = font;
    var m = g.measureText(s);
    // The font's ascent, as the desktop places text by QFontMetrics::ascent.
    var ascent = m.fontBoundingBoxAscent, descent = m.fontBoundingBoxDescent;
    if (ascent === undefined) ascent = 0.905 * sizePx, descent = 0.212 * sizePx;
    var pad = Math.ceil(sizePx / 4) + 1;
    var right = Math.max(m.width, m.actualBoundingBoxRight || 0);
    var baseline = pad + Math.ceil(ascent);
    var w = Math.ceil(right) + 2 * pad, h = baseline + Math.ceil(descent) + pad;
    HEAPF64[(info >> 3) + 0] = w;
    HEAPF64[(info >> 3) + 1] = h;
    HEAPF64[(info >> 3) + 2] = pad;
    HEAPF64[(info >> 3) + 3] = baseline;
    HEAPF64[(info >> 3) + 4] = ascent;
    if (w * h > capacity) return w * h;
    if (canvas.width < w) canvas.width = w;
    if (canvas.height < h) canvas.height = h;
    g.clearRect(0, 0, w, h);
    g.font = font;  // a resized canvas forgets its state
    g.textBaseline = 'alphabetic';
    g.fillStyle = '#ffffff';
    g.fillText(s, pad, baseline);
    var d = g.getImageData(0, 0, w, h).data;
    for (var i = 0, n = w * h; i < n; ++i) HEAPU8[out + i] = d[4 * i + 3];
    return w * h;
});
// clang-format on

namespace horodisk {

namespace {

// The label font: 8.25-point sans-serif, as the desktop's (8.25 pt = 11 CSS pixels).
constexpr double kLabelPointSize = 8.25;

int Round(double v) {
    return static_cast<int>(std::lround(v));
}

}  // namespace

bool WebGlyphs::Render(std::string_view text, bool bold, double sizePx, int,
                       raster::GlyphMask& out) {
    const std::string s(text);
    double info[5] = {};
    out.coverage.resize(1024);
    int need = hd_text_mask(s.c_str(), bold, sizePx, out.coverage.data(),
                            static_cast<int>(out.coverage.size()), info);
    if (need > static_cast<int>(out.coverage.size())) {
        out.coverage.resize(static_cast<std::size_t>(need));
        need = hd_text_mask(s.c_str(), bold, sizePx, out.coverage.data(), need, info);
    }
    if (need < 0 || need > static_cast<int>(out.coverage.size())) return false;
    out.w = static_cast<int>(info[0]);
    out.h = static_cast<int>(info[1]);
    out.originX = static_cast<int>(info[2]);
    out.baseline = static_cast<int>(info[3]);
    out.ascent = info[4];
    out.coverage.resize(static_cast<std::size_t>(need));
    return true;
}

void WebSurface::Rebuild(double cssWidth, double cssHeight, double ratio) {
    cssWidth_ = std::max(cssWidth, 1.0);
    cssHeight_ = std::max(cssHeight, 1.0);
    Geometry g;
    g.ratio = ratio > 0 ? ratio : 1;
    g.pxPerMmX = g.pxPerMmY = 96 / 25.4 * g.ratio;
    g.width = std::max(1, Round(cssWidth_ * g.ratio));
    g.height = std::max(1, Round(cssHeight_ * g.ratio));
    g.labelPx = kLabelPointSize * 96 / 72 * g.ratio;
    Resize(g);
}

bool WebSurface::TakeDirty(int& x0, int& y0, int& x1, int& y1) {
    const raster::DirtyBox& d = dirty();
    if (d.empty) return false;
    x0 = std::max(0, static_cast<int>(std::floor(d.x0)) - 1);
    y0 = std::max(0, static_cast<int>(std::floor(d.y0)) - 1);
    x1 = std::min(width(), static_cast<int>(std::ceil(d.x1)) + 1);
    y1 = std::min(height(), static_cast<int>(std::ceil(d.y1)) + 1);
    ClearDirty();
    return x1 > x0 && y1 > y0;
}

}  // namespace horodisk
