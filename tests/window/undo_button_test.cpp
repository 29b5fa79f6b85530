// The panel's Undo button in the real window, through delete and undo as the user clicks
// them: shown disabled when a delete tool starts, enabled by each delete, disabled by Undo.
#include "window_test_support.h"

using namespace horodisk;
using namespace horodisk::test;

namespace {

void ClickModel(Form1& form, double x, double y) {
    const QPoint at = ModelToPx(form, x, y);
    QTest::mouseMove(form.surface(), at);
    QTest::mouseClick(form.surface(), Qt::LeftButton, {}, at);
}

}  // namespace

class UndoButtonTest : public QObject {
    Q_OBJECT
  private slots:
    void followsDeleteAndUndo() {
        auto form = ShownWindow();
        QVERIFY(form);
        QVERIFY(CloseAboutPanel(*form));
        Engine& e = form->engine();
        auto* undo = Find<QPushButton>(form.get(), "DialogBut(0)");
        QVERIFY(undo);

        // A segment AB and a point C, drawn with the mouse.
        QVERIFY(Choose(*form, "MenuDrawLineEndpoints"));
        ClickModel(*form, -0.4, 0.2);
        ClickModel(*form, 0.4, 0.3);
        QVERIFY(Choose(*form, "MenuPlotPointMouse"));
        ClickModel(*form, 0.1, -0.5);
        QCOMPARE(e.tables().CountPoints(), 3);
        QCOMPARE(e.tables().CountObjects(), 1);

        // Each step: what to do, then the button's state and what the sketch holds.
        const struct {
            const char* what;
            std::function<void()> act;
            bool enabled;
            int points, objects;
        } steps[] = {
            {"Delete Point starts", [&] { Choose(*form, "MenuDeletePoint"); }, false, 3, 1},
            {"delete C", [&] { ClickModel(*form, 0.1, -0.5); }, true, 2, 1},
            {"Undo", [&] { QTest::mouseClick(undo, Qt::LeftButton); }, false, 3, 1},
            {"delete A with AB", [&] { ClickModel(*form, -0.4, 0.2); }, true, 2, 0},
            // A click on empty space deletes nothing and leaves the button as it was.
            {"click on nothing", [&] { ClickModel(*form, 0.6, -0.1); }, true, 2, 0},
            {"Undo after it", [&] { QTest::mouseClick(undo, Qt::LeftButton); }, false, 2, 0},
            {"Delete Line or Circle starts", [&] { Choose(*form, "MenuDeleteObject"); }, false, 2,
             0},
        };
        for (const auto& s : steps) {
            s.act();
            QVERIFY2(undo->isVisible(), s.what);
            QCOMPARE(undo->text(), QStringLiteral("Undo"));
            QVERIFY2(undo->isEnabled() == s.enabled, s.what);
            QVERIFY2(e.tables().CountPoints() == s.points, s.what);
            QVERIFY2(e.tables().CountObjects() == s.objects, s.what);
        }

        // Delete Line or Circle: a segment B C', two clicks on it, then Undo.
        QVERIFY(Choose(*form, "MenuDrawLineEndpoints"));
        ClickModel(*form, 0.4, 0.3);
        ClickModel(*form, 0.2, -0.4);
        QCOMPARE(e.tables().CountObjects(), 1);
        QVERIFY(Choose(*form, "MenuDeleteObject"));
        QVERIFY(!undo->isEnabled());
        const Slot seg = e.tables().FirstObject;
        const double mid = (e.tables().ObjAlpha[seg] + e.tables().ObjBeta[seg]) / 2;
        const double mx = e.tables().ObjXo[seg] + e.tables().ObjRR[seg] * std::cos(mid);
        const double my = e.tables().ObjYo[seg] + e.tables().ObjRR[seg] * std::sin(mid);
        ClickModel(*form, mx, my);
        QVERIFY2(!undo->isEnabled(), "marking is no delete");
        ClickModel(*form, mx, my);
        QCOMPARE(e.tables().CountObjects(), 0);
        QVERIFY(undo->isEnabled());
        QTest::mouseClick(undo, Qt::LeftButton);
        QCOMPARE(e.tables().CountObjects(), 1);
        QVERIFY(!undo->isEnabled());
        // A disabled button does nothing when clicked.
        QTest::mouseClick(undo, Qt::LeftButton);
        QCOMPARE(e.tables().CountObjects(), 1);
    }
};

QTEST_MAIN(UndoButtonTest)
#include "undo_button_test.moc"
