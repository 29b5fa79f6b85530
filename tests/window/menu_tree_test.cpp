// The menu bar read back from the real window: names, captions, order, separators,
// check marks, and the check marks following the View commands.
#include <QToolBar>

#include "window_test_support.h"

using namespace horodisk;
using namespace horodisk::test;

namespace {

// One entry of the menu bar in the flat form that the expected table and the walk of the real
// window share. Nesting is kept in depth alone: 0 for a menu on the bar, one more for each menu
// around the entry, so "Colour-&blind Safe", two menus down, has 2.
struct Row {
    int depth;
    // The object name of the QMenu where the entry opens a menu, of the QAction otherwise.
    QString name;
    QString caption;  // "-" for a separator
    // The entry's own flag, so a hidden entry still has its row: MnuSep2 is expected in the tree
    // with false here.
    bool visible;
    bool checkable;
    bool checked;
    bool operator==(const Row&) const = default;
};

// Rows are compared as this text, so that a failed QCOMPARE prints both entries in full. Name and
// caption go in by one two-argument call, which keeps a percent sign in the name from being taken
// as a place for the caption. The flags print as 1 or 0: MenuColor at the start gives 1 MenuColor
// "&Color" visible=1 checkable=1 checked=1.
QString Describe(const Row& r) {
    return QStringLiteral("%1 %2 \"%3\" visible=%4 checkable=%5 checked=%6")
        .arg(r.depth)
        .arg(r.name, r.caption)
        .arg(r.visible)
        .arg(r.checkable)
        .arg(r.checked);
}

// The menu tree as the user sees it, top to bottom.
const Row kExpected[] = {
    {0, "MenuFile", "&File", true, false, false},
    {1, "MenuNew", "&New", true, false, false},
    {1, "MenuOpen", "&Open...", true, false, false},
    {1, "MenuSave", "&Save As...", true, false, false},
    {1, "MenuPrint", "&Print...", true, false, false},
    {1, "MenuPrintWithLog", "Print with &Log", true, true, true},
    {1, "MenuExport", "&Export Picture...", true, false, false},
    {1, "MnuSep2", "-", false, false, false},
    {1, "MenuExit", "E&xit Horodisk", true, false, false},
    {0, "MenuEdit", "&Edit", true, false, false},
    {1, "MenuDeletePoint", "Delete &Point", true, false, false},
    {1, "MenuDeleteObject", "Delete &Line or Circle", true, false, false},
    {1, "MnuSep5", "-", true, false, false},
    {1, "MenuUndo", "&Undo", true, false, false},
    {1, "MenuRedo", "&Redo", true, false, false},
    {1, "MenuMovePlane", "&Move the Plane", true, false, false},
    {1, "MenuCentrePoint", "Bring Point to &Centre", true, false, false},
    {0, "MenuView", "&View", true, false, false},
    {1, "MenuLabel", "Show &Labels", true, true, true},
    {1, "MenuShowPoints", "Show &Points", true, true, true},
    {1, "MenuColor", "&Color", true, true, true},
    {1, "MenuBlueHeader", "Length of &Blue", true, false, false},
    {2, "MenuBlue(1)", "1", true, true, false},
    {2, "MenuBlue(2)", "2", true, true, false},
    {2, "MenuBlue(3)", "3", true, true, false},
    {2, "MenuBlue(4)", "4", true, true, false},
    {2, "MenuBlue(5)", "5", true, true, false},
    {2, "MenuBlue(6)", "6", true, true, false},
    {2, "MenuBlue(8)", "8", true, true, false},
    {2, "MenuBlue(10)", "10", true, true, false},
    {2, "MenuBlue(12)", "12", true, true, false},
    {2, "MenuBlue(13)", "13", true, true, true},
    {1, "MnuSep1", "-", true, false, false},
    {1, "MenuRefresh", "&Refresh Window", true, false, false},
    {1, "MenuColorScheme", "Colour &Scheme", true, false, false},
    {2, "MenuSchemeSpectrum", "&Spectrum", true, true, true},
    {2, "MenuSchemeSafe", "Colour-&blind Safe", true, true, false},
    {1, "MenuPresentation", "Pr&esentation", true, true, false},
    {1, "MenuModel", "Mo&del", true, false, false},
    {2, "MenuModelPoincare", "&Poincaré Disk", true, true, true},
    {2, "MenuModelKlein", "&Klein Disk", true, true, false},
    {2, "MenuModelHalfPlane", "&Upper Half-Plane", true, true, false},
    {2, "MnuSep7", "-", true, false, false},
    {2, "MenuModelSideBySide", "Show &Both", true, true, false},
    {0, "MenuConstructions", "&Constructions", true, false, false},
    {1, "MenuPlotPointMouse", "&Plot Point (by Mouse)", true, false, false},
    {1, "MenuPlotPointCoord", "Plot Point (by &Coordinates)", true, false, false},
    {1, "MenuMidpoint", "Plot &Midpoint", true, false, false},
    {1, "MenuIntersection", "Plot &Intersection Point(s)", true, false, false},
    {1, "MenuDragPoint", "&Drag Point", true, false, false},
    {1, "MnuSep3", "-", true, false, false},
    {1, "MenuDrawLineEndpoints", "Draw Line &Segment (Specify Two Endpoints)", true, false, false},
    {1, "MenuDrawLineLength", "Draw Line Segment (Specify One Endpoint + &Length)", true, false,
     false},
    {1, "MenuDrawInfiniteLine", "Draw &Infinite Line", true, false, false},
    {1, "MenuDrawPerpendicular", "Draw &Perpendicular", true, false, false},
    {1, "MnuSep4", "-", true, false, false},
    {1, "MenuDrawCircle", "Draw &Circle", true, false, false},
    {0, "MenuMeasurements", "&Measurements", true, false, false},
    {1, "MenuMeasureDistance", "Measure &Distance Between Points", true, false, false},
    {1, "MenuMeasureAngle", "Measure &Angle", true, false, false},
    {1, "MenuMeasureTriangle", "Measure &Triangle", true, false, false},
    {0, "MenuHelp", "&Help", true, false, false},
    {1, "mnuHelpContents", "&Contents...", true, false, false},
    {1, "MnuSep6", "-", true, false, false},
    {1, "MenuAbout", "&About Horodisk...", true, false, false},
};

// The items with a key of their own: Undo and Redo (Redo's first key of two), and the
// presentation view, switched on in front of a class.
const QStringList kShortcuts = {QStringLiteral("MenuUndo=Ctrl+Z"),
                                QStringLiteral("MenuRedo=Ctrl+Shift+Z"),
                                QStringLiteral("MenuPresentation=F5")};

// Walks a menu's actions the way the user sees them; also collects the items' shortcuts.
void Walk(const QList<QAction*>& actions, int depth, QList<Row>& rows, QStringList& shortcuts) {
    // A menu's own row comes before the rows of its items, which follow at once, one deeper. This
    // is the order of the expected table, so both can be compared index by index.
    for (QAction* a : actions) {
        // Done before the kinds are told apart, so a key on a menu or a separator would be
        // reported too. shortcut() gives the first key of an action that has several, and
        // toString() writes the portable form, the same text on each platform.
        if (!a->shortcut().isEmpty()) shortcuts << a->objectName() + '=' + a->shortcut().toString();
        if (QMenu* m = a->menu()) {
            // Name and title are taken from the QMenu, visibility from the action that opens it.
            // The two check flags are fixed to false, not read.
            rows.append({depth, m->objectName(), m->title(), a->isVisible(), false, false});
            Walk(m->actions(), depth + 1, rows, shortcuts);
        } else if (a->isSeparator()) {
            // The caption is the table's sign for a separator, not the action's own text.
            rows.append({depth, a->objectName(), "-", a->isVisible(), false, false});
        } else {
            rows.append({depth, a->objectName(), a->text(), a->isVisible(), a->isCheckable(),
                         a->isChecked()});
        }
    }
}

// The shortcuts are compared as an ordered list, in the order of the walk: Undo and Redo from Edit
// come before Presentation from View. On a mismatch the result is an empty list, which fails the
// caller's size check, and the warning tells that the keys were the reason.
QList<Row> ReadMenuBar(Form1& form) {
    QList<Row> rows;
    QStringList shortcuts;
    Walk(form.menuBar()->actions(), 0, rows, shortcuts);
    if (shortcuts != kShortcuts) qWarning() << "items with shortcuts:" << shortcuts;
    return shortcuts == kShortcuts ? rows : QList<Row>{};
}

// Gives the names of all checked lengths in menu order, not just the first, so that a second mark
// left behind, or none at all, fails the comparison with a list of one. The menu has to exist: the
// result of Find is used at once.
QStringList CheckedBlue(Form1& form) {
    QStringList checked;
    for (QAction* a : Find<QMenu>(&form, "MenuBlueHeader")->actions())
        if (a->isChecked()) checked << a->objectName();
    return checked;
}

}  // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data fills the table for the
// slot of the same name. Each run makes a window of its own, so no marks or settings carry over
// from one row to the next. Tests that read only actions and engine state use a Form1 that is not
// shown; those that press keys or wait for painting take a shown one.
class MenuTreeTest : public QObject {
    Q_OBJECT
  private slots:
    void wholeTreeAsDesigned() {
        Form1 form;
        const QList<Row> rows = ReadMenuBar(form);
        // The sizes are compared first because the loop takes its bound from the rows read and
        // indexes the expected table with it. The cast gives both sides one type, which QCOMPARE
        // needs.
        QCOMPARE(rows.size(), qsizetype(std::size(kExpected)));
        for (qsizetype i = 0; i < rows.size(); ++i)
            QCOMPARE(Describe(rows[i]), Describe(kExpected[i]));
        QVERIFY(form.findChildren<QToolBar*>().isEmpty());
        QCOMPARE(form.contextMenuPolicy(), Qt::NoContextMenu);
    }

