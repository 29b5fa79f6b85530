// File > Print from the real window. In the test suite its pages go through the real
// printer to a PDF file, which is read back; the end-to-end test tests/e2e/print_cups_test.sh
// runs printFromTheMenu against a private CUPS instead, naming a folder for its reports
// in HORODISK_PRINT_OUT:
//   HORODISK_PRINT_EXPECT  "printed" (a default printer exists) or "error" (none)
//   HORODISK_PRINT_LABELS  "1" or "0": the state of View > Show Labels when printing
//   HORODISK_PRINT_WITHIN  seconds (optional): the message must come within them, and
//                          the window must go on painting until it does (a print system
//                          that has stopped answering)
//   HORODISK_PRINT_CLIENT_MM  the client area's height in mm (unset: the design size)
// It writes the message box text to message.txt, DiskRadius (mm) to disk_radius.txt and
// the boundary circle's expected place on the paper ("left top diameter", mm from the
// paper's top-left corner) to disk_on_page.txt.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <cmath>

#include "../engine/support/engine_seam.h"
#include "app/qt_host.h"
#include "engine/paper.h"
#include "geometry/distance.h"
#include "geometry/geodesic.h"
#include "pdf_pages.h"
#include "qt/printer.h"
#include "message_boxes.h"
#include "window_test_support.h"

using namespace horodisk;
using namespace horodisk::test;

namespace {

struct Answer {
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool seen = false;
    QElapsedTimer since;  // started with the command
    qint64 ms = -1;       // when the message appeared
    int paintsBefore = -1;
    bool withLog = false;  // File > Print with Log set before printing
};

// Counts the paint events a widget gets.
class PaintCounter : public QObject {
  public:
    explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
    int paints = 0;

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// Presses OK on the message box the next command shows, remembering what it said.
void AnswerNextMessage(Answer& answer) {
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, &answer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        answer.text = box->text();
        answer.ms = answer.since.isValid() ? answer.since.elapsed() : -1;
        answer.icon = box->icon();
        answer.seen = true;
        timer->stop();
        timer->deleteLater();
        box->button(QMessageBox::Ok)->click();
    });
    timer->start();
}

bool WriteFile(const QString& path, const QString& text) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text.toUtf8()) >= 0;
}

// A segment, an infinite line, a circle and six labelled points, all well inside
// the disk so that the boundary circle bounds the printed drawing.
void BuildSketch(Engine& e) {
    const XY p[] = {{-0.5, 0.2}, {0.3, 0.45}, {0.25, -0.3}, {-0.2, -0.55}, {0.55, 0.05}};
    Slot s[5];
    for (int i = 0; i < 5; ++i) {
        double x = p[i].x, y = p[i].y;
        s[i] = EngineSeam::Ui(e).PlotXY(x, y);
    }
    const Geodesic ab = FindLine(p[0], p[1]);
    const ArcAngles abArc = FindAlphaBeta(p[0], p[1], ab.xo, ab.yo);
    EngineSeam::Ui(e).SaveObject({s[0], s[1], ab.rr, ab.xo, ab.yo, abArc.alpha, abArc.beta,
                                  FindLength(p[0], p[1], ab.A, ab.B), ObjectKind::Segment});
    const Geodesic cd = FindLine(p[2], p[3]);
    const ArcAngles cdArc = FindAlphaBeta(cd.A, cd.B, cd.xo, cd.yo);
    EngineSeam::Ui(e).SaveObject(
        {s[2], s[3], cd.rr, cd.xo, cd.yo, cdArc.alpha, cdArc.beta, 99, ObjectKind::InfiniteLine});
    // The circle about E through its neighbour on the right of the disk's centre line.
    const XY through{0.55, 0.3};
    double tx = through.x, ty = through.y;
    const Slot t = EngineSeam::Ui(e).PlotXY(tx, ty);
    const Geodesic et = FindLine(p[4], through);
    const double r = FindLength(p[4], through, et.A, et.B);
    const EuclideanCircle circle = FindCircle(p[4], r);
    EngineSeam::Ui(e).SaveObject(
        {s[4], t, circle.rr, circle.xo, circle.yo, 0, 0, r, ObjectKind::Circle});
    e.Form_Paint();
}

