#include "app/drawing_surface.h"

#include <QApplication>
#include <QBitmap>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <algorithm>
#include <cmath>

#include "qt/fonts.h"
#include "qt/qt_colors.h"
#include "raster/circle.h"
#include "raster/polyline.h"
#include "raster/thin_line.h"
#include "raster/wide_line.h"
#include "view/legend.h"

namespace horodisk {

namespace {

constexpr double kLabelPointSize = 8.25;
// Label advances kept per font: more than a sketch has labels.
constexpr qsizetype kKnownAdvances = 1024;

}  // namespace

DrawingSurface::DrawingSurface(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("DrawingSurface"));
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    rebuildPicture();
}

DrawingSurface::~DrawingSurface() {
    if (overrideCursor_) QApplication::restoreOverrideCursor();
    if (painter_.isActive()) painter_.end();
}

// ---- Picture ------------------------------------------------------------------------------

bool DrawingSurface::syncPicture() {
    const QSize wanted = (QSizeF(size().expandedTo(QSize(1, 1))) * devicePixelRatioF()).toSize();
    if (image_.size() == wanted && ratio_ == devicePixelRatioF() && dpiX_ == logicalDpiX() &&
        dpiY_ == logicalDpiY())
        return false;
    rebuildPicture();
    return true;
}

void DrawingSurface::rebuildPicture() {
    if (painter_.isActive()) painter_.end();
    ratio_ = devicePixelRatioF();
    dpiX_ = logicalDpiX();
    dpiY_ = logicalDpiY();
    kx_ = dpiX_ / 25.4 * ratio_;
    ky_ = dpiY_ / 25.4 * ratio_;
    const QSize px = (QSizeF(size().expandedTo(QSize(1, 1))) * ratio_).toSize();
    image_ = QImage(px, QImage::Format_ARGB32_Premultiplied);
    // A painted image is never shared (a copy of it is a deep one), so its pixels stay put
    // while the painter is open.
    wholeCanvas_ = {reinterpret_cast<std::uint32_t*>(image_.bits()), image_.width(),
                    image_.height(),
                    image_.bytesPerLine() / static_cast<std::ptrdiff_t>(sizeof(std::uint32_t))};
    canvas_ = wholeCanvas_;
    repairing_ = false;
    under_.clear();
    underRect_ = {};
    painter_.begin(&image_);
    // Marks are erased by painting them again in the background colour: that only
    // works when every pixel is either painted or not.
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::TextAntialiasing, false);
    painter_.setBrush(Qt::NoBrush);
    applyPen();
    applyFonts();
    Clear();
}

void DrawingSurface::applyPen() {
    QPen pen(ToQColor(fore_));
    pen.setWidthF(penPx());
    if (drawWidth_ > 1) {
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
    }
    painter_.setPen(pen);
}

void DrawingSurface::applyFonts() {
    // The painter converts points with the picture's own resolution; scale so that
    // the label has its point size on the screen.
    const double scale = dpiY_ * ratio_ / image_.logicalDpiY();
    for (bool bold : {false, true}) {
        QFont f = SansSerifFont(kLabelPointSize * scale, bold);
        f.setStyleStrategy(QFont::NoAntialias);
        (bold ? boldFont_ : font_) = f;
    }
    // Measured at the first label: the picture is first built while the system's fonts
    // are still being read on another thread, and the first frame has no label.
    ascent_ = boldAscent_ = height_ = boldHeight_ = -1;
    advances_.clear();
    boldAdvances_.clear();
    painter_.setFont(bold_ ? boldFont_ : font_);
}

double DrawingSurface::labelAdvance(const QString& text) {
    // Labels are few and short, and the same ones are marked and unmarked over and over:
    // each is shaped once per font.
    QHash<QString, double>& known = bold_ ? boldAdvances_ : advances_;
    if (const auto it = known.constFind(text); it != known.cend()) return *it;
    const double advance =
        QFontMetricsF(bold_ ? boldFont_ : font_, &image_).horizontalAdvance(text);
    if (known.size() > kKnownAdvances) known.clear();
    known.insert(text, advance);
    return advance;
}

double DrawingSurface::labelHeight() {
    double& height = bold_ ? boldHeight_ : height_;
    if (height < 0) height = QFontMetricsF(bold_ ? boldFont_ : font_, &image_).height();
    return height;
}

double DrawingSurface::labelAscent() {
    double& ascent = bold_ ? boldAscent_ : ascent_;
    if (ascent < 0) ascent = QFontMetricsF(bold_ ? boldFont_ : font_, &image_).ascent();
    return ascent;
}

int DrawingSurface::penPx() const {
    return std::max(1, static_cast<int>(std::lround(drawWidth_ * ratio_)));
}

