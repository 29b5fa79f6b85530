// Edit > Undo and Redo in the window: greyed as the engine says after every event, chosen
// from the menu or by Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y, the picture a full redraw after each.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QtTest>

#include "app/form1.h"
#include "engine/engine.h"
#include "window_test_support.h"

using namespace horodisk;
using namespace horodisk::test;

namespace {

// Drives Undo and Redo through a table of ways, each a menu item or a key with modifiers, and
// checks the sketch, the log, the menu and the picture after one step. The data function makes a
// test row of each table entry, and Go carries it out. The first test copies the sketch's tables
// after each of two plotted points and compares the outcome with one of the copies. The second
// presses keys that must leave the sketch alone.
struct Way {
    const char* name;
    bool redo;
    Qt::Key key;  // Qt::Key_unknown: the menu item
    Qt::KeyboardModifiers modifiers;
};

const Way kWays[] = {
    {"Undo by the menu", false, Qt::Key_unknown, {}},
    {"Ctrl+Z", false, Qt::Key_Z, Qt::ControlModifier},
    {"Redo by the menu", true, Qt::Key_unknown, {}},
    {"Ctrl+Shift+Z", true, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier},
    {"Ctrl+Y", true, Qt::Key_Y, Qt::ControlModifier},
};

void Go(Form1& form, const Way& way) {
    if (way.key == Qt::Key_unknown) {
        QVERIFY(Choose(form, way.redo ? "MenuRedo" : "MenuUndo"));
    } else {
        // Sent to the form and not to a child, so no text box takes the key first.
        QTest::keyClick(&form, way.key, way.modifiers);
    }
}

bool Greyed(Form1& form, const char* item) {
    return !Find<QAction>(&form, item)->isEnabled();
}

void PlotAt(Form1& form, double x, double y) {
    const QPoint at = ModelToPx(form, x, y);
    QTest::mouseMove(form.surface(), at);
    // Apart in time, so that a second click is no double-click.
    QTest::mouseClick(form.surface(), Qt::LeftButton, {}, at,
                      QApplication::doubleClickInterval() + 10);
}

}  // namespace

class UndoMenuTest : public QObject {
    Q_OBJECT
  private slots:
    void eachWayUndoesOrRedoesOneStep_data() {
        QTest::addColumn<int>("way");
        // The row carries an index into kWays, so an int column is enough: "Ctrl+Y" holds 4.
        for (int k = 0; k < int(std::size(kWays)); ++k) QTest::newRow(kWays[k].name) << k;
    }
    void eachWayUndoesOrRedoesOneStep() {
        QFETCH(int, way);
        const Way& w = kWays[way];
        auto form = ShownWindow();
        QVERIFY(form);
        QVERIFY(CloseAboutPanel(*form));
        QVERIFY(Greyed(*form, "MenuUndo"));
        QVERIFY(Greyed(*form, "MenuRedo"));
        QVERIFY(Choose(*form, "MenuPlotPointMouse"));
        PlotAt(*form, 0.3, 0.2);
        // A copy, since the next point changes the engine's own tables.
        const SketchTables one = form->engine().tables();
        PlotAt(*form, -0.3, 0.1);
        const SketchTables two = form->engine().tables();
        QCOMPARE(two.CountPoints(), 2);
        QVERIFY(!Greyed(*form, "MenuUndo"));
        QVERIFY(Greyed(*form, "MenuRedo"));
        // Redo needs something undone first: this takes the sketch from two points to one, and Go
        // must bring it back to two. An undo row goes from two to one in Go itself.
        if (w.redo) QVERIFY(Choose(*form, "MenuUndo"));
        // Taken after the preparing Undo, so that the text past this length comes from Go alone.
        const std::string log = form->engine().log().Text();
        Go(*form, w);
        const Engine& e = form->engine();
        QVERIFY(e.tables() == (w.redo ? two : one));
        const std::string line = std::string(w.redo ? "Redo" : "Undo") + " Plot Point (by Mouse)";
        QVERIFY2(e.log().Text().substr(log.size()).starts_with(line + "\r\n"),
                 e.log().Text().substr(log.size()).c_str());
        QCOMPARE(e.ui().sel.ToolMode, Tool::None);
        QVERIFY(!Greyed(*form, "MenuUndo"));
        // One undo leaves a step to redo; the redo rows have used it up.
        QCOMPARE(Greyed(*form, "MenuRedo"), w.redo);
        const QString mismatch = PictureMismatch(*form);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    // A greyed item's key does nothing; in a text box Ctrl+Z is the box's own.
    void greyedOrInATextBoxTheKeysLeaveTheSketch() {
        auto form = ShownWindow();
        QVERIFY(form);
        QVERIFY(CloseAboutPanel(*form));
        QTest::keyClick(form.get(), Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(form.get(), Qt::Key_Y, Qt::ControlModifier);
        QVERIFY(form->engine().log().Text().empty());
        QVERIFY(Choose(*form, "MenuPlotPointMouse"));
        // Gives Undo a point to take back, so a key that got past the box would change the tables.
        PlotAt(*form, 0.3, 0.2);
        QVERIFY(Choose(*form, "MenuPlotPointCoord"));
        auto* box = Find<QLineEdit>(form.get(), "DialogText(0)");
        QVERIFY(box && box->isVisible());
        box->setFocus();
        QTest::keyClicks(box, "12");
        const SketchTables kept = form->engine().tables();
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(form->engine().tables() == kept);
        // An undo would also have ended the tool, as the test above finds Tool::None after it.
        QCOMPARE(form->engine().ui().sel.ToolMode, Tool::PlotPointCoord);
    }
};

QTEST_MAIN(UndoMenuTest)
#include "undo_menu_test.moc"