    void checkMarksFollowTheViewCommands_data() {
        QTest::addColumn<QStringList>("choices");
        // The complete list of lengths that should be marked afterwards, hence one name in each
        // row.
        QTest::addColumn<QStringList>("checkedBlue");
        QTest::addColumn<bool>("color");
        QTest::addColumn<int>("blueLength");
        QTest::newRow("Length of Blue 4")
            << QStringList{"MenuBlue(4)"} << QStringList{"MenuBlue(4)"} << true << 4;
        // Choosing the checked value again keeps its mark: the item toggles itself
        // off, the window puts the engine's mark back.
        QTest::newRow("4 twice") << QStringList{"MenuBlue(4)", "MenuBlue(4)"}
                                 << QStringList{"MenuBlue(4)"} << true << 4;
        // 13 is the length marked at the start, so this row chooses the current value as the very
        // first command.
        QTest::newRow("13 again") << QStringList{"MenuBlue(13)"} << QStringList{"MenuBlue(13)"}
                                  << true << 13;
        // The mark has to move: with 1 still checked the list would hold two names.
        QTest::newRow("1 then 12") << QStringList{"MenuBlue(1)", "MenuBlue(12)"}
                                   << QStringList{"MenuBlue(12)"} << true << 12;
        // Switching the colours off leaves the chosen length and its mark alone, so 13 is still
        // expected in both.
        QTest::newRow("Color off")
            << QStringList{"MenuColor"} << QStringList{"MenuBlue(13)"} << false << 13;
        QTest::newRow("Color off and on")
            << QStringList{"MenuColor", "MenuColor"} << QStringList{"MenuBlue(13)"} << true << 13;
    }
    void checkMarksFollowTheViewCommands() {
        QFETCH(QStringList, choices);
        QFETCH(QStringList, checkedBlue);
        QFETCH(bool, color);
        QFETCH(int, blueLength);
        Form1 form;
        // The choices run in order on the same window, each from the state the last one left. The
        // Latin-1 copy lives until the call has ended, so the pointer into it is valid for Choose.
        for (const QString& c : choices) QVERIFY(Choose(form, c.toLatin1().constData()));
        QCOMPARE(CheckedBlue(form), checkedBlue);
        // Mark and setting are checked separately: a checkable item changes its own mark when it
        // is chosen, so the mark alone does not show that the engine followed.
        QCOMPARE(form.engine().view().settings.BlueLength, blueLength);
        QCOMPARE(Find<QAction>(&form, "MenuColor")->isChecked(), color);
        QCOMPARE(form.engine().view().settings.Color, color);
    }

