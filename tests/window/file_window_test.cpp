// The file open/save window, driven as a user drives it: menu items, typing, clicks.
#include "qt/file_window.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QtTest>
#include <memory>

#include "../engine/support/engine_seam.h"
#include "app/form1.h"
#include "app/qt_host.h"
#include "engine/engine.h"
#include "message_boxes.h"
#include "sketch/sketch_file.h"
#include "window_test_support.h"

using namespace horodisk;
using horodisk::test::MessageCatcher;

namespace {

// Matched word for word against the caught box text, so it has to stay identical to what the
// window shows, spelling included.
const char* const kBadName = "File name must by 8 or less Alpha-numeric characters.";

// What the system delivers for a double-click: press, release, double-click, release.
void DoubleClick(QWidget* w, QPoint pos) {
    // pos is in the coordinates of w itself. visualRect gives viewport coordinates, so callers
    // pass the view's viewport; passing the view would shift the click by its frame.
    QTest::mouseClick(w, Qt::LeftButton, {}, pos);
    QTest::mouseDClick(w, Qt::LeftButton, {}, pos);
    QTest::mouseRelease(w, Qt::LeftButton, {}, pos);
}

// Makes a folder chain depth levels deep below base and returns its path.
QString Nest(const QString& base, int depth) {
    // Each pass makes one level, as mkdir needs the parent to exist: base /t with depth 2 gives
    // /t/d/d. Depth 0 returns base itself and makes nothing. If a level cannot be made the result
    // is a null string, which the caller has to test before using it.
    QString path = base;
    for (int i = 0; i < depth; ++i) {
        path += QStringLiteral("/d");
        if (!QDir().mkdir(path)) return {};
    }
    return path;
}

// Where a user points at an item: the start of its name (the tree's column may be wider
// than the view).
QPoint NameOf(QAbstractItemView* view, const QModelIndex& index) {
    // The result is in viewport coordinates, 12 pixels in from the left edge at half height. A row
    // at x 40, y 100, 20 high gives (52, 109), as QRect's centre rounds down. The centre of the
    // whole rectangle would not do: in a wide column it can lie outside the view, where a click
    // would miss.
    const QRect r = view->visualRect(index);
    return {r.left() + 12, r.center().y()};
}

// The start of the item's name is inside the visible part of the view.
bool InView(QAbstractItemView* view, const QModelIndex& index) {
    // The validity test has to come first. An index without a place in the view has a null
    // rectangle, and NameOf would turn that into (12, 0), a point inside the viewport, so the item
    // would wrongly count as visible.
    return view->visualRect(index).isValid() &&
           view->viewport()->rect().contains(NameOf(view, index));
}

// A file that cannot be opened gives the same empty array as an empty file. Two equal results
// therefore mean equal files only where the caller has also made sure that the files exist.
QByteArray Contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// QTest calls init and cleanup around each test and each data row, so every row starts with a new
// main window, a sketch of one point and an empty work folder. The process's current directory is
// shared by all of them: a test that changes it must set it back to startPath before cleanup
// compares the two.
class FileWindowTest : public QObject {
    Q_OBJECT

    // File > New on a changed sketch asks first; these tests give the sketch up, as No does.
    test::SaveChangesAnswerer discard_;

    std::unique_ptr<Form1> form;
    std::unique_ptr<QTemporaryDir> work;  // where the window saves and opens
    QTemporaryDir startDir;               // the program's current directory
    QString startPath;

    // The reference lasts as long as the main window, so it must not be kept past cleanup, which
    // resets form.
    Engine& engine() { return form->engine(); }
    // The menu item, as the user chooses it.
    void Menu(const char* name) {
        // A failing QVERIFY returns from Menu alone and marks the test as failed; the calling test
        // carries on. Callers that need the window therefore have to check Window() themselves, as
        // OpenAt does.
        auto* item = form->findChild<QAction*>(QString::fromLatin1(name));
        QVERIFY(item);
        item->trigger();
    }
    // Asked of the host on each call instead of being stored, because the window goes away by
    // itself after a save, a load or Cancel. The tests wait for that by polling for null here or
    // by watching a QPointer.
    FormOpenSave* Window() { return form->host().fileWindow(); }
    template <class W>
    W* Control(const char* name) {
        // Null when no window is open or when no child has both that name and that type. The
        // pointer dies with the window, so it has to be fetched again after the window has been
        // closed and reopened.
        return Window() ? Window()->findChild<W*>(QString::fromLatin1(name)) : nullptr;
    }

