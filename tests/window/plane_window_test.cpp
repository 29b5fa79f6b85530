// Move the Plane and Bring Point to Centre in the real window: the mouse's buttons and Shift
// reach the engine (the left button slides the plane, the right one or Shift turns it), the
// journey to the centre runs on the window's timer, and the log box shows one line for each.
#include <QPlainTextEdit>
#include <cmath>

#include "window_test_support.h"

using namespace horodisk;
using namespace horodisk::test;

namespace {

void ClickModel(Form1& form, double x, double y) {
    const QPoint at = ModelToPx(form, x, y);
    QTest::mouseMove(form.surface(), at);
    QTest::mouseClick(form.surface(), Qt::LeftButton, {}, at);
}

QString LastLine(Form1& form) {
    const QStringList lines =
        Find<QPlainTextEdit>(&form, "Info")->toPlainText().split('\n', Qt::SkipEmptyParts);
    return lines.isEmpty() ? QString() : lines.last().trimmed();
}

double Radius(XY p) {
    return std::hypot(p.x, p.y);
}

}  // namespace

class PlaneWindowTest : public QObject {
    Q_OBJECT
  private slots:
    void buttonsAndTheJourney() {
        auto form = ShownWindow();
        QVERIFY(form);
        QVERIFY(CloseAboutPanel(*form));
        Engine& e = form->engine();
        QVERIFY(Choose(*form, "MenuPlotPointMouse"));
        ClickModel(*form, 0.4, 0.1);
        ClickModel(*form, -0.3, 0.3);
        const Slot a = 1, b = 2;
        QCOMPARE(e.tables().CountPoints(), 2);

        // Bring Point to Centre: the click starts the journey, the timer ends it.
        QVERIFY(Choose(*form, "MenuCentrePoint"));
        ClickModel(*form, 0.4, 0.1);
        QTRY_COMPARE(LastLine(*form), QStringLiteral("Centre on A"));
        QCOMPARE(e.tables().PointX[a], 0.0001);
        QCOMPARE(e.tables().PointY[a], 0.0);
        QVERIFY(test::PictureMismatch(*form).isEmpty());

        // The buttons and Shift: a slide moves A off the centre, a turn keeps every radius.
        QVERIFY(Choose(*form, "MenuMovePlane"));
        const struct {
            const char* what;
            Qt::MouseButton button;
            Qt::KeyboardModifiers keys;
            bool turns;
        } drags[] = {
            {"the left button slides", Qt::LeftButton, {}, false},
            {"the right button turns", Qt::RightButton, {}, true},
            {"Shift turns", Qt::LeftButton, Qt::ShiftModifier, true},
        };
        for (const auto& d : drags) {
            const XY wasA = e.tables().PointAt(a), wasB = e.tables().PointAt(b);
            const QPoint from = ModelToPx(*form, 0.5, 0.0), to = ModelToPx(*form, 0.1, 0.4);
            QWidget* s = form->surface();
            // The engine presses where the last move left the pointer.
            QTest::mouseMove(s, from + QPoint(3, 3));
            QTest::mouseMove(s, from);
            QTest::mousePress(s, d.button, d.keys, from);
            QTest::mouseMove(s, (from + to) / 2);
            QTest::mouseMove(s, to);
            QTest::mouseRelease(s, d.button, d.keys, to);
            QVERIFY2(LastLine(*form) == QStringLiteral("Move the plane"), d.what);
            const XY nowA = e.tables().PointAt(a), nowB = e.tables().PointAt(b);
            QVERIFY2(std::hypot(nowA.x - wasA.x, nowA.y - wasA.y) > 0.05,
                     qPrintable(QString("%1: A from %2 %3 to %4 %5")
                                    .arg(d.what)
                                    .arg(wasA.x)
                                    .arg(wasA.y)
                                    .arg(nowA.x)
                                    .arg(nowA.y)));
            const bool keptRadii = std::fabs(Radius(nowA) - Radius(wasA)) < 1e-12 &&
                                   std::fabs(Radius(nowB) - Radius(wasB)) < 1e-12;
            QVERIFY2(keptRadii == d.turns, d.what);
            QVERIFY(test::PictureMismatch(*form).isEmpty());
        }
    }
};

QTEST_MAIN(PlaneWindowTest)
#include "plane_window_test.moc"
