// File > Export Picture from the real window: the standard file dialog answered as a user
// would, the SVG, PDF and PNG files read back, and failed writes.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QXmlStreamReader>
#include <cmath>
#include <functional>
#include <optional>

#include "../engine/support/engine_seam.h"
#include "geometry/distance.h"
#include "geometry/geodesic.h"
#include "pdf_pages.h"
#include "qt/picture_export.h"
#include "window_test_support.h"

using namespace horodisk;
using namespace horodisk::test;

namespace {

// Runs `step` on the next modal widget of type T that comes up, once, until the timer it
// returns is deleted.
template <class T>
QTimer* OnNextModal(std::function<void(T*)> step) {
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, step] {
        auto* w = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!w) return;
        timer->stop();
        step(w);
    });
    timer->start();
    return timer;
}

// Export Picture to path; the texts of the messages it showed (each answered with OK).
// whenChosen runs as the dialog accepts the name, before anything is written.
// typeSteps moves the file-type list down that many entries first, as with the arrow key;
// withLog, when given, sets the dialog's check box for the log beside the picture.
QStringList ExportTo(Form1& form, const QString& path, std::function<void()> whenChosen = {},
                     int typeSteps = 0, std::optional<bool> withLog = {}) {
    QStringList messages;
    std::unique_ptr<QTimer> answerMessage(OnNextModal<QMessageBox>([&](QMessageBox* box) {
        messages << box->text();
        // Only the program's own messages have an OK button; anything else is refused.
        if (QAbstractButton* ok = box->button(QMessageBox::Ok))
            ok->click();
        else
            box->reject();
    }));
    answerMessage->stop();
    std::unique_ptr<QTimer> answerDialog(OnNextModal<QFileDialog>([&](QFileDialog* dialog) {
        // After the dialog, the message a failed write shows, if any.
        answerMessage->start();
        if (whenChosen) QObject::connect(dialog, &QFileDialog::fileSelected, whenChosen);
        // The name put into the name box and Save pressed. Typing it key by key would open
        // the box's completion list at a moment that depends on the folder's listing.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        QPushButton* save = buttons ? buttons->button(QDialogButtonBox::Save) : nullptr;
        if (!name || !save) return dialog->reject();
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        for (int i = 0; i < typeSteps && types; ++i) QTest::keyClick(types, Qt::Key_Down);
        if (withLog) {
            auto* box = dialog->findChild<QCheckBox*>(QStringLiteral("ExportWithLog"));
            if (!box || box->isChecked() || !box->isVisible()) return dialog->reject();
            box->setChecked(*withLog);
        }
        name->setText(path);
        save->click();
    }));
    // A dialog left open fails the test instead of hanging it.
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->reject();
    });
    giveUp.start(20000);
    Choose(form, "MenuExport");
    // A dialog or message still open would block the next test.
    if (QWidget* stray = QApplication::activeModalWidget()) stray->close();
    return messages;
}

struct Sketch {
    XY a{-0.5, 0.3}, b{0.4, 0.4}, c{0.1, -0.45};
    Geodesic ab;
    EuclideanCircle circle;
};

// Segment AB and a hyperbolic circle about C through nothing in particular.
Sketch BuildSketch(Engine& e) {
    Sketch s;
    double x = s.a.x, y = s.a.y;
    const Slot a = EngineSeam::Ui(e).PlotXY(x, y);
    x = s.b.x, y = s.b.y;
    const Slot b = EngineSeam::Ui(e).PlotXY(x, y);
    x = s.c.x, y = s.c.y;
    const Slot c = EngineSeam::Ui(e).PlotXY(x, y);
    s.ab = FindLine(s.a, s.b);
    const ArcAngles arc = FindAlphaBeta(s.a, s.b, s.ab.xo, s.ab.yo);
    EngineSeam::Ui(e).SaveObject({a, b, s.ab.rr, s.ab.xo, s.ab.yo, arc.alpha, arc.beta,
                                  FindLength(s.a, s.b, s.ab.A, s.ab.B), ObjectKind::Segment});
    s.circle = FindCircle(s.c, 0.6);
    EngineSeam::Ui(e).SaveObject(
        {c, a, s.circle.rr, s.circle.xo, s.circle.yo, 0, 0, 0.6, ObjectKind::Circle});
    e.Form_Paint();
    return s;
}