    // Opens the window by menu and points it at the work directory.
    void OpenAt(const char* menu) {
        // The window opens on the process's current directory, startDir, and is moved to the work
        // folder only after it has been exposed. The file list then fills in the background, so a
        // test that uses its rows calls WaitForFiles next.
        Menu(menu);
        QVERIFY(Window());
        QVERIFY(QTest::qWaitForWindowExposed(Window()));
        Window()->SetDirectory(work->path());
    }
    // The file list has caught up with the directory (the model reads it in the background).
    void WaitForFiles(const QStringList& names) {
        // Polls for up to QTest's default five seconds until the whole list is equal, order
        // included. One name too many fails as surely as a missing one.
        QTRY_COMPARE(test::ListedNames(Control<QListView>("FileListBox")), names);
    }
    QPoint CentreOf(const QString& name) {
        auto* list = Control<QListView>("FileListBox");
        // Searches the direct children of the list's root, from row 0, for one exact match;
        // folders further down are not entered.
        const QModelIndexList hit =
            list->model()->match(list->model()->index(0, 0, list->rootIndex()), Qt::DisplayRole,
                                 name, 1, Qt::MatchExactly);
        // A name that is not listed gives a null point, which a caller can detect with isNull.
        if (hit.isEmpty()) return {};
        // Scrolling comes before visualRect is read: a row outside the visible part would give a
        // point that a click cannot reach.
        list->scrollTo(hit.first());
        return list->visualRect(hit.first()).center();
    }
    void PressOk() { QTest::mouseClick(Control<QPushButton>("ButOk"), Qt::LeftButton); }

  private slots:
    void initTestCase() {
        QVERIFY(startDir.isValid());
        QVERIFY(QDir::setCurrent(startDir.path()));
        // Read back from the system instead of copied from startDir.path(), since the current path
        // comes with symbolic links resolved and the two spellings can differ. cleanup compares
        // against this one.
        startPath = QDir::currentPath();
    }

    void init() {
        form = std::make_unique<Form1>();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        // One point makes the sketch non-empty, and changed as far as File > New is concerned.
        // Tests that load a saved file look for these two coordinates, and others take FirstPoint
        // being kNone as proof that nothing was loaded.
        double x = 0.25, y = -0.5;
        QVERIFY(EngineSeam::Ui(engine()).PlotXY(x, y) != kNone);
        // The assignment also destroys the QTemporaryDir of the previous test, which removes that
        // folder and whatever was saved into it.
        work = std::make_unique<QTemporaryDir>();
        QVERIFY(work->isValid());
    }

    void cleanup() {
        form.reset();  // takes the file window with it
        // Browsing in the file window must not move the process's current directory. The
        // comparison also catches a test that changed the directory itself and did not put it
        // back.
        QCOMPARE(QDir::currentPath(), startPath);
    }

    void looks_as_designed_data() {
        QTest::addColumn<QString>("name");
        // Position and size in twips, 1440 to the inch, so that the expected layout holds for any
        // screen resolution.
        QTest::addColumn<QRect>("twips");
        // 0 means that the font is not checked, neither its size nor its weight.
        QTest::addColumn<double>("points");
        QTest::addColumn<bool>("bold");
        QTest::newRow("FileNameText")
            << "FileNameText" << QRect(1635, 210, 3420, 435) << 12.0 << true;
        QTest::newRow("LabFileName") << "LabFileName" << QRect(300, 255, 1320, 390) << 12.0 << true;
        QTest::newRow("DriveListBox")
            << "DriveListBox" << QRect(240, 690, 4815, 315) << 0.0 << false;
        QTest::newRow("FileListBox")
            << "FileListBox" << QRect(3255, 1065, 2625, 2220) << 9.75 << false;
        QTest::newRow("DirListBox")
            << "DirListBox" << QRect(210, 1065, 2910, 2190) << 9.75 << false;
        QTest::newRow("ButOk") << "ButOk" << QRect(615, 3420, 2040, 465) << 12.0 << true;
        QTest::newRow("ButCancel") << "ButCancel" << QRect(3450, 3420, 2040, 480) << 12.0 << true;
    }
    void looks_as_designed() {
        QFETCH(QString, name);
        QFETCH(QRect, twips);
        QFETCH(double, points);
        QFETCH(bool, bold);
        Menu("MenuSave");
        QWidget* w = Window()->findChild<QWidget*>(name);
        QVERIFY(w);
        // Turns twips into pixels, separately for each axis as their resolutions may differ. At 96
        // dpi the factor is 1/15, so ButOk at (615, 3420) sized 2040 by 465 is expected at (41,
        // 228) sized 136 by 31. Each of the four numbers is rounded by itself, so the right edge
        // is not rounded on its own.
        const double sx = w->logicalDpiX() / 1440.0, sy = w->logicalDpiY() / 1440.0;
        QCOMPARE(w->geometry(), QRect(qRound(twips.x() * sx), qRound(twips.y() * sy),
                                      qRound(twips.width() * sx), qRound(twips.height() * sy)));
        if (points > 0) {
            QCOMPARE(w->font().pointSizeF(), points);
            QCOMPARE(w->font().bold(), bold);
        }
    }

