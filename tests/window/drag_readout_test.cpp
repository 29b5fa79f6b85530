// Drag Point's read-out: while a point is held, the log column ends with the lines the
// release will write (the move and every measurement built on the point), each one whole in
// view, and each equal to what measuring afresh at that place logs.
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QtTest>

#include "sketch/tables.h"
#include "window_test_support.h"

using namespace horodisk;
using namespace horodisk::test;

namespace {

QStringList InfoLines(Form1& form) {
    QStringList lines = Find<QPlainTextEdit>(&form, "Info")->toPlainText().split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

QStringList LogLines(Form1& form) {
    QStringList lines =
        QString::fromStdString(form.engine().log().Text()).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

void TypeInto(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

bool PlotTyped(Form1& form, const char* radius, const char* angle) {
    auto* r = Find<QLineEdit>(&form, "DialogText(0)");
    auto* a = Find<QLineEdit>(&form, "DialogText(2)");
    if (!r || !a || !r->isVisible()) return false;
    TypeInto(r, QString::fromLatin1(radius));
    TypeInto(a, QString::fromLatin1(angle));
    QTest::mouseClick(Find<QPushButton>(&form, "DialogBut(0)"), Qt::LeftButton);
    return true;
}

Slot Labelled(Form1& form, const char* label) {
    const SketchTables& t = form.engine().tables();
    for (Slot p = 1; p <= SketchTables::kUsable; ++p)
        if (t.IsLivePoint(p) && QString::fromStdString(t.Label(p)).trimmed() == label) return p;
    return kNone;
}

QPoint PointPx(Form1& form, Slot s) {
    const SketchTables& t = form.engine().tables();
    return ModelToPx(form, t.PointX[s], t.PointY[s]);
}

// Runs a measuring tool on points as the user clicks them; returns what it logged.
QStringList Measure(Form1& form, const char* tool, std::initializer_list<Slot> points) {
    const qsizetype before = LogLines(form).size();
    if (!Choose(form, tool)) return {QStringLiteral("no menu item")};
    for (const Slot p : points) {
        QTest::mouseMove(form.surface(), PointPx(form, p));
        QTest::mouseClick(form.surface(), Qt::LeftButton, {}, PointPx(form, p));
    }
    return LogLines(form).mid(before);
}

// Whether a line of the log box lies wholly in its view, unwrapped.
bool WhollyInView(QPlainTextEdit* info, const QTextBlock& block) {
    if (!block.layout() || block.layout()->lineCount() != 1) return false;
    QTextCursor c(block);
    const QRect first = info->cursorRect(c);
    c.movePosition(QTextCursor::EndOfBlock);
    const QRect last = info->cursorRect(c);
    const QRect view = info->viewport()->rect();
    return view.contains(first) && view.contains(last);
}

// A, B, C on a circle about the centre; D apart. A triangle, an angle and two distances are
// built on A; the distance BD is not.
struct Sketch {
    Slot a, b, c, d;
};

Sketch BuildSketch(Form1& form, QStringList& fresh) {
    Choose(form, "MenuPlotPointCoord");
    PlotTyped(form, "1", "0");
    PlotTyped(form, "1", "120");
    PlotTyped(form, "1", "240");
    PlotTyped(form, "1.5", "60");
    const Sketch s{Labelled(form, "A"), Labelled(form, "B"), Labelled(form, "C"),
                   Labelled(form, "D")};
    fresh << Measure(form, "MenuMeasureTriangle", {s.a, s.b, s.c});
    fresh << Measure(form, "MenuMeasureAngle", {s.d, s.a, s.b});
    fresh << Measure(form, "MenuMeasureDistance", {s.a, s.b});
    Measure(form, "MenuMeasureDistance", {s.b, s.d});
    fresh << Measure(form, "MenuMeasureDistance", {s.a, s.d});
    return s;
}

}  // namespace

class DragReadoutTest : public QObject {
    Q_OBJECT
  private slots:
    void everyMeasurementShowsWholeWhileHeld_data() {
        QTest::addColumn<QSize>("client");
        QTest::newRow("design size") << QSize();
        QTest::newRow("short window") << QSize(760, 420);
    }
    void everyMeasurementShowsWholeWhileHeld() {
        QFETCH(QSize, client);
        auto form = ShownWindow();
        QVERIFY(form);
        QVERIFY(CloseAboutPanel(*form));
        if (client.isValid()) QVERIFY(ResizeClient(*form, client));
        QStringList measured;
        const Sketch s = BuildSketch(*form, measured);
        QCOMPARE(measured.size(), 9 + 1 + 1 + 1);
        const QStringList logBefore = LogLines(*form);
        auto* info = Find<QPlainTextEdit>(form.get(), "Info");

        QVERIFY(Choose(*form, "MenuDragPoint"));
        QWindow* w = form->windowHandle();
        const QPoint offset = form->surface()->mapTo(form.get(), QPoint());
        QPoint at = PointPx(*form, s.a);
        QTest::mouseMove(w, at + offset);
        QTest::mousePress(w, Qt::LeftButton, {}, at + offset);
        for (int k = 0; k < 5; ++k) {
            at += QPoint(-6, 5);
            QTest::mouseMove(w, at + offset);
        }
        QVERIFY(form->engine().tables().PointX[s.a] < 0.99);

        // Held: the box shows the log and then the release's lines, all of them in view.
        const QStringList shown = InfoLines(*form);
        QCOMPARE(LogLines(*form), logBefore);
        QCOMPARE(shown.mid(0, logBefore.size()), logBefore);
        const QStringList tail = shown.mid(logBefore.size());
        QCOMPARE(tail.size(), 1 + measured.size());
        QVERIFY2(tail[0].startsWith(QStringLiteral("Move A ")), qPrintable(tail[0]));
        QTextBlock block = info->document()->findBlockByNumber(int(logBefore.size()));
        for (const QString& line : tail) {
            QCOMPARE(block.text(), line);
            QVERIFY2(WhollyInView(info, block), qPrintable(line));
            block = block.next();
        }
        // The values are the moved point's, not the ones measured before.
        QVERIFY(tail.mid(1) != measured);

        QTest::mouseRelease(w, Qt::LeftButton, {}, at + offset);
        // Released: the lines shown are the log's own now, once.
        QCOMPARE(LogLines(*form), logBefore + tail);
        QCOMPARE(InfoLines(*form), logBefore + tail);

        // Measuring afresh where the point is now logs what was shown.
        QStringList again;
        again << Measure(*form, "MenuMeasureTriangle", {s.a, s.b, s.c});
        again << Measure(*form, "MenuMeasureAngle", {s.d, s.a, s.b});
        again << Measure(*form, "MenuMeasureDistance", {s.a, s.b});
        again << Measure(*form, "MenuMeasureDistance", {s.a, s.d});
        QCOMPARE(again, tail.mid(1));
    }

    // A press that does not move writes nothing, and the box is the log again.
    void aPressWithoutAMoveLeavesTheLogAsItWas() {
        auto form = ShownWindow();
        QVERIFY(form);
        QVERIFY(CloseAboutPanel(*form));
        QStringList measured;
        const Sketch s = BuildSketch(*form, measured);
        const QStringList logBefore = LogLines(*form);
        QVERIFY(Choose(*form, "MenuDragPoint"));
        QWindow* w = form->windowHandle();
        const QPoint at = PointPx(*form, s.a) + form->surface()->mapTo(form.get(), QPoint());
        QTest::mouseMove(w, at);
        QTest::mousePress(w, Qt::LeftButton, {}, at);
        QCOMPARE(InfoLines(*form).size(), logBefore.size() + 1 + measured.size());
        QCOMPARE(InfoLines(*form).mid(logBefore.size() + 1), measured);
        QTest::mouseRelease(w, Qt::LeftButton, {}, at);
        QCOMPARE(LogLines(*form), logBefore);
        QCOMPARE(InfoLines(*form), logBefore);
    }
};

QTEST_MAIN(DragReadoutTest)
#include "drag_readout_test.moc"