// A point of a picture in mm: the engine's drawing position moved to the picture's origin,
// which lies half a millimetre left of the disk.
QPointF InPicture(const Engine& e, XY p) {
    const DrawConstants& dc = e.view().dc;
    return QPointF(dc.FNxx(p.x) - dc.FNxx(-1) + 0.5, dc.FNyy(p.y));
}

struct SvgShapes {
    double widthMm = 0, viewWidth = 0;
    struct Circle {
        double cx, cy, r;
    };
    QList<Circle> circles;
    QList<QList<QPointF>> polylines;
    QStringList texts;
};

// The circles, ellipses, polylines and texts of an SVG file, in the file's user units.
SvgShapes ReadSvg(const QString& path) {
    SvgShapes out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return out;
    QXmlStreamReader xml(&f);
    while (xml.readNextStartElement() || !xml.atEnd()) {
        if (!xml.isStartElement()) {
            xml.readNext();
            continue;
        }
        const auto a = xml.attributes();
        const auto num = [&](const char* n) { return a.value(QLatin1String(n)).toDouble(); };
        const QStringView name = xml.name();
        if (name == QLatin1String("svg")) {
            out.widthMm = a.value(QLatin1String("width")).toString().remove("mm").toDouble();
            out.viewWidth =
                a.value(QLatin1String("viewBox")).toString().split(' ').value(2).toDouble();
        } else if (name == QLatin1String("circle")) {
            out.circles << SvgShapes::Circle{num("cx"), num("cy"), num("r")};
        } else if (name == QLatin1String("ellipse") && std::abs(num("rx") - num("ry")) < 1e-6) {
            out.circles << SvgShapes::Circle{num("cx"), num("cy"), num("rx")};
        } else if (name == QLatin1String("polyline")) {
            QList<QPointF> pts;
            const QStringList nums = a.value(QLatin1String("points"))
                                         .toString()
                                         .split(QRegularExpression("[ ,]+"), Qt::SkipEmptyParts);
            for (int i = 0; i + 1 < nums.size(); i += 2)
                pts << QPointF(nums[i].toDouble(), nums[i + 1].toDouble());
            out.polylines << pts;
        } else if (name == QLatin1String("text")) {
            out.texts << xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
            continue;
        }
        xml.readNext();
    }
    return out;
}

// Whether a picture has a dark pixel within `reach` pixels of px.
bool DarkNear(const QImage& image, QPointF px, int reach = 2) {
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const QPoint p(qRound(px.x()) + dx, qRound(px.y()) + dy);
            if (image.rect().contains(p) && qGray(image.pixel(p)) < 128) return true;
        }
    return false;
}

}  // namespace

class ExportPictureTest : public QObject {
    Q_OBJECT
  private slots:
    void init() {
        // A fresh folder for each test, so that each sees only its own files.
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        form_ = ShownWindow();
        QVERIFY(form_);
        QVERIFY(CloseAboutPanel(*form_));
        sketch_ = BuildSketch(form_->engine());
    }
    void cleanup() { form_.reset(); }

