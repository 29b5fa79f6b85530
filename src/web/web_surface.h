#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/surface.h"
#include "raster/canvas.h"
#include "raster/dirty_box.h"

namespace horodisk {

// The browser's drawing surface: a persistent picture in device pixels that every drawing
// operation paints into at once, as the desktop's DrawingSurface does. Strokes go through
// the raster layer; labels are drawn by the browser's own sans-serif font and copied into
// the same pixels, so the buffer is the whole picture and the page only blits it.
//
// The pixel words are written in the byte order of the browser's ImageData (R, G, B, A in
// memory, that is 0xAABBGGRR in a little-endian word): the raster layer only stores the
// word it is given, so no conversion is needed anywhere and the page can put the bytes
// straight into an ImageData.
class WebSurface final : public Surface {
  public:
    // A new picture of cssWidth x cssHeight CSS pixels at this device pixel ratio, filled
    // with the back colour and the legend.
    void Rebuild(double cssWidth, double cssHeight, double ratio);

    // ---- Surface (millimetres, y downward) ---------------------------------------------
    void Clear() override;
    void SetBackColor(Color c) override { back_ = c; }
    void SetForeColor(Color c) override { fore_ = c; }
    void SetDrawWidth(int width) override { drawWidth_ = width; }
    void SetFontBold(bool bold) override { bold_ = bold; }
    void PSet(float x, float y) override;
    void LineTo(float x, float y) override;
    void Polyline(const PointF* points, std::size_t count) override;
    void Circle(float cx, float cy, float radius) override;
    void SetCurrentXY(float x, float y) override { curX_ = x, curY_ = y; }
    void Print(std::string_view text) override;
    void BeginRepair(float x0, float y0, float x1, float y1) override;
    void EndRepair() override;

    // ---- Size ------------------------------------------------------------------------
    // CSS pixels are 1/96 inch: millimetres = CSS pixels * 25.4 / 96.
    double widthMm() const { return cssWidth_ * 25.4 / 96; }
    double heightMm() const { return cssHeight_ * 25.4 / 96; }
    int width() const { return wholeCanvas_.width; }
    int height() const { return wholeCanvas_.height; }
    double ratio() const { return ratio_; }
    bool SameSize(double cssWidth, double cssHeight, double ratio) const {
        return cssWidth == cssWidth_ && cssHeight == cssHeight_ && ratio == ratio_;
    }

    // ---- The picture and what changed in it ------------------------------------------
    const std::uint8_t* bytes() const {
        return reinterpret_cast<const std::uint8_t*>(pixels_.data());
    }
    std::size_t byteCount() const { return pixels_.size() * sizeof(std::uint32_t); }
    std::uint32_t PixelAt(int x, int y) const { return pixels_[y * width() + x]; }
    // The device pixels painted since the last call, widened by a pixel for the
    // rasteriser's rounding and clamped to the picture; false when nothing was painted.
    bool TakeDirty(int& x0, int& y0, int& x1, int& y1);
    void MarkAllDirty() { addDirty(0, 0, width(), height()); }

  private:
    // A label's glyphs as the browser rasterised them: alpha per pixel, with the text's
    // origin at column `pad` and its baseline at row `baseline`; the font's ascent in pixels.
    struct TextMask {
        int w = 0, h = 0, pad = 0, baseline = 0;
        double ascent = 0;
        std::vector<std::uint8_t> alpha;
    };
    const TextMask& MaskOf(std::string_view text);
    void drawLegend();
    void addDirty(double x0, double y0, double x1, double y1);
    bool allDirty() const;
    int penPx() const;
    std::uint32_t forePixel() const;

    std::vector<std::uint32_t> pixels_;
    raster::Canvas wholeCanvas_;
    raster::Canvas canvas_;  // the whole picture, or the rectangle being repaired
    double cssWidth_ = 0, cssHeight_ = 0, ratio_ = 1;
    double kx_ = 96 / 25.4, ky_ = 96 / 25.4;  // device pixels per millimetre

    Color back_ = RGB(0, 0, 0);
    Color fore_ = RGB(255, 255, 255);
    int drawWidth_ = 1;
    bool bold_ = false;
    float curX_ = 0, curY_ = 0;
    std::map<std::pair<bool, std::string>, TextMask> masks_;  // for this size of the font

    bool repairing_ = false;
    int repairX0_ = 0, repairY0_ = 0, repairX1_ = 0, repairY1_ = 0;
    raster::DirtyBox dirty_;
};

}  // namespace horodisk
