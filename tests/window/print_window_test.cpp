// File > Print from the real window, against the print system the end-to-end test
// tests/e2e/print_cups_test.sh sets up. Run by that script only, which names a
// folder for its reports in HORODISK_PRINT_OUT:
//   HORODISK_PRINT_EXPECT  "printed" (a default printer exists) or "error" (none)
//   HORODISK_PRINT_LABELS  "1" or "0": the state of View > Show Labels when printing
//   HORODISK_PRINT_WITHIN  seconds (optional): the message must come within them, and
//                          the window must go on painting until it does (a print system
//                          that has stopped answering)
// It writes the message box text to message.txt and DiskRadius (mm) to disk_radius.txt.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QTimer>
#include <cmath>

#include "geometry/distance.h"
#include "geometry/geodesic.h"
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
        s[i] = e.ui.PlotXY(x, y);
    }
    const Geodesic ab = FindLine(p[0], p[1]);
    const ArcAngles abArc = FindAlphaBeta(p[0], p[1], ab.xo, ab.yo);
    e.ui.SaveObject(s[0], s[1], ab.rr, ab.xo, ab.yo, abArc.alpha, abArc.beta,
                    FindLength(p[0], p[1], ab.A, ab.B), ObjectKind::Segment);
    const Geodesic cd = FindLine(p[2], p[3]);
    const ArcAngles cdArc = FindAlphaBeta(cd.A, cd.B, cd.xo, cd.yo);
    e.ui.SaveObject(s[2], s[3], cd.rr, cd.xo, cd.yo, cdArc.alpha, cdArc.beta, 99,
                    ObjectKind::InfiniteLine);
    // The circle about E through its neighbour on the right of the disk's centre line.
    const XY through{0.55, 0.3};
    double tx = through.x, ty = through.y;
    const Slot t = e.ui.PlotXY(tx, ty);
    const Geodesic et = FindLine(p[4], through);
    const double r = FindLength(p[4], through, et.A, et.B);
    const EuclideanCircle circle = FindCircle(p[4], r);
    e.ui.SaveObject(s[4], t, circle.rr, circle.xo, circle.yo, 0, 0, r, ObjectKind::Circle);
    e.Form_Paint();
}

}  // namespace

class PrintWindowTest : public QObject {
    Q_OBJECT
  private slots:
    void printFromTheMenu() {
        const QString out = qEnvironmentVariable("HORODISK_PRINT_OUT");
        if (out.isEmpty()) QSKIP("run by tests/e2e/print_cups_test.sh with a print system");
        const bool expectPrinted = qEnvironmentVariable("HORODISK_PRINT_EXPECT") != "error";
        const bool labels = qEnvironmentVariable("HORODISK_PRINT_LABELS") != "0";

        auto form = ShownWindow();
        QVERIFY(form);
        Engine& e = form->engine();
        BuildSketch(e);
        QCOMPARE(e.tables.CountPoints(), 6);
        QCOMPARE(e.tables.CountObjects(), 3);
        if (e.MenuChecked("MenuLabel") != labels) QVERIFY(Choose(*form, "MenuLabel"));
        QCOMPARE(Find<QAction>(form.get(), "MenuLabel")->isChecked(), labels);
        QVERIFY(WriteFile(out + "/disk_radius.txt", QString::number(e.view.dc.DiskRadius, 'f', 4)));

        const SketchTables before = e.tables;
        Answer answer;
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
        QVERIFY(e.tables.PointX == before.PointX && e.tables.ObjAlpha == before.ObjAlpha);

        if (expectPrinted) {
            QCOMPARE(answer.text,
                     QStringLiteral("Sketch was successfully sent to your default printer."));
            QCOMPARE(answer.icon, QMessageBox::NoIcon);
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
        QCOMPARE(e.tables.CountPoints(), 7);
        Answer again;
        AnswerNextMessage(again);
        QVERIFY(Choose(*form, "MenuPrint"));
        QCOMPARE(again.text, QStringLiteral("Printer Error"));
        QVERIFY(Choose(*form, "MenuNew"));
        QCOMPARE(e.tables.CountPoints(), 0);
    }
};

QTEST_MAIN(PrintWindowTest)
#include "print_window_test.moc"
