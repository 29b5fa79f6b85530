#include "qt/printer.h"

#include <cups/cups.h>
#include <dlfcn.h>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <QPrinter>
#include <QPrinterInfo>
#include <QString>
#include <QTemporaryFile>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <thread>
#include <variant>
#include <vector>

#include "qt/qt_colors.h"

namespace horodisk {

namespace {

// libcups and the libraries it needs (TLS, Kerberos, Avahi) take longer to load than
// everything else the program links, so it is loaded at the first print only.
using PrintFileFn = decltype(&cupsPrintFile);
using CancelJobFn = decltype(&cupsCancelJob);
struct Cups {
    PrintFileFn printFile = nullptr;
    CancelJobFn cancelJob = nullptr;
};
const Cups& CupsLib() {
    static const Cups cups = [] {
        Cups c;
        if (void* lib = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL)) {
            c.printFile = reinterpret_cast<PrintFileFn>(dlsym(lib, "cupsPrintFile"));
            c.cancelJob = reinterpret_cast<CancelJobFn>(dlsym(lib, "cupsCancelJob"));
        }
        return c;
    }();
    return cups;
}

// A print system that has stopped answering would block each of its calls for a
// minute: they run on a thread of their own, and the window waits at most this long
// for them, painting meanwhile (user input waits until the command is over).
using namespace std::chrono_literals;
constexpr auto kLookupTimeout = 3s;
constexpr auto kHandOverTimeout = 5s;

// The printer found by a look-up. Shared with the look-up's thread, which may outlive
// a window that stopped waiting for it.
struct FoundPrinter {
    std::unique_ptr<QPrinter> printer;
    QString queue;
};

// Runs work on a thread of its own and waits for its result until limit; nullopt when it
// did not come in time. The thread is left to finish on its own then: work must own
// everything it touches.
template <class T>
std::optional<T> RunBounded(std::function<T()> work, std::chrono::milliseconds limit) {
    auto promise = std::make_shared<std::promise<T>>();
    std::future<T> result = promise->get_future();
    std::thread([promise, work = std::move(work)] { promise->set_value(work()); }).detach();
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (result.wait_for(5ms) != std::future_status::ready) {
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    }
    return result.get();
}

// Arial where it is installed, otherwise the system's sans-serif face.
QFont PrinterFont(const QString& family, double pointSize) {
    QFont font;
    if (QFontDatabase::families().contains(family, Qt::CaseInsensitive)) {
        font.setFamily(family);
    } else {
        font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        font.setStyleHint(QFont::SansSerif);
    }
    font.setPointSizeF(pointSize);
    return font;
}

// The page is kept as a list of strokes in millimetres and painted only at EndDoc.
// Qt's CUPS engine cannot abort a job once painting has begun, so this is what
// lets Abort keep everything away from the print system.
struct CircleOp {
    QPointF centre;
    double radius;
};
struct PointOp {
    QPointF at;
};
struct PolylineOp {
    QPolygonF points;
};
struct TextOp {
    QPointF topLeft;
    QString text;
    QFont font;
};
struct Stroke {
    QColor color;
    bool bold;
    std::variant<CircleOp, PointOp, PolylineOp, TextOp> op;
};

class QtPrinter final : public Printer {
  public:
    explicit QtPrinter(std::shared_ptr<FoundPrinter> found)
        : found_(std::move(found)), printer_(*found_->printer), queue_(found_->queue) {}
    // A printer whose pages go to a PDF file instead of a queue.
    QtPrinter(std::shared_ptr<FoundPrinter> found, const QString& pdfPath)
        : QtPrinter(std::move(found)) {
        pdfPath_ = pdfPath;
    }

    void Clear() override { strokes_.clear(); }
    void SetBackColor(Color) override {}
    void SetForeColor(Color c) override { color_ = ToQColor(c); }
    // The printer's own line width is used whatever the sketch asks for.
    void SetDrawWidth(int) override {}
    void SetFontBold(bool bold) override { bold_ = bold; }

