// The desktop side of the cross-front-end check: plays a scripted session (a JSON step
// list, tests/web/sessions/*.json) in the real main window, offscreen, as a user does it
// (menu items, clicks on the drawing surface at millimetres, text typed into the panel,
// panel buttons, the file window), then writes what the user ends up with: the log, the
// panel, the messages shown, and the sketch files saved, for the page's run to be
// compared with byte for byte.
//
//   web_session_player SESSION.json OUTDIR
//
// OUTDIR/files/ is the program's current directory (where the file window saves and
// opens); OUTDIR/result.json holds
//   { "log": the engine's log text (CRLF), "info": the log box's text,
//     "messages": [texts of the message boxes, in order],
//     "panel": { "caption", "labels": [3], "texts": [3], "buttons": [2] } (visible ones'
//               texts, "" for hidden ones), "files": [names written, sorted],
//     "checkpoints": { NAME: { "log", "info", "panel" } },
//     "surface": [width, height] (logical px), "error": "" or what went wrong,
//     "steps": the steps played, every position as whole pixels ({"click_px": [x, y]}),
//              which the page plays as they are }
//
// Steps (one JSON object each; the page's player in tests/web/lib/session.mjs reads the
// same; a key "page" tells the page player how a user does it there and is ignored here):
//   {"about_ok": true}              the about panel's OK
//   {"menu": "MenuDrawCircle"}      a menu item, by objectName
//   {"move": [xMm, yMm]}            the mouse to a point of the surface
//   {"click": [xMm, yMm]}           the mouse there, then a left click
//   {"move_px": [x, y]}, {"click_px": [x, y]}      the same at whole surface pixels
//   {"move_model": [x, y]}, {"click_model": [x, y]} the same at a model point of the disk
//                                   (where the engine draws it, to the nearest pixel)
//   {"press_px": [x, y]}, {"release_px": [x, y]}  the mouse there, then the left button
//                                   pressed or released (a drag, with moves between)
//   {"press_model": [x, y]}, {"release_model": [x, y]}  the same at a model point
//   {"wait": ms}                    the time passes (animations run on their timers)
//   {"key": "Ctrl+Z"}               a key pressed in the main window (Qt's names of keys)
//   {"text": [i, "typed"]}          DialogText(i) set to the text (one edit, as a paste)
//   {"button": i}                   DialogBut(i)
//   {"save": "NAME"}                File > Save, NAME typed into FileNameText, ButOk
//   {"open": "NAME"}                File > Open, NAME.hdk chosen in FileListBox, ButOk
//   {"download": "NAME"}            the page's DownloadSketch of NAME.hdk (File > Open, the
//                                   file chosen, DownloadSketch, Cancel); here a copy into
//                                   OUTDIR/downloads
//   {"upload": ["NAME", "AS"]}      the page's UploadSketch of a file NAME.hdk (from the
//                                   downloads) under the name AS.hdk, which the page then
//                                   opens; here a copy, then File > Open of AS.hdk
//   {"export": "NAME.svg"}          File > Export Picture to NAME (.svg, .pdf or .png) in
//                                   OUTDIR/exports, the file dialog answered as a user does
//   {"checkpoint": "NAME"}          keeps the log, the log box and the panel as they are now
//                                   in result.json's "checkpoints", and the picture in
//                                   OUTDIR/pictures/NAME.png
// Millimetres become whole pixels as on the page: round(mm * 96 / 25.4).
#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <cmath>
#include <cstdio>
#include <memory>

#include "app/drawing_surface.h"
#include "app/form1.h"
#include "app/qt_host.h"
#include "engine/engine.h"
#include "qt/file_window.h"
#include "window/message_boxes.h"

using namespace horodisk;
using horodisk::test::MessageCatcher;

