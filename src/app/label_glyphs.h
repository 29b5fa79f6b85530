#pragma once
#include <QFont>
#include <QImage>

#include "raster/glyph_source.h"

namespace horodisk {

// The window's label font for the picture: the system's sans-serif, aliased, rasterised by
// Qt's own painter at the origin's phase within its pixel, so that a label's pixels are
// those the painter would set drawing it straight into the picture.
class LabelGlyphs final : public raster::GlyphSource {
  public:
    bool Render(std::string_view text, bool bold, double sizePx, int phase64,
                raster::GlyphMask& out) override;
    // The label font of sizePx device pixels on the picture.
    const QFont& Font(bool bold, double sizePx);

  private:
    double sizePx_ = -1;
    QFont regular_, bold_;
    // Measures as the picture does: the same kind of image, at its resolution.
    QImage probe_{1, 1, QImage::Format_ARGB32_Premultiplied};
};

}  // namespace horodisk