    void window_starts_at_the_current_directory() {
        // The file has to exist before the menu item is chosen, as this test leaves the window on
        // its starting directory. The temporary QFile closes at the end of the statement and
        // leaves an empty file, which is enough for a listing.
        QVERIFY(QFile(startDir.filePath("here.hdk")).open(QIODevice::WriteOnly));
        Menu("MenuOpen");
        FormOpenSave* w = Window();
        QVERIFY(w->isWindow());
        QCOMPARE(w->windowModality(), Qt::NonModal);
        QCOMPARE(w->windowTitle(), QStringLiteral("Open File"));
        const double sx = w->logicalDpiX() / 1440.0, sy = w->logicalDpiY() / 1440.0;
        // At 96 dpi this is position (76, 104) and size 406 by 266.
        QCOMPARE(w->pos(), QPoint(qRound(1140 * sx), qRound(1560 * sy)));
        QCOMPARE(w->size(), QSize(qRound(6090 * sx), qRound(3990 * sy)));
        QVERIFY(Control<QPushButton>("ButOk")->isDefault());
        QCOMPARE(Control<QLabel>("LabFileName")->text(), QStringLiteral("File name:"));
        QCOMPARE(Control<QPushButton>("ButCancel")->text(), QStringLiteral("Cancel"));

        auto* tree = Control<QTreeView>("DirListBox");
        // Checked without waiting: the tree has to stand on the current directory as soon as the
        // window is there. The file list below may arrive later and is polled.
        QCOMPARE(tree->currentIndex().data(QFileSystemModel::FilePathRole).toString(), startPath);
        QTRY_COMPARE(test::ListedNames(Control<QListView>("FileListBox")), QStringList{"here.hdk"});

        auto* drives = Control<QComboBox>("DriveListBox");
        QVERIFY(drives->count() >= 1);
        QCOMPARE(drives->itemText(0), QDir::toNativeSeparators(QDir::rootPath()));
        QCOMPARE(drives->currentText(),
                 QDir::toNativeSeparators(QStorageInfo(startPath).rootPath()));
        // startDir serves all tests of the class, so a file left here would appear in every later
        // window that opens on it.
        QFile::remove(startDir.filePath("here.hdk"));
    }

    void tab_order() {
        Menu("MenuSave");
        QStringList order;
        const QStringList named{"FileNameText", "LabFileName", "DriveListBox", "FileListBox",
                                "DirListBox",   "ButOk",       "ButCancel"};
        // The focus chain is a ring, so the walk ends when it is back at the name box. It has to
        // be a do loop because w starts out equal to first. The chain also runs through unnamed
        // inner parts of the controls, hence the filter by name.
        QWidget* first = Control<QWidget>("FileNameText");
        QWidget* w = first;
        do {
            if (named.contains(w->objectName()) && (w->focusPolicy() & Qt::TabFocus))
                order << w->objectName();
            w = w->nextInFocusChain();
        } while (w != first);
        // LabFileName is among the names looked for but not in the expected order: a label that
        // took the Tab key would show up here as an extra entry.
        QCOMPARE(order, (QStringList{"FileNameText", "DriveListBox", "FileListBox", "DirListBox",
                                     "ButOk", "ButCancel"}));
    }

    void save_name_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("enter");  // Enter in the name box instead of a click on OK
        // The one file expected in the work folder, or empty when the name must be refused and
        // nothing written.
        QTest::addColumn<QString>("written");
        QTest::newRow("plain") << "test" << false << "test.hdk";
        QTest::newRow("plain, Enter") << "test" << true << "test.hdk";
        QTest::newRow("extension replaced") << "test.dat" << false << "test.hdk";
        // Eight characters is the longest name accepted; the row "nine" below has one more and is
        // refused. The ending is not counted: "test.dat" loses its own and becomes test.hdk, while
        // ".hdk" leaves no name at all.
        QTest::newRow("eight, case kept") << "ABC12345" << true << "ABC12345.hdk";
        QTest::newRow("too long") << "toolongname" << false << "";
        QTest::newRow("nine") << "abc123456" << true << "";
        QTest::newRow("blank") << "my file" << false << "";
        QTest::newRow("hyphen") << "a-b" << false << "";
        QTest::newRow("empty") << "" << false << "";
        QTest::newRow("empty, Enter") << "" << true << "";
        QTest::newRow("only extension") << ".hdk" << false << "";
    }
    void save_name() {
        QFETCH(QString, typed);
        QFETCH(bool, enter);
        QFETCH(QString, written);
        OpenAt("MenuSave");
        // Taken before OK is pressed, because a successful save deletes the window. The QPointer
        // then turns null, where a plain pointer would dangle.
        QPointer<FormOpenSave> window = Window();
        auto* name = Control<QLineEdit>("FileNameText");
        QVERIFY(name->isVisible());
        QCOMPARE(name->text(), QString());
        QTest::keyClicks(name, typed);
        // Has to exist before OK or Enter: the message comes up during that very event, and its
        // text is compared right after it.
        MessageCatcher messages;
        if (enter)
            QTest::keyClick(name, Qt::Key_Return);
        else
            PressOk();

        // Read directly after the click, without waiting, so the file must have been written by
        // the time the click returns.
        const QStringList files = QDir(work->path()).entryList(QDir::Files);
        if (written.isEmpty()) {
            QCOMPARE(messages.texts, QStringList{kBadName});
            QVERIFY(files.isEmpty());
            QVERIFY(window && window->isVisible());
        } else {
            QVERIFY(messages.texts.isEmpty());
            QCOMPARE(files, QStringList{written});
            // What the window wrote is this sketch, as the engine writes it.
            const QString reference = startDir.filePath("reference.hdk");
            // The same engine writes the same sketch a second time for a byte comparison. The
            // reference goes into startDir, outside the folder whose listing is being checked, and
            // is removed afterwards because startDir is shared.
            QVERIFY(engine().SaveSketch(reference.toStdString()));
            QCOMPARE(Contents(work->filePath(written)), Contents(reference));
            QFile::remove(reference);
            // Polled, since the window may be deleted later from the event loop and not within the
            // click.
            QTRY_VERIFY(!window);
        }
    }