namespace {

template <class T>
T* Find(const QObject* root, const QString& name) {
    return root ? root->findChild<T*>(name) : nullptr;
}

QJsonObject Panel(Form1& form);

int MmToPx(double mm) {
    return static_cast<int>(std::lround(mm * 96.0 / 25.4));
}

class Player {
  public:
    Player(Form1& form, MessageCatcher& messages) : form_(form), messages_(messages) {}

    // Plays one step; false (with error set) when it cannot be played.
    bool Play(const QJsonObject& step) {
        if (step.contains("about_ok")) return AboutOk();
        if (step.contains("menu")) return Menu(step["menu"].toString());
        if (step.contains("move")) return Move(MmPx(step["move"].toArray()), false);
        if (step.contains("click")) return Move(MmPx(step["click"].toArray()), true);
        if (step.contains("move_px")) return Move(Px(step["move_px"].toArray()), false);
        if (step.contains("click_px")) return Move(Px(step["click_px"].toArray()), true);
        if (step.contains("move_model")) return Move(ModelPx(step["move_model"].toArray()), false);
        if (step.contains("click_model")) return Move(ModelPx(step["click_model"].toArray()), true);
        if (step.contains("press_px")) return Button(Px(step["press_px"].toArray()), true);
        if (step.contains("release_px")) return Button(Px(step["release_px"].toArray()), false);
        if (step.contains("press_model"))
            return Button(ModelPx(step["press_model"].toArray()), true);
        if (step.contains("release_model"))
            return Button(ModelPx(step["release_model"].toArray()), false);
        if (step.contains("wait")) {
            // The window's own timers run meanwhile (Bring Point to Centre's journey).
            QTest::qWait(step["wait"].toInt());
            return true;
        }
        if (step.contains("text")) {
            const QJsonArray a = step["text"].toArray();
            return Text(a[0].toInt(), a[1].toString());
        }
        if (step.contains("button")) return Button(step["button"].toInt());
        if (step.contains("key")) return Key(step["key"].toString());
        if (step.contains("checkpoint")) {
            const QString name = step["checkpoint"].toString();
            checkpoints[name] = Snapshot(form_);
            // The picture as the surface holds it (device pixels), for the page's to be
            // compared with at known pixels.
            if (!pictures.isEmpty() &&
                !form_.surface()->image().save(pictures + "/" + name + ".png", "PNG"))
                return Fail("cannot write the picture of " + name);
            return true;
        }
        if (step.contains("download")) return Copy(step["download"].toString(), "../downloads");
        if (step.contains("upload")) {
            const QJsonArray a = step["upload"].toArray();
            return Copy(a[0].toString(), ".", a[1].toString()) && Open(a[1].toString());
        }
        if (step.contains("export")) return Export(step["export"].toString());
        if (step.contains("save")) return Save(step["save"].toString());
        if (step.contains("open")) return Open(step["open"].toString());
        return Fail("unknown step " + QJsonDocument(step).toJson(QJsonDocument::Compact));
    }

    // Plays one step and keeps it as the page plays it: positions as whole pixels.
    bool PlayAndResolve(const QJsonObject& step) {
        resolvedStep_ = step;
        const bool ok = Play(step);
        resolved.append(resolvedStep_);
        return ok;
    }

    QString error;
    QJsonArray resolved;
    QJsonObject checkpoints;
    QString pictures;  // the folder for the checkpoints' pictures
    QString exports;   // the folder for the exported pictures

    // What the user sees now: the log (the engine's text and the log box's), the panel.
    static QJsonObject Snapshot(Form1& form) {
        QJsonObject o;
        o["log"] = QString::fromStdString(form.engine().log().Text());
        auto* info = Find<QPlainTextEdit>(&form, QStringLiteral("Info"));
        o["info"] = info ? info->toPlainText() : QString();
        o["panel"] = Panel(form);
        o["copyright"] = QString::fromStdString(form.engine().CopyrightText());
        o["copyrightVisible"] = form.engine().layout().CopyrightVisible;
        return o;
    }

  private:
    bool Fail(const QString& what) {
        error = what;
        return false;
    }

