#include "session.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QtTest>
#include <algorithm>

#include "../window_test_support.h"
#include "engine/menu_tree.h"
#include "geometry/distance.h"
#include "geometry/geodesic.h"
#include "qt/qt_colors.h"
#include "sketch/sketch_file.h"

namespace horodisk::soak {

using test::Find;
using test::ShownWindow;

bool Session::SetUp() {
    if (!work_.isValid()) return false;
    startDir = QDir::cleanPath(work_.path() + QStringLiteral("/start"));
    saveDir = QDir::cleanPath(work_.path() + QStringLiteral("/sketches"));
    subDir = QDir::cleanPath(saveDir + QStringLiteral("/more \u00e9\u03a9"));
    if (!QDir().mkpath(startDir) || !QDir().mkpath(subDir)) return false;
    // New file windows start in the current directory: keep them inside the work folder.
    if (!QDir::setCurrent(startDir)) return false;
    startDir = QDir::currentPath();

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
        const QString path = saveDir + QLatin1Char('/') + name;
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) return false;
        refused << path;
    }
    if (ReadSketchText(loop.toStdString()) || ReadSketchText(cut.toStdString())) return false;
    // A sketch with a name the save rule would refuse, as another program may leave one.
    {
        const XY p = t.PointAt(1), q = t.PointAt(2);
        const Geodesic g = FindLine(p, q);
        const ArcAngles a = FindAlphaBeta(p, q, g.xo, g.yo);
        t.SaveObject(
            {1, 2, g.rr, g.xo, g.yo, a.alpha, a.beta, FindDistance(p, q), ObjectKind::Segment});
    }
    const QString foreign = subDir + QStringLiteral("/\u03a9mega \u00fc.hdk");
    if (!WriteSketchFile(t, foreign.toStdString())) return false;
    saved[foreign] = t;

    form_ = ShownWindow();
    if (!form_) return false;
    designClient = form_->surface()->size();
    for (const MenuEntry& m : MenuTree()) {
        if (m.kind != MenuEntry::Item && m.kind != MenuEntry::CheckItem) continue;
        if (m.pageOnly) continue;  // File > Copy Link: not in the desktop's menus
        auto* a = Find<QAction>(form_.get(), m.name);
        if (!a) return false;
        if (m.kind == MenuEntry::CheckItem) checkItems_.emplace_back(a, m.name);
        const std::string name = m.name;
        // Exit ends the program; printing and help have events of their own, and the
        // picture export waits in its file dialog.
        if (name != "MenuExit" && name != "MenuPrint" && name != "mnuHelpContents" &&
            name != "MenuExport")
            commands.push_back(a);
    }
    const char* const names[] = {"DialogLab(0)",  "DialogLab(1)",  "DialogLab(2)", "DialogText(0)",
                                 "DialogText(1)", "DialogText(2)", "DialogBut(0)", "DialogBut(1)"};
    for (int i = 0; i < 8; ++i)
        if (!(panelWidgets[i] = Find<QWidget>(form_.get(), names[i]))) return false;
    dialogBox_ = Find<QGroupBox>(form_.get(), "DialogBox");
    about_ = Find<QWidget>(form_.get(), "CopyrightFrame(0)");
    if (!dialogBox_ || !about_) return false;
    log_ = E().log().Text();
    trace_ = qEnvironmentVariableIntValue("HORODISK_SOAK_TRACE") != 0;
    if (qEnvironmentVariableIsSet("HORODISK_SOAK_PICTURE_EVERY"))
        pictureEvery_ = qEnvironmentVariableIntValue("HORODISK_SOAK_PICTURE_EVERY");
    if (!(burstClick_ = FindEvent("move and click"))) return false;
    // The kOnce rows (help opens a window of its own: once in a while is enough). Drawn
    // apart from the events, so that a replay with fewer events runs the same ones.
    std::mt19937_64 once(seed_ ^ 0x9e3779b97f4a7c15ull);
    for (const EventKind& kind : EventTable())
        if (kind.traits & kOnce)
            once_.emplace(static_cast<int>(once() % (2 * kEventsPerSeed)), &kind);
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

Screen Session::OnScreen() const {
    Screen now;
    now.panelOk = panelWidgets[6]->isVisible() && panelWidgets[6]->isEnabled();
    now.panelCancel = panelWidgets[7]->isVisible();
    now.typing = panelWidgets[3]->isVisible() || panelWidgets[5]->isVisible();
    now.fileWindow = FileWindowOpen();
    now.about = about_->isVisible();
    // A window a few millimetres small gets its size back soon.
    now.tiny = form_->surface()->height() < 40 || form_->surface()->width() < 40;
    now.mayPrint = mayPrint_;
    return now;
}

const EventKind& Session::NextKind() {
    if (const auto at = once_.find(event_); at != once_.end()) return *at->second;
    if (burstLeft > 0) {
        --burstLeft;
        return *burstClick_;
    }
    const Screen now = OnScreen();
    const std::span<const EventKind> table = EventTable();
    std::vector<double> weights;
    for (const EventKind& kind : table)
        weights.push_back(kind.traits & kOnce ? 0.0 : kind.weight(now));
    std::discrete_distribution<int> pick(weights.begin(), weights.end());
    return table[pick(rng_)];
}

