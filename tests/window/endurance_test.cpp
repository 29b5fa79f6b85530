// A long seeded session with the real main window: random moves and clicks all over
// the disk, every menu command, the panel's boxes and buttons, the file window,
// resizes. After every event the sketch, the tool state, the panel and the log must
// still be sound. A failure names its seed and event; replay one seed with
//   HORODISK_SOAK_SEED=<seed> HORODISK_SOAK_EVENTS=<count> endurance_test
// and add HORODISK_SOAK_TRACE=1 to print every event before it runs.
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWindow>
#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <map>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "../engine/support/table_invariants.h"
#include "app/qt_host.h"
#include "engine/menu_tree.h"
#include "qt/file_window.h"
#include "qt/qt_colors.h"
#include "sketch/sketch_file.h"
#include "tools/tool_table.h"
#include "window_test_support.h"

using namespace horodisk;
using namespace horodisk::test;

namespace {

// 200,000 events in all: about 2 minutes here, 6 under the sanitizers.
constexpr int kEventsPerSeed = 25000;
constexpr quint64 kSeeds[] = {1, 20260415, 0x5eed5eed, 777, 31337, 4242424242, 86, 0xC0FFEE};

constexpr int kRoundTripEvery = 500;
constexpr int kInfoCheckEvery = 97;

const QString kFileError = QStringLiteral("File Error");
const QString kBadName = QStringLiteral("File name must by 8 or less Alpha-numeric characters.");
const QString kPrinterError = QStringLiteral("Printer Error");
const QString kPrinted = QStringLiteral("Sketch was successfully sent to your default printer.");

// Presses OK on every message box as soon as it shows, keeping its text and icon.
// Context menus (the scroll bars' own, as the system gives them) are closed as a
// user's Escape closes them; any other names its owner in strayMenus.
class MessageCatcher : public QObject {
  public:
    struct Seen {
        QString text;
        QMessageBox::Icon icon;
    };
    std::vector<Seen> seen;
    QStringList strayMenus;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show) return false;
        if (auto* menu = qobject_cast<QMenu*>(watched)) {
            QWidget* owner = menu->parentWidget();
            if (!qobject_cast<QScrollBar*>(owner))
                strayMenus << (owner ? owner->objectName() + QLatin1Char(' ') +
                                           QLatin1String(owner->metaObject()->className())
                                     : QStringLiteral("a menu without owner"));
            QPointer<QMenu> p(menu);
            QMetaObject::invokeMethod(
                menu,
                [p] {
                    if (p) p->close();
                },
                Qt::QueuedConnection);
            return false;
        }
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (!box) return false;
        seen.push_back({box->text(), box->icon()});
        // Queued, so that it runs in the box's own event loop.
        QPointer<QMessageBox> p(box);
        QMetaObject::invokeMethod(
            box,
            [p] {
                if (!p) return;
                if (QAbstractButton* ok = p->button(QMessageBox::Ok)) {
                    ok->click();
                } else {
                    p->reject();
                }
            },
            Qt::QueuedConnection);
        return false;
    }
};

// The offscreen platform says so for every raise() and size hint of a top-level
// window; thousands of those lines would hide what matters.
QtMessageHandler previousHandler = nullptr;
void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtWarningMsg && text.startsWith(QLatin1String("This plugin does not support")))
        return;
    if (previousHandler) previousHandler(type, context, text);
}

// Floats survive a file with 15 significant digits.
bool Close15(double a, double b) {
    if (a == b) return true;
    if (!std::isfinite(a) || !std::isfinite(b)) return false;
    return std::fabs(a - b) <= 1e-14 * std::max(std::fabs(a), std::fabs(b));
}

// What a save and load must keep: list heads, every link, every live entry.
QString SketchDifference(const SketchTables& want, const SketchTables& got) {
    if (want.FirstPoint != got.FirstPoint || want.FreePoint != got.FreePoint ||
        want.FirstObject != got.FirstObject || want.FreeObject != got.FreeObject)
        return QStringLiteral("list heads %1,%2,%3,%4 became %5,%6,%7,%8")
            .arg(want.FirstPoint)
            .arg(want.FreePoint)
            .arg(want.FirstObject)
            .arg(want.FreeObject)
            .arg(got.FirstPoint)
            .arg(got.FreePoint)
            .arg(got.FirstObject)
            .arg(got.FreeObject);
    for (int i = 1; i <= SketchTables::kSlots; ++i) {
        if (want.NextPoint[i] != got.NextPoint[i])
            return QStringLiteral("NextPoint(%1) %2 became %3")
                .arg(i)
                .arg(want.NextPoint[i])
                .arg(got.NextPoint[i]);
        if (want.NextObject[i] != got.NextObject[i])
            return QStringLiteral("NextObject(%1) %2 became %3")
                .arg(i)
                .arg(want.NextObject[i])
                .arg(got.NextObject[i]);
    }
    int steps = 0;
    for (Slot i = want.FirstPoint; i != kNone && steps++ < 200; i = want.NextPoint[i])
        if (!Close15(want.PointX[i], got.PointX[i]) || !Close15(want.PointY[i], got.PointY[i]))
            return QStringLiteral("point %1 (%2, %3) became (%4, %5)")
                .arg(i)
                .arg(want.PointX[i], 0, 'g', 17)
                .arg(want.PointY[i], 0, 'g', 17)
                .arg(got.PointX[i], 0, 'g', 17)
                .arg(got.PointY[i], 0, 'g', 17);
    steps = 0;
    for (Slot i = want.FirstObject; i != kNone && steps++ < 200; i = want.NextObject[i]) {
        const bool same =
            want.ObjP1[i] == got.ObjP1[i] && want.ObjP2[i] == got.ObjP2[i] &&
            want.ObjKind[i] == got.ObjKind[i] && Close15(want.ObjRR[i], got.ObjRR[i]) &&
            Close15(want.ObjXo[i], got.ObjXo[i]) && Close15(want.ObjYo[i], got.ObjYo[i]) &&
            Close15(want.ObjAlpha[i], got.ObjAlpha[i]) &&
            Close15(want.ObjBeta[i], got.ObjBeta[i]) &&
            Close15(want.ObjLength[i], got.ObjLength[i]);
        if (!same) return QStringLiteral("object %1 changed").arg(i);
    }
    return {};
}

// The same live points and objects with the same contents, in whatever list order.
bool SameLiveEntries(const SketchTables& a, const SketchTables& b) {
    std::array<bool, SketchTables::kSlots + 1> pa{}, pb{}, oa{}, ob{};
    a.ForEachPoint([&](Slot i) { pa[i] = true; });
    b.ForEachPoint([&](Slot i) { pb[i] = true; });
    a.ForEachObject([&](Slot i) { oa[i] = true; });
    b.ForEachObject([&](Slot i) { ob[i] = true; });
    if (pa != pb || oa != ob) return false;
    for (int i = 1; i <= SketchTables::kSlots; ++i) {
        if (pa[i] && (a.PointX[i] != b.PointX[i] || a.PointY[i] != b.PointY[i])) return false;
        if (oa[i] &&
            (a.ObjP1[i] != b.ObjP1[i] || a.ObjP2[i] != b.ObjP2[i] || a.ObjKind[i] != b.ObjKind[i] ||
             a.ObjRR[i] != b.ObjRR[i] || a.ObjXo[i] != b.ObjXo[i] || a.ObjYo[i] != b.ObjYo[i] ||
             a.ObjAlpha[i] != b.ObjAlpha[i] || a.ObjBeta[i] != b.ObjBeta[i] ||
             a.ObjLength[i] != b.ObjLength[i]))
            return false;
    }
    return true;
}