    bool AboutOk() {
        auto* ok = Find<QPushButton>(&form_, QStringLiteral("CopyrigntBut(0)"));
        if (!ok || !ok->isVisible()) return Fail("no about panel OK to press");
        QTest::mouseClick(ok, Qt::LeftButton);
        return true;
    }

    bool Menu(const QString& name) {
        auto* a = Find<QAction>(&form_, name);
        if (!a) return Fail("no menu item " + name);
        a->trigger();
        QCoreApplication::processEvents();
        return true;
    }

    bool Key(const QString& name) {
        const QKeySequence keys(name);
        if (keys.count() != 1) return Fail("no key " + name);
        // Keys go to the active window: the main one again once a file window has closed.
        form_.activateWindow();
        if (!QTest::qWaitForWindowActive(&form_, 2000)) return Fail("the window is not active");
        QTest::keyClick(&form_, keys[0].key(), keys[0].keyboardModifiers());
        QCoreApplication::processEvents();
        return true;
    }

    static QPoint MmPx(const QJsonArray& mm) {
        return {MmToPx(mm[0].toDouble()), MmToPx(mm[1].toDouble())};
    }
    static QPoint Px(const QJsonArray& px) { return {px[0].toInt(), px[1].toInt()}; }
    // A model point of the disk: its surface millimetres as the engine draws it, as pixels.
    QPoint ModelPx(const QJsonArray& xy) {
        const DrawConstants& dc = form_.engine().view().dc;
        return {MmToPx(dc.FNxx(xy[0].toDouble())), MmToPx(dc.FNyy(xy[1].toDouble()))};
    }

    bool Move(QPoint at, bool click) {
        resolvedStep_ = QJsonObject{{click ? "click_px" : "move_px", QJsonArray{at.x(), at.y()}}};
        QWidget* s = form_.surface();
        QTest::mouseMove(s, at);
        if (click) QTest::mouseClick(s, Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
        return true;
    }

    // The left button pressed or released there (a drag), after a move to it.
    bool Button(QPoint at, bool press) {
        resolvedStep_ =
            QJsonObject{{press ? "press_px" : "release_px", QJsonArray{at.x(), at.y()}}};
        QWidget* s = form_.surface();
        QTest::mouseMove(s, at);
        if (press) {
            QTest::mousePress(s, Qt::LeftButton, {}, at);
        } else {
            QTest::mouseRelease(s, Qt::LeftButton, {}, at);
        }
        QCoreApplication::processEvents();
        return true;
    }

    bool Text(int i, const QString& text) {
        auto* edit = Find<QLineEdit>(&form_, QStringLiteral("DialogText(%1)").arg(i));
        if (!edit || !edit->isVisible())
            return Fail(QStringLiteral("DialogText(%1) is not shown").arg(i));
        // The page gets one input event with the whole text; give the window one edit too.
        edit->setFocus();
        edit->setText(text);
        emit edit->textEdited(text);
        QCoreApplication::processEvents();
        return true;
    }

    bool Button(int i) {
        auto* b = Find<QPushButton>(&form_, QStringLiteral("DialogBut(%1)").arg(i));
        if (!b || !b->isVisible()) return Fail(QStringLiteral("DialogBut(%1) is not shown").arg(i));
        if (!b->isEnabled()) return Fail(QStringLiteral("DialogBut(%1) is disabled").arg(i));
        QTest::mouseClick(b, Qt::LeftButton);
        QCoreApplication::processEvents();
        return true;
    }

    // The page's download and upload of a sketch file, as copies of the file on the desktop.
    bool Copy(const QString& name, const QString& folder, QString as = {}) {
        if (as.isEmpty()) as = name;
        const QString from = name + QStringLiteral(".hdk"), to = folder + "/" + as + ".hdk";
        QDir().mkpath(folder);
        QFile::remove(to);
        if (!QFile::copy(from, to)) return Fail("cannot copy " + from + " to " + to);
        return true;
    }

    FormOpenSave* FileWindow() { return form_.host().fileWindow(); }

    // File > Export Picture: the standard file dialog, its name box filled and Save pressed.
    bool Export(const QString& name) {
        QDir().mkpath(exports);
        const QString path = QDir(exports).absoluteFilePath(name);
        QFile::remove(path);
        bool answered = false;
        QTimer answer;
        answer.setInterval(20);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            answer.stop();
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            auto* buttons = dialog->findChild<QDialogButtonBox*>();
            QPushButton* save = buttons ? buttons->button(QDialogButtonBox::Save) : nullptr;
            if (!edit || !save) return dialog->reject();
            edit->setText(path);
            save->click();
            answered = true;
        });
        answer.start();
        if (!Menu(QStringLiteral("MenuExport"))) return false;
        if (!answered) return Fail("the Export Picture dialog did not come up");
        if (!QFile::exists(path)) return Fail("Export Picture wrote no " + path);
        return true;
    }