    void open_by_double_click_loads_and_closes() {
        // Remembers the slot of the point. After File > New has emptied the sketch, finding the
        // point in this slot again with its old coordinates shows that the file was loaded.
        const Slot saved = engine().tables().FirstPoint;
        OpenAt("MenuSave");
        QTest::keyClicks(Control<QLineEdit>("FileNameText"), "pt");
        PressOk();
        QTRY_VERIFY(!Window());

        Menu("MenuNew");
        QCOMPARE(engine().tables().FirstPoint, kNone);
        MessageCatcher messages;
        OpenAt("MenuOpen");
        // A new window, as the one used for saving is gone. The pointer is taken before the
        // double-click that closes it.
        QPointer<FormOpenSave> window = Window();
        WaitForFiles({"pt.hdk"});
        DoubleClick(Control<QListView>("FileListBox")->viewport(), CentreOf("pt.hdk"));
        QVERIFY(messages.texts.isEmpty());
        QCOMPARE(engine().tables().FirstPoint, saved);
        QCOMPARE(engine().tables().PointX[saved], 0.25);
        QCOMPARE(engine().tables().PointY[saved], -0.5);
        QTRY_VERIFY(!window);
    }

    void clicks_in_save_mode_do_not_open_or_fill_the_name() {
        QVERIFY(engine().SaveSketch(work->filePath("pt.hdk").toStdString()));
        // Emptying the sketch makes an unwanted load visible: if the double-click opened pt.hdk,
        // FirstPoint would no longer be kNone.
        Menu("MenuNew");
        MessageCatcher messages;
        OpenAt("MenuSave");
        WaitForFiles({"pt.hdk"});
        auto* viewport = Control<QListView>("FileListBox")->viewport();
        QTest::mouseClick(viewport, Qt::LeftButton, {}, CentreOf("pt.hdk"));
        QCOMPARE(Control<QLineEdit>("FileNameText")->text(), QString());
        DoubleClick(viewport, CentreOf("pt.hdk"));
        // Nothing is supposed to happen, so there is no condition to wait for. The pause gives a
        // delayed load or a closing window time to show itself before the checks.
        QTest::qWait(50);
        QCOMPARE(engine().tables().FirstPoint, kNone);
        QVERIFY(messages.texts.isEmpty());
        QCOMPARE(Control<QLineEdit>("FileNameText")->text(), QString());
        QVERIFY(Window() && Window()->isVisible());
    }

    void menu_switches_the_open_window() {
        OpenAt("MenuSave");
        QPointer<FormOpenSave> window = Window();
        QCOMPARE(window->windowTitle(), QStringLiteral("Save File"));
        QTest::keyClicks(Control<QLineEdit>("FileNameText"), "a-b");
        {
            // The inner block ends the catcher once the refusal has been checked. The refused name
            // stays in the box, and the test needs it there: the last check looks for the same
            // text after two changes of mode.
            MessageCatcher messages;
            PressOk();
            QCOMPARE(messages.texts, QStringList{kBadName});
        }
        Menu("MenuOpen");
        // The menu item must reuse the open window: comparing the pointers tells a switch of mode
        // from a second window with the right title.
        QCOMPARE(Window(), window.data());
        QCOMPARE(window->windowTitle(), QStringLiteral("Open File"));
        QVERIFY(!Control<QLineEdit>("FileNameText")->isVisible());
        QVERIFY(!Control<QLabel>("LabFileName")->isVisible());
        Menu("MenuSave");
        QCOMPARE(Window(), window.data());
        QCOMPARE(window->windowTitle(), QStringLiteral("Save File"));
        QVERIFY(Control<QLabel>("LabFileName")->isVisible());
        // The typed name belongs to the window, not to the mode.
        QCOMPARE(Control<QLineEdit>("FileNameText")->text(), QStringLiteral("a-b"));
    }