// The largest SelStep a tool can be left with between two events: one below the
// step at which it completes (tools 9 and 12 wait at 3 for OK).
int MaxSelStep(int mode) {
    switch (mode) {
        case 1:
        case 3:
        case 4:
            return 1;
        case 2:
        case 5:
        case 6:
        case 7:
        case 10:
        case 11:
        case 13:
            return 2;
        case 9:
        case 12:
        case 14:
        case 15:
            return 3;
        default:
            return 0;
    }
}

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

// A pixel of the window's surface from the model.
QPoint ModelPx(const QWidget* s, const DrawConstants& dc, double x, double y) {
    return QPoint(qRound(dc.FNxx(x) * s->logicalDpiX() / 25.4),
                  qRound(dc.FNyy(y) * s->logicalDpiY() / 25.4));
}

// Types text key by key; a character with no key of its own arrives as the keyboard
// layout or input method delivers it, as a key event carrying its text.
void TypeText(QWidget* w, const QString& text) {
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F) {
            QTest::keyClick(w, static_cast<char>(c.unicode()));
            continue;
        }
        const int n = c.isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, text.mid(i, n), Qt::NoModifier);
        i += n - 1;
    }
}

// One seed's session.
class Session {
  public:
    Session(quint64 seed, int events, bool mayPrint, MessageCatcher& messages)
        : seed_(seed), events_(events), mayPrint_(mayPrint), messages_(messages), rng_(seed) {}

    // Empty when every event kept every rule; otherwise what broke, where, and how to replay.
    QString Run();

  private:
    enum class Ev {
        Move,
        MoveClick,
        Click,
        Drag,
        OtherClick,
        DoubleClick,
        Key,
        Tool,
        View,
        New,
        About,
        AboutOk,
        PanelOk,
        PanelCancel,
        Type,
        Paste,
        Enter,
        Resize,
        Burst,
        Print,
        Help,
        OpenWindow,
        SaveWindow,
        SetDir,
        SetBadDir,
        TypeName,
        FileOk,
        FileEnter,
        FileClick,
        FileDblClick,
        FileCancel
    };
    // What the check after an event expects of the messages and the sketch.
    struct Expect {
        QStringList messages;  // exactly these, in order; unless anyMessage
        bool anyMessage = false;
        bool clearsLog = false;
        bool tablesUnchanged = false;
        const SketchTables* loaded = nullptr;  // tables must match this after the event
        bool windowCloses = false, windowStays = false;
        QString savedPath;              // a file that must exist afterwards, holding before_
        std::optional<QPoint> movedTo;  // a plain move to this surface pixel
        QString failure;                // what the event itself found wrong
    };

    Engine& E() { return form_->engine(); }
    FormOpenSave* FileWindow() const { return form_->host().fileWindow(); }
    bool FileWindowOpen() const { return FileWindow() && FileWindow()->isVisible(); }
    template <class W>
    W* FileControl(const char* name) const {
        return FileWindow() ? FileWindow()->findChild<W*>(QString::fromLatin1(name)) : nullptr;
    }