void DrawingSurface::drawLegend() {
    const qreal r = ratio_;
    // A repair far from the legend has nothing of it to draw; the painter's clipped fills
    // would cost a good part of a small repair.
    if (repairing_ && !repairRect_.intersects(
                          QRectF(0, 0, legend::kWidth * r, legend::kHeight * r).toAlignedRect()))
        return;
    painter_.fillRect(QRectF(0, 0, legend::kWidth * r, legend::kHeight * r), Qt::black);
    int x = legend::kFirstColumn;
    for (Color c : legend::kSwatches) {
        painter_.fillRect(QRectF(x * r, legend::kSwatchTop * r, legend::kSwatchWidth * r,
                                 legend::kSwatchHeight * r),
                          ToQColor(c));
        x += legend::kSwatchWidth + legend::kSwatchGap;
    }
}

void DrawingSurface::markDirty(const QRectF& r) {
    addDirty(r.left(), r.top(), r.right(), r.bottom());
}

void DrawingSurface::addDirty(double x0, double y0, double x1, double y1) {
    dirty_.Add(canvas_, x0, y0, x1, y1);
}

bool DrawingSurface::allDirty() const {
    return dirty_.Covers(image_.width(), image_.height());
}

QRect DrawingSurface::pendingRect() const {
    if (dirty_.empty) return {};
    // A margin of a pixel covers the rasteriser's rounding at the edges.
    const QRectF logical(dirty_.x0 / ratio_, dirty_.y0 / ratio_, (dirty_.x1 - dirty_.x0) / ratio_,
                         (dirty_.y1 - dirty_.y0) / ratio_);
    return logical.toAlignedRect().adjusted(-1, -1, 1, 1).intersected(rect());
}

void DrawingSurface::flush() {
    const QRect r = pendingRect();
    dirty_.Clear();
    if (!r.isEmpty()) update(r);
}

// ---- Surface ------------------------------------------------------------------------------

void DrawingSurface::Clear() {
    raster::Fill(canvas_, raster::OpaquePixel(back_));
    drawLegend();
    addDirty(0, 0, image_.width(), image_.height());
}

void DrawingSurface::SetBackColor(Color c) {
    back_ = c;
}

void DrawingSurface::SetForeColor(Color c) {
    if (c == fore_) return;
    fore_ = c;
    applyPen();
}

void DrawingSurface::SetDrawWidth(int width) {
    if (width == drawWidth_) return;
    drawWidth_ = width;
    applyPen();
}

void DrawingSurface::SetFontBold(bool bold) {
    if (bold == bold_) return;
    bold_ = bold;
    painter_.setFont(bold_ ? boldFont_ : font_);
}

void DrawingSurface::PSet(float x, float y) {
    // A dot of DrawWidth whole screen pixels around the pixel that holds the point,
    // covering the same device pixels at any pixel ratio.
    const int w = std::max(1, drawWidth_);
    const double lx = std::floor(x * kx_ / ratio_) - (w - 1) / 2;
    const double ly = std::floor(y * ky_ / ratio_) - (w - 1) / 2;
    const int x0 = static_cast<int>(std::lround(lx * ratio_));
    const int y0 = static_cast<int>(std::lround(ly * ratio_));
    const int x1 = std::max(x0 + 1, static_cast<int>(std::lround((lx + w) * ratio_)));
    const int y1 = std::max(y0 + 1, static_cast<int>(std::lround((ly + w) * ratio_)));
    raster::FillRect(canvas_, x0, y0, x1, y1, forePixel());
    addDirty(x0, y0, x1, y1);
    curX_ = x;
    curY_ = y;
}

void DrawingSurface::LineTo(float x, float y) {
    const QPointF a = mmToDevice(curX_, curY_), b = mmToDevice(x, y);
    if (penPx() == 1) {
        raster::ThinStroker stroker(canvas_, forePixel());
        stroker.Line(a.x(), a.y(), b.x(), b.y(),
                     raster::ThinStroker::kCapBegin | raster::ThinStroker::kCapEnd);
    } else {
        raster::WideStroker(canvas_, forePixel(), penPx()).Line(a.x(), a.y(), b.x(), b.y());
    }
    const double m = penPx();
    addDirty(std::min(a.x(), b.x()) - m, std::min(a.y(), b.y()) - m, std::max(a.x(), b.x()) + m,
             std::max(a.y(), b.y()) + m);
    curX_ = x;
    curY_ = y;
}

void DrawingSurface::Polyline(const PointF* points, std::size_t count) {
    if (count == 0) return;
    if (count == 1) {
        PSet(points[0].x, points[0].y);
        return;
    }
    raster::StrokePolyline(canvas_, forePixel(), points, count, kx_, ky_, penPx(), dirty_,
                           image_.width(), image_.height());
    curX_ = points[count - 1].x;
    curY_ = points[count - 1].y;
}