    void file_list_shows_sketch_files_in_any_case() {
        // Three spellings of the ending that must be listed, then three names that must not:
        // another ending, the bare letters without a dot, and the ending in the middle of the
        // name.
        for (const char* name : {"X.HDK", "y.Hdk", "z.hdk", "notes.txt", "hdk", "a.hdk.bak"})
            QVERIFY(QFile(work->filePath(name)).open(QIODevice::WriteOnly));
        // A folder whose name matches the pattern, to show that the list goes by the kind of entry
        // as well as by its name.
        QVERIFY(QDir(work->path()).mkdir("folder.hdk"));
        OpenAt("MenuOpen");
        WaitForFiles({"X.HDK", "y.Hdk", "z.hdk"});
    }

    void choosing_a_directory_in_the_tree_lists_its_files() {
        QVERIFY(QDir(work->path()).mkdir("sub"));
        QVERIFY(QFile(work->filePath("sub/in.hdk")).open(QIODevice::WriteOnly));
        QVERIFY(QFile(work->filePath("top.hdk")).open(QIODevice::WriteOnly));
        OpenAt("MenuOpen");
        WaitForFiles({"top.hdk"});
        auto* tree = Control<QTreeView>("DirListBox");
        QModelIndex sub;
        // The assignment sits inside the polled condition on purpose: the tree's model reads
        // subfolders in the background, so the child index is asked for again on each try until it
        // is valid.
        QTRY_VERIFY((sub = tree->model()->index(0, 0, tree->currentIndex())).isValid());
        QCOMPARE(sub.data().toString(), QStringLiteral("sub"));
        tree->scrollTo(sub);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, NameOf(tree, sub));
        WaitForFiles({"in.hdk"});