    bool SetUp();
    void TearDown();
    void Pump();
    double U(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
    int I(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool Chance(double p) { return U(0, 1) < p; }
    template <class T, std::size_t N>
    const T& OneOf(const T (&items)[N]) {
        return items[I(0, static_cast<int>(N) - 1)];
    }

    Ev NextEvent();
    QPoint RandomSurfacePx(std::string& where);
    void MoveTo(QPoint px);
    void ClickAt(QPoint px);
    QString RandomNumberText();
    QString RandomFileName();
    void DoEvent(Ev ev, std::string& what, Expect& expect);
    void ExpectFileOk(Expect& expect, const QString& selected);
    QString Check(const Expect& expect, bool full);
    QString CheckPanel();
    QString CheckHover(QPoint px);
    QStringList SettleFileList(Expect& expect);
    QString RoundTrip();

    const quint64 seed_;
    const int events_;
    const bool mayPrint_;
    MessageCatcher& messages_;
    std::mt19937_64 rng_;
    int helpAt_ = -1;

    std::unique_ptr<Form1> form_;
    QTemporaryDir work_;
    QString startDir_, saveDir_, subDir_;
    QString windowDir_;  // the file window's directory list path while it is open
    std::map<QString, SketchTables> saved_;  // files saved in this session and their sketch
    QStringList refused_;                    // files that must give "File Error"
    std::vector<std::pair<QAction*, std::string>> checkItems_;
    std::vector<QAction*> commands_;  // every menu command the generator may trigger
    std::array<QWidget*, 8> panelWidgets_{};
    QGroupBox* dialogBox_ = nullptr;
    QWidget* about_ = nullptr;
    QSize designClient_;

    SketchTables before_;
    std::string log_;
    int event_ = 0;
    QPoint pointer_{-1, -1};  // where the last mouse event put the pointer, in the window
    int burstLeft_ = 0;       // clicks still to come in a run of one construction tool
    Tool burstTool_ = Tool::None;
    std::deque<std::string> recent_;
    bool trace_ = false;

    // What the session got done, reported at its end.
    struct Stats {
        int maxPoints = 0, maxObjects = 0, fullTables = 0, saves = 0, loads = 0, refusedLoads = 0,
            undos = 0, badNames = 0, prints = 0, tinyResizes = 0, news = 0;
        QSize smallest;
    } stats_;
    void Count(const Expect& expect);

    // The sketch before the last delete step and the Undo counts that step left.
    SketchTables undoBase_;
    bool undoValid_ = false;
    std::int16_t undoPoints_ = 0, undoObjects_ = 0;
    QString CheckUndo(Ev ev, Tool modeBefore, bool undoEnabledBefore, std::int16_t undoPoints,
                      std::int16_t undoObjects);

    double slowestMs_ = 0;
    std::string slowest_;
};

// Undo gives back exactly what the last delete step took, and nothing once a new
// step has begun.
QString Session::CheckUndo(Ev ev, Tool modeBefore, bool undoEnabledBefore, std::int16_t undoPoints,
                           std::int16_t undoObjects) {
    const Engine& e = form_->engine();
    const bool deleting = modeBefore == Tool::DeletePoint || modeBefore == Tool::DeleteObject;
    const bool sameTool = e.ui.sel.ToolMode == modeBefore && ev != Ev::Tool && ev != Ev::Burst;
    const bool changed = before_ != e.tables;
    const bool undone =
        deleting && sameTool && undoEnabledBefore && !e.ui.panel.DialogBut[0].Enabled;
    if (undone) {
        const bool valid = undoValid_ && undoPoints == undoPoints_ && undoObjects == undoObjects_;
        undoValid_ = false;
        if (valid) ++stats_.undos;
        if (valid && !SameLiveEntries(undoBase_, e.tables))
            return QStringLiteral("Undo did not bring back what the delete took");
        if (undoPoints == 0 && undoObjects == 0 && changed)
            return QStringLiteral("Undo with nothing to undo changed the sketch");
        return {};
    }
    if (!changed) return {};
    // One click that deleted: a double-click's second click may already have begun
    // a new step, which clears the counters.
    const int sizeBefore = before_.CountPoints() + before_.CountObjects();
    const bool oneClick = ev == Ev::Click || ev == Ev::MoveClick;
    if (deleting && sameTool && oneClick && e.ui.sel.UndoPoints + e.ui.sel.UndoObjects > 0 &&
        e.tables.CountPoints() + e.tables.CountObjects() < sizeBefore) {
        undoBase_ = before_;
        undoValid_ = true;
        undoPoints_ = e.ui.sel.UndoPoints;
        undoObjects_ = e.ui.sel.UndoObjects;
    } else {
        undoValid_ = false;
    }
    return {};
}

void Session::Count(const Expect& expect) {
    const SketchTables& t = E().tables;
    stats_.maxPoints = std::max(stats_.maxPoints, t.CountPoints());
    stats_.maxObjects = std::max(stats_.maxObjects, t.CountObjects());
    if (t.FreePoint == kNone || t.FreeObject == kNone) ++stats_.fullTables;
    if (!expect.savedPath.isEmpty()) ++stats_.saves;
    if (expect.loaded) ++stats_.loads;
    if (expect.clearsLog) ++stats_.news;
    for (const QString& m : expect.messages) {
        if (m == kFileError) ++stats_.refusedLoads;
        if (m == kBadName) ++stats_.badNames;
        if (m == kPrinterError) ++stats_.prints;
    }
    const QSize size = form_->surface()->size();
    if (size.height() < 40) ++stats_.tinyResizes;
    stats_.smallest = stats_.smallest.isEmpty() ? size : stats_.smallest.boundedTo(size);
}

bool Session::SetUp() {
    if (!work_.isValid()) return false;
    startDir_ = QDir::cleanPath(work_.path() + QStringLiteral("/start"));
    saveDir_ = QDir::cleanPath(work_.path() + QStringLiteral("/sketches"));
    subDir_ = QDir::cleanPath(saveDir_ + QStringLiteral("/more \u00e9\u03a9"));
    if (!QDir().mkpath(startDir_) || !QDir().mkpath(subDir_)) return false;
    // New file windows start in the current directory: keep them inside the work folder.
    if (!QDir::setCurrent(startDir_)) return false;
    startDir_ = QDir::currentPath();

    // Two files that must be refused as a whole: cut short, and with a cycle.
    SketchTables t;
    t.Reset();
    t.AppendPoint(0.25, -0.5);
    t.AppendPoint(-0.1, 0.3);
    QList<QByteArray> records = QByteArray::fromStdString(WriteSketchText(t)).split('\n');
    QByteArray cut, loop;
    for (int i = 0; i < 300; ++i) cut += records[i] + '\n';
    records[0] = "1,3\r";        // FirstPoint 1 ...
    records[1] = ".25,-.5,1\r";  // ... which links back to itself
    loop = records.join('\n');
    for (const auto& [name, bytes] :
         {std::pair{QStringLiteral("cut.hdk"), cut}, std::pair{QStringLiteral("loop.hdk"), loop}}) {
        const QString path = saveDir_ + QLatin1Char('/') + name;
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) return false;
        refused_ << path;
    }
    if (ReadSketchText(loop.toStdString()) || ReadSketchText(cut.toStdString())) return false;
    // A sketch with a name the save rule would refuse, as another program may leave one.
    t.SaveObject(1, 2, 1.25, 0.5, -0.75, 1.5, 2.25, 0.875, ObjectKind::Segment);
    const QString foreign = subDir_ + QStringLiteral("/\u03a9mega \u00fc.hdk");
    if (!WriteSketchFile(t, foreign.toStdString())) return false;
    saved_[foreign] = t;

    form_ = ShownWindow();
    if (!form_) return false;
    designClient_ = form_->surface()->size();
    for (const MenuEntry& m : MenuTree()) {
        if (m.kind != MenuEntry::Item && m.kind != MenuEntry::CheckItem) continue;
        auto* a = Find<QAction>(form_.get(), m.name);
        if (!a) return false;
        if (m.kind == MenuEntry::CheckItem) checkItems_.emplace_back(a, m.name);
        const std::string name = m.name;
        // Exit ends the program; printing and help have events of their own, and the
        // picture export waits in its file dialog.
        if (name != "MenuExit" && name != "MenuPrint" && name != "mnuHelpContents" &&
            name != "MenuExport")
            commands_.push_back(a);
    }
    const char* const names[] = {"DialogLab(0)",  "DialogLab(1)",  "DialogLab(2)", "DialogText(0)",
                                 "DialogText(1)", "DialogText(2)", "DialogBut(0)", "DialogBut(1)"};
    for (int i = 0; i < 8; ++i)
        if (!(panelWidgets_[i] = Find<QWidget>(form_.get(), names[i]))) return false;
    dialogBox_ = Find<QGroupBox>(form_.get(), "DialogBox");
    about_ = Find<QWidget>(form_.get(), "CopyrightFrame(0)");
    if (!dialogBox_ || !about_) return false;
    log_ = E().log.Text;
    trace_ = qEnvironmentVariableIntValue("HORODISK_SOAK_TRACE") != 0;
    // Help opens a window of its own: once in a while is enough. Drawn apart from the
    // events, so that a replay with fewer events runs the same ones.
    std::mt19937_64 help(seed_ ^ 0x9e3779b97f4a7c15ull);
    helpAt_ = static_cast<int>(help() % (2 * kEventsPerSeed));
    return true;
}

void Session::TearDown() {
    form_.reset();  // the file window goes with it
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("HelpViewer")) w->close();
    Pump();
    QDir::setCurrent(QDir::tempPath());
}

