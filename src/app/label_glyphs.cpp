#include "app/label_glyphs.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "qt/fonts.h"
#include "qt/qt_colors.h"

namespace horodisk {

const QFont& LabelGlyphs::Font(bool bold, double sizePx) {
    if (sizePx != sizePx_) {
        sizePx_ = sizePx;
        // The painter converts points with the picture's own resolution.
        const double points = sizePx * 72 / probe_.logicalDpiY();
        for (bool b : {false, true}) {
            QFont f = SansSerifFont(points, b);
            // Marks are erased by painting them again in the background colour: that only
            // works when every pixel is either painted or not.
            f.setStyleStrategy(QFont::NoAntialias);
            (b ? bold_ : regular_) = f;
        }
    }
    return bold ? bold_ : regular_;
}

bool LabelGlyphs::Render(std::string_view text, bool bold, double sizePx, int phase64,
                         raster::GlyphMask& out) {
    const QFont& font = Font(bold, sizePx);
    const QString s = ToQString(text);
    const QFontMetricsF metrics(font, &probe_);
    const double ascent = metrics.ascent();
    // Room for glyphs that overhang their advance or the font's box.
    const int pad = static_cast<int>(std::ceil(sizePx / 4)) + 1;
    const double right = std::max(metrics.horizontalAdvance(s), metrics.boundingRect(s).right());
    const int baseline = pad + static_cast<int>(std::ceil(ascent));
    const int w = static_cast<int>(std::ceil(std::max(right, 0.0))) + 2 * pad + 1;
    const int h = baseline + static_cast<int>(std::ceil(metrics.descent())) + pad;
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setFont(font);
        painter.setPen(Qt::white);
        // A whole number of pixels plus the phase, exact in the painter's 1/64 pixel.
        painter.drawText(QPointF(pad + phase64 / 64.0, baseline), s);
    }
    out.w = w;
    out.h = h;
    out.originX = pad;
    out.baseline = baseline;
    out.ascent = ascent;
    out.coverage.resize(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x)
            out.coverage[static_cast<std::size_t>(y) * w + x] =
                static_cast<std::uint8_t>(qAlpha(row[x]));
    }
    return true;
}

}  // namespace horodisk
