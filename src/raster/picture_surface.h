#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/surface.h"
#include "raster/canvas.h"
#include "raster/dirty_box.h"
#include "raster/glyph_source.h"
#include "raster/smooth_line.h"

namespace horodisk::raster {

// How a colour is stored in a pixel word: Qt's ARGB32 (premultiplied or not, for opaque
// pixels alike) holds 0xAARRGGBB; the browser's ImageData holds the bytes R, G, B, A, that
// is 0xAABBGGRR in a little-endian word.
enum class PixelFormat { Argb32, RgbaBytes };

constexpr std::uint32_t PixelOf(PixelFormat format, Color c) {
    return format == PixelFormat::Argb32 ? OpaquePixel(c) : 0xFF000000u | (c & 0x00FFFFFFu);
}

// Where a label's origin lands. The desktop's font engine keeps it to 1/64 pixel (its
// fixed-point positions), its baseline rounded; the browser's labels sit on whole pixels.
enum class TextOrigin { WholePixels, Fixed64 };

// The window's picture, for both front ends: a persistent image in device pixels that every
// drawing operation paints into at once (strokes through the rasteriser, labels as aliased
// masks from the front end's font), with the box painted since it was last shown. A repair
// confines drawing to its box, so the picture can be kept equal to a full redraw.
class PictureSurface : public Surface {
  public:
    // The picture's size in device pixels and its scale; labelPx is the label font's size
    // in device pixels.
    struct Geometry {
        int width = 1, height = 1;
        double pxPerMmX = 96 / 25.4, pxPerMmY = 96 / 25.4;
        double ratio = 1;  // device pixels per logical (window, CSS) pixel
        double labelPx = 11;
    };

    PictureSurface(PixelFormat format, TextOrigin origin, GlyphSource* glyphs)
        : format_(format), origin_(origin), glyphs_(glyphs) {}

    // A new picture of this size, filled with the back colour and the legend, all pending.
    // The pixels stay where they are unless the picture outgrows the buffer.
    void Resize(const Geometry& g);
    // The same for a picture that a full redraw (Clear first) paints next: the words are
    // left as they are, so that a resize fills the picture once rather than twice.
    void ResizeForRedraw(const Geometry& g);
    // A new size at the same scale that keeps what both sizes show: the top-left part
    // stays as it is on the window, the rest is filled with the back colour (and the
    // legend) and is all that is pending. False, changing nothing, at another scale.
    bool ResizeKeeping(const Geometry& g);
    // The top-left part, in device pixels, that the last resize kept (0 x 0 when none).
    int keptWidth() const { return keptW_; }
    int keptHeight() const { return keptH_; }
    // Device pixels the buffer holds without moving.
    std::size_t pixelCapacity() const { return capacity_; }

    // ---- Surface (millimetres, y downward) ---------------------------------------------
    void Clear() override;
    void SetBackColor(Color c) override { back_ = c; }
    void SetForeColor(Color c) override {
        fore_ = c;
        forePixel_ = PixelOf(format_, c);
    }
    void SetDrawWidth(int width) override { drawWidth_ = width; }
    void SetFontBold(bool bold) override { bold_ = bold; }
    // Presentation: strokes anti-aliased at widths scaled with the disk, labels blended.
    void SetPresentation(const PresentationLook& look) override;
    const PresentationLook& presentation() const { return look_; }
    void PSet(float x, float y) override;
    void LineTo(float x, float y) override;
    void Polyline(const PointF* points, std::size_t count) override;
    void Circle(float cx, float cy, float radius) override;
    void SetCurrentXY(float x, float y) override { curX_ = x, curY_ = y; }
    void Print(std::string_view text) override;
    void BeginRepair(float x0, float y0, float x1, float y1) override;
    void EndRepair() override;
    bool KeepUnder(float x0, float y0, float x1, float y1) override;
    bool PutBackUnder() override;

    // ---- The picture ---------------------------------------------------------------------
    const Geometry& pictureGeometry() const { return geometry_; }
    int pictureWidth() const { return geometry_.width; }
    int pictureHeight() const { return geometry_.height; }
    std::uint32_t* pixels() { return pixels_.get(); }
    const std::uint32_t* pixels() const { return pixels_.get(); }
    std::uint32_t PixelAt(int x, int y) const {
        return pixels_[static_cast<std::size_t>(y) * pictureWidth() + x];
    }
    bool bold() const { return bold_; }

    // What was painted since the last ClearDirty, in device pixels.
    const DirtyBox& dirty() const { return dirty_; }
    void ClearDirty() { dirty_.Clear(); }
    void AddDirty(double x0, double y0, double x1, double y1) {
        dirty_.Add(canvas_, x0, y0, x1, y1);
    }

  private:
    // The device pixels a rectangle in millimetres touches, on the picture: [x0, x1) x [y0, y1).
    struct PixelBox {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool Empty() const { return x1 <= x0 || y1 <= y0; }
    };
    PixelBox DeviceBox(float x0, float y0, float x1, float y1) const;
    // The size and scale taken, the buffer made large enough (its words unset past what it
    // held); nothing pending.
    void Reshape(const Geometry& g);
    // Back colour and legend over [x0, x1) x [y0, y1) of the picture, pending.
    void ClearBox(int x0, int y0, int x1, int y1);
    const GlyphMask& MaskOf(std::string_view text, int phase64);
    void DrawLegend();
    int PenPx() const;
    // The presentation view's stroke width in device pixels, never below one.
    double SmoothPx() const;
    double LabelPx() const { return look_.on ? look_.labelMm * ky_ : geometry_.labelPx; }

    const PixelFormat format_;
    const TextOrigin origin_;
    GlyphSource* const glyphs_;

    Geometry geometry_;
    // Not a vector: growing one writes zeros over words the picture fills anyway.
    std::unique_ptr<std::uint32_t[]> pixels_;
    std::size_t capacity_ = 0;
    int keptW_ = 0, keptH_ = 0;
    Canvas wholeCanvas_;
    Canvas canvas_;  // the whole picture, or the rectangle being repaired
    double kx_ = 96 / 25.4, ky_ = 96 / 25.4;

    Color back_ = RGB(0, 0, 0);
    Color fore_ = RGB(255, 255, 255);
    std::uint32_t forePixel_ = PixelOf(format_, fore_);
    int drawWidth_ = 1;
    bool bold_ = false;
    float curX_ = 0, curY_ = 0;

    PresentationLook look_;
    SmoothStroker smooth_;

    DirtyBox dirty_;
    // The label masks for this size of the font, by boldness, phase and text.
    std::map<std::tuple<bool, int, std::string>, GlyphMask> masks_;
    // The pixels KeepUnder copied, row by row, and where they came from.
    std::vector<std::uint32_t> under_;
    PixelBox underBox_;
};

}  // namespace horodisk::raster
