#pragma once
#include <QCursor>
#include <QImage>
#include <QWidget>
#include <functional>

#include "app/label_glyphs.h"
#include "platform/host.h"
#include "raster/picture_surface.h"

namespace horodisk {

// The main window's client area: the picture (raster::PictureSurface, in the ARGB32 words
// of a QImage that wraps its pixels) shown by the paint event. Millimetres come from the
// logical resolution; the device pixel ratio keeps it sharp. Labels come from the system's
// sans-serif font through Qt's painter (LabelGlyphs).
class DrawingSurface : public QWidget, public raster::PictureSurface {
    Q_OBJECT
  public:
    explicit DrawingSurface(QWidget* parent = nullptr);
    ~DrawingSurface() override;

    // ---- Size and scale ----------------------------------------------------------------
    double widthMm() const;
    double heightMm() const;
    // Device pixels per millimetre, the device pixel ratio included.
    double devicePxPerMmX() const { return pictureGeometry().pxPerMmX; }
    double devicePxPerMmY() const { return pictureGeometry().pxPerMmY; }
    qreal pictureRatio() const { return pictureGeometry().ratio; }
    QPointF mmToDevice(double x, double y) const {
        return {x * devicePxPerMmX(), y * devicePxPerMmY()};
    }

    // Rebuilds the picture when the widget's size, resolution or pixel ratio no longer
    // match it (filled with the back colour and the legend). True when it was rebuilt.
    bool syncPicture();

    // How a resize treats the picture, for a window that redraws it after `resized`:
    // keepsDisk(width mm, height mm) tells whether the drawing stays where it is at the new
    // size, so that the picture keeps its pixels and only its new part is pending
    // (`resizedKeeping`); otherwise the picture is left for the full redraw to fill. Without
    // it a resize clears the picture itself.
    void setResizePolicy(std::function<bool(double, double)> keepsDisk) {
        keepsDisk_ = std::move(keepsDisk);
    }

    // ---- The picture, for code that reads it or paints on it directly (benchmarks, tests)
    QImage& image() { return image_; }
    const QImage& image() const { return image_; }
    // The label font as the picture stands now (bold while a mark is drawn).
    const QFont& labelFont() { return glyphs_.Font(bold(), pictureGeometry().labelPx); }
    // Marks a rectangle in device pixels as painted since the last flush.
    void markDirty(const QRectF& deviceRect);
    // The painted rectangle in widget (logical) pixels; empty when nothing is pending.
    QRect pendingRect() const;
    // Repaints only what was painted since the last flush.
    void flush();

    // ---- Pointer -------------------------------------------------------------------------
    void setPointer(Pointer p);
    // The cross-hair drawing cursor: 32 x 32, hot spot (15, 15), one-pixel lines.
    static QCursor CrossCursor();

  signals:
    void mouseMovedMm(double x, double y);
    void clicked();
    // The left button down and up (Drag Point); a release on the surface is also a click.
    // alternate: the right button, or the left one with Shift (Move the Plane turns).
    void pressed(bool alternate);
    void released();
    // The picture was rebuilt for a new size; it is blank and awaits a full redraw.
    void resized();
    // The picture took the new size keeping its top-left keptWidth x keptHeight millimetres;
    // the rest is blank and awaits its drawing.
    void resizedKeeping(double keptWidthMm, double keptHeightMm);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    enum class Rebuild { Clear, ForRedraw };
    void rebuildPicture(Rebuild how = Rebuild::Clear);
    Geometry wantedGeometry() const;
    void wrapPixels();
    bool pictureMatches() const;

    LabelGlyphs glyphs_;
    QImage image_;  // the picture's own pixels, not a copy
    int dpiX_ = 96, dpiY_ = 96;

    Pointer pointer_ = Pointer::Default;
    bool overrideCursor_ = false;
    QCursor crossCursor_;
    std::function<bool(double, double)> keepsDisk_;
};

}  // namespace horodisk