        MessageCatcher messages;
        DoubleClick(Control<QListView>("FileListBox")->viewport(), CentreOf("in.hdk"));
        // An empty file is no sketch; the path was the chosen directory's.
        QCOMPARE(messages.texts, QStringList{"File Error"});
    }

    // Once opened, a folder must not turn up among its parent's sketch files.
    void a_directory_visited_before_is_not_listed_as_a_file() {
        QVERIFY(QDir(work->path()).mkdir("sub"));
        QVERIFY(QFile(work->filePath("sub/in.hdk")).open(QIODevice::WriteOnly));
        QVERIFY(QFile(work->filePath("top.hdk")).open(QIODevice::WriteOnly));
        OpenAt("MenuOpen");
        WaitForFiles({"top.hdk"});
        Window()->SetDirectory(work->filePath("sub"));
        WaitForFiles({"in.hdk"});
        Window()->SetDirectory(work->path());
        WaitForFiles({"top.hdk"});
        QTest::qWait(200);  // the model catches up in the background
        // The wait above is satisfied by the first moment the list is right. This second look,
        // after the pause, catches a "sub" that slips in late.
        QCOMPARE(test::ListedNames(Control<QListView>("FileListBox")), QStringList{"top.hdk"});
    }

    void open_without_a_selection_is_a_file_error() {
        QVERIFY(engine().SaveSketch(work->filePath("pt.hdk").toStdString()));
        OpenAt("MenuOpen");
        WaitForFiles({"pt.hdk"});
        // The sketch is emptied while the file window stays open, so FirstPoint still being kNone
        // at the end shows that OK did not load the file that was listed but not selected.
        Menu("MenuNew");
        MessageCatcher messages;
        PressOk();
        QCOMPARE(messages.texts, QStringList{"File Error"});
        QVERIFY(Window() && Window()->isVisible());
        QCOMPARE(engine().tables().FirstPoint, kNone);
    }

    void unreadable_places_leave_the_lists_where_they_were_data() {
        QTest::addColumn<bool>("drive");
        QTest::newRow("directory") << false;
        QTest::newRow("drive") << true;
    }
    void unreadable_places_leave_the_lists_where_they_were() {
        QFETCH(bool, drive);
        QVERIFY(QFile(work->filePath("pt.hdk")).open(QIODevice::WriteOnly));
        OpenAt("MenuOpen");
        WaitForFiles({"pt.hdk"});
        auto* drives = Control<QComboBox>("DriveListBox");
        const QString driveBefore = drives->currentText();
        const QString gone = work->filePath("gone");
        MessageCatcher messages;
        if (drive) {
            // A drive that went away after the list was filled.
            drives->addItem(gone, gone);
            // Selecting the added entry is what makes the window try to go there. After the
            // failure the box must be back on the entry it showed before, not on this one.
            drives->setCurrentIndex(drives->count() - 1);
        } else {
            Window()->SetDirectory(gone);
        }
        QCOMPARE(messages.texts, QStringList{"File Error"});
        QCOMPARE(drives->currentText(), driveBefore);
        auto* tree = Control<QTreeView>("DirListBox");
        QCOMPARE(tree->currentIndex().data(QFileSystemModel::FilePathRole).toString(),
                 work->path());
        // Compared at once instead of polled: the list must not have been emptied and refilled,
        // nor left on the folder that could not be opened.
        QCOMPARE(test::ListedNames(Control<QListView>("FileListBox")), QStringList{"pt.hdk"});
    }

    // The tree opens on the current folder, selected and scrolled into view, however
    // deep it lies; and it stays in view.
    void current_folder_is_selected_and_in_view_data() {
        QTest::addColumn<int>("depth");
        QTest::newRow("beside the root") << 0;
        QTest::newRow("40 folders down") << 40;
        QTest::newRow("1000 folders down") << 1000;
    }
    void current_folder_is_selected_and_in_view() {
        QFETCH(int, depth);
        const QString deep = Nest(work->path(), depth);
        QVERIFY(!deep.isEmpty());
        // The window takes its starting folder from the current directory when it opens, so this
        // comes before the menu item. It is set back as soon as the window is up, since cleanup
        // expects startPath.
        QVERIFY(QDir::setCurrent(deep));
        QElapsedTimer clock;
        clock.start();
        Menu("MenuOpen");
        QVERIFY(QTest::qWaitForWindowExposed(Window()));
        // Covers building the window, finding the folder in the tree and the wait for exposure. It
        // is read before any of the checks below can add to it.
        const qint64 shown = clock.elapsed();
        QVERIFY(QDir::setCurrent(startPath));
        auto* tree = Control<QTreeView>("DirListBox");
        QCOMPARE(tree->currentIndex().data(QFileSystemModel::FilePathRole).toString(),
                 QDir(deep).canonicalPath());
        QVERIFY(tree->selectionModel()->isSelected(tree->currentIndex()));
        QTRY_VERIFY(InView(tree, tree->currentIndex()));
        // Rows that arrive late can push the selected one out of view again, so the position is
        // checked once more after a pause.
        QTest::qWait(100);
        QVERIFY(InView(tree, tree->currentIndex()));
        // A generous limit; the time itself is measured in tests/bench.
        QVERIFY2(shown < 5000, qPrintable(QStringLiteral("%1 ms to show the window").arg(shown)));
    }

    void many_files_are_listed_at_once() {
        const int n = 20000;
        for (int i = 0; i < n; ++i) {
            const QByteArray name =
                QFile::encodeName(work->filePath(QStringLiteral("s%1.hdk").arg(i)));
            // Each descriptor is closed in the same pass; 20000 held open together would exceed
            // the usual limit for a process.
            const int fd = ::open(name.constData(), O_WRONLY | O_CREAT, 0644);
            QVERIFY(fd >= 0);
            ::close(fd);
        }
        Menu("MenuOpen");
        QVERIFY(QTest::qWaitForWindowExposed(Window()));
        QElapsedTimer clock;
        // Started after the window is exposed, so it measures the change of directory and the
        // listing, not the opening of the window.
        clock.start();
        Window()->SetDirectory(work->path());
        auto* list = Control<QListView>("FileListBox");
        QTRY_COMPARE(list->model()->rowCount(list->rootIndex()), n);
        // Lets the view handle what the new rows have queued, so that this work is part of the
        // measured time.
        QCoreApplication::processEvents();
        const qint64 listed = clock.elapsed();
        // The limit lies below the five seconds QTRY_COMPARE waits. A listing that takes three
        // seconds fails here with its time in the message; one that takes longer than five fails
        // at the row count above.
        QVERIFY2(listed < 2500,
                 qPrintable(QStringLiteral("%1 ms to list %2 files").arg(listed).arg(n)));
        // The last one can be reached and opened by its name.
        QVERIFY(!CentreOf(QStringLiteral("s19999.hdk")).isNull());
    }

    // A name the system holds that is no UTF-8: listed with a replacement character,
    // opened and saved into by its real bytes.
    void names_that_are_no_utf8_work() {
        // The byte E9 opens a multi-byte sequence in UTF-8 that never gets completed, so decoding
        // yields U+FFFD. Paths are built as QByteArray and passed to system calls, as a QString
        // could not carry the byte. A hex escape takes in every hex digit after it, so a letter
        // from a to f must not follow it directly.
        const QByteArray folder = QFile::encodeName(work->path()) + "/dir\xe9";
        QCOMPARE(::mkdir(folder.constData(), 0755), 0);
        QVERIFY(engine().SaveSketch((folder + "/caf\xe9.hdk").toStdString()));
        // A copy of the tables, not a reference, because File > New is about to empty the engine's
        // own.
        const SketchTables saved = engine().tables();
        Menu("MenuNew");
        MessageCatcher messages;
        OpenAt("MenuOpen");
        auto* tree = Control<QTreeView>("DirListBox");
        const QModelIndex sub = tree->model()->index(0, 0, tree->currentIndex());
        QCOMPARE(sub.data().toString(), QStringLiteral("dir\uFFFD"));
        tree->scrollTo(sub);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, NameOf(tree, sub));
        WaitForFiles({QStringLiteral("caf\uFFFD.hdk")});
        QVERIFY(messages.texts.isEmpty());
        DoubleClick(Control<QListView>("FileListBox")->viewport(), CentreOf("caf\uFFFD.hdk"));
        QCOMPARE(messages.texts, QStringList{});
        QCOMPARE(WriteSketchText(engine().tables()), WriteSketchText(saved));
        QCOMPARE(engine().tables().CountPoints(), 1);
        QTRY_VERIFY(!Window());

        OpenAt("MenuSave");
        // Fetched again, as the first tree was deleted along with the window that loaded the file.
        tree = Control<QTreeView>("DirListBox");
        const QModelIndex again = tree->model()->index(0, 0, tree->currentIndex());
        tree->scrollTo(again);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, NameOf(tree, again));
        QTest::keyClicks(Control<QLineEdit>("FileNameText"), "there");
        PressOk();
        QCOMPARE(messages.texts, QStringList{});
        QTRY_VERIFY(!Window());
        QCOMPARE(Contents(QFile::decodeName(folder + "/there.hdk")).size(),
                 Contents(QFile::decodeName(folder + "/caf\xe9.hdk")).size());
        // Asks the system with the raw bytes, which shows that the save went into the folder with
        // the E9 byte and not into one named with the replacement character.
        QVERIFY(::access((folder + "/there.hdk").constData(), R_OK) == 0);
    }

    void temporary_files_of_saves_are_not_listed() {
        // A hidden name ending in .tmp, a hidden name with the right ending, and a visible one
        // ending in .tmp: none of the three may be listed.
        for (const char* name : {".pt.hdk.0123abcd.tmp", ".pt.hdk", "pt.hdk.0123abcd.tmp"})
            QVERIFY(QFile(work->filePath(name)).open(QIODevice::WriteOnly));
        QVERIFY(engine().SaveSketch(work->filePath("pt.hdk").toStdString()));
        OpenAt("MenuOpen");
        WaitForFiles({"pt.hdk"});
        // A save from elsewhere shows up; its temporary file never does.
        QVERIFY(engine().SaveSketch(work->filePath("more.hdk").toStdString()));
        // SetDirectory is not called again, so the open window has to notice the new file by
        // itself.
        WaitForFiles({"more.hdk", "pt.hdk"});
    }

    // Volumes whose mount points begin alike: each folder is shown on its own volume,
    // and a folder whose name only begins like a mount point is on the volume above it.
    void volumes_whose_names_begin_alike_data() {
        QTest::addColumn<QString>("start");   // below the base folder
        QTest::addColumn<QString>("volume");  // "" for the root file system's
        // The three folders all begin with the letters "disk". Comparing plain prefixes would put
        // disk2/a and diskette/a on the volume mounted at disk; a whole path component has to
        // match.
        QTest::newRow("on the shorter mount") << "disk/a"
                                              << "disk";
        QTest::newRow("on the longer mount") << "disk2/a"
                                             << "disk2";
        QTest::newRow("a folder named like a mount") << "diskette/a"
                                                     << "";
    }
    void volumes_whose_names_begin_alike() {
        QFETCH(QString, start);
        QFETCH(QString, volume);
        QTemporaryDir base(QStringLiteral("/tmp/horodisk-volumes-XXXXXX"));
        QVERIFY(base.isValid());
        QStringList mounted;
        for (const char* v : {"disk", "disk2"}) {
            const QString at = base.filePath(QLatin1String(v));
            QVERIFY(QDir().mkpath(at));
            if (::mount("horodisk-test", QFile::encodeName(at).constData(), "tmpfs", 0,
                        "size=1m") != 0)
                break;
            mounted << at;
        }
        // Set up before the skip below, so that a first mount is undone even if the second failed.
        // It is declared after base and so runs before base removes its folder. MNT_DETACH lets
        // the unmount succeed while the window still has files open there.
        const auto unmount = qScopeGuard([&] {
            for (const QString& at : mounted)
                ::umount2(QFile::encodeName(at).constData(), MNT_DETACH);
        });
        if (mounted.size() < 2)
            QSKIP("no tmpfs can be mounted here (root in a system that lets it)");
        const QString dir = base.filePath(start);
        // Made after mounting, so that it lies on the mounted volume; a folder made earlier would
        // be hidden underneath the mount.
        QVERIFY(QDir().mkpath(dir));
        QVERIFY(QDir::setCurrent(dir));
        Menu("MenuOpen");
        QVERIFY(QDir::setCurrent(startPath));
        QVERIFY(QTest::qWaitForWindowExposed(Window()));
        const QString root =
            volume.isEmpty() ? QStorageInfo(base.path()).rootPath() : base.filePath(volume);
        QCOMPARE(Control<QComboBox>("DriveListBox")->currentText(), QDir::toNativeSeparators(root));
        auto* tree = Control<QTreeView>("DirListBox");
        // The tree's top row has to be the root of the folder's own volume, not that of the whole
        // file system.
        QCOMPARE(tree->model()->index(0, 0).data(QFileSystemModel::FilePathRole).toString(), root);
        QCOMPARE(tree->currentIndex().data(QFileSystemModel::FilePathRole).toString(), dir);
    }

    // A folder that may be listed but not entered (no execute right) is no place to go.
    void a_folder_that_cannot_be_entered_is_a_file_error() {
        QTemporaryDir shared(QStringLiteral("/tmp/horodisk-enter-XXXXXX"));
        QVERIFY(shared.isValid());
        // QTemporaryDir makes its folder for the owner alone. Without this the user nobody would
        // already be stopped at the outer folder, and the test would not be about the inner one.
        QCOMPARE(::chmod(QFile::encodeName(shared.path()).constData(), 0755), 0);
        const QString closed = shared.filePath(QStringLiteral("closed"));
        QVERIFY(QDir().mkdir(closed));
        QVERIFY(QFile(closed + "/in.hdk").open(QIODevice::WriteOnly));
        // Readable by its owner and by everyone else, enterable by no one.
        QCOMPARE(::chmod(QFile::encodeName(closed).constData(), 0644), 0);
        // Gives the execute right back so that the contents can be removed. The guard is declared
        // after shared and so runs before its folder is deleted.
        const auto reopen =
            qScopeGuard([&] { ::chmod(QFile::encodeName(closed).constData(), 0755); });
        Menu("MenuOpen");
        QVERIFY(QTest::qWaitForWindowExposed(Window()));
        Window()->SetDirectory(shared.path());
        WaitForFiles({});
        MessageCatcher messages;
        {
            // Root enters any folder: the window looks as nobody would, with root to come back to.
            const passwd* nobody = ::geteuid() == 0 ? ::getpwnam("nobody") : nullptr;
            if (::geteuid() == 0 && !nobody) QSKIP("as root this needs the user nobody");
            if (nobody) {
                // The group goes first: once the user has changed, the process has no right left
                // to take on nobody's group. The saved ids stay 0, and that is what makes the way
                // back possible.
                QCOMPARE(::setresgid(nobody->pw_gid, nobody->pw_gid, 0), 0);
                QCOMPARE(::setresuid(nobody->pw_uid, nobody->pw_uid, 0), 0);
            }
            const auto back = qScopeGuard([&] {
                // If root cannot be regained the process stops, as the remaining tests would
                // otherwise run under the wrong user.
                if (nobody && (::setresuid(0, 0, 0) != 0 || ::setresgid(0, 0, 0) != 0))
                    std::abort();
            });
            Window()->SetDirectory(closed);
        }
        QCOMPARE(messages.texts, QStringList{"File Error"});
        auto* tree = Control<QTreeView>("DirListBox");
        QCOMPARE(tree->currentIndex().data(QFileSystemModel::FilePathRole).toString(),
                 shared.path());
        QCOMPARE(test::ListedNames(Control<QListView>("FileListBox")), QStringList());
    }

    // The folder listed again (a file came or went) keeps the file the user chose, and OK
    // opens that one.
    void the_chosen_file_stays_chosen_when_the_folder_changes() {
        QVERIFY(engine().SaveSketch(work->filePath("one.hdk").toStdString()));
        // A second point before the second save: one.hdk holds one point and two.hdk two, so the
        // count at the end tells which file was opened.
        double x = -0.25, y = 0.5;
        QVERIFY(EngineSeam::Ui(engine()).PlotXY(x, y) != kNone);
        QVERIFY(engine().SaveSketch(work->filePath("two.hdk").toStdString()));
        Menu("MenuNew");
        OpenAt("MenuOpen");
        WaitForFiles({"one.hdk", "two.hdk"});
        auto* list = Control<QListView>("FileListBox");
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, CentreOf("two.hdk"));
        QCOMPARE(list->selectionModel()->selectedIndexes().size(), 1);
        // Another program saves beside it, before and after it in the list.
        QVERIFY(QFile(work->filePath("a.hdk")).open(QIODevice::WriteOnly));
        QVERIFY(QFile(work->filePath("zz.hdk")).open(QIODevice::WriteOnly));
        WaitForFiles({"a.hdk", "one.hdk", "two.hdk", "zz.hdk"});
        const QModelIndexList chosen = list->selectionModel()->selectedIndexes();
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.first().data().toString(), QStringLiteral("two.hdk"));
        MessageCatcher messages;
        PressOk();
        QCOMPARE(messages.texts, QStringList());
        QTRY_VERIFY(!Window());
        QCOMPARE(engine().tables().CountPoints(), 2);
    }

    void cancel_only_closes() {
        OpenAt("MenuSave");
        QPointer<FormOpenSave> window = Window();
        QTest::keyClicks(Control<QLineEdit>("FileNameText"), "test");
        MessageCatcher messages;
        QTest::mouseClick(Control<QPushButton>("ButCancel"), Qt::LeftButton);
        QTRY_VERIFY(!window);
        QVERIFY(messages.texts.isEmpty());
        QVERIFY(QDir(work->path()).isEmpty());
        // The sketch plotted in init is still there: Cancel neither writes a file nor touches the
        // engine's tables.
        QVERIFY(engine().tables().FirstPoint != kNone);
    }
};

QTEST_MAIN(FileWindowTest)
#include "file_window_test.moc"