void DrawingSurface::Circle(float cx, float cy, float radius) {
    const QPointF c = mmToDevice(cx, cy);
    const double rx = std::abs(radius * kx_), ry = std::abs(radius * ky_);
    raster::StrokeEllipse(canvas_, forePixel(), c.x(), c.y(), rx, ry, penPx());
    const double m = penPx();
    addDirty(c.x() - rx - m, c.y() - ry - m, c.x() + rx + m, c.y() + ry + m);
}

void DrawingSurface::SetCurrentXY(float x, float y) {
    curX_ = x;
    curY_ = y;
}

void DrawingSurface::Print(std::string_view text) {
    const QString s = ToQString(text);
    const QPointF topLeft = mmToDevice(curX_, curY_);
    painter_.drawText(QPointF(topLeft.x(), topLeft.y() + labelAscent()), s);
    // Measuring shapes the text a second time; a full redraw has no use for it.
    if (allDirty()) return;
    // The margin takes in glyphs that overhang their advance.
    const double m = 2 * ratio_;
    addDirty(topLeft.x() - m, topLeft.y() - m, topLeft.x() + labelAdvance(s) + m,
             topLeft.y() + labelHeight() + m);
}

void DrawingSurface::BeginRepair(float x0, float y0, float x1, float y1) {
    const QPointF a = mmToDevice(x0, y0), b = mmToDevice(x1, y1);
    const QRect r = QRectF(a, b).toAlignedRect().intersected(image_.rect());
    // Both the painter (text, the legend) and the rasteriser (strokes) stay inside it.
    painter_.setClipRect(r);
    canvas_ = wholeCanvas_.Clipped(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
    raster::FillRect(canvas_, r.left(), r.top(), r.right() + 1, r.bottom() + 1,
                     raster::OpaquePixel(back_));
    addDirty(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
    repairRect_ = r;
    repairing_ = true;
    drawLegend();
}

void DrawingSurface::EndRepair() {
    painter_.setClipping(false);
    canvas_ = wholeCanvas_;
    repairing_ = false;
}

bool DrawingSurface::KeepUnder(float x0, float y0, float x1, float y1) {
    const QPointF a = mmToDevice(x0, y0), b = mmToDevice(x1, y1);
    underRect_ = QRectF(a, b).toAlignedRect().intersected(image_.rect());
    under_.clear();
    if (underRect_.isEmpty()) return false;
    const int w = underRect_.width();
    under_.resize(static_cast<std::size_t>(w) * underRect_.height());
    std::uint32_t* to = under_.data();
    for (int y = underRect_.top(); y <= underRect_.bottom(); ++y, to += w)
        std::copy_n(wholeCanvas_.Row(y) + underRect_.left(), w, to);
    return true;
}

bool DrawingSurface::PutBackUnder() {
    if (under_.empty()) return false;
    const int w = underRect_.width();
    const std::uint32_t* from = under_.data();
    for (int y = underRect_.top(); y <= underRect_.bottom(); ++y, from += w)
        std::copy_n(from, w, wholeCanvas_.Row(y) + underRect_.left());
    addDirty(underRect_.left(), underRect_.top(), underRect_.right() + 1, underRect_.bottom() + 1);
    under_.clear();
    return true;
}

// ---- Size ----------------------------------------------------------------------------------

double DrawingSurface::widthMm() const {
    return width() * 25.4 / logicalDpiX();
}
double DrawingSurface::heightMm() const {
    return height() * 25.4 / logicalDpiY();
}

// ---- Events --------------------------------------------------------------------------------

void DrawingSurface::resizeEvent(QResizeEvent*) {
    // The window syncs the picture before it is first shown; the resize that showing
    // delivers then changes nothing.
    if (!syncPicture()) return;
    dirty_.Clear();
    emit resized();
    update();
}

void DrawingSurface::paintEvent(QPaintEvent* event) {
    // Moving to a screen with another pixel ratio or resolution is a change of size
    // for the picture.
    if (syncPicture()) {
        dirty_.Clear();
        emit resized();
        update();
    }
    QPainter p(this);
    const QRect r = event->rect();
    p.drawImage(QRectF(r), image_,
                QRectF(r.x() * ratio_, r.y() * ratio_, r.width() * ratio_, r.height() * ratio_));
}

void DrawingSurface::mouseMoveEvent(QMouseEvent* event) {
    const QPointF pos = event->position();
    emit mouseMovedMm(pos.x() * 25.4 / logicalDpiX(), pos.y() * 25.4 / logicalDpiY());
}

void DrawingSurface::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) emit pressed();
}

void DrawingSurface::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) emit released();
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