    // Colour Scheme is a choice of one; Presentation a switch, also by its key.
    void schemeAndPresentationMarks_data() {
        QTest::addColumn<QStringList>("choices");
        QTest::addColumn<bool>("safe");
        QTest::addColumn<bool>("presentation");
        QTest::newRow("at start") << QStringList{} << false << false;
        QTest::newRow("safe") << QStringList{"MenuSchemeSafe"} << true << false;
        QTest::newRow("safe twice")
            << QStringList{"MenuSchemeSafe", "MenuSchemeSafe"} << true << false;
        QTest::newRow("safe, then spectrum")
            << QStringList{"MenuSchemeSafe", "MenuSchemeSpectrum"} << false << false;
        QTest::newRow("spectrum again") << QStringList{"MenuSchemeSpectrum"} << false << false;
        QTest::newRow("presentation") << QStringList{"MenuPresentation"} << false << true;
        QTest::newRow("presentation off again")
            << QStringList{"MenuPresentation", "MenuPresentation"} << false << false;
        // "F5" is no item's name but a sign for the test to press the key instead of choosing from
        // the menu.
        QTest::newRow("F5") << QStringList{"F5"} << false << true;
        // F5 switches the presentation on, the scheme changes while it is on, and the second F5
        // switches it off. The safe scheme has to outlast that.
        QTest::newRow("F5 twice, safe")
            << QStringList{"F5", "MenuSchemeSafe", "F5"} << true << false;
    }
    void schemeAndPresentationMarks() {
        QFETCH(QStringList, choices);
        QFETCH(bool, safe);
        QFETCH(bool, presentation);
        // Shown, because the F5 rows send a real key press to the window and rely on the shortcut
        // to reach the action.
        auto form = ShownWindow();
        QVERIFY(form);
        for (const QString& c : choices) {
            if (c == QLatin1String("F5")) {
                QTest::keyClick(form.get(), Qt::Key_F5);
            } else {
                QVERIFY(Choose(*form, c.toLatin1().constData()));
            }
        }
        QCOMPARE(Find<QAction>(form.get(), "MenuSchemeSafe")->isChecked(), safe);
        // Exactly one of the two schemes is marked, so one expected value serves for both.
        QCOMPARE(Find<QAction>(form.get(), "MenuSchemeSpectrum")->isChecked(), !safe);
        QCOMPARE(Find<QAction>(form.get(), "MenuPresentation")->isChecked(), presentation);
        QCOMPARE(form->engine().view().settings.SafeColors, safe);
        QCOMPARE(form->engine().view().settings.Presentation, presentation);
    }