// Makes the client area this many millimetres high (and wide enough for the disk).
bool ResizeClientMm(Form1& form, double heightMm) {
    const QWidget* s = form.surface();
    return ResizeClient(form, QSize(MmToPx(s, heightMm + 60), MmToPx(s, heightMm)));
}

// Where the boundary circle goes on the paper, in mm from the paper's top-left corner,
// for a printable area starting at margin: the page fit applied to the window's geometry.
QRectF DiskOnPaper(const Engine& e, QPointF margin, SizeMm printable) {
    const DrawConstants& dc = e.view().dc;
    const PageFit fit = FitToPage(ExtentOf(dc, e.view().settings.ShowLabels), printable);
    const double r = dc.DiskRadius * fit.scale;
    const QPointF centre =
        margin + QPointF(fit.dx + fit.scale * dc.FNxx(0), fit.dy + fit.scale * dc.FNyy(0));
    return QRectF(centre - QPointF(r, r), QSizeF(2 * r, 2 * r));
}

// The window's log as the user reads it in Info, line by line, blank lines left out.
QStringList WindowLog(Form1& form) {
    QStringList lines;
    for (const QString& line : Find<QPlainTextEdit>(&form, "Info")->toPlainText().split('\n'))
        if (!line.simplified().isEmpty()) lines << line.simplified();
    return lines;
}

// File > Print with Log set or cleared through its menu item.
bool SetPrintWithLog(Form1& form, bool withLog) {
    if (form.engine().MenuChecked("MenuPrintWithLog") == withLog) return true;
    return Choose(form, "MenuPrintWithLog") &&
           form.engine().MenuChecked("MenuPrintWithLog") == withLog;
}

// File > Print, answering its message; the sketch must come through unchanged.
Answer PrintFromTheMenu(Form1& form, bool withLog = false) {
    const SketchTables before = form.engine().tables();
    Answer answer;
    answer.withLog = withLog;
    if (!SetPrintWithLog(form, withLog)) return answer;
    AnswerNextMessage(answer);
    if (!Choose(form, "MenuPrint")) return answer;
    if (!(form.engine().tables() == before)) answer.text = QStringLiteral("the sketch changed");
    return answer;
}

}  // namespace

class PrintWindowTest : public QObject {
    Q_OBJECT