    bool WaitGone() {
        // A closed file window deletes itself: wait for that, so that the next menu item
        // makes a new one.
        if (QTest::qWaitFor([&] { return !FileWindow(); }, 3000)) return true;
        // The window stays open after a message: close it as the user's Cancel does.
        if (auto* cancel = Find<QPushButton>(FileWindow(), QStringLiteral("ButCancel")))
            QTest::mouseClick(cancel, Qt::LeftButton);
        if (!QTest::qWaitFor([&] { return !FileWindow(); }, 2000))
            return Fail("the file window stays open after Cancel");
        return true;
    }

    bool Save(const QString& name) {
        if (!Menu(QStringLiteral("MenuSave"))) return false;
        if (!FileWindow()) return Fail("File > Save shows no file window");
        if (!QTest::qWaitForWindowExposed(FileWindow())) return Fail("the file window never shows");
        auto* text = Find<QLineEdit>(FileWindow(), QStringLiteral("FileNameText"));
        auto* ok = Find<QPushButton>(FileWindow(), QStringLiteral("ButOk"));
        if (!text || !ok) return Fail("the file window has no FileNameText or ButOk");
        text->selectAll();
        QTest::keyClicks(text, name);
        QTest::mouseClick(ok, Qt::LeftButton);
        return WaitGone();
    }

    bool Open(const QString& name) {
        if (!Menu(QStringLiteral("MenuOpen"))) return false;
        if (!FileWindow()) return Fail("File > Open shows no file window");
        if (!QTest::qWaitForWindowExposed(FileWindow())) return Fail("the file window never shows");
        auto* list = Find<QListView>(FileWindow(), QStringLiteral("FileListBox"));
        auto* ok = Find<QPushButton>(FileWindow(), QStringLiteral("ButOk"));
        if (!list || !ok) return Fail("the file window has no FileListBox or ButOk");
        const QString file = name + QStringLiteral(".hdk");
        QModelIndex hit;
        (void)QTest::qWaitFor(
            [&] {
                const QModelIndexList m =
                    list->model()->match(list->model()->index(0, 0, list->rootIndex()),
                                         Qt::DisplayRole, file, 1, Qt::MatchExactly);
                if (!m.isEmpty()) hit = m.first();
                return hit.isValid();
            },
            5000);
        if (!hit.isValid()) return Fail("FileListBox does not list " + file);
        list->scrollTo(hit);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(hit).center());
        QTest::mouseClick(ok, Qt::LeftButton);
        return WaitGone();
    }

    Form1& form_;
    MessageCatcher& messages_;
    QJsonObject resolvedStep_;
};

QString Shown(const QWidget* w, const QString& text) {
    return w && !w->isHidden() ? text : QString();
}

