#include "web/web_surface.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>

#include "raster/circle.h"
#include "raster/polyline.h"
#include "raster/thin_line.h"
#include "raster/wide_line.h"
#include "view/legend.h"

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
// Labels are aliased, as the desktop draws them (QFont::NoAntialias): a glyph pixel is
// painted when the browser covers at least half of it. So printing a label again over
// itself changes nothing, and erasing it in the background colour leaves no fringe.
constexpr std::uint8_t kGlyphThreshold = 128;
constexpr std::size_t kMaxMasks = 2048;

// An opaque pixel in ImageData's byte order: R, G, B, A in memory. Color is 0x00BBGGRR,
// which is exactly that order in a little-endian word once the alpha byte is set.
constexpr std::uint32_t WebPixel(Color c) {
    return 0xFF000000u | (c & 0x00FFFFFFu);
}

int Round(double v) {
    return static_cast<int>(std::lround(v));
}

}  // namespace

void WebSurface::Rebuild(double cssWidth, double cssHeight, double ratio) {
    cssWidth_ = std::max(cssWidth, 1.0);
    cssHeight_ = std::max(cssHeight, 1.0);
    ratio_ = ratio > 0 ? ratio : 1;
    kx_ = ky_ = 96 / 25.4 * ratio_;
    const int w = std::max(1, Round(cssWidth_ * ratio_));
    const int h = std::max(1, Round(cssHeight_ * ratio_));
    pixels_.assign(static_cast<std::size_t>(w) * h, WebPixel(back_));
    wholeCanvas_ = {pixels_.data(), w, h, w};
    canvas_ = wholeCanvas_;
    repairing_ = false;
    masks_.clear();
    dirty_.Clear();
    Clear();
}

// ---- Dirty tracking (device pixels) ---------------------------------------------------------

void WebSurface::addDirty(double x0, double y0, double x1, double y1) {
    dirty_.Add(canvas_, x0, y0, x1, y1);
}

bool WebSurface::allDirty() const {
    return dirty_.Covers(width(), height());
}

bool WebSurface::TakeDirty(int& x0, int& y0, int& x1, int& y1) {
    if (dirty_.empty) return false;
    x0 = std::max(0, static_cast<int>(std::floor(dirty_.x0)) - 1);
    y0 = std::max(0, static_cast<int>(std::floor(dirty_.y0)) - 1);
    x1 = std::min(width(), static_cast<int>(std::ceil(dirty_.x1)) + 1);
    y1 = std::min(height(), static_cast<int>(std::ceil(dirty_.y1)) + 1);
    dirty_.Clear();
    return x1 > x0 && y1 > y0;
}

// ---- Drawing --------------------------------------------------------------------------------

int WebSurface::penPx() const {
    return std::max(1, Round(drawWidth_ * ratio_));
}

std::uint32_t WebSurface::forePixel() const {
    return WebPixel(fore_);
}

void WebSurface::drawLegend() {
    // Edges at whole device pixels; clipped to the repair box by the canvas.
    const auto px = [this](int cssPx) { return Round(cssPx * ratio_); };
    raster::FillRect(canvas_, 0, 0, px(legend::kWidth), px(legend::kHeight),
                     WebPixel(RGB(0, 0, 0)));
    int x = legend::kFirstColumn;
    for (Color c : legend::kSwatches) {
        raster::FillRect(canvas_, px(x), px(legend::kSwatchTop), px(x + legend::kSwatchWidth),
                         px(legend::kSwatchTop + legend::kSwatchHeight), WebPixel(c));
        x += legend::kSwatchWidth + legend::kSwatchGap;
    }
}

void WebSurface::Clear() {
    raster::Fill(canvas_, WebPixel(back_));
    drawLegend();
    addDirty(0, 0, width(), height());
}

void WebSurface::PSet(float x, float y) {
    // A dot of DrawWidth whole CSS pixels around the pixel that holds the point, covering
    // the same device pixels at any pixel ratio (as the desktop's).
    const int w = std::max(1, drawWidth_);
    const double lx = std::floor(x * kx_ / ratio_) - (w - 1) / 2;
    const double ly = std::floor(y * ky_ / ratio_) - (w - 1) / 2;
    const int x0 = Round(lx * ratio_), y0 = Round(ly * ratio_);
    const int x1 = std::max(x0 + 1, Round((lx + w) * ratio_));
    const int y1 = std::max(y0 + 1, Round((ly + w) * ratio_));
    raster::FillRect(canvas_, x0, y0, x1, y1, forePixel());
    addDirty(x0, y0, x1, y1);
    curX_ = x, curY_ = y;
}