void Session::Pump() {
    QCoreApplication::processEvents();
    // Closed file windows delete themselves later; let them go now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

Session::Ev Session::NextEvent() {
    // Weights per thousand events, depending on what is on screen.
    const bool panelOk = panelWidgets_[6]->isVisible() && panelWidgets_[6]->isEnabled();
    const bool panelCancel = panelWidgets_[7]->isVisible();
    const bool typing = panelWidgets_[3]->isVisible() || panelWidgets_[5]->isVisible();
    const bool fileWindow = FileWindowOpen();
    const bool about = about_->isVisible();
    // A window a few millimetres small gets its size back soon.
    const bool tiny = form_->surface()->height() < 40 || form_->surface()->width() < 40;
    if (burstLeft_ > 0) {
        --burstLeft_;
        return Ev::MoveClick;
    }
    struct Weighted {
        Ev ev;
        double weight;
    } const table[] = {
        {Ev::Move, 300},
        {Ev::MoveClick, 300},
        {Ev::Click, 25},
        {Ev::Drag, 10},
        {Ev::OtherClick, 5},
        {Ev::DoubleClick, 8},
        {Ev::Key, 12},
        {Ev::Tool, 55},
        {Ev::View, 20},
        {Ev::New, 1.5},
        {Ev::About, 2},
        {Ev::AboutOk, about ? 40.0 : 0.0},
        {Ev::PanelOk, panelOk ? 45.0 : 0.0},
        {Ev::PanelCancel, panelCancel ? 12.0 : 0.0},
        {Ev::Type, typing ? 45.0 : 0.0},
        {Ev::Paste, typing ? 2.0 : 0.0},
        {Ev::Enter, 12},
        {Ev::Resize, tiny ? 80.0 : 4.0},
        {Ev::Burst, 0.3},
        {Ev::Print, mayPrint_ ? 0.3 : 0.0},
        {Ev::OpenWindow, 4},
        {Ev::SaveWindow, 5},
        {Ev::SetDir, fileWindow ? 12.0 : 0.0},
        {Ev::SetBadDir, fileWindow ? 0.5 : 0.0},
        {Ev::TypeName, fileWindow ? 10.0 : 0.0},
        {Ev::FileOk, fileWindow ? 10.0 : 0.0},
        {Ev::FileEnter, fileWindow ? 2.0 : 0.0},
        {Ev::FileClick, fileWindow ? 8.0 : 0.0},
        {Ev::FileDblClick, fileWindow ? 6.0 : 0.0},
        {Ev::FileCancel, fileWindow ? 3.0 : 0.0},
    };
    std::vector<double> weights;
    for (const Weighted& w : table) weights.push_back(w.weight);
    std::discrete_distribution<int> pick(weights.begin(), weights.end());
    return table[pick(rng_)].ev;
}

QPoint Session::RandomSurfacePx(std::string& where) {
    const QWidget* s = form_->surface();
    const int w = s->width(), h = s->height();
    const DrawConstants& dc = E().view.dc;
    const SketchTables& t = E().tables;
    const auto clamp = [&](QPoint p) {
        return QPoint(std::clamp(p.x(), 0, std::max(0, w - 1)),
                      std::clamp(p.y(), 0, std::max(0, h - 1)));
    };
    const auto jitter = [&](QPoint p) { return Chance(0.5) ? p : p + QPoint(I(-3, 3), I(-3, 3)); };
    const auto polar = [&](double r) {
        const double a = U(0, 2 * std::numbers::pi);
        return ModelPx(s, dc, r * std::cos(a), r * std::sin(a));
    };
    int kind = dc.HasDisk() ? I(0, 9) : 0;
    // A run of constructions mostly joins existing points; a run of plotting fills the disk.
    if (burstLeft_ > 0 && dc.HasDisk())
        kind = burstTool_ == Tool::PlotPointMouse ? 1 : (Chance(0.8) ? 5 : 1);
    switch (kind) {
        case 1:
        case 2:
            where = "inside";
            return clamp(polar(0.999 * std::sqrt(U(0, 1))));
        case 3:
            where = "near the edge";
            return clamp(polar(U(0.99, 1.02)));
        case 4:
            where = "outside";
            return clamp(polar(U(1.0, 1.8)));
        case 5:
        case 6: {
            std::vector<Slot> live;
            t.ForEachPoint([&](Slot i) { live.push_back(i); });
            if (live.empty()) break;
            const Slot p = live[I(0, static_cast<int>(live.size()) - 1)];
            where = "on point " + t.Label(p);
            return clamp(jitter(ModelPx(s, dc, t.PointX[p], t.PointY[p])));
        }
        case 7:
        case 8: {
            std::vector<Slot> live;
            t.ForEachObject([&](Slot i) { live.push_back(i); });
            if (live.empty()) break;
            const Slot o = live[I(0, static_cast<int>(live.size()) - 1)];
            double lo = t.ObjAlpha[o], hi = t.ObjBeta[o];
            if (t.ObjKind[o] == ObjectKind::Circle) lo = 0, hi = 2 * std::numbers::pi;
            if (lo > hi) std::swap(lo, hi);
            const double a = lo == hi ? lo : U(lo, hi);
            where = "on object " + std::to_string(o);
            return clamp(jitter(ModelPx(s, dc, t.ObjXo[o] + t.ObjRR[o] * std::cos(a),
                                        t.ObjYo[o] + t.ObjRR[o] * std::sin(a))));
        }
        case 9:
            where = "at the centre";
            return clamp(jitter(ModelPx(s, dc, 0, 0)));
        default:
            break;
    }
    where = "anywhere";
    return QPoint(I(0, std::max(0, w - 1)), I(0, std::max(0, h - 1)));
}

// Through the window, as the system delivers it: to whatever widget lies under the pointer.
void Session::MoveTo(QPoint px) {
    const QPoint at = form_->surface()->mapTo(form_.get(), px);
    // The system reports no move to where the pointer already is.
    if (at == pointer_) return;
    pointer_ = at;
    QTest::mouseMove(form_->windowHandle(), at);
}

void Session::ClickAt(QPoint px) {
    pointer_ = form_->surface()->mapTo(form_.get(), px);
    QTest::mouseClick(form_->windowHandle(), Qt::LeftButton, {}, pointer_);
}

QString Session::RandomNumberText() {
    static const char* const fixed[] = {"1",
                                        "0",
                                        "8.5",
                                        "8.50001",
                                        "-1",
                                        "360",
                                        "-360",
                                        "720",
                                        "1e308",
                                        "-1e999",
                                        "1e999",
                                        "1e-320",
                                        "",
                                        "abc",
                                        "1.2.3",
                                        " 2",
                                        "nan",
                                        "inf",
                                        "0x10",
                                        "½",
                                        "٣",
                                        "ß",
                                        "1,5",
                                        "😀",
                                        ".",
                                        "-",
                                        "+3",
                                        "2e",
                                        "1d2",
                                        "10",
                                        "10.001",
                                        "0.00001",
                                        "-0",
                                        "00003",
                                        "  7 x",
                                        "1e5",
                                        "99999999999999999999999",
                                        "-32769",
                                        "32768",
                                        "4.9999999999999999"};
    switch (I(0, 3)) {
        case 0:
            return QString::fromUtf8(OneOf(fixed));
        case 1:
            return QString::number(U(-1, 11), 'f', I(0, 6));
        case 2:
            return QString::number(U(-400, 400), 'f', I(0, 3));
        default:
            return QString::number(I(0, 9));
    }
}

QString Session::RandomFileName() {
    static const char* const fixed[] = {"test",      "TEST",    "circle.txt",   "ABC12345",
                                        "abc123456", "my file", "a-b",          ".hdk",
                                        "",          "x",       "x.y.z",        "éé",
                                        "a/b",       "..",      "12345678.hdk", "toolongname",
                                        "Z9",        "a b",     "sketch",       "q\tq",
                                        "n.",        "😀"};
    if (Chance(0.7)) return QString::fromUtf8(OneOf(fixed));
    static const char alnum[] = "abcXYZ0189";
    QString s;
    const int n = I(1, 10);
    for (int i = 0; i < n; ++i) s += QLatin1Char(alnum[I(0, 9)]);
    return s;
}

// The file window's OK, as it will answer for the current mode, name and selection.
void Session::ExpectFileOk(Expect& expect, const QString& selected) {
    if (E().FileMode == 0) {
        const QString path = QDir::cleanPath(windowDir_ + QLatin1Char('/') + selected);
        const auto it = saved_.find(path);
        if (!selected.isEmpty() && it != saved_.end()) {
            expect.loaded = &it->second;
            expect.windowCloses = true;
        } else if (selected.isEmpty() || refused_.contains(path)) {
            expect.messages << kFileError;
            expect.tablesUnchanged = true;
            expect.windowStays = true;
        } else {
            expect.anyMessage = true;  // a file this session did not write
        }
        return;
    }
    const QString name = FileControl<QLineEdit>("FileNameText")->text();
    if (!AcceptedName(name)) {
        expect.messages << kBadName;
        expect.windowStays = true;
        return;
    }
    expect.savedPath =
        QDir::cleanPath(windowDir_ + QLatin1Char('/') + name.section(QLatin1Char('.'), 0, 0) +
                        QStringLiteral(".hdk"));
    expect.windowCloses = true;
}

void Session::DoEvent(Ev ev, std::string& what, Expect& expect) {
    QWidget* s = form_->surface();
    switch (ev) {
        case Ev::Move: {
            const QPoint p = RandomSurfacePx(what);
            what = "move " + what;
            if (form_->surface()->mapTo(form_.get(), p) != pointer_) expect.movedTo = p;
            MoveTo(p);
            break;
        }
        case Ev::MoveClick: {
            const QPoint p = RandomSurfacePx(what);
            what = "move and click " + what;
            MoveTo(p);
            ClickAt(p);
            break;
        }
        case Ev::Click: {
            // Without a move first: the last position the engine saw counts.
            const QPoint p = RandomSurfacePx(what);
            what = "click without a move " + what;
            ClickAt(p);
            break;
        }
        case Ev::Drag: {
            // Pressed in one place and let go in another: the release is the click.
            std::string to;
            const QPoint a = RandomSurfacePx(what), b = RandomSurfacePx(to);
            what = "drag from " + what + " to " + to;
            QWindow* w = form_->windowHandle();
            MoveTo(a);
            QTest::mousePress(w, Qt::LeftButton, {}, s->mapTo(form_.get(), a));
            QTest::mouseMove(w, s->mapTo(form_.get(), (a + b) / 2));
            QTest::mouseMove(w, s->mapTo(form_.get(), b));
            QTest::mouseRelease(w, Qt::LeftButton, {}, pointer_ = s->mapTo(form_.get(), b));
            break;
        }
        case Ev::OtherClick: {
            const QPoint p = RandomSurfacePx(what);
            const Qt::MouseButton button = Chance(0.5) ? Qt::RightButton : Qt::MiddleButton;
            what = std::string(button == Qt::RightButton ? "right" : "middle") + " click " + what;
            MoveTo(p);
            QTest::mouseClick(form_->windowHandle(), button, {},
                              pointer_ = s->mapTo(form_.get(), p));
            expect.tablesUnchanged = true;
            break;
        }
        case Ev::DoubleClick: {
            const QPoint p = RandomSurfacePx(what);
            what = "double-click " + what;
            MoveTo(p);
            QTest::mouseDClick(form_->windowHandle(), Qt::LeftButton, {},
                               pointer_ = s->mapTo(form_.get(), p));
            break;
        }
        case Ev::Key: {
            // Keys a user presses in passing: focus moves, a focused button pressed by Space.
            struct {
                Qt::Key key;
                const char* name;
            } const keys[] = {{Qt::Key_Tab, "Tab"},       {Qt::Key_Backtab, "Backtab"},
                              {Qt::Key_Space, "Space"},   {Qt::Key_Escape, "Escape"},
                              {Qt::Key_Delete, "Delete"}, {Qt::Key_Left, "Left"},
                              {Qt::Key_End, "End"},       {Qt::Key_Backspace, "Backspace"},
                              {Qt::Key_5, "5"},           {Qt::Key_Period, "."}};
            const auto& k = OneOf(keys);
            QWidget* target = QApplication::focusWidget();
            if (!target || target->window() != form_.get()) target = form_.get();
            what = std::string("key ") + k.name + " in " + target->objectName().toStdString();
            QTest::keyClick(target, k.key);
            break;
        }
        case Ev::Tool: {
            const auto tools = ToolTable();
            const ToolRow& row = tools[I(0, static_cast<int>(tools.size()) - 1)];
            what = std::string("menu ") + row.menuItem;
            Find<QAction>(form_.get(), row.menuItem)->trigger();
            break;
        }
        case Ev::View: {
            // Any command but the tools, New, About and the file window, which have their own.
            std::vector<QAction*> view;
            for (QAction* a : commands_) {
                const QString n = a->objectName();
                if (n.startsWith(QLatin1String("MenuBlue")) || n == QLatin1String("MenuLabel") ||
                    n == QLatin1String("MenuShowPoints") || n == QLatin1String("MenuColor") ||
                    n == QLatin1String("MenuRefresh"))
                    view.push_back(a);
            }
            QAction* a = view[I(0, static_cast<int>(view.size()) - 1)];
            what = "menu " + a->objectName().toStdString();
            a->trigger();
            break;
        }
        case Ev::New:
            what = "menu MenuNew";
            Find<QAction>(form_.get(), "MenuNew")->trigger();
            expect.clearsLog = true;
            break;
        case Ev::About:
            what = "menu MenuAbout";
            Find<QAction>(form_.get(), "MenuAbout")->trigger();
            break;
        case Ev::AboutOk:
            what = "about panel OK";
            QTest::mouseClick(Find<QWidget>(form_.get(), "CopyrigntBut(0)"), Qt::LeftButton);
            break;
        case Ev::PanelOk:
            what = "panel OK";
            QTest::mouseClick(panelWidgets_[6], Qt::LeftButton);
            break;
        case Ev::PanelCancel:
            what = "panel Cancel";
            QTest::mouseClick(panelWidgets_[7], Qt::LeftButton);
            break;
        case Ev::Type:
        case Ev::Paste: {
            std::vector<int> boxes;
            for (int i : {3, 5})
                if (panelWidgets_[i]->isVisible()) boxes.push_back(i);
            if (boxes.empty()) break;
            auto* edit = static_cast<QLineEdit*>(panelWidgets_[boxes[I(0, int(boxes.size()) - 1)]]);
            QString text;
            if (ev == Ev::Paste) {
                text = QString(I(40, 400), QLatin1Char(OneOf({'9', '0', '.', 'e', '-'})));
                QGuiApplication::clipboard()->setText(text);
            } else {
                text = RandomNumberText();
            }
            what = (ev == Ev::Paste ? "paste into " : "type into ") +
                   edit->objectName().toStdString() + " \"" + text.left(40).toStdString() + "\"";
            if (Chance(0.85)) {  // replace rather than append
                QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClick(edit, Qt::Key_Backspace);
            }
            if (ev == Ev::Paste) {
                QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
            } else {
                TypeText(edit, text);
            }
            break;
        }
        case Ev::Enter: {
            QWidget* target = QApplication::focusWidget();
            if (!target || target->window() != form_.get()) target = form_.get();
            what = "Enter in " + target->objectName().toStdString();
            QTest::keyClick(target, Chance(0.5) ? Qt::Key_Return : Qt::Key_Enter);
            break;
        }
        case Ev::Resize: {
            QSize client;
            switch (I(0, 3)) {
                case 0:
                    client = QSize(I(1, 40), I(1, 40));  // a few millimetres
                    break;
                case 1:
                    client = designClient_;
                    break;
                default:
                    client = QSize(I(60, 1000), I(40, 800));
            }
            what = "resize the drawing surface to " + std::to_string(client.width()) + "x" +
                   std::to_string(client.height());
            form_->resize(client + (form_->size() - s->size()));
            Pump();
            Pump();
            break;
        }
        case Ev::Burst: {
            // Long runs of one tool fill the tables, which short random stretches rarely do.
            const Tool tools[] = {Tool::PlotPointMouse, Tool::PlotPointMouse,
                                  Tool::DrawLineEndpoints, Tool::DrawInfiniteLine,
                                  Tool::DrawCircle};
            burstTool_ = OneOf(tools);
            burstLeft_ = I(100, 450);
            const char* item = FindTool(burstTool_)->menuItem;
            what = std::string("menu ") + item + " for " + std::to_string(burstLeft_) + " clicks";
            Find<QAction>(form_.get(), item)->trigger();
            break;
        }
        case Ev::Print:
            what = "menu MenuPrint";
            Find<QAction>(form_.get(), "MenuPrint")->trigger();
            expect.messages << kPrinterError;
            break;
        case Ev::Help:
            what = "menu mnuHelpContents";
            Find<QAction>(form_.get(), "mnuHelpContents")->trigger();
            break;
        case Ev::OpenWindow:
        case Ev::SaveWindow: {
            const bool wasOpen = FileWindow() != nullptr;
            const char* item = ev == Ev::OpenWindow ? "MenuOpen" : "MenuSave";
            what = std::string("menu ") + item;
            Find<QAction>(form_.get(), item)->trigger();
            if (!wasOpen) windowDir_ = startDir_;
            break;
        }
        case Ev::SetDir: {
            const QString dir = OneOf({saveDir_, saveDir_, subDir_, startDir_});
            what = "file window directory " + dir.toStdString();
            FileWindow()->SetDirectory(dir);
            windowDir_ = dir;
            break;
        }
        case Ev::SetBadDir: {
            what = "file window directory that does not exist";
            FileWindow()->SetDirectory(saveDir_ + QStringLiteral("/missing"));
            expect.messages << kFileError;
            break;
        }
        case Ev::TypeName: {
            auto* name = FileControl<QLineEdit>("FileNameText");
            const QString text = RandomFileName();
            what = "type file name \"" + text.toStdString() + "\"";
            if (Chance(0.8)) {
                QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClick(name, Qt::Key_Backspace);
            }
            TypeText(name, text);
            break;
        }
        case Ev::FileOk:
        case Ev::FileEnter: {
            SettleFileList(expect);
            auto* list = FileControl<QListView>("FileListBox");
            const QModelIndexList chosen = list->selectionModel()->selectedIndexes();
            const QString selected =
                chosen.isEmpty() ? QString() : chosen.first().data().toString();
            ExpectFileOk(expect, selected);
            what = std::string(ev == Ev::FileOk ? "file window OK" : "Enter in the file window") +
                   (E().FileMode == 0
                        ? " to open \"" + selected.toStdString() + "\""
                        : " to save \"" +
                              FileControl<QLineEdit>("FileNameText")->text().toStdString() + "\"");
            if (ev == Ev::FileOk) {
                QTest::mouseClick(FileControl<QPushButton>("ButOk"), Qt::LeftButton);
            } else {
                QTest::keyClick(FileWindow(), Qt::Key_Return);
            }
            break;
        }
        case Ev::FileClick:
        case Ev::FileDblClick: {
            const QStringList files = SettleFileList(expect);
            if (files.isEmpty()) {
                what = "no file to click";
                break;
            }
            const QString name = files[I(0, static_cast<int>(files.size()) - 1)];
            auto* list = FileControl<QListView>("FileListBox");
            const QModelIndexList hit =
                list->model()->match(list->model()->index(0, 0, list->rootIndex()), Qt::DisplayRole,
                                     name, 1, Qt::MatchExactly);
            if (hit.isEmpty()) break;  // reported by SettleFileList
            const QModelIndex item = hit.first();
            list->scrollTo(item);
            const QPoint at = list->visualRect(item).center();
            if (ev == Ev::FileClick) {
                what = "click file \"" + name.toStdString() + "\"";
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
                break;
            }
            what = "double-click file \"" + name.toStdString() + "\"";
            if (E().FileMode == 0) {
                ExpectFileOk(expect, name);
            } else {
                expect.tablesUnchanged = expect.windowStays = true;
            }
            // What the system delivers for a double-click: press, release, double-click, release.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
            break;
        }
        case Ev::FileCancel:
            if (Chance(0.7)) {
                what = "file window Cancel";
                QTest::mouseClick(FileControl<QPushButton>("ButCancel"), Qt::LeftButton);
            } else {
                what = "close the file window";  // its title bar's close button
                FileWindow()->close();
            }
            expect.windowCloses = true;
            break;
    }
    Pump();
}

// The file list reads its directory in the background: wait until it shows what the
// directory holds, so that a seed replays the same way. The sketch files there, sorted.
QStringList Session::SettleFileList(Expect& expect) {
    QStringList onDisk =
        QDir(windowDir_).entryList({QStringLiteral("*.hdk")}, QDir::Files, QDir::NoSort);
    onDisk.sort();
    auto* list = FileControl<QListView>("FileListBox");
    const auto listed = [list] { return ListedNames(list); };
    if (!QTest::qWaitFor([&] { return listed() == onDisk; }, 3000))
        expect.failure =
            QStringLiteral("the file list shows [%1], the folder holds [%2]")
                .arg(listed().join(QStringLiteral(", ")), onDisk.join(QStringLiteral(", ")));
    return onDisk;
}

// A move that reached the drawing surface: the engine's pointer position, its
// distance from the centre and the marked point follow from the pixel alone.
QString Session::CheckHover(QPoint px) {
    const Engine& e = form_->engine();
    const QWidget* s = form_->surface();
    static constexpr Tool kHovering[] = {Tool::DeletePoint,       Tool::DrawLineEndpoints,
                                         Tool::DrawLineLength,    Tool::DrawInfiniteLine,
                                         Tool::DrawPerpendicular, Tool::DrawCircle,
                                         Tool::Midpoint,          Tool::MeasureDistance,
                                         Tool::MeasureAngle,      Tool::MeasureTriangle};
    if (std::find(std::begin(kHovering), std::end(kHovering), e.ui.sel.ToolMode) ==
        std::end(kHovering))
        return {};
    if (!e.view.dc.HasDisk() || s->childAt(px)) return {};  // another control took the move
    const double x = e.view.dc.FNxscr(px.x() * 25.4 / s->logicalDpiX());
    const double y = e.view.dc.FNyscr(px.y() * 25.4 / s->logicalDpiY());
    if (e.ui.sel.MouseX != x || e.ui.sel.MouseY != y)
        return QStringLiteral("the pointer is at (%1, %2), the engine has (%3, %4)")
            .arg(x)
            .arg(y)
            .arg(e.ui.sel.MouseX)
            .arg(e.ui.sel.MouseY);
    const double r = std::hypot(x, y);
    const double dist = r < 1 ? std::log((1 + r) / (1 - r)) : -1;
    if (std::fabs(dist - 8.5) < 1e-9 || (r < 1 && 1 - r < 1e-12)) return {};  // too close to call
    const double want = dist > 8.5 ? -1 : dist;
    if (std::fabs(e.ui.sel.MouseDist - want) > 1e-9 * std::max(1.0, want))
        return QStringLiteral("MouseDist %1 at radius %2")
            .arg(e.ui.sel.MouseDist)
            .arg(r, 0, 'g', 17);
    if (want < 0) return {};
    Slot under = kNone;
    for (Slot i = e.tables.FirstPoint; i != kNone && under == kNone; i = e.tables.NextPoint[i])
        if (std::fabs(x - e.tables.PointX[i]) < 0.015 && std::fabs(y - e.tables.PointY[i]) < 0.015)
            under = i;
    if (e.ui.sel.HoverPoint != under)
        return QStringLiteral("HoverPoint %1, the point under the pointer is %2")
            .arg(e.ui.sel.HoverPoint)
            .arg(under);
    return {};
}

QString Session::CheckPanel() {
    const Engine& e = form_->engine();
    const int mode = static_cast<int>(e.ui.sel.ToolMode), step = e.ui.sel.SelStep;
    const PanelState& p = e.ui.panel;
    const PanelControl* controls[] = {&p.DialogLab[0],  &p.DialogLab[1],  &p.DialogLab[2],
                                      &p.DialogText[0], &p.DialogText[1], &p.DialogText[2],
                                      &p.DialogBut[0],  &p.DialogBut[1]};
    if (mode == 0) {
        if (step != 0) return QStringLiteral("idle with SelStep %1").arg(step);
        if (!p.Caption.empty()) return QStringLiteral("idle with a panel caption");
        for (int i = 0; i < 8; ++i)
            if (controls[i]->Visible)
                return QStringLiteral("idle with %1 shown").arg(panelWidgets_[i]->objectName());
    } else {
        const ToolRow* row = FindTool(static_cast<Tool>(mode));
        if (!row) return QStringLiteral("ToolMode %1 is no tool").arg(mode);
        if (step < 1 || step > MaxSelStep(mode))
            return QStringLiteral("tool %1 with SelStep %2").arg(mode).arg(step);
        if (p.Caption != row->title)
            return QStringLiteral("tool %1 with caption \"%2\"")
                .arg(mode)
                .arg(ToQString(p.Caption));
        if (!p.DialogBut[1].Visible) return QStringLiteral("tool %1 without Cancel").arg(mode);
    }
    // The widgets show what the engine holds.
    if (dialogBox_->title() != ToQString(p.Caption))
        return QStringLiteral("DialogBox shows \"%1\"").arg(dialogBox_->title());
    for (int i = 0; i < 8; ++i) {
        if (panelWidgets_[i]->isHidden() == controls[i]->Visible)
            return QStringLiteral("%1 shown is %2")
                .arg(panelWidgets_[i]->objectName())
                .arg(!panelWidgets_[i]->isHidden());
        if (i >= 6 && panelWidgets_[i]->isEnabled() != controls[i]->Enabled)
            return QStringLiteral("%1 enabled differs").arg(panelWidgets_[i]->objectName());
    }
    for (int i : {3, 5}) {
        const QString shown = static_cast<QLineEdit*>(panelWidgets_[i])->text();
        if (shown.toStdString() != controls[i]->Text)
            return QStringLiteral("%1 shows \"%2\", the engine holds \"%3\"")
                .arg(panelWidgets_[i]->objectName(), shown, ToQString(controls[i]->Text));
    }
    return {};
}

QString Session::Check(const Expect& expect, bool full) {
    if (!expect.failure.isEmpty()) return expect.failure;
    const Engine& e = form_->engine();
    const SketchTables& t = e.tables;
    if (const std::string bad = CheckTableInvariants(t); !bad.empty())
        return QStringLiteral("tables: ") + ToQString(bad);
    // Only points inside the disk and the three kinds of object are ever stored.
    for (Slot i = t.FirstPoint; i != kNone; i = t.NextPoint[i])
        if (!(t.PointX[i] * t.PointX[i] + t.PointY[i] * t.PointY[i] < 1))
            return QStringLiteral("point %1 outside the disk").arg(i);
    for (Slot i = t.FirstObject; i != kNone; i = t.NextObject[i]) {
        const char k = static_cast<char>(t.ObjKind[i]);
        if (k != 'L' && k != 'I' && k != 'C')
            return QStringLiteral("object %1 of kind %2").arg(i).arg(int(k));
        if (!(t.ObjRR[i] > 0) ||
            !std::isfinite(t.ObjXo[i] + t.ObjYo[i] + t.ObjAlpha[i] + t.ObjBeta[i] + t.ObjLength[i]))
            return QStringLiteral("object %1 with a broken circle").arg(i);
    }
    // Selections name live entries only.
    for (int k = 1; k <= 6; ++k)
        if (e.ui.sel.SelPoint[k] != kNone && !t.IsLivePoint(e.ui.sel.SelPoint[k]))
            return QStringLiteral("SelPoint(%1) = %2 is not live").arg(k).arg(e.ui.sel.SelPoint[k]);
    if (e.ui.sel.HoverPoint != kNone && !t.IsLivePoint(e.ui.sel.HoverPoint))
        return QStringLiteral("HoverPoint %1 is not live").arg(e.ui.sel.HoverPoint);
    for (int k = 1; k <= 3; ++k) {
        const Slot o = e.ui.sel.SelObject[k];
        bool live = o == kNone;
        t.ForEachObject([&](Slot i) { live = live || i == o; });
        if (!live) return QStringLiteral("SelObject(%1) = %2 is not live").arg(k).arg(o);
    }
    if (e.ui.sel.InClick) return QStringLiteral("InClick outlives the click");
    if (expect.movedTo) {
        if (const QString bad = CheckHover(*expect.movedTo); !bad.isEmpty()) return bad;
    }
    if (const QString bad = CheckPanel(); !bad.isEmpty()) return bad;

    // The log only grows; File > New empties it.
    const std::string& logNow = e.log.Text;
    if (expect.clearsLog) {
        if (!logNow.empty()) return QStringLiteral("the log survived File > New");
    } else if (logNow.size() < log_.size() || logNow.compare(0, log_.size(), log_) != 0) {
        return QStringLiteral("the log lost text");
    }
    if (!logNow.empty() && !logNow.ends_with(kCrLf))
        return QStringLiteral("the log's last line has no CRLF");
    if (logNow.size() != log_.size()) log_ = logNow;

    // Message boxes: only the program's own texts, each with its own icon.
    QStringList texts;
    for (const MessageCatcher::Seen& m : messages_.seen) {
        texts << m.text;
        const bool known = m.text == kFileError || m.text == kBadName || m.text == kPrinterError ||
                           m.text == kPrinted;
        if (!known) return QStringLiteral("message \"%1\"").arg(m.text);
        const auto icon = m.text == kPrinterError ? QMessageBox::Critical : QMessageBox::NoIcon;
        if (m.icon != icon)
            return QStringLiteral("message \"%1\" with icon %2").arg(m.text).arg(m.icon);
    }
    if (!expect.anyMessage && texts != expect.messages)
        return QStringLiteral("messages [%1], expected [%2]")
            .arg(texts.join(QStringLiteral("; ")), expect.messages.join(QStringLiteral("; ")));
    if (!messages_.strayMenus.isEmpty())
        return QStringLiteral("a context menu opened over ") +
               messages_.strayMenus.join(QStringLiteral(", "));
    if (QApplication::overrideCursor())
        return QStringLiteral("the hourglass stays after the command");

    if (expect.tablesUnchanged && before_ != t) return QStringLiteral("the tables changed");
    if (expect.loaded) {
        if (const QString diff = SketchDifference(*expect.loaded, t); !diff.isEmpty())
            return QStringLiteral("the loaded sketch differs from the saved one: ") + diff;
        if (e.ui.sel.ToolMode != Tool::None || e.ui.sel.UndoPoints != 0 ||
            e.ui.sel.UndoObjects != 0)
            return QStringLiteral("a load left a tool or an undo step");
    }
    if (expect.windowCloses && FileWindowOpen())
        return QStringLiteral("the file window stayed open");
    if (expect.windowStays && !FileWindowOpen()) return QStringLiteral("the file window closed");
    if (!expect.savedPath.isEmpty()) {
        const std::optional<SketchTables> file = ReadSketchFile(expect.savedPath.toStdString());
        if (!file) return QStringLiteral("no sketch saved as %1").arg(expect.savedPath);
        if (const QString diff = SketchDifference(before_, *file); !diff.isEmpty())
            return QStringLiteral("the saved file differs from the sketch: ") + diff;
    }
    if (FileWindowOpen()) {
        const bool save = e.FileMode != 0;
        if (e.FileMode != 0 && e.FileMode != -1)
            return QStringLiteral("FileMode %1").arg(e.FileMode);
        if (FileWindow()->windowTitle() !=
            (save ? QLatin1String("Save File") : QLatin1String("Open File")))
            return QStringLiteral("file window titled \"%1\"").arg(FileWindow()->windowTitle());
        if (FileControl<QLineEdit>("FileNameText")->isHidden() == save)
            return QStringLiteral("file name row in the wrong mode");
    }

    // The window mirrors the engine.
    if (about_->isHidden() == e.layout.CopyrightVisible)
        return QStringLiteral("about panel shown is %1").arg(!about_->isHidden());
    for (const auto& [action, name] : checkItems_)
        if (action->isChecked() != e.MenuChecked(name))
            return QStringLiteral("check mark of %1").arg(ToQString(name));
    const QWidget* s = form_->surface();
    if (std::fabs(e.layout.ScaleWidth - s->width() * 25.4 / s->logicalDpiX()) > 1e-9 ||
        std::fabs(e.layout.ScaleHeight - s->height() * 25.4 / s->logicalDpiY()) > 1e-9)
        return QStringLiteral("the engine's client area is not the surface's");
    if (full) {
        const auto* info = Find<QPlainTextEdit>(form_.get(), "Info");
        if (info->toPlainText() != CrLfToLines(e.log.Text))
            return QStringLiteral("Info does not show the log");
    }
    return {};
}

// Save and load through the engine into the work folder: the same sketch comes back.
QString Session::RoundTrip() {
    Engine& e = E();
    const SketchTables kept = e.tables;
    const std::string logKept = e.log.Text;
    const std::string path = (work_.path() + QStringLiteral("/round.hdk")).toStdString();
    if (!e.SaveSketch(path)) return QStringLiteral("round trip: save failed");
    if (!e.LoadSketch(path)) return QStringLiteral("round trip: load failed");
    form_->Reflect();
    if (const QString diff = SketchDifference(kept, e.tables); !diff.isEmpty())
        return QStringLiteral("round trip: ") + diff;
    if (e.log.Text != logKept) return QStringLiteral("round trip: the log changed");
    if (!messages_.seen.empty()) return QStringLiteral("round trip: a message");
    return {};
}

QString Session::Run() {
    if (!SetUp()) {
        TearDown();
        return QStringLiteral("seed %1: the session could not be set up").arg(seed_);
    }
    QString failure;
    for (event_ = 0; event_ < events_ && failure.isEmpty(); ++event_) {
        messages_.seen.clear();
        messages_.strayMenus.clear();
        Expect expect;
        std::string what;
        const Ev ev = event_ == helpAt_ ? Ev::Help : NextEvent();
        before_ = E().tables;
        const Tool modeBefore = E().ui.sel.ToolMode;
        const std::int16_t undoPoints = E().ui.sel.UndoPoints, undoObjects = E().ui.sel.UndoObjects;
        const bool undoEnabled =
            E().ui.panel.DialogBut[0].Visible && E().ui.panel.DialogBut[0].Enabled;
        // These never touch the sketch, whatever the tool.
        switch (ev) {
            case Ev::Move:
            case Ev::View:
            case Ev::About:
            case Ev::AboutOk:
            case Ev::Type:
            case Ev::Paste:
            case Ev::Resize:
            case Ev::Print:
            case Ev::Help:
            case Ev::OpenWindow:
            case Ev::SaveWindow:
            case Ev::SetDir:
            case Ev::SetBadDir:
            case Ev::TypeName:
            case Ev::FileClick:
            case Ev::FileCancel:
                expect.tablesUnchanged = true;
                break;
            default:
                break;
        }
        if (trace_) qInfo("event %d", event_);
        QElapsedTimer clock;
        clock.start();
        DoEvent(ev, what, expect);
        if (const double ms = clock.nsecsElapsed() / 1e6; ms > slowestMs_) {
            slowestMs_ = ms;
            slowest_ = what;
        }
        if (trace_) qInfo("  %s", what.c_str());
        recent_.push_back(what);
        if (recent_.size() > 12) recent_.pop_front();
        failure = Check(expect, event_ % kInfoCheckEvery == 0);
        if (failure.isEmpty())
            failure = CheckUndo(ev, modeBefore, undoEnabled, undoPoints, undoObjects);
        if (failure.isEmpty()) Count(expect);
        if (failure.isEmpty() && !expect.savedPath.isEmpty()) {
            saved_[expect.savedPath] = before_;
            refused_.removeAll(expect.savedPath);
        }
        if (failure.isEmpty() && event_ % kRoundTripEvery == kRoundTripEvery - 1) {
            messages_.seen.clear();
            failure = RoundTrip();
        }
    }
    if (!failure.isEmpty()) --event_;
    qInfo(
        "seed %llu: %d events; up to %d points and %d objects, a table full after %d events, "
        "%d File > New, %d saves, %d loads, %d undos, %d File Error, %d refused names, "
        "%d prints, %d events on a surface under 40 px (smallest %dx%d); slowest %.1f ms: %s",
        static_cast<unsigned long long>(seed_), event_, stats_.maxPoints, stats_.maxObjects,
        stats_.fullTables, stats_.news, stats_.saves, stats_.loads, stats_.undos,
        stats_.refusedLoads, stats_.badNames, stats_.prints, stats_.tinyResizes,
        stats_.smallest.width(), stats_.smallest.height(), slowestMs_, slowest_.c_str());
    if (!failure.isEmpty()) {
        QString last;
        for (const std::string& r : recent_) last += QStringLiteral("\n    ") + ToQString(r);
        failure = QStringLiteral(
                      "seed %1, event %2: %3\n  last events:%4\n  replay: "
                      "HORODISK_SOAK_SEED=%1 HORODISK_SOAK_EVENTS=%5")
                      .arg(seed_)
                      .arg(event_)
                      .arg(failure, last)
                      .arg(event_ + 1);
    }
    TearDown();
    return failure;
}

}  // namespace

