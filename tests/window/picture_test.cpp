// After every event the window's picture is what a full redraw of the sketch would
// draw, with the current marks on top: erasing a point, an object or a mark leaves no
// gap in what it crossed, and restored objects lie under the points.
#include <QtTest>

#include "message_boxes.h"
#include "window_test_support.h"

using namespace horodisk;
using namespace horodisk::test;

class PictureTest : public QObject {
    Q_OBJECT

    // File > New on a changed sketch asks first; these tests give the sketch up, as No does.
    test::SaveChangesAnswerer discard_;

    std::unique_ptr<Form1> form_;
    Engine& E() { return form_->engine(); }

    void Click(double x, double y) {
        QTest::mouseMove(form_->surface(), ModelToPx(*form_, x, y));
        QTest::mouseClick(form_->surface(), Qt::LeftButton, {}, ModelToPx(*form_, x, y));
    }
    void Menu(const char* item) { form_->findChild<QAction*>(item)->trigger(); }
    void Hover(double x, double y) { QTest::mouseMove(form_->surface(), ModelToPx(*form_, x, y)); }

    // A small crowded sketch: a triangle through the centre, a circle and a line that
    // cross its points and labels.
    void BuildSketch() {
        Menu("MenuDrawLineEndpoints");
        Click(-0.3, 0.0);
        Click(0.3, 0.0);
        Click(0.3, 0.0);
        Click(0.0, 0.4);
        Click(0.0, 0.4);
        Click(-0.3, 0.0);
        Menu("MenuDrawInfiniteLine");
        Click(-0.3, 0.0);
        Click(0.3, 0.05);
        Menu("MenuDrawCircle");
        Click(0.0, 0.4);
        Click(0.3, 0.0);
    }

  private slots:
    void init() {
        form_ = ShownWindow();
        QVERIFY(form_);
        QVERIFY(CloseAboutPanel(*form_));
        BuildSketch();
        QCOMPARE(E().tables().CountObjects(), 5);
        QCOMPARE(PictureMismatch(*form_), QString());
    }
    void cleanup() { form_.reset(); }

