// The event table: every kind of event the session sends the window, how often,
// what it does and what it checks of its own.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QWindow>
#include <QtTest>
#include <vector>

#include "../window_test_support.h"
#include "session.h"
#include "sketch/sketch_file.h"
#include "sketch_compare.h"
#include "tools/tool_table.h"

namespace horodisk::soak {

namespace {

using test::Find;
using test::ListedNames;

void Trigger(Session& s, const char* item) {
    Find<QAction>(&s.form(), item)->trigger();
}

// The widget with the keyboard focus, or the main window when the focus is elsewhere.
QWidget* FocusTarget(Session& s) {
    QWidget* target = QApplication::focusWidget();
    return target && target->window() == &s.form() ? target : &s.form();
}

// ---- The drawing surface -------------------------------------------------------------

void Move(Session& s, Event& ev) {
    const QPoint p = s.RandomSurfacePx(ev.what);
    ev.what = "move " + ev.what;
    if (s.ToWindow(p) != s.pointer) ev.expect.movedTo = p;
    s.MoveTo(p);
}

// A move that reached the surface leaves the engine's read-out of that pixel.
QString CheckMove(Session& s, const Event& ev) {
    return ev.expect.movedTo ? s.CheckHover(*ev.expect.movedTo) : QString();
}

void MoveClick(Session& s, Event& ev) {
    const QPoint p = s.RandomSurfacePx(ev.what);
    ev.what = "move and click " + ev.what;
    s.MoveTo(p);
    s.ClickAt(p);
}

// Without a move first: the last position the engine saw counts.
void Click(Session& s, Event& ev) {
    const QPoint p = s.RandomSurfacePx(ev.what);
    ev.what = "click without a move " + ev.what;
    s.ClickAt(p);
}

// Pressed in one place and let go in another: the release is the click.
void Drag(Session& s, Event& ev) {
    std::string to;
    const QPoint a = s.RandomSurfacePx(ev.what), b = s.RandomSurfacePx(to);
    ev.what = "drag from " + ev.what + " to " + to;
    QWindow* w = s.form().windowHandle();
    s.MoveTo(a);
    QTest::mousePress(w, Qt::LeftButton, {}, s.ToWindow(a));
    QTest::mouseMove(w, s.ToWindow((a + b) / 2));
    QTest::mouseMove(w, s.ToWindow(b));
    QTest::mouseRelease(w, Qt::LeftButton, {}, s.pointer = s.ToWindow(b));
}

// Drag Point: pressed where a point may be, moved a few pixels at a time, released. After
// every move the picture must equal a full redraw, however much the drag recomputed.
void DragPoint(Session& s, Event& ev) {
    Trigger(s, "MenuDragPoint");
    QPoint at = s.RandomSurfacePx(ev.what);
    ev.what = "drag point from " + ev.what;
    QWindow* w = s.form().windowHandle();
    s.MoveTo(at);
    QTest::mousePress(w, Qt::LeftButton, {}, s.ToWindow(at));
    for (int k = 0; k < 4; ++k) {
        at += QPoint(s.I(-12, 12), s.I(-12, 12));
        QTest::mouseMove(w, s.ToWindow(at));
        if (ev.expect.failure.isEmpty()) {
            const QString bad = test::PictureMismatch(s.form());
            if (!bad.isEmpty())
                ev.expect.failure = "after drag move " + QString::number(k) + ": " + bad;
        }
    }
    QTest::mouseRelease(w, Qt::LeftButton, {}, s.pointer = s.ToWindow(at));
}

void OtherClick(Session& s, Event& ev) {
    const QPoint p = s.RandomSurfacePx(ev.what);
    const Qt::MouseButton button = s.Chance(0.5) ? Qt::RightButton : Qt::MiddleButton;
    ev.what = std::string(button == Qt::RightButton ? "right" : "middle") + " click " + ev.what;
    s.MoveTo(p);
    QTest::mouseClick(s.form().windowHandle(), button, {}, s.pointer = s.ToWindow(p));
}

void DoubleClick(Session& s, Event& ev) {
    const QPoint p = s.RandomSurfacePx(ev.what);
    ev.what = "double-click " + ev.what;
    s.MoveTo(p);
    QTest::mouseDClick(s.form().windowHandle(), Qt::LeftButton, {}, s.pointer = s.ToWindow(p));
}

// ---- Keys ------------------------------------------------------------------------------

// Keys a user presses in passing: focus moves, a focused button pressed by Space.
void Key(Session& s, Event& ev) {
    struct {
        Qt::Key key;
        const char* name;
    } const keys[] = {{Qt::Key_Tab, "Tab"},       {Qt::Key_Backtab, "Backtab"},
                      {Qt::Key_Space, "Space"},   {Qt::Key_Escape, "Escape"},
                      {Qt::Key_Delete, "Delete"}, {Qt::Key_Left, "Left"},
                      {Qt::Key_End, "End"},       {Qt::Key_Backspace, "Backspace"},
                      {Qt::Key_5, "5"},           {Qt::Key_Period, "."}};
    const auto& k = s.OneOf(keys);
    QWidget* target = FocusTarget(s);
    ev.what = std::string("key ") + k.name + " in " + target->objectName().toStdString();
    QTest::keyClick(target, k.key);
}

void Enter(Session& s, Event& ev) {
    QWidget* target = FocusTarget(s);
    ev.what = "Enter in " + target->objectName().toStdString();
    QTest::keyClick(target, s.Chance(0.5) ? Qt::Key_Return : Qt::Key_Enter);
}

// ---- Menus -----------------------------------------------------------------------------

void StartTool(Session& s, Event& ev) {
    const auto tools = ToolTable();
    const ToolRow& row = tools[s.I(0, static_cast<int>(tools.size()) - 1)];
    ev.what = std::string("menu ") + row.menuItem;
    Trigger(s, row.menuItem);
}

// Any command but the tools, New, About and the file window, which have their own.
void View(Session& s, Event& ev) {
    std::vector<QAction*> view;
    for (QAction* a : s.commands) {
        const QString n = a->objectName();
        if (n.startsWith(QLatin1String("MenuBlue")) || n == QLatin1String("MenuLabel") ||
            n == QLatin1String("MenuShowPoints") || n == QLatin1String("MenuColor") ||
            n == QLatin1String("MenuRefresh"))
            view.push_back(a);
    }
    QAction* a = view[s.I(0, static_cast<int>(view.size()) - 1)];
    ev.what = "menu " + a->objectName().toStdString();
    a->trigger();
}

void New(Session& s, Event& ev) {
    ev.what = "menu MenuNew";
    Trigger(s, "MenuNew");
}

QString CheckNew(Session& s, const Event&) {
    return s.E().log().Text().empty() ? QString() : QStringLiteral("the log survived File > New");
}

void About(Session& s, Event& ev) {
    ev.what = "menu MenuAbout";
    Trigger(s, "MenuAbout");
}

// Long runs of one tool fill the tables, which short random stretches rarely do: the
// next burstLeft events are clicks of the "move and click" row.
void Burst(Session& s, Event& ev) {
    const Tool tools[] = {Tool::PlotPointMouse, Tool::PlotPointMouse, Tool::DrawLineEndpoints,
                          Tool::DrawInfiniteLine, Tool::DrawCircle};
    s.burstTool = s.OneOf(tools);
    s.burstLeft = s.I(100, 450);
    const char* item = FindTool(s.burstTool)->menuItem;
    ev.what = std::string("menu ") + item + " for " + std::to_string(s.burstLeft) + " clicks";
    Trigger(s, item);
}

void Print(Session& s, Event& ev) {
    ev.what = "menu MenuPrint";
    Trigger(s, "MenuPrint");
    ev.expect.messages << kPrinterError;
}

void Help(Session& s, Event& ev) {
    ev.what = "menu mnuHelpContents";
    Trigger(s, "mnuHelpContents");
}

// ---- The panels and the window's size --------------------------------------------------

void AboutOk(Session& s, Event& ev) {
    ev.what = "about panel OK";
    QTest::mouseClick(Find<QWidget>(&s.form(), "CopyrigntBut(0)"), Qt::LeftButton);
}

void PanelOk(Session& s, Event& ev) {
    ev.what = "panel OK";
    QTest::mouseClick(s.panelWidgets[6], Qt::LeftButton);
}

void PanelCancel(Session& s, Event& ev) {
    ev.what = "panel Cancel";
    QTest::mouseClick(s.panelWidgets[7], Qt::LeftButton);
}

// Into one of the panel's shown number boxes: typed key by key, or a long paste.
void TypeOrPaste(Session& s, Event& ev, bool paste) {
    std::vector<int> boxes;
    for (int i : {3, 5})
        if (s.panelWidgets[i]->isVisible()) boxes.push_back(i);
    if (boxes.empty()) return;
    auto* edit = static_cast<QLineEdit*>(s.panelWidgets[boxes[s.I(0, int(boxes.size()) - 1)]]);
    QString text;
    if (paste) {
        text = QString(s.I(40, 400), QLatin1Char(s.OneOf({'9', '0', '.', 'e', '-'})));
        QGuiApplication::clipboard()->setText(text);
    } else {
        text = s.RandomNumberText();
    }
    ev.what = (paste ? "paste into " : "type into ") + edit->objectName().toStdString() + " \"" +
              text.left(40).toStdString() + "\"";
    if (s.Chance(0.85)) {  // replace rather than append
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Backspace);
    }
    if (paste) {
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    } else {
        TypeText(edit, text);
    }
}
void Type(Session& s, Event& ev) {
    TypeOrPaste(s, ev, false);
}
void Paste(Session& s, Event& ev) {
    TypeOrPaste(s, ev, true);
}

void Resize(Session& s, Event& ev) {
    QSize client;
    switch (s.I(0, 3)) {
        case 0:
            client = QSize(s.I(1, 40), s.I(1, 40));  // a few millimetres
            break;
        case 1:
            client = s.designClient;
            break;
        default:
            client = QSize(s.I(60, 1000), s.I(40, 800));
    }
    ev.what = "resize the drawing surface to " + std::to_string(client.width()) + "x" +
              std::to_string(client.height());
    s.form().resize(client + (s.form().size() - s.form().surface()->size()));
    s.Pump();
    s.Pump();
}

// ---- The file window -------------------------------------------------------------------

// What the file window's rule accepts: 1 to 8 ASCII letters or digits before the
// first full stop.
bool AcceptedName(const QString& name) {
    const QString base = name.section(QLatin1Char('.'), 0, 0);
    if (base.isEmpty() || base.size() > 8) return false;
    for (QChar c : base) {
        const char16_t u = c.unicode();
        if (!((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z')))
            return false;
    }
    return true;
}

// The file window's OK, as it will answer for the current mode, name and selection.
void ExpectFileOk(Session& s, Expect& expect, const QString& selected) {
    if (s.E().fileMode() == FileMode::Open) {
        const QString path = QDir::cleanPath(s.windowDir + QLatin1Char('/') + selected);
        const auto it = s.saved.find(path);
        if (!selected.isEmpty() && it != s.saved.end()) {
            expect.loaded = &it->second;
            expect.windowCloses = true;
        } else if (selected.isEmpty() || s.refused.contains(path)) {
            expect.messages << kFileError;
            expect.tablesUnchanged = true;
            expect.windowStays = true;
        } else {
            expect.anyMessage = true;  // a file this session did not write
        }
        return;
    }
    const QString name = s.FileControl<QLineEdit>("FileNameText")->text();
    if (!AcceptedName(name)) {
        expect.messages << kBadName;
        expect.windowStays = true;
        return;
    }
    expect.savedPath =
        QDir::cleanPath(s.windowDir + QLatin1Char('/') + name.section(QLatin1Char('.'), 0, 0) +
                        QStringLiteral(".hdk"));
    expect.windowCloses = true;
}

// The file list reads its directory in the background: wait until it shows what the
// directory holds, so that a seed replays the same way. The sketch files there, sorted.
QStringList SettleFileList(Session& s, Expect& expect) {
    QStringList onDisk =
        QDir(s.windowDir).entryList({QStringLiteral("*.hdk")}, QDir::Files, QDir::NoSort);
    onDisk.sort();
    auto* list = s.FileControl<QListView>("FileListBox");
    const auto listed = [list] { return ListedNames(list); };
    if (!QTest::qWaitFor([&] { return listed() == onDisk; }, 3000))
        expect.failure =
            QStringLiteral("the file list shows [%1], the folder holds [%2]")
                .arg(listed().join(QStringLiteral(", ")), onDisk.join(QStringLiteral(", ")));
    return onDisk;
}

// What the file window answered: the sketch it loaded, the file it saved, whether it closed.
QString CheckFileAnswer(Session& s, const Event& ev) {
    const Expect& expect = ev.expect;
    const Engine& e = s.E();
    if (expect.loaded) {
        if (const QString diff = SketchDifference(*expect.loaded, e.tables()); !diff.isEmpty())
            return QStringLiteral("the loaded sketch differs from the saved one: ") + diff;
        if (e.ui().sel.ToolMode != Tool::None || e.ui().sel.UndoPoints != 0 ||
            e.ui().sel.UndoObjects != 0)
            return QStringLiteral("a load left a tool or an undo step");
    }
    if (expect.windowCloses && s.FileWindowOpen())
        return QStringLiteral("the file window stayed open");
    if (expect.windowStays && !s.FileWindowOpen()) return QStringLiteral("the file window closed");
    if (!expect.savedPath.isEmpty()) {
        const std::optional<SketchTables> file = ReadSketchFile(expect.savedPath.toStdString());
        if (!file) return QStringLiteral("no sketch saved as %1").arg(expect.savedPath);
        if (const QString diff = SketchDifference(s.before(), *file); !diff.isEmpty())
            return QStringLiteral("the saved file differs from the sketch: ") + diff;
    }
    return {};
}

void OpenOrSave(Session& s, Event& ev, const char* item) {
    const bool wasOpen = s.FileWindow() != nullptr;
    ev.what = std::string("menu ") + item;
    Trigger(s, item);
    if (!wasOpen) s.windowDir = s.startDir;
}
void OpenWindow(Session& s, Event& ev) {
    OpenOrSave(s, ev, "MenuOpen");
}
void SaveWindow(Session& s, Event& ev) {
    OpenOrSave(s, ev, "MenuSave");
}

void SetDir(Session& s, Event& ev) {
    const QString dir = s.OneOf({s.saveDir, s.saveDir, s.subDir, s.startDir});
    ev.what = "file window directory " + dir.toStdString();
    s.FileWindow()->SetDirectory(dir);
    s.windowDir = dir;
}

void SetBadDir(Session& s, Event& ev) {
    ev.what = "file window directory that does not exist";
    s.FileWindow()->SetDirectory(s.saveDir + QStringLiteral("/missing"));
    ev.expect.messages << kFileError;
}

void TypeName(Session& s, Event& ev) {
    auto* name = s.FileControl<QLineEdit>("FileNameText");
    const QString text = s.RandomFileName();
    ev.what = "type file name \"" + text.toStdString() + "\"";
    if (s.Chance(0.8)) {
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(name, Qt::Key_Backspace);
    }
    TypeText(name, text);
}

// OK by its button or by Enter, on the list's selection (open) or the typed name (save).
void FileOkBy(Session& s, Event& ev, bool button) {
    SettleFileList(s, ev.expect);
    auto* list = s.FileControl<QListView>("FileListBox");
    const QModelIndexList chosen = list->selectionModel()->selectedIndexes();
    const QString selected = chosen.isEmpty() ? QString() : chosen.first().data().toString();
    ExpectFileOk(s, ev.expect, selected);
    ev.what = std::string(button ? "file window OK" : "Enter in the file window") +
              (s.E().fileMode() == FileMode::Open
                   ? " to open \"" + selected.toStdString() + "\""
                   : " to save \"" +
                         s.FileControl<QLineEdit>("FileNameText")->text().toStdString() + "\"");
    if (button) {
        QTest::mouseClick(s.FileControl<QPushButton>("ButOk"), Qt::LeftButton);
    } else {
        QTest::keyClick(s.FileWindow(), Qt::Key_Return);
    }
}
void FileOk(Session& s, Event& ev) {
    FileOkBy(s, ev, true);
}
void FileEnter(Session& s, Event& ev) {
    FileOkBy(s, ev, false);
}

// A click or a double-click on one of the listed files.
void FileClickOrDouble(Session& s, Event& ev, bool dbl) {
    const QStringList files = SettleFileList(s, ev.expect);
    if (files.isEmpty()) {
        ev.what = "no file to click";
        return;
    }
    const QString name = files[s.I(0, static_cast<int>(files.size()) - 1)];
    auto* list = s.FileControl<QListView>("FileListBox");
    const QModelIndexList hit = list->model()->match(list->model()->index(0, 0, list->rootIndex()),
                                                     Qt::DisplayRole, name, 1, Qt::MatchExactly);
    if (hit.isEmpty()) return;  // reported by SettleFileList
    const QModelIndex item = hit.first();
    list->scrollTo(item);
    const QPoint at = list->visualRect(item).center();
    if (!dbl) {
        ev.what = "click file \"" + name.toStdString() + "\"";
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        return;
    }
    ev.what = "double-click file \"" + name.toStdString() + "\"";
    if (s.E().fileMode() == FileMode::Open) {
        ExpectFileOk(s, ev.expect, name);
    } else {
        ev.expect.tablesUnchanged = ev.expect.windowStays = true;
    }
    // What the system delivers for a double-click: press, release, double-click, release.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
}
void FileClick(Session& s, Event& ev) {
    FileClickOrDouble(s, ev, false);
}
void FileDblClick(Session& s, Event& ev) {
    FileClickOrDouble(s, ev, true);
}

void FileCancel(Session& s, Event& ev) {
    if (s.Chance(0.7)) {
        ev.what = "file window Cancel";
        QTest::mouseClick(s.FileControl<QPushButton>("ButCancel"), Qt::LeftButton);
    } else {
        ev.what = "close the file window";  // its title bar's close button
        s.FileWindow()->close();
    }
    ev.expect.windowCloses = true;
}

// ---- Edit > Undo and Redo -------------------------------------------------------------

// By the menu item or by one of its keys, pressed wherever the focus is.
void UndoOrRedo(Session& s, Event& ev, bool redo) {
    const char* item = redo ? "MenuRedo" : "MenuUndo";
    QAction* action = Find<QAction>(&s.form(), item);
    const bool enabled = action->isEnabled();
    if (enabled != s.E().MenuEnabled(item))
        ev.expect.failure = QStringLiteral("%1 greyed is %2").arg(item).arg(!enabled);
    ev.expect.historyMove = enabled ? (redo ? 1 : -1) : 0;
    const int by = s.I(0, redo ? 2 : 1);
    if (by == 0) {
        ev.what = std::string("menu ") + item;
        action->trigger();
        return;
    }
    // The keys go to the window the user works in: back to the main window first.
    if (QApplication::activeWindow() != &s.form()) {
        s.form().activateWindow();
        // Keys sent anyway still go somewhere; historyMayStay below covers a window that
        // did not come forward.
        (void)QTest::qWaitForWindowActive(&s.form(), 500);
    }
    QWidget* target = FocusTarget(s);
    ev.expect.historyMayStay =
        qobject_cast<QLineEdit*>(target) != nullptr || QApplication::activeWindow() != &s.form();
    const bool y = redo && by == 2;
    ev.what = std::string(y      ? "Ctrl+Y"
                          : redo ? "Ctrl+Shift+Z"
                                 : "Ctrl+Z") +
              " in " + target->objectName().toStdString();
    QTest::keyClick(target, y ? Qt::Key_Y : Qt::Key_Z,
                    redo && !y ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier);
}
void Undo(Session& s, Event& ev) {
    UndoOrRedo(s, ev, false);
}
void Redo(Session& s, Event& ev) {
    UndoOrRedo(s, ev, true);
}

// One step back or forward, to the tables the session saw there, with its log line, the
// tool ended and the picture a full redraw; greyed, nothing at all.
QString CheckUndoRedo(Session& s, const Event& ev) {
    const Engine& e = s.E();
    const std::size_t now = e.history().Position();
    const int move = static_cast<int>(now) - static_cast<int>(s.stepBefore);
    if (move == 0 && (ev.expect.historyMove == 0 || ev.expect.historyMayStay)) {
        if (SketchDifference(s.before(), e.tables()).isEmpty()) return {};
        return QStringLiteral("the sketch changed without a step undone or redone");
    }
    if (move != ev.expect.historyMove)
        return QStringLiteral("the history moved %1 steps, not %2")
            .arg(move)
            .arg(ev.expect.historyMove);
    if (e.ui().sel.ToolMode != Tool::None) return QStringLiteral("a tool runs after Undo or Redo");
    const History::Step& step = e.history().Steps()[move < 0 ? now : now - 1];
    const std::string line = (move < 0 ? "Undo " : "Redo ") + step.caption + "\r\n";
    std::string wrote = line;
    if (move > 0)
        for (const std::string& l : step.lines) wrote += l + "\r\n";
    if (!e.log().Text().ends_with(wrote))
        return QStringLiteral("the log does not end with \"%1\"").arg(QString::fromStdString(line));
    ++(move < 0 ? s.stats.historyUndos : s.stats.historyRedos);
    if (const auto at = s.atStep.find(now); at != s.atStep.end() && ++s.stats.historyCompared)
        if (const QString diff = SketchDifference(at->second, e.tables()); !diff.isEmpty())
            return QStringLiteral("not the sketch that stood at step %1: ").arg(now) + diff;
    if (const QString bad = test::PictureMismatch(s.form()); !bad.isEmpty())
        return QStringLiteral("the picture is not what a full redraw draws: ") + bad;
    return {};
}

double ResizeWeight(const Screen& now) {
    return now.tiny ? 80.0 : 4.0;
}

}  // namespace

// To add an event kind, add one row: a name (for the trace and FindEvent), a weight per
// thousand events (Always(w), While(&Screen::flag, w), or any function of what is on
// screen), the function that performs it (it draws from the session's random source,
// says in ev.what what it did and fills in ev.expect), its traits, and a check of its
// own if it has one. Every row gets the common checks after it runs. The draw goes
// through the rows in this order with all their weights, so a new row changes what
// each seed does; the seeds make a failure replayable, not a session fixed.
std::span<const EventKind> EventTable() {
    static const std::vector<EventKind> table = {
        {"move", Always(300), Move, kKeepsSketch, CheckMove},
        {"move and click", Always(300), MoveClick, kOneClick},
        {"click", Always(25), Click, kOneClick},
        {"drag", Always(10), Drag},
        {"drag point", Always(10), DragPoint, kStartsTool},
        {"other click", Always(5), OtherClick, kKeepsSketch},
        {"double-click", Always(8), DoubleClick},
        {"key", Always(12), Key},
        {"tool", Always(55), StartTool, kStartsTool},
        {"view", Always(20), View, kKeepsSketch},
        {"new", Always(1.5), New, kClearsLog, CheckNew},
        {"about", Always(2), About, kKeepsSketch},
        {"about OK", While(&Screen::about, 40), AboutOk, kKeepsSketch},
        {"panel OK", While(&Screen::panelOk, 45), PanelOk},
        {"panel Cancel", While(&Screen::panelCancel, 12), PanelCancel},
        {"type", While(&Screen::typing, 45), Type, kKeepsSketch},
        {"paste", While(&Screen::typing, 2), Paste, kKeepsSketch},
        {"Enter", Always(12), Enter},
        {"resize", ResizeWeight, Resize, kKeepsSketch},
        {"burst", Always(0.3), Burst, kStartsTool},
        {"undo", Always(14), Undo, kStartsTool, CheckUndoRedo},
        {"redo", Always(7), Redo, kStartsTool, CheckUndoRedo},
        {"print", While(&Screen::mayPrint, 0.3), Print, kKeepsSketch},
        {"help", {}, Help, kKeepsSketch | kOnce},
        {"open window", Always(4), OpenWindow, kKeepsSketch},
        {"save window", Always(5), SaveWindow, kKeepsSketch},
        {"set directory", While(&Screen::fileWindow, 12), SetDir, kKeepsSketch},
        {"set missing directory", While(&Screen::fileWindow, 0.5), SetBadDir, kKeepsSketch},
        {"type file name", While(&Screen::fileWindow, 10), TypeName, kKeepsSketch},
        {"file OK", While(&Screen::fileWindow, 10), FileOk, 0, CheckFileAnswer},
        {"file Enter", While(&Screen::fileWindow, 2), FileEnter, 0, CheckFileAnswer},
        {"click file", While(&Screen::fileWindow, 8), FileClick, kKeepsSketch},
        {"double-click file", While(&Screen::fileWindow, 6), FileDblClick, 0, CheckFileAnswer},
        {"file Cancel", While(&Screen::fileWindow, 3), FileCancel, kKeepsSketch, CheckFileAnswer},
    };
    return table;
}

const EventKind* FindEvent(std::string_view name) {
    for (const EventKind& kind : EventTable())
        if (name == kind.name) return &kind;
    return nullptr;
}

}  // namespace horodisk::soak
