#include "app/drawing_surface.h"

#include <QApplication>
#include <QBitmap>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace horodisk {

namespace {

constexpr double kLabelPointSize = 8.25;

}  // namespace

DrawingSurface::DrawingSurface(QWidget* parent)
    : QWidget(parent),
      raster::PictureSurface(raster::PixelFormat::Argb32, raster::TextOrigin::Fixed64, &glyphs_) {
    setObjectName(QStringLiteral("DrawingSurface"));
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    rebuildPicture();
}

DrawingSurface::~DrawingSurface() {
    if (overrideCursor_) QApplication::restoreOverrideCursor();
}

// ---- Picture ------------------------------------------------------------------------------

bool DrawingSurface::pictureMatches() const {
    const QSize wanted = (QSizeF(size().expandedTo(QSize(1, 1))) * devicePixelRatioF()).toSize();
    return image_.size() == wanted && pictureRatio() == devicePixelRatioF() &&
           dpiX_ == logicalDpiX() && dpiY_ == logicalDpiY();
}

bool DrawingSurface::syncPicture() {
    if (pictureMatches()) return false;
    rebuildPicture();
    return true;
}

raster::PictureSurface::Geometry DrawingSurface::wantedGeometry() const {
    const qreal ratio = devicePixelRatioF();
    const int dpiX = logicalDpiX(), dpiY = logicalDpiY();
    const QSize px = (QSizeF(size().expandedTo(QSize(1, 1))) * ratio).toSize();
    Geometry g;
    g.width = px.width();
    g.height = px.height();
    g.pxPerMmX = dpiX / 25.4 * ratio;
    g.pxPerMmY = dpiY / 25.4 * ratio;
    g.ratio = ratio;
    // The label has its point size on the screen.
    g.labelPx = kLabelPointSize * dpiY * ratio / 72;
    return g;
}

void DrawingSurface::rebuildPicture(Rebuild how) {
    dpiX_ = logicalDpiX();
    dpiY_ = logicalDpiY();
    image_ = QImage();
    if (how == Rebuild::ForRedraw)
        ResizeForRedraw(wantedGeometry());
    else
        Resize(wantedGeometry());
    wrapPixels();
}

void DrawingSurface::wrapPixels() {
    // The image shows the picture's own pixels; they stay put until the next resize.
    image_ = QImage(reinterpret_cast<uchar*>(pixels()), pictureWidth(), pictureHeight(),
                    pictureWidth() * static_cast<qsizetype>(sizeof(std::uint32_t)),
                    QImage::Format_ARGB32_Premultiplied);
}

void DrawingSurface::markDirty(const QRectF& r) {
    AddDirty(r.left(), r.top(), r.right(), r.bottom());
}

QRect DrawingSurface::pendingRect() const {
    const raster::DirtyBox& d = dirty();
    if (d.empty) return {};
    // A margin of a pixel covers the rasteriser's rounding at the edges.
    const qreal r = pictureRatio();
    const QRectF logical(d.x0 / r, d.y0 / r, (d.x1 - d.x0) / r, (d.y1 - d.y0) / r);
    return logical.toAlignedRect().adjusted(-1, -1, 1, 1).intersected(rect());
}

void DrawingSurface::flush() {
    const QRect r = pendingRect();
    ClearDirty();
    if (!r.isEmpty()) update(r);
}

// ---- Size ----------------------------------------------------------------------------------

double DrawingSurface::widthMm() const {
    return QWidget::width() * 25.4 / logicalDpiX();
}
double DrawingSurface::heightMm() const {
    return QWidget::height() * 25.4 / logicalDpiY();
}

// ---- Events --------------------------------------------------------------------------------

void DrawingSurface::resizeEvent(QResizeEvent*) {
    // The window syncs the picture before it is first shown; the resize that showing
    // delivers then changes nothing.
    if (pictureMatches()) return;
    update();
    if (keepsDisk_) {
        // The window redraws after the signal: the picture is filled once, by the redraw,
        // or, where the drawing stays in place, only its new part is.
        if (dpiX_ == logicalDpiX() && dpiY_ == logicalDpiY() && keepsDisk_(widthMm(), heightMm())) {
            image_ = QImage();
            if (ResizeKeeping(wantedGeometry())) {
                wrapPixels();
                ClearDirty();
                emit resizedKeeping(keptWidth() / devicePxPerMmX(),
                                    keptHeight() / devicePxPerMmY());
                return;
            }
        }
        rebuildPicture(Rebuild::ForRedraw);
    } else {
        rebuildPicture();
    }
    ClearDirty();
    emit resized();
}

void DrawingSurface::paintEvent(QPaintEvent* event) {
    // Moving to a screen with another pixel ratio or resolution is a change of size
    // for the picture.
    if (syncPicture()) {
        ClearDirty();
        emit resized();
        update();
    }
    QPainter p(this);
    const QRect r = event->rect();
    const qreal k = pictureRatio();
    p.drawImage(QRectF(r), image_, QRectF(r.x() * k, r.y() * k, r.width() * k, r.height() * k));
}

void DrawingSurface::mouseMoveEvent(QMouseEvent* event) {
    const QPointF pos = event->position();
    emit mouseMovedMm(pos.x() * 25.4 / logicalDpiX(), pos.y() * 25.4 / logicalDpiY());
}

void DrawingSurface::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        emit pressed((event->modifiers() & Qt::ShiftModifier) != 0);
    if (event->button() == Qt::RightButton) emit pressed(true);
}

void DrawingSurface::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton) emit released();
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

// ---- Pointer -------------------------------------------------------------------------------

void DrawingSurface::setPointer(Pointer p) {
    if (p == pointer_ && (p == Pointer::Hourglass) == overrideCursor_) return;
    pointer_ = p;
    if (p == Pointer::Hourglass) {
        // Printing keeps the hourglass over every window until it is done.
        if (!overrideCursor_) QApplication::setOverrideCursor(Qt::WaitCursor);
        overrideCursor_ = true;
        return;
    }
    if (overrideCursor_) {
        QApplication::restoreOverrideCursor();
        overrideCursor_ = false;
    }
    if (p == Pointer::Cross) {
        if (crossCursor_.shape() != Qt::BitmapCursor) crossCursor_ = CrossCursor();
        setCursor(crossCursor_);
    } else {
        setCursor(Qt::ArrowCursor);
    }
}

QCursor DrawingSurface::CrossCursor() {
    // Bitmap set and mask clear inverts the screen; only Windows does that for
    // cursors. Elsewhere such pixels vanish, so the lines are drawn white, which
    // is their inverse on the black drawing ground.
    const bool canInvert = QGuiApplication::platformName() == QLatin1String("windows");
    QBitmap bitmap(32, 32), mask(32, 32);
    bitmap.fill(Qt::color0);
    mask.fill(Qt::color0);
    {
        QPainter b(&bitmap), m(&mask);
        QPainter& lines = canInvert ? b : m;
        lines.setPen(Qt::color1);
        lines.drawLine(15, 6, 15, 24);
        lines.drawLine(6, 15, 24, 15);
    }
    return QCursor(bitmap, mask, 15, 15);
}

}  // namespace horodisk