QJsonObject Panel(Form1& form) {
    QJsonObject panel;
    auto* frame = Find<QWidget>(&form, QStringLiteral("DialogBox"));
    const PanelState& p = form.engine().ui().panel;
    panel["caption"] = QString::fromStdString(p.Caption);
    QJsonArray labels, texts, buttons;
    for (int i = 0; i < 3; ++i) {
        const QString n = QStringLiteral("(%1)").arg(i);
        labels.append(Shown(Find<QWidget>(frame, "DialogLab" + n),
                            QString::fromStdString(p.DialogLab[i].Text)));
        texts.append(Shown(Find<QWidget>(frame, "DialogText" + n),
                           QString::fromStdString(p.DialogText[i].Text)));
        if (i < 2)
            buttons.append(Shown(Find<QWidget>(frame, "DialogBut" + n),
                                 QString::fromStdString(p.DialogBut[i].Text)));
    }
    panel["labels"] = labels;
    panel["texts"] = texts;
    panel["buttons"] = buttons;
    return panel;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: web_session_player SESSION.json OUTDIR\n");
        return 2;
    }
    QFile sessionFile(QString::fromLocal8Bit(argv[1]));
    if (!sessionFile.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 2;
    }
    QJsonParseError parseError;
    const QJsonObject session =
        QJsonDocument::fromJson(sessionFile.readAll(), &parseError).object();
    if (parseError.error != QJsonParseError::NoError) {
        std::fprintf(stderr, "%s: %s\n", argv[1], qPrintable(parseError.errorString()));
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[2]));
    if (!out.mkpath(QStringLiteral("files")) ||
        !QDir::setCurrent(out.filePath(QStringLiteral("files")))) {
        std::fprintf(stderr, "cannot make %s/files\n", argv[2]);
        return 2;
    }

    QJsonObject result;
    MessageCatcher messages;
    {
        Form1 form;
        form.show();
        if (!QTest::qWaitForWindowExposed(&form)) {
            std::fprintf(stderr, "the window never shows\n");
            return 1;
        }
        // The drawing surface at the session's size (the page's canvas gets the same).
        const QJsonArray size = session["surface"].toArray();
        if (size.size() == 2) {
            const QSize client(size[0].toInt(), size[1].toInt());
            const QSize frame = form.size() - form.surface()->size();
            form.resize(client + frame);
            if (!QTest::qWaitFor([&] { return form.surface()->size() == client; })) {
                std::fprintf(stderr, "the drawing surface does not take the session's size\n");
                return 1;
            }
        }
        result["surface"] = QJsonArray{form.surface()->width(), form.surface()->height()};

        Player player(form, messages);
        out.mkpath(QStringLiteral("pictures"));
        player.pictures = out.filePath(QStringLiteral("pictures"));
        player.exports = out.filePath(QStringLiteral("exports"));
        int n = 0;
        for (const QJsonValue& step : session["steps"].toArray()) {
            ++n;
            if (!player.PlayAndResolve(step.toObject())) {
                player.error = QStringLiteral("step %1: %2").arg(n).arg(player.error);
                break;
            }
        }
        QCoreApplication::processEvents();
        result["error"] = player.error;
        result["steps"] = player.resolved;
        const QJsonObject end = Player::Snapshot(form);
        for (const char* key : {"log", "info", "panel"}) result[key] = end[key];
        result["checkpoints"] = player.checkpoints;
    }
    result["messages"] = QJsonArray::fromStringList(messages.texts);
    QStringList files = QDir::current().entryList({QStringLiteral("*.hdk")}, QDir::Files);
    files.sort();
    result["files"] = QJsonArray::fromStringList(files);

    QFile resultFile(out.filePath(QStringLiteral("result.json")));
    if (!resultFile.open(QIODevice::WriteOnly) ||
        resultFile.write(QJsonDocument(result).toJson()) < 0) {
        std::fprintf(stderr, "cannot write result.json\n");
        return 1;
    }
    std::fputs(result["log"].toString().toUtf8().constData(), stdout);
    if (!result["error"].toString().isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(result["error"].toString()));
        return 1;
    }
    return 0;
}