    // m: a menu item; c/h x y: a click or a hover at a model point; u: the panel's Undo;
    // k Esc: the Escape key;
    // s w h: the drawing surface resized to w x h pixels. Each case runs in the ordinary
    // view and in the presentation view, whose anti-aliased strokes are taken away by
    // putting back kept pixels or by the repair, never by painting over them.
    void eachEventKeepsThePictureWhole_data() {
        QTest::addColumn<QString>("steps");
        for (const char* view : {"", "m MenuPresentation; "}) {
            const auto row = [&](const char* name, const char* steps) {
                QTest::addRow("%s%s", *view ? "presentation: " : "", name)
                    << QString::fromLatin1(view) + QString::fromLatin1(steps);
            };
            row("hover over points", "m MenuMeasureDistance; h 0.3 0; h 0 0.4; h 0.5 0.5");
            // A mark moving off puts back what it covered, with the marks made before it, unless
            // something was drawn there since (here the labels).
            row("hover next to a picked point",
                "m MenuMeasureAngle; h 0.3 0; c 0.3 0; h 0.3 0.05; h 0 0.4; h 0.3 0.05; h 0.5 0.5");
            // The pointer moving on over a marked point whose copy went stale (the labels were
            // drawn again under it): its own mark is no part of what lies under it.
            row("hover on over a point after labels on",
                "m MenuMeasureDistance; h -0.3 0; m MenuLabel; h -0.295 0.003; h 0.5 0.5");
            row("labels on under a hover",
                "m MenuMeasureDistance; m MenuLabel; h -0.3 0; m MenuLabel; h 0.5 0.5");
            row("pick and cancel", "m MenuMeasureAngle; c 0.3 0; c 0 0.4; m MenuNew");
            row("delete a point with its objects", "m MenuDeletePoint; h 0.3 0; c 0.3 0");
            row("delete and undo", "m MenuDeletePoint; h 0 0.4; c 0 0.4; u");
            row("delete an object", "m MenuDeleteObject; c 0 0; c 0 0");
            row("mark and unmark objects",
                "m MenuIntersection; c 0 0; c -0.15 0.2; c -0.15 0.2; c 0 0");
            row("labels off and on", "m MenuLabel; m MenuLabel");
            row("points off with a mark", "m MenuMeasureDistance; c 0.3 0; m MenuShowPoints");
            row("refresh keeps the marks", "m MenuMeasureAngle; c 0.3 0; m MenuRefresh");
            // Too low a window for the disk shows nothing of the sketch, marks included.
            row("marks with no room for the disk",
                "m MenuMeasureDistance; s 600 90; h 0.3 0; h 0 0.4; s 572 392; h 0.3 0");
            // A larger disk: wider strokes and larger labels in the presentation view.
            row("a larger window",
                "s 900 700; m MenuMeasureDistance; h 0.3 0; c 0.3 0; h 0 0.4; h 0.5 0.5");
            row("another scheme under a mark",
                "m MenuMeasureAngle; c 0.3 0; m MenuSchemeSafe; h 0 0.4; c 0 0.4; m "
                "MenuSchemeSpectrum");
            // The object a two-point tool will make follows the pointer as a mark, and
            // goes with the click that makes it, with Esc, or with another size.
            row("a segment's preview follows the pointer",
                "m MenuDrawLineEndpoints; c -0.5 -0.5; h 0.1 -0.6; h -0.2 0.3; h 0.3 0; c 0.3 0");
            row("a preview snapped to points the pointer passes",
                "m MenuDrawLineEndpoints; c -0.5 -0.5; h 0.3 0; h 0.302 0.002; h 0 0.4; h 0.5 0.5; "
                "h -0.25 0.02; k Esc");
            row("an infinite line's preview",
                "m MenuDrawInfiniteLine; c 0.3 0; h -0.6 -0.3; h 0 0.4; h 0.6 -0.6; c 0.6 -0.6");
            row("a circle's preview ended by Esc",
                "m MenuDrawCircle; c 0 0.4; h 0.2 0.2; h -0.3 0; h 0.8 0; k Esc");
            row("a preview across a resize",
                "m MenuDrawCircle; c 0 0.4; h 0.2 0.2; s 900 700; h 0.3 0.1; c 0.3 0.1");
            row("the view switched under a hover",
                "m MenuMeasureDistance; h 0.3 0; m MenuPresentation; h 0 0.4; m MenuPresentation; "
                "h 0.5 0.5");
        }
    }

    void eachEventKeepsThePictureWhole() {
        QFETCH(QString, steps);
        int n = 0;
        for (const QString& step : steps.split(QStringLiteral("; "))) {
            const QStringList w = step.split(QLatin1Char(' '));
            if (w[0] == QLatin1String("m")) {
                Menu(w[1].toLatin1().constData());
            } else if (w[0] == QLatin1String("s")) {
                QVERIFY(ResizeClient(*form_, QSize(w[1].toInt(), w[2].toInt())));
            } else if (w[0] == QLatin1String("k")) {
                QTest::keyClick(form_.get(), Qt::Key_Escape);
            } else if (w[0] == QLatin1String("u")) {
                QTest::mouseClick(Find<QPushButton>(form_.get(), "DialogBut(0)"), Qt::LeftButton);
            } else {
                const double x = w[1].toDouble(), y = w[2].toDouble();
                w[0] == QLatin1String("c") ? Click(x, y) : Hover(x, y);
            }
            QVERIFY2(PictureMismatch(*form_).isEmpty(),
                     qPrintable(QStringLiteral("after step %1 (%2): %3")
                                    .arg(++n)
                                    .arg(step, PictureMismatch(*form_))));
        }
    }
};

QTEST_MAIN(PictureTest)
#include "picture_test.moc"
