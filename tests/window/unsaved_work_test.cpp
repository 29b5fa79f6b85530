// "Save changes to the sketch?" before New, Open, Exit and closing the window give up a
// changed sketch, answered in the real box; the window's title names the sketch.
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "app/form1.h"
#include "app/qt_host.h"
#include "engine/engine.h"
#include "message_boxes.h"
#include "qt/file_window.h"
#include "sketch/sketch_file.h"
#include "window_test_support.h"

using namespace horodisk;
using namespace horodisk::test;

// Plots points to make the sketch a changed one, starts one of four actions that would give it up,
// and checks what the answer to the question leads to. Act starts the action by its name and
// WentOn tells from the window and the engine whether it was carried out. The answerer has to
// exist before Act, because the question is put and answered while Act runs. The window and the
// temporary directory are made anew for each row, so no name, file or mark carries over from one
// to the next.
class UnsavedWorkTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Form1> form;
    // Held by pointer so that init can give each row a new directory and cleanup can delete it
    // with its files.
    std::unique_ptr<QTemporaryDir> work;

    Engine& engine() { return form->engine(); }
    // Null as long as no file window has been opened, which the tests use to show that none was.
    FormOpenSave* fileWindow() { return form->host().fileWindow(); }

    void ClickAt(double x, double y) {
        const QPoint at = ModelToPx(*form, x, y);
        QTest::mouseMove(form->surface(), at);
        QTest::mouseClick(form->surface(), Qt::LeftButton, {}, at);
    }
    // Two points plotted with the mouse.
    void Construct() {
        QVERIFY(Choose(*form, "MenuPlotPointMouse"));
        ClickAt(0.2, 0.3);
        ClickAt(-0.4, 0.1);
        QCOMPARE(engine().tables().CountPoints(), 2);
    }
    void Act(const QString& action) {
        // Closing the window is no menu item; the other action names are those of menu items.
        if (action == QLatin1String("close")) {
            form->close();
        } else {
            QVERIFY(Choose(*form, qPrintable(action)));
        }
    }
    // What each action does, seen from outside.
    bool WentOn(const QString& action) {
        // After Construct the list holds two points, so an empty one shows that New has run.
        if (action == QLatin1String("MenuNew")) return engine().tables().FirstPoint == kNone;
        // The mode counts as well as the window: Save As uses a file window too, and a visible one
        // in Save mode does not mean that Open went on.
        if (action == QLatin1String("MenuOpen"))
            return fileWindow() && fileWindow()->isVisible() &&
                   engine().fileMode() == FileMode::Open;
        return !form->isVisible();  // Exit and close
    }
    // The action's name serves as both the row's name and its value. Shared by the tests that vary
    // nothing but the action.
    void ActionRows() {
        QTest::addColumn<QString>("action");
        for (const char* a : {"MenuNew", "MenuOpen", "MenuExit", "close"}) QTest::newRow(a) << a;
    }
    // Builds the name only; the file need not exist.
    QString Path(const char* name) { return work->filePath(QString::fromLatin1(name)); }

  private slots:
    void init() {
        form = ShownWindow();
        QVERIFY(form);
        QVERIFY(CloseAboutPanel(*form));
        work = std::make_unique<QTemporaryDir>();
        QVERIFY(work->isValid());
    }
    void cleanup() {
        // The window goes first, while the directory its sketch may be saved in is still there.
        form.reset();
        work.reset();
    }

    void noAndCancel_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("button");
        // Four actions by two answers make eight rows, such as "MenuNew &No". The ampersand
        // belongs to the button's text, where it marks the shortcut letter.
        for (const char* a : {"MenuNew", "MenuOpen", "MenuExit", "close"})
            for (const char* b : {"&No", "Cancel"}) QTest::addRow("%s %s", a, b) << a << b;
    }
    // No goes on without saving; Cancel keeps the sketch, the window and everything.
    void noAndCancel() {
        QFETCH(QString, action);
        QFETCH(QString, button);
        Construct();
        // Taken after the points are plotted, so that Cancel can be held to leaving the whole
        // session as it was.
        const std::string before = engine().SessionText();
        SaveChangesAnswerer answer(button);
        Act(action);
        QCOMPARE(answer.asked, 1);
        QCOMPARE(answer.texts, QStringList{QStringLiteral("Save changes to the sketch?")});
        QStringList buttons = answer.buttons;
        // The order of a message box's buttons depends on the platform's style. Sorted, the
        // ampersand comes before the letters, so Cancel is last.
        buttons.sort();
        QCOMPARE(buttons, (QStringList{"&No", "&Yes", "Cancel"}));
        if (button == QLatin1String("&No")) {
            QVERIFY(WentOn(action));
        } else {
            QVERIFY(!WentOn(action));
            QVERIFY(form->isVisible());
            QVERIFY(!fileWindow());
            QCOMPARE(engine().SessionText(), before);
            QVERIFY(form->isWindowModified());
        }
        QVERIFY(QDir(work->path()).isEmpty());
    }

    void yesSavesThenGoesOn_data() { ActionRows(); }
    // Yes on a sketch without a name: Save As in the file window, and only its OK goes on.
    void yesSavesThenGoesOn() {
        QFETCH(QString, action);
        Construct();
        SaveChangesAnswerer answer(QStringLiteral("&Yes"));
        Act(action);
        QCOMPARE(answer.asked, 1);
        QVERIFY(fileWindow());
        QVERIFY(QTest::qWaitForWindowExposed(fileWindow()));
        QCOMPARE(engine().fileMode(), FileMode::Save);
        // The action has to wait for the file window's OK. In the MenuOpen row the window is
        // already visible here, but in Save mode.
        QVERIFY(!WentOn(action));
        QVERIFY(form->isVisible());

        // Keeps the saved file inside the test's own directory.
        fileWindow()->SetDirectory(work->path());
        auto* name = fileWindow()->findChild<QLineEdit*>(QStringLiteral("FileNameText"));
        QVERIFY(name);
        QTest::keyClicks(name, "KEEP");
        QTest::mouseClick(fileWindow()->findChild<QPushButton*>(QStringLiteral("ButOk")),
                          Qt::LeftButton);
        // Read back from the disk, not from the engine. The name was typed without an extension,
        // so the save has to add ".hdk".
        const std::optional<SketchTables> saved = ReadSketchFile(Path("KEEP.hdk").toStdString());
        QVERIFY(saved);
        QCOMPARE(saved->CountPoints(), 2);
        // Tried again for a while, as the action may be finished only by later events.
        QTRY_VERIFY(WentOn(action));
        // Still one: the action that goes on after the save must not ask again.
        QCOMPARE(answer.asked, 1);
        if (action == QLatin1String("MenuOpen")) {
            QCOMPARE(fileWindow()->windowTitle(), QStringLiteral("Open File"));
            QCOMPARE(form->windowTitle(), QStringLiteral("KEEP.hdk[*] - Horodisk"));
            QVERIFY(!form->isWindowModified());
        }
    }

    void aFailedSaveStops_data() { ActionRows(); }
    // Yes on a sketch with a name writes to that file; when it cannot, "File Error" and
    // nothing else happens.
    void aFailedSaveStops() {
        QFETCH(QString, action);
        Construct();
        // Gives the sketch its name, so that Yes writes straight to this file with no file window.
        // The next point makes the sketch a changed one again.
        QVERIFY(engine().SaveSketch(Path("OWN.hdk").toStdString()));
        ClickAt(0.1, -0.5);
        QVERIFY(form->isWindowModified());
        const std::string before = engine().SessionText();
        // With its directory gone, OWN.hdk can't be written.
        QVERIFY(work->remove());
        MessageCatcher messages;
        SaveChangesAnswerer answer(QStringLiteral("&Yes"));
        Act(action);
        QCOMPARE(answer.asked, 1);
        QCOMPARE(messages.texts, QStringList{QStringLiteral("File Error")});
        QVERIFY(!WentOn(action));
        QVERIFY(form->isVisible());
        QVERIFY(!fileWindow());
        QCOMPARE(engine().SessionText(), before);
        QVERIFY(form->isWindowModified());
    }

    void yesToTheSketchsOwnFile_data() { ActionRows(); }
    void yesToTheSketchsOwnFile() {
        QFETCH(QString, action);
        Construct();
        QVERIFY(engine().SaveSketch(Path("OWN.hdk").toStdString()));
        ClickAt(0.1, -0.5);
        SaveChangesAnswerer answer(QStringLiteral("&Yes"));
        Act(action);
        QCOMPARE(answer.asked, 1);
        QTRY_VERIFY(WentOn(action));
        const std::optional<SketchTables> saved = ReadSketchFile(Path("OWN.hdk").toStdString());
        QVERIFY(saved);
        // The file held two points before the question; the third shows that Yes wrote it again.
        QCOMPARE(saved->CountPoints(), 3);
        if (action == QLatin1String("MenuOpen")) QCOMPARE(engine().fileMode(), FileMode::Open);
    }

    void unchangedAsksNothing_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("saved");
        for (const char* a : {"MenuNew", "MenuOpen", "MenuExit", "close"}) {
            // A new window with an empty sketch, and below it a sketch with points that has just
            // been saved: neither has changes to lose.
            QTest::addRow("%s new", a) << a << false;
            QTest::addRow("%s saved", a) << a << true;
        }
    }
    void unchangedAsksNothing() {
        QFETCH(QString, action);
        QFETCH(bool, saved);
        if (saved) {
            Construct();
            QVERIFY(engine().SaveSketch(Path("SAVED.hdk").toStdString()));
        }
        // Were the box to appear, Cancel would stop the action and the count would be 1.
        SaveChangesAnswerer answer(QStringLiteral("Cancel"));
        Act(action);
        QVERIFY(WentOn(action));
        QCOMPARE(answer.asked, 0);
    }

    // "Horodisk" while nothing is open; the name (or Untitled) and the modified mark after.
    void theTitleNamesTheSketch() {
        QCOMPARE(form->windowTitle(), QStringLiteral("Horodisk"));
        QVERIFY(!form->isWindowModified());
        Construct();
        // Qt shows the modified mark in place of "[*]", but windowTitle() returns the text with
        // the placeholder still in it.
        QCOMPARE(form->windowTitle(), QStringLiteral("Untitled[*] - Horodisk"));
        QVERIFY(form->isWindowModified());
        QVERIFY(engine().SaveSketch(Path("TITLE.hdk").toStdString()));
        // The save above went straight to the engine and not through a window event, so the title
        // is brought up to date by hand.
        form->Reflect();
        QCOMPARE(form->windowTitle(), QStringLiteral("TITLE.hdk[*] - Horodisk"));
        QVERIFY(!form->isWindowModified());
        ClickAt(0.1, -0.5);
        QVERIFY(form->isWindowModified());
        SaveChangesAnswerer answer(QStringLiteral("&No"));
        QVERIFY(Choose(*form, "MenuNew"));
        QCOMPARE(form->windowTitle(), QStringLiteral("Horodisk"));
        QVERIFY(!form->isWindowModified());
    }
};

QTEST_MAIN(UnsavedWorkTest)
#include "unsaved_work_test.moc"