class EnduranceTest : public QObject {
    Q_OBJECT

    MessageCatcher messages;
    bool noPrinter = false;

  private slots:
    void initTestCase() {
        noPrinter = QPrinterInfo::defaultPrinter().isNull();
        if (!noPrinter) qInfo("a default printer is visible: File > Print is left out");
        qApp->installEventFilter(&messages);
        previousHandler = qInstallMessageHandler(QuietHandler);
    }

    void cleanupTestCase() { qInstallMessageHandler(previousHandler); }

    // The checker the sessions rely on sees what it is meant to see.
    void checkerFindsBrokenTables_data() {
        QTest::addColumn<int>("fault");
        QTest::newRow("cycle in the live objects") << 0;
        QTest::newRow("slot on both point lists") << 1;
        QTest::newRow("object on a free point") << 2;
        QTest::newRow("changed label") << 3;
        QTest::newRow("slot 200 handed out") << 4;
    }
    void checkerFindsBrokenTables() {
        QFETCH(int, fault);
        SketchTables t;
        t.Reset();
        const Slot a = t.AppendPoint(0.1, 0.1), b = t.AppendPoint(0.2, -0.1);
        QVERIFY(t.SaveObject(a, b, 1, 0, 0, 0, 0, 1, ObjectKind::Segment));
        QVERIFY(t.SaveObject(b, a, 1, 0, 0, 0, 0, 1, ObjectKind::Circle));
        QCOMPARE(QString::fromStdString(CheckTableInvariants(t)), QString());
        switch (fault) {
            case 0:
                t.NextObject[1] = 2;  // 2 -> 1 -> 2 -> ...
                break;
            case 1:
                t.FreePoint = a;
                break;
            case 2:
                t.UnlinkPoint(b);
                t.PushFreePoint(b);
                break;
            case 3:
                t.PointLabel[b] = {'Z', '9'};
                break;
            case 4:
                t.NextPoint[a] = 200;
                break;
        }
        QVERIFY(!CheckTableInvariants(t).empty());
    }

