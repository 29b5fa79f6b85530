/*
 * Draws a sketch, given in millimetres, through one QPainter onto an SVG, PDF or PNG device. The
 * constructor opens the temporary file, sets up the device for the format and begins the painter;
 * only then is ok_ set, and the factory returns null without it. Drawing calls share the current
 * point, colour and font, and convert to device dots as they paint. SVG and PDF write to the file
 * through their device, while a PNG stays in memory until Finish, which ends the painter, writes
 * out what is left and commits the replacement.
 */
#include "qt/picture_export.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QPolygonF>
#include <QSvgGenerator>
#include <optional>

#include "qt/qt_colors.h"
#include "sketch/safe_save.h"

namespace horodisk {

namespace {

// The vector formats keep positions finer than a PNG's pixels.
constexpr int kVectorDpi = 1200;

class QtPictureFile final : public PictureFile {
  public:
    QtPictureFile(const QString& path, PictureFormat format, SizeMm size)
        : replacement_(QFile::encodeName(path).toStdString()), format_(format) {
        // The temporary file lives beside the target until Finish renames it, with the
        // target's group and mode from the start, as a sketch's does.
        if (replacement_.fd() < 0 ||
            !file_.open(replacement_.fd(), QIODevice::WriteOnly, QFileDevice::DontCloseHandle))
            return;
        const int dpi = format == PictureFormat::Png ? kPictureDpi : kVectorDpi;
        // At 300 dpi this is about 11.81 dots per mm. A page of 210 x 297 mm comes to 2480.3 x
        // 3507.9 dots and is rounded up to 2481 x 3508, so that no part of a dot at the right or
        // bottom edge is cut off.
        dotsPerMm_ = dpi / 25.4;
        const QSize pixels(qCeil(size.width * dotsPerMm_), qCeil(size.height * dotsPerMm_));
        QPaintDevice* device = nullptr;
        switch (format) {
            case PictureFormat::Svg:
                svg_.emplace();
                svg_->setOutputDevice(&file_);
                svg_->setResolution(dpi);
                svg_->setSize(pixels);
                // The view box equals the size in dots, so one SVG unit is one dot and Dev serves
                // all three formats alike.
                svg_->setViewBox(QRect(QPoint(0, 0), pixels));
                svg_->setTitle(QStringLiteral("Horodisk sketch"));
                device = &*svg_;
                break;
            case PictureFormat::Pdf:
                pdf_.emplace(&file_);
                pdf_->setResolution(dpi);
                // Zero margins put the painter's origin at the corner of the paper, as in the
                // other formats. The layout must be set before the painter begins the first page.
                pdf_->setPageLayout(
                    QPageLayout(QPageSize(QSizeF(size.width, size.height), QPageSize::Millimeter),
                                QPageLayout::Portrait, QMarginsF()));
                pdf_->setTitle(QStringLiteral("Horodisk sketch"));
                device = &*pdf_;
                break;
            case PictureFormat::Png:
                image_ = QImage(pixels, QImage::Format_RGB32);
                // PNG stores its resolution per metre: 300 / 0.0254 rounds to 11811.
                image_.setDotsPerMeterX(qRound(dpi / 0.0254));
                image_.setDotsPerMeterY(qRound(dpi / 0.0254));
                device = &image_;
                break;
        }
        if (!device || !painter_.begin(device)) return;
        // A new QImage holds uninitialised pixels, so the background must be painted before
        // anything else.
        painter_.fillRect(QRectF(0, 0, pixels.width(), pixels.height()), Qt::white);
        ok_ = true;
    }
    // Ends the painter while its device still exists; the members are destroyed only after this
    // body.
    ~QtPictureFile() override {
        // Without Finish the temporary file is dropped and the target left as it was.
        if (painter_.isActive()) painter_.end();
    }

    bool Begun() const { return ok_; }

    void Clear() override {}
    void SetBackColor(Color) override {}
    // Takes effect at the next drawing call, since Pen and Print read color_ each time.
    void SetForeColor(Color c) override { color_ = ToQColor(c); }
    // Paper's lines: the device's thinnest, whatever width the sketch asks for.
    void SetDrawWidth(int) override {}
    void SetFontBold(bool bold) override { font_.setBold(bold); }