    void exportsSvg() {
        const QString path = dir_->filePath(QStringLiteral("sketch.svg"));
        QCOMPARE(ExportTo(*form_, path), QStringList());
        const SvgShapes svg = ReadSvg(path);
        QVERIFY(svg.widthMm > 0 && svg.viewWidth > 0);
        const double unit = svg.viewWidth / svg.widthMm;  // user units per mm
        const Engine& e = form_->engine();
        const double r = e.view().dc.DiskRadius;
        const QPointF centre = InPicture(e, {0, 0}) * unit;

        // The boundary circle at its full size, the circle object, and the point marks.
        const auto hasCircle = [&](QPointF c, double radius) {
            for (const SvgShapes::Circle& k : svg.circles)
                if (std::hypot(k.cx - c.x(), k.cy - c.y()) < 0.05 * unit &&
                    std::abs(k.r - radius) < 0.05 * unit)
                    return true;
            return false;
        };
        QVERIFY2(hasCircle(centre, r * unit), "no boundary circle");
        QVERIFY2(hasCircle(InPicture(e, {sketch_.circle.xo, sketch_.circle.yo}) * unit,
                           r * sketch_.circle.rr * unit),
                 "no circle object");
        QVERIFY(hasCircle(InPicture(e, sketch_.a) * unit, 0.5 * unit));
        // The segment: a polyline from A to B along its carrying circle.
        bool segment = false;
        const QPointF a = InPicture(e, sketch_.a) * unit, b = InPicture(e, sketch_.b) * unit;
        const QPointF o = InPicture(e, {sketch_.ab.xo, sketch_.ab.yo}) * unit;
        for (const QList<QPointF>& line : svg.polylines) {
            if (line.size() < 10) continue;
            const auto at = [&](QPointF p, QPointF q) {
                return QLineF(p, q).length() < 0.05 * unit;
            };
            bool onCircle = true;
            for (const QPointF& p : line)
                onCircle = onCircle &&
                           std::abs(QLineF(p, o).length() - r * sketch_.ab.rr * unit) < 0.05 * unit;
            segment = segment || (onCircle && ((at(line.first(), a) && at(line.last(), b)) ||
                                               (at(line.first(), b) && at(line.last(), a))));
        }
        QVERIFY2(segment, "no segment AB");
        QCOMPARE(svg.texts, (QStringList{"C", "B", "A"}));
        // Nothing else is left in the folder: the temporary file was renamed.
        QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), QStringList{"sketch.svg"});
    }

    void exportsPngAt300Dpi() {
        const QString path = dir_->filePath(QStringLiteral("sketch.png"));
        QCOMPARE(ExportTo(*form_, path), QStringList());
        const QImage png(path);
        QVERIFY(!png.isNull());
        QCOMPARE(png.dotsPerMeterX(), 11811);
        const Engine& e = form_->engine();
        const double r = e.view().dc.DiskRadius, px = 300 / 25.4;
        QVERIFY(std::abs(png.height() / px - (e.view().dc.FNyy(-1) + 0.5 + 3.6)) < 0.1);
        // Black on white: the disk's rim at its four extremes, the segment at its middle,
        // white at the centre and outside the disk.
        for (const XY rim : {XY{1, 0}, XY{-1, 0}, XY{0, 1}, XY{0, -1}})
            QVERIFY(DarkNear(png, InPicture(e, rim) * px));
        const XY mid{(sketch_.a.x + sketch_.b.x) / 2, (sketch_.a.y + sketch_.b.y) / 2};
        const double toward = std::atan2(mid.y - sketch_.ab.yo, mid.x - sketch_.ab.xo);
        const XY onArc{sketch_.ab.xo + sketch_.ab.rr * std::cos(toward),
                       sketch_.ab.yo + sketch_.ab.rr * std::sin(toward)};
        QVERIFY2(DarkNear(png, InPicture(e, onArc) * px), "no segment");
        QVERIFY(!DarkNear(png, InPicture(e, {0.02, 0.7}) * px, 3));
        QVERIFY(!DarkNear(png, QPointF(png.width() - 3, 3)));
        QVERIFY(OnlyBlackAndWhite(png.convertToFormat(QImage::Format_Grayscale8)) || png.allGray());
        QVERIFY(std::abs(DarkBox(png).width() / px - 2 * r) < 0.5);
    }

    void exportsPdf() {
        if (form_->engine().MenuChecked("MenuLabel")) QVERIFY(Choose(*form_, "MenuLabel"));
        const QString path = dir_->filePath(QStringLiteral("sketch.pdf"));
        QCOMPARE(ExportTo(*form_, path), QStringList());
        QCOMPARE(PdfPageCount(path), 1);
        QCOMPARE(PdfText(path), QString());  // labels off
        const QImage page = RenderPdfPage(path, 300);
        QVERIFY(!page.isNull());
        const QRect box = DarkBox(page);
        const double r = form_->engine().view().dc.DiskRadius, mm = 25.4 / 300;
        QVERIFY(std::abs(box.width() * mm - 2 * r) < 0.5);
        QVERIFY(std::abs(box.height() * mm - 2 * r) < 0.5);
        QVERIFY(std::abs(box.left() * mm - 0.5) < 0.3);
        QVERIFY(OnlyBlackAndWhite(page));
    }

    // The log beside the disk: its text read back from the PDF is the window's, in a column
    // right of the disk, which keeps its size and place.
    void exportsPdfWithTheLog() {
        if (form_->engine().MenuChecked("MenuLabel")) QVERIFY(Choose(*form_, "MenuLabel"));
        const QString path = dir_->filePath(QStringLiteral("numbers.pdf"));
        QCOMPARE(ExportTo(*form_, path, {}, 0, true), QStringList());
        QCOMPARE(PdfPageCount(path), 1);
        QStringList log;
        for (const QString& line :
             Find<QPlainTextEdit>(form_.get(), "Info")->toPlainText().split('\n'))
            if (!line.simplified().isEmpty()) log << line.simplified();
        QCOMPARE(log.size(), 3);
        QCOMPARE(PdfLines(path), log);
        const double r = form_->engine().view().dc.DiskRadius, mm = 25.4 / 300;
        for (const PdfWord& w : PdfWords(path))
            QVERIFY2(w.mm.left() > 2 * r + 0.5, qPrintable(w.text));
        const QImage page = RenderPdfPage(path, 300);
        QVERIFY(page.width() * mm > 2 * r + 10);
        const QRect box = DarkBox(page.copy(0, 0, qCeil((2 * r + 1.5) / mm), page.height()));
        QVERIFY(std::abs(box.width() * mm - 2 * r) < 0.5);
        QVERIFY(std::abs(box.left() * mm - 0.5) < 0.3);
        // The picture alone is still there: the same export without the box checked.
        const QString alone = dir_->filePath(QStringLiteral("alone.pdf"));
        QCOMPARE(ExportTo(*form_, alone, {}, 0, false), QStringList());
        QCOMPARE(PdfText(alone), QString());
    }

    // A name typed without an ending gets the one of the file type chosen in the dialog.
    void aNameWithoutEndingGetsTheChosenType() {
        const struct {
            const char* name;
            int typeSteps;
            const char* written;
            const char* magic;
        } cases[] = {{"first type", 0, "plain.svg", "<?xml"},
                     {"PDF", 1, "plain.pdf", "%PDF"},
                     {"PNG", 2, "plain.png", "\x89PNG"}};
        for (const auto& k : cases) {
            const QString path = dir_->filePath(QStringLiteral("plain"));
            QCOMPARE(ExportTo(*form_, path, {}, k.typeSteps), QStringList());
            QFile f(dir_->filePath(QLatin1String(k.written)));
            QVERIFY2(f.open(QIODevice::ReadOnly), k.name);
            QVERIFY2(f.read(5).startsWith(k.magic), k.name);
            QVERIFY2(!QFile::exists(path), k.name);
        }
    }

    // A file that cannot be written: the message, and no file, partial or temporary. The
    // dialog only offers folders that exist, so the folder goes away (or a file takes its
    // place) once the name is chosen, as when a memory stick is pulled.
    void aFailedWriteSaysFileErrorAndLeavesNoFile() {
        const QString folder = dir_->filePath(QStringLiteral("stick"));
        const struct {
            const char* name;
            const char* file;
            bool fileInPlace;
        } cases[] = {{"folder gone", "sketch.svg", false},
                     {"a file in the folder's place", "sketch.png", true},
                     {"folder gone, PDF", "sketch.pdf", false}};
        for (const auto& k : cases) {
            QVERIFY(QDir().mkpath(folder));
            const QString path = folder + '/' + k.file;
            const QStringList said = ExportTo(*form_, path, [&] {
                QDir(folder).removeRecursively();
                if (k.fileInPlace) {
                    QFile f(folder);
                    f.open(QIODevice::WriteOnly);
                }
            });
            QCOMPARE(said, QStringList{"File Error"});
            QVERIFY2(!QFile::exists(path), k.name);
            QCOMPARE(QDir(dir_->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                     k.fileInPlace ? QStringList{"stick"} : QStringList());
            QFile::remove(folder);
            QCOMPARE(QApplication::overrideCursor(), nullptr);
        }
    }

    // A failed write keeps a file of the same name as it was.
    void aFailedWriteLeavesAnOlderFileAlone() {
        const QString path = dir_->filePath(QStringLiteral("old.svg"));
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an older picture");
        old.close();
        // The surface cannot be begun where no temporary file can be made beside it.
        QVERIFY(!CreateQtPictureFile(dir_->filePath("gone/x.svg"), PictureFormat::Svg, {10, 10}));
        {
            // Begun, drawn on, then dropped without Finish: the drawing never reaches the file.
            auto picture = CreateQtPictureFile(path, PictureFormat::Svg, {10, 10});
            QVERIFY(picture);
            picture->Circle(5, 5, 3);
        }
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("an older picture"));
        QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), QStringList{"old.svg"});
    }

  private:
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<Form1> form_;
    Sketch sketch_;
};

QTEST_MAIN(ExportPictureTest)
#include "export_picture_test.moc"