    void randomSession_data() {
        QTest::addColumn<quint64>("seed");
        QTest::addColumn<int>("events");
        int events = kEventsPerSeed;
        if (qEnvironmentVariableIsSet("HORODISK_SOAK_EVENTS"))
            events = qEnvironmentVariableIntValue("HORODISK_SOAK_EVENTS");
        if (qEnvironmentVariableIsSet("HORODISK_SOAK_SEED")) {
            const quint64 seed = qEnvironmentVariable("HORODISK_SOAK_SEED").toULongLong();
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed << events;
            return;
        }
        for (quint64 seed : kSeeds)
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed << events;
    }
    void randomSession() {
        QFETCH(quint64, seed);
        QFETCH(int, events);
        Session session(seed, events, noPrinter, messages);
        const QString failure = session.Run();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
};

int main(int argc, char** argv) {
    // QtTest's watchdog times a data-driven function as a whole: all seeds together
    // run for minutes. CTest's own timeout still bounds the run.
    if (!qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT"))
        qputenv("QTEST_FUNCTION_TIMEOUT", QByteArrayLiteral("7200000"));
    // No print system: File > Print must then answer "Printer Error", and no queue on
    // this machine receives the random sessions' pages.
    qputenv("CUPS_SERVER", QByteArrayLiteral("/nonexistent/horodisk-soak/cups.sock"));
    QApplication app(argc, argv);
    EnduranceTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "endurance_test.moc"