    // View > Model is a choice of one model, Show Both a switch; a choice repaints the
    // whole picture, which is another model's until the Poincaré disk comes back.
    void modelMarks_data() {
        QTest::addColumn<QStringList>("choices");
        QTest::addColumn<QString>("checked");
        QTest::addColumn<bool>("both");
        // Qt Test stores a plain literal in a row as a QString, which is why it fits the QString
        // column.
        QTest::newRow("at start") << QStringList{} << "MenuModelPoincare" << false;
        QTest::newRow("klein") << QStringList{"MenuModelKlein"} << "MenuModelKlein" << false;
        QTest::newRow("half-plane, both")
            << QStringList{"MenuModelHalfPlane", "MenuModelSideBySide"} << "MenuModelHalfPlane"
            << true;
        // Klein chosen again keeps its mark, while Show Both goes on and then off: a choice of one
        // and a switch in the same run. The repeated Klein has to repaint as well, as each choice
        // is checked for it.
        QTest::newRow("klein twice, both twice")
            << QStringList{"MenuModelKlein", "MenuModelSideBySide", "MenuModelKlein",
                           "MenuModelSideBySide"}
            << "MenuModelKlein" << false;
        QTest::newRow("back to the disk") << QStringList{"MenuModelHalfPlane", "MenuModelPoincare"}
                                          << "MenuModelPoincare" << false;
    }
    void modelMarks() {
        QFETCH(QStringList, choices);
        QFETCH(QString, checked);
        QFETCH(bool, both);
        auto form = ShownWindow();
        QVERIFY(form);
        // A deep copy, so that it keeps the picture from before the first choice whatever is drawn
        // on the surface later.
        const QImage start = form->surface()->image().copy();
        for (const QString& c : choices) {
            // Set up before the choice so that no paint is missed, and new for each choice so that
            // the paint of an earlier one does not count for this one.
            PaintSpy spy(form->surface());
            QVERIFY(Choose(*form, c.toLatin1().constData()));
            // Painting comes later through the event loop, so the test lets events run until the
            // first paint arrives or the wait times out.
            QTRY_VERIFY(!spy.painted.isEmpty());
            QCOMPARE(spy.painted.boundingRect(), form->surface()->rect());
        }
        for (const char* m : {"MenuModelPoincare", "MenuModelKlein", "MenuModelHalfPlane"})
            QCOMPARE(Find<QAction>(form.get(), m)->isChecked(), checked == QLatin1String(m));
        QCOMPARE(Find<QAction>(form.get(), "MenuModelSideBySide")->isChecked(), both);
        // The model alone decides here, which is enough because no row has the Poincaré disk
        // together with Show Both.
        const bool plain = checked == QLatin1String("MenuModelPoincare");
        QCOMPARE(form->engine().view().layout().Plain(), plain);
        // The empty sketch is the boundary alone: the Klein disk's is the Poincaré disk's.
        const bool diskOnly = !both && checked != QLatin1String("MenuModelHalfPlane");
        // Compared with a bool, so the picture must differ where it should as well as match where
        // it should. Klein alone gives plain false but diskOnly true: another model, the same
        // picture. Half-plane with both gives false for each.
        QCOMPARE(form->surface()->image() == start, diskOnly);
    }

