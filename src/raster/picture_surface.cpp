#include "raster/picture_surface.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "raster/circle.h"
#include "raster/legend.h"
#include "raster/polyline.h"
#include "raster/thin_line.h"
#include "raster/wide_line.h"

namespace horodisk::raster {

namespace {

// Labels are aliased: a glyph pixel is painted when the font covers at least half of it.
// So printing a label again over itself changes nothing, and erasing it in the background
// colour leaves no fringe.
constexpr std::uint8_t kGlyphThreshold = 128;
// Labels are far fewer (times the phases a desktop label takes): only a bound.
constexpr std::size_t kMaxMasks = 2048;

int Round(double v) {
    return static_cast<int>(std::lround(v));
}

// Floor division by 64 of a position in 1/64 pixel.
std::int64_t FloorDiv64(std::int64_t v) {
    return v >= 0 ? v / 64 : -((-v + 63) / 64);
}

// The buffer grows by at least half again, so a window dragged larger reallocates a few
// times rather than at every step.
std::size_t GrownCapacity(std::size_t count) {
    constexpr std::size_t kPage = 4096 / sizeof(std::uint32_t);
    const std::size_t grown = std::max(count, count + count / 2);
    return (grown + kPage - 1) / kPage * kPage;
}

}  // namespace

void PictureSurface::Reshape(const Geometry& g) {
    // The label masks depend on the font's size only; a window resized at one resolution
    // keeps them.
    if (g.labelPx != geometry_.labelPx) masks_.clear();
    geometry_ = g;
    geometry_.width = std::max(1, g.width);
    geometry_.height = std::max(1, g.height);
    kx_ = g.pxPerMmX;
    ky_ = g.pxPerMmY;
    // The buffer only grows, and in steps: a resize reuses pages already mapped rather than
    // faulting in fresh ones (a window dragged larger asks for a new size many times a
    // second).
    const std::size_t count = static_cast<std::size_t>(pictureWidth()) * pictureHeight();
    if (count > capacity_) {
        pixels_.reset();
        capacity_ = GrownCapacity(count);
        pixels_.reset(new std::uint32_t[capacity_]);
    }
    wholeCanvas_ = {pixels_.get(), pictureWidth(), pictureHeight(), pictureWidth()};
    canvas_ = wholeCanvas_;
    under_.clear();
    underBox_ = {};
    dirty_.Clear();
    keptW_ = keptH_ = 0;
}

void PictureSurface::Resize(const Geometry& g) {
    Reshape(g);
    Clear();
}

void PictureSurface::ResizeForRedraw(const Geometry& g) {
    Reshape(g);
}

bool PictureSurface::ResizeKeeping(const Geometry& g) {
    if (!pixels_ || g.pxPerMmX != geometry_.pxPerMmX || g.pxPerMmY != geometry_.pxPerMmY ||
        g.ratio != geometry_.ratio || g.labelPx != geometry_.labelPx)
        return false;
    const int oldW = pictureWidth(), oldH = pictureHeight();
    const int newW = std::max(1, g.width), newH = std::max(1, g.height);
    const int keptW = std::min(oldW, newW), keptH = std::min(oldH, newH);
    const std::size_t count = static_cast<std::size_t>(newW) * newH;
    if (count > capacity_) {
        // Outgrown: the kept rows go over to the new buffer.
        const std::size_t capacity = GrownCapacity(count);
        std::unique_ptr<std::uint32_t[]> grown(new std::uint32_t[capacity]);
        for (int y = 0; y < keptH; ++y)
            std::copy_n(pixels_.get() + static_cast<std::size_t>(y) * oldW, keptW,
                        grown.get() + static_cast<std::size_t>(y) * newW);
        pixels_ = std::move(grown);
        capacity_ = capacity;
    } else if (newW > oldW) {
        // Rows move to later places: the last first, so none is overwritten before it moved.
        for (int y = keptH - 1; y > 0; --y)
            std::copy_backward(pixels_.get() + static_cast<std::size_t>(y) * oldW,
                               pixels_.get() + static_cast<std::size_t>(y) * oldW + keptW,
                               pixels_.get() + static_cast<std::size_t>(y) * newW + keptW);
    } else if (newW < oldW) {
        for (int y = 1; y < keptH; ++y)
            std::copy_n(pixels_.get() + static_cast<std::size_t>(y) * oldW, keptW,
                        pixels_.get() + static_cast<std::size_t>(y) * newW);
    }
    Geometry at = g;
    at.width = newW;
    at.height = newH;
    Reshape(at);
    // Right of the kept part, then below it.
    ClearBox(keptW, 0, newW, keptH);
    ClearBox(0, keptH, newW, newH);
    keptW_ = keptW;
    keptH_ = keptH;
    return true;
}

void PictureSurface::ClearBox(int x0, int y0, int x1, int y1) {
    if (x1 <= x0 || y1 <= y0) return;
    canvas_ = wholeCanvas_.Clipped(x0, y0, x1, y1);
    Fill(canvas_, PixelOf(format_, back_));
    DrawLegend();
    canvas_ = wholeCanvas_;
    AddDirty(x0, y0, x1, y1);
}

void PictureSurface::SetPresentation(const PresentationLook& look) {
    look_ = look;
    masks_.clear();  // the labels' size follows the look
}

double PictureSurface::SmoothPx() const {
    return std::max(1.0, (drawWidth_ > 1 ? look_.markMm : look_.lineMm) * kx_);
}

int PictureSurface::PenPx() const {
    return std::max(1, Round(drawWidth_ * geometry_.ratio));
}

PictureSurface::PixelBox PictureSurface::DeviceBox(float x0, float y0, float x1, float y1) const {
    const double ax = std::min(x0, x1) * kx_, bx = std::max(x0, x1) * kx_;
    const double ay = std::min(y0, y1) * ky_, by = std::max(y0, y1) * ky_;
    PixelBox b;
    b.x0 = static_cast<int>(std::clamp(std::floor(ax), 0.0, double(pictureWidth())));
    b.y0 = static_cast<int>(std::clamp(std::floor(ay), 0.0, double(pictureHeight())));
    b.x1 = static_cast<int>(std::clamp(std::ceil(bx), double(b.x0), double(pictureWidth())));
    b.y1 = static_cast<int>(std::clamp(std::ceil(by), double(b.y0), double(pictureHeight())));
    return b;
}

void PictureSurface::DrawLegend() {
    // Edges at whole device pixels (the painter's fills of fractional rectangles round them
    // the same way); clipped to the repair box by the canvas.
    const double r = geometry_.ratio;
    const auto px = [r](int logicalPx) { return Round(logicalPx * r); };
    if (canvas_.left >= px(legend::kWidth) || canvas_.top >= px(legend::kHeight)) return;
    FillRect(canvas_, 0, 0, px(legend::kWidth), px(legend::kHeight),
             PixelOf(format_, RGB(0, 0, 0)));
    int x = legend::kFirstColumn;
    const bool own = look_.on && !look_.legend.empty();
    const std::size_t n = own ? look_.legend.size() : std::size(legend::kSwatches);
    for (std::size_t k = 0; k < n; ++k) {
        const Color c = own ? look_.legend[k] : legend::kSwatches[k];
        FillRect(canvas_, px(x), px(legend::kSwatchTop), px(x + legend::kSwatchWidth),
                 px(legend::kSwatchTop + legend::kSwatchHeight), PixelOf(format_, c));
        x += legend::kSwatchWidth + legend::kSwatchGap;
    }
}

void PictureSurface::Clear() {
    Fill(canvas_, PixelOf(format_, back_));
    DrawLegend();
    AddDirty(0, 0, pictureWidth(), pictureHeight());
}

void PictureSurface::PSet(float x, float y) {
    if (look_.on) {
        // A dot of the stroke's width, anti-aliased like the strokes.
        const PointF at{x, y};
        const double w = SmoothPx();
        smooth_.Polyline(canvas_, forePixel_, &at, 1, kx_, ky_, w);
        AddDirty(x * kx_ - w, y * ky_ - w, x * kx_ + w, y * ky_ + w);
        curX_ = x, curY_ = y;
        return;
    }
    // A dot of DrawWidth whole logical pixels around the pixel that holds the point,
    // covering the same device pixels at any pixel ratio.
    const double r = geometry_.ratio;
    const int w = std::max(1, drawWidth_);
    const double lx = std::floor(x * kx_ / r) - (w - 1) / 2;
    const double ly = std::floor(y * ky_ / r) - (w - 1) / 2;
    const int x0 = Round(lx * r), y0 = Round(ly * r);
    const int x1 = std::max(x0 + 1, Round((lx + w) * r));
    const int y1 = std::max(y0 + 1, Round((ly + w) * r));
    FillRect(canvas_, x0, y0, x1, y1, forePixel_);
    AddDirty(x0, y0, x1, y1);
    curX_ = x, curY_ = y;
}

void PictureSurface::LineTo(float x, float y) {
    const double ax = curX_ * kx_, ay = curY_ * ky_, bx = x * kx_, by = y * ky_;
    if (look_.on) {
        const PointF piece[] = {{curX_, curY_}, {x, y}};
        const double w = SmoothPx();
        smooth_.Polyline(canvas_, forePixel_, piece, 2, kx_, ky_, w);
        AddDirty(std::min(ax, bx) - w, std::min(ay, by) - w, std::max(ax, bx) + w,
                 std::max(ay, by) + w);
        curX_ = x, curY_ = y;
        return;
    }
    const int pen = PenPx();
    if (pen == 1)
        ThinStroker(canvas_, forePixel_)
            .Line(ax, ay, bx, by, ThinStroker::kCapBegin | ThinStroker::kCapEnd);
    else
        WideStroker(canvas_, forePixel_, pen).Line(ax, ay, bx, by);
    AddDirty(std::min(ax, bx) - pen, std::min(ay, by) - pen, std::max(ax, bx) + pen,
             std::max(ay, by) + pen);
    curX_ = x, curY_ = y;
}

void PictureSurface::Polyline(const PointF* points, std::size_t count) {
    if (count == 0) return;
    if (count == 1) return PSet(points[0].x, points[0].y);
    if (look_.on) {
        const double w = SmoothPx();
        smooth_.Polyline(canvas_, forePixel_, points, count, kx_, ky_, w);
        float x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
        for (std::size_t i = 1; i < count; ++i) {
            x0 = std::min(x0, points[i].x), x1 = std::max(x1, points[i].x);
            y0 = std::min(y0, points[i].y), y1 = std::max(y1, points[i].y);
        }
        AddDirty(x0 * kx_ - w, y0 * ky_ - w, x1 * kx_ + w, y1 * ky_ + w);
        curX_ = points[count - 1].x;
        curY_ = points[count - 1].y;
        return;
    }
    StrokePolyline(canvas_, forePixel_, points, count, kx_, ky_, PenPx(), dirty_, pictureWidth(),
                   pictureHeight());
    curX_ = points[count - 1].x;
    curY_ = points[count - 1].y;
}

void PictureSurface::Circle(float cx, float cy, float radius) {
    const double x = cx * kx_, y = cy * ky_;
    const double rx = std::abs(radius * kx_), ry = std::abs(radius * ky_);
    if (look_.on) {
        const double w = SmoothPx();
        smooth_.Ring(canvas_, forePixel_, x, y, rx, ry, w);
        AddDirty(x - rx - w - 1, y - ry - w - 1, x + rx + w + 1, y + ry + w + 1);
        return;
    }
    const int pen = PenPx();
    StrokeEllipse(canvas_, forePixel_, x, y, rx, ry, pen);
    AddDirty(x - rx - pen, y - ry - pen, x + rx + pen, y + ry + pen);
}

const GlyphMask& PictureSurface::MaskOf(std::string_view text, int phase64) {
    auto key = std::make_tuple(bold_, phase64, std::string(text));
    if (const auto found = masks_.find(key); found != masks_.end()) return found->second;
    if (masks_.size() >= kMaxMasks) masks_.clear();
    GlyphMask& mask = masks_[key];
    if (!glyphs_ || !glyphs_->Render(text, bold_, LabelPx(), phase64, mask) ||
        mask.coverage.size() != static_cast<std::size_t>(mask.w) * mask.h)
        mask = {};  // no font: the label is left out
    return mask;
}

void PictureSurface::Print(std::string_view text) {
    // The text's top-left corner at the current position: its baseline one ascent below.
    const double x = curX_ * kx_, y = curY_ * ky_;
    std::int64_t originX = 0;
    int phase = 0;
    if (origin_ == TextOrigin::Fixed64) {
        // Truncated to 1/64 as the desktop's font engine takes a position.
        const auto fx = static_cast<std::int64_t>(x * 64);
        originX = FloorDiv64(fx);
        phase = static_cast<int>(fx - originX * 64);
    } else {
        originX = Round(x);
    }
    const GlyphMask& mask = MaskOf(text, phase);
    if (mask.coverage.empty()) return;
    const double baselineY = y + mask.ascent;
    const std::int64_t baseline = origin_ == TextOrigin::Fixed64
                                      ? FloorDiv64(static_cast<std::int64_t>(baselineY * 64) + 32)
                                      : Round(baselineY);
    const std::int64_t left = originX - mask.originX, top = baseline - mask.baseline;
    const std::int64_t j0 = std::max<std::int64_t>(0, canvas_.top - top);
    const std::int64_t j1 = std::min<std::int64_t>(mask.h, canvas_.height - top);
    const std::int64_t i0 = std::max<std::int64_t>(0, canvas_.left - left);
    const std::int64_t i1 = std::min<std::int64_t>(mask.w, canvas_.width - left);
    for (std::int64_t j = j0; j < j1; ++j) {
        const std::uint8_t* a = &mask.coverage[static_cast<std::size_t>(j * mask.w)];
        std::uint32_t* row = canvas_.Row(static_cast<int>(top + j)) + left;
        if (look_.on) {
            // Presentation labels are blended: they are taken away by repairs, never by
            // printing them again in the background colour.
            for (std::int64_t i = i0; i < i1; ++i)
                if (a[i]) row[i] = Blend(row[i], forePixel_, a[i]);
            continue;
        }
        for (std::int64_t i = i0; i < i1; ++i)
            if (a[i] >= kGlyphThreshold) row[i] = forePixel_;
    }
    AddDirty(static_cast<double>(left), static_cast<double>(top),
             static_cast<double>(left + mask.w), static_cast<double>(top + mask.h));
}

void PictureSurface::BeginRepair(float x0, float y0, float x1, float y1) {
    const PixelBox b = DeviceBox(x0, y0, x1, y1);
    canvas_ = wholeCanvas_.Clipped(b.x0, b.y0, b.x1, b.y1);
    Fill(canvas_, PixelOf(format_, back_));
    AddDirty(b.x0, b.y0, b.x1, b.y1);
    DrawLegend();
}

void PictureSurface::EndRepair() {
    canvas_ = wholeCanvas_;
}

bool PictureSurface::KeepUnder(float x0, float y0, float x1, float y1) {
    underBox_ = DeviceBox(x0, y0, x1, y1);
    under_.clear();
    if (underBox_.Empty()) return false;
    const int w = underBox_.x1 - underBox_.x0;
    under_.resize(static_cast<std::size_t>(w) * (underBox_.y1 - underBox_.y0));
    std::uint32_t* to = under_.data();
    for (int y = underBox_.y0; y < underBox_.y1; ++y, to += w)
        std::copy_n(wholeCanvas_.Row(y) + underBox_.x0, w, to);
    return true;
}

bool PictureSurface::PutBackUnder() {
    if (under_.empty()) return false;
    const int w = underBox_.x1 - underBox_.x0;
    const std::uint32_t* from = under_.data();
    for (int y = underBox_.y0; y < underBox_.y1; ++y, from += w)
        std::copy_n(from, w, wholeCanvas_.Row(y) + underBox_.x0);
    AddDirty(underBox_.x0, underBox_.y0, underBox_.x1, underBox_.y1);
    under_.clear();
    return true;
}

}  // namespace horodisk::raster