    void PSet(float x, float y) override {
        Pen();
        painter_.drawPoint(Dev(x, y));
        current_ = {x, y};
    }
    void LineTo(float x, float y) override {
        Pen();
        painter_.drawLine(Dev(current_.x(), current_.y()), Dev(x, y));
        current_ = {x, y};
    }
    // Leaves the current point at the last vertex, so a LineTo carries on from there; an empty
    // list changes nothing.
    void Polyline(const PointF* points, std::size_t count) override {
        if (count == 0) return;
        QPolygonF poly;
        poly.reserve(static_cast<qsizetype>(count));
        for (std::size_t i = 0; i < count; ++i) poly << Dev(points[i].x, points[i].y);
        Pen();
        painter_.drawPolyline(poly);
        current_ = {points[count - 1].x, points[count - 1].y};
    }
    // Draws the outline only and leaves the current point where it was.
    void Circle(float cx, float cy, float radius) override {
        Pen();
        painter_.drawEllipse(Dev(cx, cy), radius * dotsPerMm_, radius * dotsPerMm_);
    }
    void SetCurrentXY(float x, float y) override { current_ = {x, y}; }
    void Print(std::string_view text) override {
        // The point size is taken at the device's resolution: 8 points stay 8 points.
        painter_.setFont(font_);
        painter_.setPen(color_);
        const QFontMetricsF metrics(font_, painter_.device());
        const QPointF at = Dev(current_.x(), current_.y());
        // The current point is the text's top left corner but drawText expects the baseline, hence
        // the ascent. The current point does not advance.
        painter_.drawText(QPointF(at.x(), at.y() + metrics.ascent()), ToQString(text));
    }

    // Measures on the painter's device, as Print does, so the width matches the drawn text. Gives
    // -1 once Finish has ended the painter.
    double TextWidthMm(std::string_view text) const override {
        if (!painter_.isActive()) return -1;
        const QFontMetricsF metrics(font_, painter_.device());
        return metrics.horizontalAdvance(ToQString(text)) / dotsPerMm_;
    }
    void SetFont(std::string_view family, double pointSize) override {
        // Both branches replace font_ whole, so the weight is carried over by hand.
        const bool bold = font_.bold();
        const QString name = ToQString(family);
        if (QFontDatabase::families().contains(name, Qt::CaseInsensitive)) {
            font_ = QFont(name);
        } else {
            font_ = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
            font_.setStyleHint(QFont::SansSerif);
        }
        font_.setPointSizeF(pointSize);
        font_.setBold(bold);
    }

    bool Finish() override {
        // Ending the painter completes the SVG or PDF output, so it comes before the flush. A
        // second call fails here, as the painter is no longer active.
        if (!ok_ || !painter_.end()) return false;
        if (format_ == PictureFormat::Png && !image_.save(&file_, "PNG")) return false;
        // A write error may show only when buffered data goes out, so it is checked before the
        // target is replaced.
        if (!file_.flush() || file_.error() != QFileDevice::NoError) return false;
        // Opened with DontCloseHandle, the file leaves the descriptor open for replacement_.
        file_.close();
        return replacement_.Commit();
    }
    bool Failed() const override { return !ok_; }

  private:
    QPointF Dev(double x, double y) const { return QPointF(x * dotsPerMm_, y * dotsPerMm_); }
    // Set anew for each shape because Print leaves its own pen on the painter.
    void Pen() {
        QPen pen(color_);
        pen.setWidth(0);  // cosmetic
        painter_.setPen(pen);
        painter_.setBrush(Qt::NoBrush);
    }

    // Declared first so that they outlive the devices writing into them.
    FileReplacement replacement_;
    QFile file_;
    PictureFormat format_;
    std::optional<QSvgGenerator> svg_;
    std::optional<QPdfWriter> pdf_;
    QImage image_;
    QPainter painter_;
    double dotsPerMm_ = 1;
    QColor color_ = Qt::black;
    QFont font_;
    // In millimetres, not dots; Dev converts it when it is used.
    QPointF current_;
    bool ok_ = false;
};

}  // namespace

std::unique_ptr<PictureFile> CreateQtPictureFile(const QString& path, PictureFormat format,
                                                 SizeMm size) {
    auto picture = std::make_unique<QtPictureFile>(path, format, size);
    // Also null when the painter cannot begin on the device.
    if (!picture->Begun()) return nullptr;
    return picture;
}

}  // namespace horodisk