    // Both marks are on at the start, so one choice switches each off. Labels are then chosen
    // again to show that the way back works too.
    void labelsAndPointsToggle() {
        Form1 form;
        QVERIFY(Choose(form, "MenuLabel"));
        QVERIFY(Choose(form, "MenuShowPoints"));
        QVERIFY(!Find<QAction>(&form, "MenuLabel")->isChecked());
        QVERIFY(!Find<QAction>(&form, "MenuShowPoints")->isChecked());
        QVERIFY(!form.engine().view().settings.ShowLabels);
        QVERIFY(!form.engine().view().settings.ShowPoints);
        QVERIFY(Choose(form, "MenuLabel"));
        QVERIFY(Find<QAction>(&form, "MenuLabel")->isChecked());
    }

    // A new Length of Blue redraws: the whole picture is repainted.
    void lengthOfBlueRedraws() {
        auto form = ShownWindow();
        QVERIFY(form);
        // Nothing may be waiting to be painted before the choice, or the spy could see that paint
        // and take it for the redraw.
        QCOMPARE(form->surface()->pendingRect(), QRect());
        PaintSpy spy(form->surface());
        // A reference, so it shows what the spy gathers later; a copy made here would stay empty.
        const QRegion& painted = spy.painted;
        QVERIFY(Choose(*form, "MenuBlue(4)"));
        QTRY_VERIFY(!painted.isEmpty());
        QCOMPARE(painted.boundingRect(), form->surface()->rect());
    }
};

// Makes the main function with a QApplication, which widgets need. The moc output is included
// below it because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(MenuTreeTest)
#include "menu_tree_test.moc"