void WebSurface::LineTo(float x, float y) {
    const double ax = curX_ * kx_, ay = curY_ * ky_, bx = x * kx_, by = y * ky_;
    if (penPx() == 1) {
        raster::ThinStroker(canvas_, forePixel())
            .Line(ax, ay, bx, by, raster::ThinStroker::kCapBegin | raster::ThinStroker::kCapEnd);
    } else {
        raster::WideStroker(canvas_, forePixel(), penPx()).Line(ax, ay, bx, by);
    }
    const double m = penPx();
    addDirty(std::min(ax, bx) - m, std::min(ay, by) - m, std::max(ax, bx) + m,
             std::max(ay, by) + m);
    curX_ = x, curY_ = y;
}

void WebSurface::Polyline(const PointF* points, std::size_t count) {
    if (count == 0) return;
    if (count == 1) return PSet(points[0].x, points[0].y);
    raster::StrokePolyline(canvas_, forePixel(), points, count, kx_, ky_, penPx(), dirty_, width(),
                           height());
    curX_ = points[count - 1].x;
    curY_ = points[count - 1].y;
}

void WebSurface::Circle(float cx, float cy, float radius) {
    const double x = cx * kx_, y = cy * ky_;
    const double rx = std::abs(radius * kx_), ry = std::abs(radius * ky_);
    raster::StrokeEllipse(canvas_, forePixel(), x, y, rx, ry, penPx());
    const double m = penPx();
    addDirty(x - rx - m, y - ry - m, x + rx + m, y + ry + m);
}

const WebSurface::TextMask& WebSurface::MaskOf(std::string_view text) {
    auto key = std::make_pair(bold_, std::string(text));
    auto found = masks_.find(key);
    if (found != masks_.end()) return found->second;
    if (masks_.size() >= kMaxMasks) masks_.clear();  // labels are far fewer: only a bound
    TextMask& mask = masks_[key];
    const double sizePx = kLabelPointSize * 96 / 72 * ratio_;
    double info[5] = {};
    mask.alpha.resize(1024);
    int need = hd_text_mask(key.second.c_str(), bold_, sizePx, mask.alpha.data(),
                            static_cast<int>(mask.alpha.size()), info);
    if (need > static_cast<int>(mask.alpha.size())) {
        mask.alpha.resize(static_cast<std::size_t>(need));
        need = hd_text_mask(key.second.c_str(), bold_, sizePx, mask.alpha.data(), need, info);
    }
    if (need < 0 || need > static_cast<int>(mask.alpha.size())) {
        mask.alpha.clear();
        return mask;  // no text without a canvas
    }
    mask.w = static_cast<int>(info[0]);
    mask.h = static_cast<int>(info[1]);
    mask.pad = static_cast<int>(info[2]);
    mask.baseline = static_cast<int>(info[3]);
    mask.ascent = info[4];
    mask.alpha.resize(static_cast<std::size_t>(need));
    return mask;
}

void WebSurface::Print(std::string_view text) {
    const TextMask& mask = MaskOf(text);
    if (mask.alpha.empty()) return;
    // The text's top-left corner at the current position: its baseline one ascent below,
    // both at whole device pixels.
    const int left = Round(curX_ * kx_) - mask.pad;
    const int top = Round(curY_ * ky_ + mask.ascent) - mask.baseline;
    const std::uint32_t pixel = forePixel();
    for (int j = 0; j < mask.h; ++j) {
        const int y = top + j;
        if (y < canvas_.top || y >= canvas_.height) continue;
        const std::uint8_t* a = &mask.alpha[static_cast<std::size_t>(j) * mask.w];
        std::uint32_t* row = canvas_.Row(y);
        for (int i = 0; i < mask.w; ++i) {
            const int x = left + i;
            if (a[i] >= kGlyphThreshold && x >= canvas_.left && x < canvas_.width) row[x] = pixel;
        }
    }
    addDirty(left, top, left + mask.w, top + mask.h);
}

void WebSurface::BeginRepair(float x0, float y0, float x1, float y1) {
    // The device pixels the rectangle touches, on the picture.
    const double ax = std::min(x0, x1) * kx_, bx = std::max(x0, x1) * kx_;
    const double ay = std::min(y0, y1) * ky_, by = std::max(y0, y1) * ky_;
    repairX0_ = std::clamp(static_cast<int>(std::floor(ax)), 0, width());
    repairY0_ = std::clamp(static_cast<int>(std::floor(ay)), 0, height());
    repairX1_ = std::clamp(static_cast<int>(std::ceil(bx)), repairX0_, width());
    repairY1_ = std::clamp(static_cast<int>(std::ceil(by)), repairY0_, height());
    canvas_ = wholeCanvas_.Clipped(repairX0_, repairY0_, repairX1_, repairY1_);
    raster::Fill(canvas_, WebPixel(back_));
    drawLegend();
    addDirty(repairX0_, repairY0_, repairX1_, repairY1_);
    repairing_ = true;
}

void WebSurface::EndRepair() {
    canvas_ = wholeCanvas_;
    repairing_ = false;
}

}  // namespace horodisk