    // File > New on a changed sketch asks first; these tests give the sketch up, as No does.
    test::SaveChangesAnswerer discard_;
  private slots:
    // The real window and printer, the page written to a PDF file and measured there: at
    // the window's millimetres when it fits, scaled down into the middle when it does not.
    void printsToAPdfFile_data() {
        QTest::addColumn<double>("clientMm");  // 0: the design size
        QTest::addColumn<int>("paper");
        QTest::addColumn<bool>("labels");
        QTest::addColumn<bool>("scaled");
        QTest::newRow("design size on A4") << 0.0 << int(QPageSize::A4) << true << false;
        QTest::newRow("design size, no labels") << 0.0 << int(QPageSize::A4) << false << false;
        QTest::newRow("taller than A4") << 330.0 << int(QPageSize::A4) << true << true;
        QTest::newRow("taller than A4, no labels") << 330.0 << int(QPageSize::A4) << false << true;
        QTest::newRow("design size on A6") << 0.0 << int(QPageSize::A6) << true << true;
    }
    void printsToAPdfFile() {
        QFETCH(double, clientMm);
        QFETCH(int, paper);
        QFETCH(bool, labels);
        QFETCH(bool, scaled);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
        const QMarginsF margins(10, 12, 8, 6);
        const QPageLayout layout(QPageSize(QPageSize::PageSizeId(paper)), QPageLayout::Portrait,
                                 margins, QPageLayout::Millimeter);

        auto form = ShownWindow();
        QVERIFY(form);
        QVERIFY(CloseAboutPanel(*form));
        if (clientMm > 0) QVERIFY(ResizeClientMm(*form, clientMm));
        Engine& e = form->engine();
        BuildSketch(e);
        if (e.MenuChecked("MenuLabel") != labels) QVERIFY(Choose(*form, "MenuLabel"));
        form->host().SetPrinterOpener([&] { return OpenQtPdfPrinter(pdf, layout); });

        const Answer answer = PrintFromTheMenu(*form);
        QVERIFY(answer.seen);
        QCOMPARE(answer.text,
                 QStringLiteral("Sketch was successfully sent to your default printer."));
        QCOMPARE(answer.icon, QMessageBox::NoIcon);
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        QCOMPARE(PdfPageCount(pdf), 1);

        // The printable area the printer reports is the layout's, and the boundary circle
        // lands where the page fit puts it, within 0.5 mm.
        const QRectF area = layout.paintRect(QPageLayout::Millimeter);
        const SizeMm printable = OpenQtPdfPrinter(pdf + ".unused", layout)->PrintableArea();
        QCOMPARE(printable.width, area.width());
        QCOMPARE(printable.height, area.height());
        const QRectF disk = DiskOnPaper(e, area.topLeft(), printable);
        QCOMPARE(disk.width() < 2 * e.view().dc.DiskRadius - 1, scaled);
        if (!scaled) QCOMPARE(disk.width(), 2 * e.view().dc.DiskRadius);
        constexpr int kDpi = 300;
        const QImage page = RenderPdfPage(pdf, kDpi);
        QVERIFY(!page.isNull());
        const QRect box = DarkBox(page);
        const auto mm = [](int px) { return px * 25.4 / kDpi; };
        const QRectF drawn(QPointF(mm(box.left()), mm(box.top())),
                           QPointF(mm(box.right() + 1), mm(box.bottom() + 1)));
        const auto near = [](double a, double b) { return std::abs(a - b) < 0.5; };
        QVERIFY2(near(drawn.left(), disk.left()) && near(drawn.top(), disk.top()) &&
                     near(drawn.right(), disk.right()) && near(drawn.bottom(), disk.bottom()),
                 qPrintable(QStringLiteral("disk drawn at %1,%2 %3 x %4 mm, wanted %5,%6 %7 x %8")
                                .arg(drawn.left())
                                .arg(drawn.top())
                                .arg(drawn.width())
                                .arg(drawn.height())
                                .arg(disk.left())
                                .arg(disk.top())
                                .arg(disk.width())
                                .arg(disk.height())));
        QVERIFY(area.contains(drawn));
        QVERIFY(OnlyBlackAndWhite(page));

        const QString text = PdfText(pdf);
        for (const char* label : {"A", "B", "C", "D", "E", "F"})
            QCOMPARE(text.split(' ').contains(QLatin1String(label)), labels);
    }

    // With the log: its text read back from the PDF is the window's, on the page beside or
    // below the disk and never over it, continued on further pages when it is long.
    void printsTheLogWithTheSketch_data() {
        QTest::addColumn<double>("clientMm");  // 0: the design size
        QTest::addColumn<int>("paper");
        QTest::addColumn<int>("morePoints");
        QTest::addColumn<int>("minPages");
        QTest::newRow("design size on A4") << 0.0 << int(QPageSize::A4) << 0 << 1;
        QTest::newRow("a wide window on A4") << 120.0 << int(QPageSize::A4) << 0 << 1;
        // The disk scaled down to the page's width: the log below it.
        QTest::newRow("taller than A4") << 330.0 << int(QPageSize::A4) << 0 << 1;
        QTest::newRow("a long log on A6") << 0.0 << int(QPageSize::A6) << 120 << 3;
    }
    void printsTheLogWithTheSketch() {
        QFETCH(double, clientMm);
        QFETCH(int, paper);
        QFETCH(int, morePoints);
        QFETCH(int, minPages);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
        const QPageLayout layout(QPageSize(QPageSize::PageSizeId(paper)), QPageLayout::Portrait,
                                 QMarginsF(10, 12, 8, 6), QPageLayout::Millimeter);
        auto form = ShownWindow();
        QVERIFY(form);
        QVERIFY(CloseAboutPanel(*form));
        if (clientMm > 0) QVERIFY(ResizeClientMm(*form, clientMm));
        Engine& e = form->engine();
        BuildSketch(e);
        for (int k = 0; k < morePoints; ++k) {
            double x = -0.6 + 1.2 * (k % 12) / 12,
                   y = -0.43 + (k / 12) / 10.0;  // none on the sketch
            EngineSeam::Ui(e).PlotXY(x, y);
        }
        QVERIFY(Choose(*form, "MenuLabel"));  // the page's only text is then the log
        form->Reflect();
        form->host().SetPrinterOpener([&] { return OpenQtPdfPrinter(pdf, layout); });

        const Answer answer = PrintFromTheMenu(*form, true);
        QVERIFY(form->engine().MenuChecked("MenuPrintWithLog"));
        QCOMPARE(answer.text,
                 QStringLiteral("Sketch was successfully sent to your default printer."));
        const QStringList log = WindowLog(*form);
        QVERIFY2(log.size() >= 6 + morePoints, qPrintable(QString::number(log.size())));
        QCOMPARE(PdfLines(pdf), log);
        QVERIFY(PdfPageCount(pdf) >= minPages);

        // Every word on the printable area, none on the disk's page over the disk.
        const QRectF area = layout.paintRect(QPageLayout::Millimeter);
        const SizeMm printable = OpenQtPdfPrinter(pdf + ".unused", layout)->PrintableArea();
        const QRectF disk = DiskOnPaper(e, area.topLeft(), printable);
        const QList<PdfWord> words = PdfWords(pdf);
        QVERIFY(!words.isEmpty());
        for (const PdfWord& w : words) {
            QVERIFY2(area.adjusted(-0.5, -0.5, 0.5, 0.5).contains(w.mm), qPrintable(w.text));
            if (w.page == 1) QVERIFY2(!disk.intersects(w.mm), qPrintable(w.text));
        }
        // The disk is where it is without the log.
        const QRect box = DarkBox(
            RenderPdfPage(pdf, 300).copy(QRectF(disk.adjusted(-2, -2, 2, 2).topLeft() * 300 / 25.4,
                                                disk.adjusted(-2, -2, 2, 2).size() * 300 / 25.4)
                                             .toRect()));
        QVERIFY(std::abs(box.width() * 25.4 / 300 - disk.width()) < 0.5);
    }