void Session::Count(const Event& ev) {
    const SketchTables& t = E().tables();
    stats_.maxPoints = std::max(stats_.maxPoints, t.CountPoints());
    stats_.maxObjects = std::max(stats_.maxObjects, t.CountObjects());
    if (t.FreePoint == kNone || t.FreeObject == kNone) ++stats_.fullTables;
    if (!ev.expect.savedPath.isEmpty()) ++stats_.saves;
    if (ev.expect.loaded) ++stats_.loads;
    if (ev.Has(kClearsLog)) ++stats_.news;
    for (const QString& m : ev.expect.messages) {
        if (m == kFileError) ++stats_.refusedLoads;
        if (m == kBadName) ++stats_.badNames;
        if (m == kPrinterError) ++stats_.prints;
    }
    const QSize size = form_->surface()->size();
    if (size.height() < 40) ++stats_.tinyResizes;
    stats_.smallest = stats_.smallest.isEmpty() ? size : stats_.smallest.boundedTo(size);
}

// Event number event_: draw it, run it, check what it left.
QString Session::RunOne() {
    messages_.seen.clear();
    messages_.strayMenus.clear();
    Event ev;
    ev.kind = &NextKind();
    ev.expect.tablesUnchanged = ev.Has(kKeepsSketch);
    before_ = E().tables();
    stepBefore = E().history().Position();
    const UndoBefore undo{
        E().ui().sel.ToolMode,
        E().ui().panel.DialogBut[0].Visible && E().ui().panel.DialogBut[0].Enabled,
        E().ui().sel.UndoPoints, E().ui().sel.UndoObjects};
    if (trace_) qInfo("event %d: %s", event_, ev.kind->name);
    QElapsedTimer clock;
    clock.start();
    ev.kind->run(*this, ev);
    Pump();
    if (const double ms = clock.nsecsElapsed() / 1e6; ms > slowestMs_) {
        slowestMs_ = ms;
        slowest_ = ev.what;
    }
    // A point on its way to the centre (Bring Point to Centre) would arrive on the window's
    // timer during the events after the click: the journey is the click's, so it ends here
    // through the entry point its frames use.
    if (E().ui().plane.centring != kNone) {
        form_->engine().Form_Frame(0);
        form_->engine().Form_Frame(1e9);
        form_->Reflect();
    }
    if (trace_) qInfo("  %s", ev.what.c_str());
    recent_.push_back(ev.what);
    if (recent_.size() > 12) recent_.pop_front();

    if (QString bad = Check(ev, event_ % kInfoCheckEvery == 0); !bad.isEmpty()) return bad;
    if (ev.kind->check)
        if (QString bad = ev.kind->check(*this, ev); !bad.isEmpty()) return bad;
    if (QString bad = CheckUndo(ev, undo); !bad.isEmpty()) return bad;
    TrackHistory(ev);
    Count(ev);
    if (!ev.expect.savedPath.isEmpty()) {
        saved[ev.expect.savedPath] = before_;
        refused.removeAll(ev.expect.savedPath);
    }
    if (pictureEvery_ > 0 &&
        (event_ < kPictureCheckAll || event_ % pictureEvery_ == pictureEvery_ - 1))
        if (QString bad = CheckWholePicture(); !bad.isEmpty()) return bad;
    if (event_ % kRoundTripEvery == kRoundTripEvery - 1) {
        messages_.seen.clear();
        return RoundTrip();
    }
    return {};
}

QString Session::Run() {
    if (!SetUp()) {
        TearDown();
        return QStringLiteral("seed %1: the session could not be set up").arg(seed_);
    }
    QString failure;
    for (event_ = 0; event_ < events_ && failure.isEmpty(); ++event_) failure = RunOne();
    if (!failure.isEmpty()) --event_;
    qInfo(
        "seed %llu: %d events; up to %d points and %d objects, a table full after %d events, "
        "%d File > New, %d saves, %d loads, %d undos, %d File Error, %d refused names, "
        "%d prints, %d events on a surface under 40 px (smallest %dx%d); slowest %.1f ms: %s; "
        "%d steps undone, %d redone (%d compared with the sketch seen there)",
        static_cast<unsigned long long>(seed_), event_, stats_.maxPoints, stats_.maxObjects,
        stats_.fullTables, stats_.news, stats_.saves, stats_.loads, stats_.undos,
        stats_.refusedLoads, stats_.badNames, stats_.prints, stats_.tinyResizes,
        stats_.smallest.width(), stats_.smallest.height(), slowestMs_, slowest_.c_str(),
        stats.historyUndos, stats.historyRedos, stats.historyCompared);
    qInfo("seed %llu: %d whole-picture comparisons, %.2f ms each",
          static_cast<unsigned long long>(seed_), pictureChecks_,
          pictureChecks_ ? pictureNs_ / 1e6 / pictureChecks_ : 0.0);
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

}  // namespace horodisk::soak