    void PSet(float x, float y) override {
        Add(PointOp{{x, y}});
        current_ = {x, y};
    }
    void LineTo(float x, float y) override {
        Add(PolylineOp{QPolygonF{current_, QPointF(x, y)}});
        current_ = {x, y};
    }
    void Polyline(const PointF* points, std::size_t count) override {
        if (count == 0) return;
        QPolygonF poly;
        poly.reserve(static_cast<qsizetype>(count));
        for (std::size_t i = 0; i < count; ++i) poly << QPointF(points[i].x, points[i].y);
        current_ = poly.back();
        Add(PolylineOp{std::move(poly)});
    }
    void Circle(float cx, float cy, float radius) override { Add(CircleOp{{cx, cy}, radius}); }
    void SetCurrentXY(float x, float y) override { current_ = {x, y}; }
    void Print(std::string_view text) override {
        Add(TextOp{current_, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
                   font_});
    }

    double TextWidthMm(std::string_view text) const override {
        // As Paint draws it: the point size taken at the printer's resolution.
        QFont font = font_;
        font.setBold(bold_);
        const QFontMetricsF metrics(font, &printer_);
        return metrics.horizontalAdvance(
                   QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))) /
               (printer_.resolution() / 25.4);
    }
    void SetFont(std::string_view family, double pointSize) override {
        font_ = PrinterFont(QString::fromUtf8(family.data(), static_cast<qsizetype>(family.size())),
                            pointSize);
    }
    SizeMm PrintableArea() const override {
        const QRectF area = printer_.pageLayout().paintRect(QPageLayout::Millimeter);
        return {area.width(), area.height()};
    }
    void SetPageScale(double scale, double dx, double dy) override {
        scale_ = scale;
        offset_ = {dx, dy};
    }
    void NewPage() override {
        if (!pages_.empty() || !strokes_.empty()) pages_.push_back(std::move(strokes_));
        strokes_.clear();
    }
    // The page is rendered to a PDF file and handed to CUPS ourselves: Qt's own CUPS
    // engine does not report a queue that refuses the job.
    bool EndDoc() override {
        if (aborted_ || ended_) return false;
        ended_ = true;
        pages_.push_back(std::move(strokes_));
        strokes_.clear();

        QTemporaryFile pdf(QDir::tempPath() + QStringLiteral("/horodisk-XXXXXX.pdf"));
        if (!pdf.open()) return Fail();
        pdf.close();
        const QPageLayout layout = printer_.pageLayout();
        printer_.setOutputFormat(QPrinter::PdfFormat);
        printer_.setPageLayout(layout);
        printer_.setOutputFileName(pdfPath_.isEmpty() ? pdf.fileName() : pdfPath_);

        QPainter painter;
        if (!painter.begin(&printer_)) return Fail();
        const PageScale scale{printer_.resolution() / 25.4, scale_, offset_};
        for (std::size_t i = 0; i < pages_.size(); ++i) {
            if (i > 0 && !printer_.newPage()) break;
            for (const Stroke& s : pages_[i]) Paint(painter, s, scale);
        }
        if (!painter.end() || printer_.printerState() == QPrinter::Error) return Fail();
        if (!pdfPath_.isEmpty()) return true;
        return HandOver(pdf) ? true : Fail();
    }
    void Abort() override {
        aborted_ = true;
        pages_.clear();
        strokes_.clear();
    }
    bool Failed() const override { return failed_; }

  private:
    // Gives the PDF to the queue. A job that the print system takes only after the
    // window stopped waiting (and said "Printer Error") is cancelled again.
    bool HandOver(QTemporaryFile& pdf) {
        const Cups& cups = CupsLib();
        if (!cups.printFile) return false;
        pdf.setAutoRemove(false);
        struct Job {
            QByteArray queue, file;
            std::atomic<bool> abandoned{false};
        };
        auto job = std::make_shared<Job>();
        job->queue = queue_.toLocal8Bit();
        job->file = QFile::encodeName(pdf.fileName());
        const std::optional<bool> sent = RunBounded<bool>(
            [job, cups] {
                const int id = cups.printFile(job->queue.constData(), job->file.constData(),
                                              "Horodisk", 0, nullptr);
                QFile::remove(QFile::decodeName(job->file));
                if (id != 0 && job->abandoned && cups.cancelJob)
                    cups.cancelJob(job->queue.constData(), id);
                return id != 0;
            },
            kHandOverTimeout);
        if (sent) return *sent;
        job->abandoned = true;
        QFile::remove(pdf.fileName());  // if it was not read yet, it never will be
        return false;
    }

    bool Fail() {
        failed_ = true;
        return false;
    }
    void Add(decltype(Stroke::op) op) { strokes_.push_back({color_, bold_, std::move(op)}); }

    // Drawing millimetres to device pixels: the page scale, then the device's resolution.
    struct PageScale {
        double dotsPerMm;
        double scale;
        QPointF offset;
    };
    static void Paint(QPainter& painter, const Stroke& s, const PageScale& k) {
        QPen pen(s.color);
        pen.setWidth(0);  // cosmetic: the device's thinnest line
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const auto dev = [&](QPointF p) { return (k.offset + p * k.scale) * k.dotsPerMm; };
        const double radius = k.scale * k.dotsPerMm;
        if (const auto* c = std::get_if<CircleOp>(&s.op)) {
            painter.drawEllipse(dev(c->centre), c->radius * radius, c->radius * radius);
        } else if (const auto* p = std::get_if<PointOp>(&s.op)) {
            painter.drawPoint(dev(p->at));
        } else if (const auto* l = std::get_if<PolylineOp>(&s.op)) {
            QPolygonF poly;
            poly.reserve(l->points.size());
            for (const QPointF& q : l->points) poly << dev(q);
            painter.drawPolyline(poly);
        } else if (const auto* t = std::get_if<TextOp>(&s.op)) {
            // No scale on the painter, so the point size is taken at the printer's resolution.
            QFont font = t->font;
            font.setBold(s.bold);
            painter.setFont(font);
            const QFontMetricsF metrics(font, painter.device());
            const QPointF at = dev(t->topLeft);
            painter.drawText(QPointF(at.x(), at.y() + metrics.ascent()), t->text);
        }
    }

    std::shared_ptr<FoundPrinter> found_;
    QPrinter& printer_;
    QString queue_;
    QString pdfPath_;
    double scale_ = 1;
    QPointF offset_;
    std::vector<std::vector<Stroke>> pages_;
    std::vector<Stroke> strokes_;
    QColor color_ = Qt::black;
    bool bold_ = false;
    QFont font_ = PrinterFont(QStringLiteral("Arial"), 8);
    QPointF current_;
    bool failed_ = false;
    bool aborted_ = false;
    bool ended_ = false;
};

}  // namespace

std::unique_ptr<Printer> OpenQtDefaultPrinter() {
    auto found = std::make_shared<FoundPrinter>();
    // Both the look-up and the printer's set-up ask the print system.
    const std::optional<bool> ok = RunBounded<bool>(
        [found] {
            const QPrinterInfo info = QPrinterInfo::defaultPrinter();
            if (info.isNull()) return false;
            found->queue = info.printerName();
            found->printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
            return true;
        },
        kLookupTimeout);
    if (!ok || !*ok) return nullptr;
    return std::make_unique<QtPrinter>(std::move(found));
}

std::unique_ptr<Printer> OpenQtPdfPrinter(const QString& path, const QPageLayout& layout) {
    auto found = std::make_shared<FoundPrinter>();
    found->printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    found->printer->setOutputFormat(QPrinter::PdfFormat);
    found->printer->setPageLayout(layout);
    return std::make_unique<QtPrinter>(std::move(found), path);
}

}  // namespace horodisk