    // Through the system's default printer under the end-to-end test; elsewhere through
    // the real printer to a PDF file, at the design size.
    void printFromTheMenu() {
        QString out = qEnvironmentVariable("HORODISK_PRINT_OUT");
        QTemporaryDir dir;
        const bool toFile = out.isEmpty();
        if (toFile) out = dir.path();
        const bool expectPrinted = qEnvironmentVariable("HORODISK_PRINT_EXPECT") != "error";
        const bool labels = qEnvironmentVariable("HORODISK_PRINT_LABELS") != "0";
        // "default": Print with Log left as the window starts, which is on.
        const bool asStarted = qEnvironmentVariable("HORODISK_PRINT_LOG") == "default";
        const bool withLog = asStarted || qEnvironmentVariable("HORODISK_PRINT_LOG") == "1";

        auto form = ShownWindow();
        QVERIFY(form);
        if (const double clientMm = qEnvironmentVariable("HORODISK_PRINT_CLIENT_MM").toDouble())
            QVERIFY(ResizeClientMm(*form, clientMm));
        const QString pdf = out + QStringLiteral("/page.pdf");
        if (toFile) {
            form->host().SetPrinterOpener([&] {
                return OpenQtPdfPrinter(
                    pdf, QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
            });
        }
        Engine& e = form->engine();
        BuildSketch(e);
        QCOMPARE(e.tables().CountPoints(), 6);
        QCOMPARE(e.tables().CountObjects(), 3);
        if (e.MenuChecked("MenuLabel") != labels) QVERIFY(Choose(*form, "MenuLabel"));
        QCOMPARE(Find<QAction>(form.get(), "MenuLabel")->isChecked(), labels);
        QVERIFY(
            WriteFile(out + "/disk_radius.txt", QString::number(e.view().dc.DiskRadius, 'f', 4)));
        if (expectPrinted) {
            // Where the page fit puts the disk on the printer's printable area.
            const QPageLayout layout =
                toFile ? QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF())
                       : QPrinter(QPrinterInfo::defaultPrinter()).pageLayout();
            std::unique_ptr<Printer> printer =
                toFile ? OpenQtPdfPrinter(pdf + ".unused", layout) : OpenQtDefaultPrinter();
            QVERIFY(printer);
            const QRectF disk = DiskOnPaper(e, layout.paintRect(QPageLayout::Millimeter).topLeft(),
                                            printer->PrintableArea());
            QVERIFY(WriteFile(out + "/disk_on_page.txt", QStringLiteral("%1 %2 %3")
                                                             .arg(disk.left(), 0, 'f', 3)
                                                             .arg(disk.top(), 0, 'f', 3)
                                                             .arg(disk.width(), 0, 'f', 3)));
        }

        const SketchTables before = e.tables();
        QVERIFY(WriteFile(out + "/log.txt", WindowLog(*form).join('\n') + '\n'));
        Answer answer;
        answer.withLog = withLog;
        if (asStarted)
            QVERIFY(e.MenuChecked("MenuPrintWithLog"));
        else
            QVERIFY(SetPrintWithLog(*form, withLog));
        AnswerNextMessage(answer);
        // While the command runs, the window is asked to repaint again and again.
        PaintCounter painted(form->surface());
        QTimer repaint;
        QObject::connect(&repaint, &QTimer::timeout, [&] {
            if (!answer.seen) form->surface()->update();
            if (!answer.seen) answer.paintsBefore = painted.paints;
        });
        repaint.start(50);
        answer.since.start();
        QVERIFY(Choose(*form, "MenuPrint"));
        repaint.stop();
        QVERIFY(answer.seen);
        QVERIFY(WriteFile(
            out + "/timing.txt",
            QStringLiteral("%1 ms, %2 paints\n").arg(answer.ms).arg(answer.paintsBefore)));
        if (qEnvironmentVariableIsSet("HORODISK_PRINT_WITHIN")) {
            const qint64 within = qEnvironmentVariableIntValue("HORODISK_PRINT_WITHIN") * 1000;
            QVERIFY2(answer.ms >= 0 && answer.ms <= within,
                     qPrintable(QStringLiteral("the message came after %1 ms").arg(answer.ms)));
            // One paint every 50 ms asked for; a blocked window gets none.
            QVERIFY2(
                answer.paintsBefore >= answer.ms / 200,
                qPrintable(
                    QStringLiteral("%1 paints in %2 ms").arg(answer.paintsBefore).arg(answer.ms)));
        }
        QVERIFY(WriteFile(out + "/message.txt", answer.text));
        QCOMPARE(QApplication::overrideCursor(), nullptr);  // the hourglass is gone
        QVERIFY(e.tables().PointX == before.PointX && e.tables().ObjAlpha == before.ObjAlpha);
        QCOMPARE(e.MenuChecked("MenuPrintWithLog"), withLog);

        if (expectPrinted) {
            QCOMPARE(answer.text,
                     QStringLiteral("Sketch was successfully sent to your default printer."));
            QCOMPARE(answer.icon, QMessageBox::NoIcon);
            if (toFile && withLog) {
                QCOMPARE(PdfLines(pdf), WindowLog(*form));
            } else if (toFile) {
                QCOMPARE(PdfPageCount(pdf), 1);
                const QRect box = DarkBox(RenderPdfPage(pdf, 300));
                QVERIFY(std::abs(box.width() * 25.4 / 300 - 2 * e.view().dc.DiskRadius) < 0.5);
            }
            return;
        }
        QCOMPARE(answer.text, QStringLiteral("Printer Error"));
        QCOMPARE(answer.icon, QMessageBox::Critical);

        // The window goes on working: menus, tools and the print command itself.
        QVERIFY(form->isVisible());
        QTest::mouseClick(Find<QWidget>(form.get(), "CopyrigntBut(0)"), Qt::LeftButton);
        QVERIFY(!Find<QWidget>(form.get(), "CopyrightFrame(0)")->isVisible());
        QVERIFY(Choose(*form, "MenuPlotPointMouse"));
        const QPoint at = ModelToPx(*form, 0.1, 0.7);
        QTest::mouseMove(form->surface(), at);
        QTest::mouseClick(form->surface(), Qt::LeftButton, {}, at);
        QCOMPARE(e.tables().CountPoints(), 7);
        Answer again;
        AnswerNextMessage(again);
        QVERIFY(Choose(*form, "MenuPrint"));
        QCOMPARE(again.text, QStringLiteral("Printer Error"));
        QVERIFY(Choose(*form, "MenuNew"));
        QCOMPARE(e.tables().CountPoints(), 0);
    }
};

QTEST_MAIN(PrintWindowTest)
#include "print_window_test.moc"
