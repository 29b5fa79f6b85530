#pragma once
#include <QCursor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <vector>

#include "platform/host.h"
#include "platform/surface.h"
#include "raster/canvas.h"
#include "raster/dirty_box.h"

namespace horodisk {

// The main window's client area: a persistent picture in device pixels that every
// drawing operation paints into at once, shown by the paint event. Millimetres
// come from the logical resolution; the device pixel ratio keeps it sharp.
class DrawingSurface : public QWidget, public Surface {
    Q_OBJECT
  public:
    explicit DrawingSurface(QWidget* parent = nullptr);
    ~DrawingSurface() override;

    // ---- Surface (millimetres, y downward) ---------------------------------------------
    void Clear() override;
    void SetBackColor(Color c) override;
    void SetForeColor(Color c) override;
    void SetDrawWidth(int width) override;
    void SetFontBold(bool bold) override;
    void PSet(float x, float y) override;
    void LineTo(float x, float y) override;
    void Polyline(const PointF* points, std::size_t count) override;
    void Circle(float cx, float cy, float radius) override;
    void SetCurrentXY(float x, float y) override;
    void Print(std::string_view text) override;
    void BeginRepair(float x0, float y0, float x1, float y1) override;
    void EndRepair() override;
    bool KeepUnder(float x0, float y0, float x1, float y1) override;
    bool PutBackUnder() override;

    // ---- Size and scale ----------------------------------------------------------------
    double widthMm() const;
    double heightMm() const;
    // Device pixels per millimetre, the device pixel ratio included.
    double devicePxPerMmX() const { return kx_; }
    double devicePxPerMmY() const { return ky_; }
    qreal pictureRatio() const { return ratio_; }
    QPointF mmToDevice(double x, double y) const { return {x * kx_, y * ky_}; }

    // Rebuilds the picture when the widget's size, resolution or pixel ratio no longer
    // match it (filled with the back colour and the legend). True when it was rebuilt.
    bool syncPicture();

    // ---- The picture, for code that paints on it directly (benchmarks, tests) ----------
    QImage& image() { return image_; }
    const QImage& image() const { return image_; }
    QPainter& painter() { return painter_; }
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
    void pressed();
    void released();
    // The picture was rebuilt for a new size; it is blank and awaits a full redraw.
    void resized();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void rebuildPicture();
    void applyPen();
    void applyFonts();
    double labelAscent();
    double labelAdvance(const QString& text);
    double labelHeight();
    void drawLegend();
    void addDirty(double x0, double y0, double x1, double y1);
    // The whole picture is pending already (as after Clear): no stroke can add to it.
    bool allDirty() const;
    int penPx() const;
    std::uint32_t forePixel() const { return raster::OpaquePixel(fore_); }

    QImage image_;
    // Strokes go straight into the picture's pixels; text and the legend go through the painter.
    raster::Canvas wholeCanvas_;
    raster::Canvas canvas_;  // the whole picture, or the rectangle being repaired
    QPainter painter_;
    qreal ratio_ = 1;
    int dpiX_ = 96, dpiY_ = 96;
    double kx_ = 96 / 25.4, ky_ = 96 / 25.4;

    Color back_ = RGB(0, 0, 0);
    Color fore_ = RGB(255, 255, 255);
    int drawWidth_ = 1;
    bool bold_ = false;
    QFont font_, boldFont_;
    double ascent_ = -1, boldAscent_ = -1;  // of the label fonts; -1 until measured
    double height_ = -1, boldHeight_ = -1;
    QHash<QString, double> advances_, boldAdvances_;
    float curX_ = 0, curY_ = 0;

    bool repairing_ = false;
    QRect repairRect_;  // device pixels: nothing outside it changes while repairing
    raster::DirtyBox dirty_;
    // The pixels KeepUnder copied, row by row, and where they came from (device pixels).
    std::vector<std::uint32_t> under_;
    QRect underRect_;

    Pointer pointer_ = Pointer::Default;
    bool overrideCursor_ = false;
    QCursor crossCursor_;
};

}  // namespace horodisk
