#pragma once
#include <cstdint>

#include "raster/picture_surface.h"

namespace horodisk {

// The page's labels: the browser's own sans-serif font rasterised on an OffscreenCanvas (or
// a canvas element); none under Node.js, where there is no canvas.
class WebGlyphs final : public raster::GlyphSource {
  public:
    bool Render(std::string_view text, bool bold, double sizePx, int phase64,
                raster::GlyphMask& out) override;
};

// The browser's drawing surface: the same picture as the desktop's (raster::PictureSurface),
// in the byte order of the browser's ImageData (R, G, B, A in memory), so the page can put
// the bytes straight into an ImageData and only blits what changed.
class WebSurface final : public raster::PictureSurface {
  public:
    WebSurface()
        : raster::PictureSurface(raster::PixelFormat::RgbaBytes, raster::TextOrigin::WholePixels,
                                 &glyphs_) {}

    // A new picture of cssWidth x cssHeight CSS pixels at this device pixel ratio, filled
    // with the back colour and the legend.
    void Rebuild(double cssWidth, double cssHeight, double ratio);

    // ---- Size ------------------------------------------------------------------------
    // CSS pixels are 1/96 inch: millimetres = CSS pixels * 25.4 / 96.
    double widthMm() const { return cssWidth_ * 25.4 / 96; }
    double heightMm() const { return cssHeight_ * 25.4 / 96; }
    int width() const { return pictureWidth(); }
    int height() const { return pictureHeight(); }
    double ratio() const { return pictureGeometry().ratio; }
    bool SameSize(double cssWidth, double cssHeight, double ratio) const {
        return cssWidth == cssWidth_ && cssHeight == cssHeight_ && ratio == this->ratio();
    }

    // ---- The picture and what changed in it ------------------------------------------
    const std::uint8_t* bytes() const { return reinterpret_cast<const std::uint8_t*>(pixels()); }
    std::size_t byteCount() const {
        return static_cast<std::size_t>(width()) * height() * sizeof(std::uint32_t);
    }
    // The device pixels painted since the last call, widened by a pixel for the
    // rasteriser's rounding and clamped to the picture; false when nothing was painted.
    bool TakeDirty(int& x0, int& y0, int& x1, int& y1);
    void MarkAllDirty() { AddDirty(0, 0, width(), height()); }

  private:
    WebGlyphs glyphs_;
    double cssWidth_ = 0, cssHeight_ = 0;
};

}  // namespace horodisk
