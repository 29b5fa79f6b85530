// The file window belongs to the main window, and every message it raises hands the
// keyboard back to it: the window active again, the name box focused with the refused
// name selected, so that typing a good name and Enter saves.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

#include "app/form1.h"
#include "app/qt_host.h"
#include "qt/file_window.h"
#include "window_test_support.h"

using namespace horodisk;

namespace {

// Answers each modal box from the event loop as the user does, with OK, and keeps its
// text.
class MessageAnswerer {
  public:
    MessageAnswerer() {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts << box->text();
                owners << box->parentWidget();
                QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
            }
        });
        timer_.start();
    }
    QStringList texts;
    QList<QWidget*> owners;  // the window each box was shown over

  private:
    QTimer timer_;
};

const char* const kBadName = "File name must by 8 or less Alpha-numeric characters.";

}  // namespace

class FileWindowFrontTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Form1> form;
    std::unique_ptr<QTemporaryDir> work;
    QTemporaryDir startDir;

    FormOpenSave* Window() { return form->host().fileWindow(); }
    template <class W>
    W* Control(const char* name) {
        return Window() ? Window()->findChild<W*>(QString::fromLatin1(name)) : nullptr;
    }
    // The window's activation arrives in its own time; what it sets off is done before
    // the test goes on, as it is long done when a user types.
    bool WaitUntilActive(QWidget* w) {
        if (!QTest::qWaitFor([w] { return QApplication::activeWindow() == w; })) return false;
        QTest::qWait(20);
        return QApplication::activeWindow() == w;
    }
    bool OpenSaveWindow() {
        if (!test::Choose(*form, "MenuSave") || !Window()) return false;
        if (!WaitUntilActive(Window())) return false;
        Window()->SetDirectory(work->path());
        return true;
    }

  private slots:
    void initTestCase() { QVERIFY(QDir::setCurrent(startDir.path())); }

    void init() {
        form = std::make_unique<Form1>();
        form->show();
        QVERIFY(WaitUntilActive(form.get()));
        work = std::make_unique<QTemporaryDir>();
        QVERIFY(work->isValid());
    }
    void cleanup() { form.reset(); }

    // A window of its own (its frame, its place in the taskbar's order) whose owner is
    // the main window: the window system stacks it above its owner.
    void belongs_to_the_main_window() {
        QVERIFY(OpenSaveWindow());
        FormOpenSave* w = Window();
        QVERIFY(w->isWindow());
        QCOMPARE(w->parentWidget(), static_cast<QWidget*>(form.get()));
        QVERIFY(w->windowType() == Qt::Window || w->windowType() == Qt::Tool ||
                w->windowType() == Qt::Dialog);
        QVERIFY(!w->isModal());
        QVERIFY(w->windowHandle());
        QCOMPARE(w->windowHandle()->transientParent(), form->windowHandle());
        // It does not block the main window.
        QVERIFY(test::Choose(*form, "MenuPlotPointCoord"));
        QCOMPARE(test::Find<QGroupBox>(form.get(), "DialogBox")->title(),
                 QStringLiteral("Plot Point"));
    }

    void focus_returns_after_a_message_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("trigger");  // what raises the message
        QTest::addColumn<QString>("message");
        QTest::newRow("refused name, OK clicked") << "my file"
                                                  << "ok" << kBadName;
        QTest::newRow("refused name, Enter") << "toolongname"
                                             << "enter" << kBadName;
        QTest::newRow("empty name") << ""
                                    << "ok" << kBadName;
        QTest::newRow("write failure") << "taken"
                                       << "enter"
                                       << "File Error";
        QTest::newRow("directory gone") << "pt"
                                        << "directory"
                                        << "File Error";
        QTest::newRow("drive gone") << "pt"
                                    << "drive"
                                    << "File Error";
    }
    void focus_returns_after_a_message() {
        QFETCH(QString, typed);
        QFETCH(QString, trigger);
        QFETCH(QString, message);
        // A folder in the way of the file makes the write fail.
        QVERIFY(QDir(work->path()).mkdir("taken.hdk"));
        QVERIFY(OpenSaveWindow());
        QPointer<FormOpenSave> window = Window();
        auto* name = Control<QLineEdit>("FileNameText");
        QTest::keyClicks(name, typed);

        {
            MessageAnswerer answers;
            if (trigger == "ok") {
                QTest::mouseClick(Control<QPushButton>("ButOk"), Qt::LeftButton);
            } else if (trigger == "enter") {
                QTest::keyClick(name, Qt::Key_Return);
            } else if (trigger == "directory") {
                window->SetDirectory(work->filePath("gone"));
            } else {
                auto* drives = Control<QComboBox>("DriveListBox");
                drives->addItem(work->filePath("gone"), work->filePath("gone"));
                drives->setCurrentIndex(drives->count() - 1);
            }
            QCOMPARE(answers.texts, QStringList{message});
            // Over the file window, which gets the keyboard back when the box closes.
            QCOMPARE(answers.owners, QList<QWidget*>{window.data()});
        }
        QVERIFY(window && window->isVisible());
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(window.data()));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(name));
        QCOMPARE(name->selectedText(), typed);

        // What the user types next goes to the name box, and Enter saves.
        QTest::keyClicks(QApplication::focusWidget(), "good");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(!window);
        QVERIFY(QFile::exists(work->filePath("good.hdk")));
    }
};

QTEST_MAIN(FileWindowFrontTest)
#include "file_window_front_test.moc"
