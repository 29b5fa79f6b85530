// The checks every event gets: the sketch, the tool state, the panel, the log, the
// messages and what the window mirrors; the undo rule; the periodic round trip.
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <algorithm>
#include <cmath>
#include <iterator>

#include "../../engine/support/table_invariants.h"
#include "../window_test_support.h"
#include "qt/qt_colors.h"
#include "session.h"
#include "sketch_compare.h"
#include "tools/tool_table.h"

namespace horodisk::soak {

using test::CheckTableInvariants;
using test::Find;

QString Session::Check(const Event& ev, bool full) {
    const Expect& expect = ev.expect;
    if (!expect.failure.isEmpty()) return expect.failure;
    const Engine& e = form_->engine();
    const SketchTables& t = e.tables();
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
        if (e.ui().sel.SelPoint[k] != kNone && !t.IsLivePoint(e.ui().sel.SelPoint[k]))
            return QStringLiteral("SelPoint(%1) = %2 is not live")
                .arg(k)
                .arg(e.ui().sel.SelPoint[k]);
    if (e.ui().sel.HoverPoint != kNone && !t.IsLivePoint(e.ui().sel.HoverPoint))
        return QStringLiteral("HoverPoint %1 is not live").arg(e.ui().sel.HoverPoint);
    for (int k = 1; k <= 3; ++k) {
        const Slot o = e.ui().sel.SelObject[k];
        bool live = o == kNone;
        t.ForEachObject([&](Slot i) { live = live || i == o; });
        if (!live) return QStringLiteral("SelObject(%1) = %2 is not live").arg(k).arg(o);
    }
    if (e.ui().sel.InClick) return QStringLiteral("InClick outlives the click");
    if (const QString bad = CheckPanel(); !bad.isEmpty()) return bad;

    // The log only grows (File > New, which empties it, checks that itself; a loaded
    // sketch brings its own log).
    const std::string& logNow = e.log().Text();
    if (!ev.Has(kClearsLog) && !ev.expect.loaded && !ev.expect.anyMessage &&
        (logNow.size() < log_.size() || logNow.compare(0, log_.size(), log_) != 0))
        return QStringLiteral("the log lost text");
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
    if (FileWindowOpen()) {
        const bool save = e.fileMode() == FileMode::Save;
        if (e.fileMode() != FileMode::Open && !save)
            return QStringLiteral("FileMode %1").arg(static_cast<int>(e.fileMode()));
        if (FileWindow()->windowTitle() !=
            (save ? QLatin1String("Save File") : QLatin1String("Open File")))
            return QStringLiteral("file window titled \"%1\"").arg(FileWindow()->windowTitle());
        if (FileControl<QLineEdit>("FileNameText")->isHidden() == save)
            return QStringLiteral("file name row in the wrong mode");
    }

    // The window mirrors the engine.
    if (about_->isHidden() == e.layout().CopyrightVisible)
        return QStringLiteral("about panel shown is %1").arg(!about_->isHidden());
    for (const auto& [action, name] : checkItems_)
        if (action->isChecked() != e.MenuChecked(name))
            return QStringLiteral("check mark of %1").arg(ToQString(name));
    const QWidget* s = form_->surface();
    if (std::fabs(e.layout().ScaleWidth - s->width() * 25.4 / s->logicalDpiX()) > 1e-9 ||
        std::fabs(e.layout().ScaleHeight - s->height() * 25.4 / s->logicalDpiY()) > 1e-9)
        return QStringLiteral("the engine's client area is not the surface's");
    if (full) {
        const auto* info = Find<QPlainTextEdit>(form_.get(), "Info");
        if (info->toPlainText() != CrLfToLines(e.log().Text()))
            return QStringLiteral("Info does not show the log");
    }
    return {};
}

QString Session::CheckPanel() {
    const Engine& e = form_->engine();
    const int mode = static_cast<int>(e.ui().sel.ToolMode), step = e.ui().sel.SelStep;
    const PanelState& p = e.ui().panel;
    const PanelControl* controls[] = {&p.DialogLab[0],  &p.DialogLab[1],  &p.DialogLab[2],
                                      &p.DialogText[0], &p.DialogText[1], &p.DialogText[2],
                                      &p.DialogBut[0],  &p.DialogBut[1]};
    if (mode == 0) {
        if (step != 0) return QStringLiteral("idle with SelStep %1").arg(step);
        if (!p.Caption.empty()) return QStringLiteral("idle with a panel caption");
        for (int i = 0; i < 8; ++i)
            if (controls[i]->Visible)
                return QStringLiteral("idle with %1 shown").arg(panelWidgets[i]->objectName());
    } else {
        const ToolRow* row = FindTool(static_cast<Tool>(mode));
        if (!row) return QStringLiteral("ToolMode %1 is no tool").arg(mode);
        // The largest step a tool waits at comes from what its row says it picks.
        if (step < 1 || step > row->picks.MaxStep())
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
        if (panelWidgets[i]->isHidden() == controls[i]->Visible)
            return QStringLiteral("%1 shown is %2")
                .arg(panelWidgets[i]->objectName())
                .arg(!panelWidgets[i]->isHidden());
        if (i >= 6 && panelWidgets[i]->isEnabled() != controls[i]->Enabled)
            return QStringLiteral("%1 enabled differs").arg(panelWidgets[i]->objectName());
    }
    for (int i : {3, 5}) {
        const QString shown = static_cast<QLineEdit*>(panelWidgets[i])->text();
        if (shown.toStdString() != controls[i]->Text)
            return QStringLiteral("%1 shows \"%2\", the engine holds \"%3\"")
                .arg(panelWidgets[i]->objectName(), shown, ToQString(controls[i]->Text));
    }
    return {};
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
    if (std::find(std::begin(kHovering), std::end(kHovering), e.ui().sel.ToolMode) ==
        std::end(kHovering))
        return {};
    if (!e.view().dc.HasDisk() || s->childAt(px)) return {};  // another control took the move
    const double x = e.view().dc.FNxscr(px.x() * 25.4 / s->logicalDpiX());
    const double y = e.view().dc.FNyscr(px.y() * 25.4 / s->logicalDpiY());
    if (e.ui().sel.MouseX != x || e.ui().sel.MouseY != y)
        return QStringLiteral("the pointer is at (%1, %2), the engine has (%3, %4)")
            .arg(x)
            .arg(y)
            .arg(e.ui().sel.MouseX)
            .arg(e.ui().sel.MouseY);
    const double r = std::hypot(x, y);
    const double dist = r < 1 ? std::log((1 + r) / (1 - r)) : -1;
    if (std::fabs(dist - 8.5) < 1e-9 || (r < 1 && 1 - r < 1e-12)) return {};  // too close to call
    const double want = dist > 8.5 ? -1 : dist;
    if (std::fabs(e.ui().sel.MouseDist - want) > 1e-9 * std::max(1.0, want))
        return QStringLiteral("MouseDist %1 at radius %2")
            .arg(e.ui().sel.MouseDist)
            .arg(r, 0, 'g', 17);
    if (want < 0) return {};
    Slot under = kNone;
    for (Slot i = e.tables().FirstPoint; i != kNone && under == kNone; i = e.tables().NextPoint[i])
        if (std::fabs(x - e.tables().PointX[i]) < 0.015 &&
            std::fabs(y - e.tables().PointY[i]) < 0.015)
            under = i;
    if (e.ui().sel.HoverPoint != under)
        return QStringLiteral("HoverPoint %1, the point under the pointer is %2")
            .arg(e.ui().sel.HoverPoint)
            .arg(under);
    return {};
}

// Undo gives back exactly what the last delete step took, and nothing once a new
// step has begun.
QString Session::CheckUndo(const Event& ev, const UndoBefore& was) {
    const Engine& e = form_->engine();
    const bool deleting = was.mode == Tool::DeletePoint || was.mode == Tool::DeleteObject;
    const bool sameTool = e.ui().sel.ToolMode == was.mode && !ev.Has(kStartsTool);
    const bool changed = before_ != e.tables();
    const bool undone = deleting && sameTool && was.enabled && !e.ui().panel.DialogBut[0].Enabled;
    if (undone) {
        const bool valid = undoValid_ && was.points == undoPoints_ && was.objects == undoObjects_;
        undoValid_ = false;
        if (valid) ++stats_.undos;
        if (valid && !SameLiveEntries(undoBase_, e.tables()))
            return QStringLiteral("Undo did not bring back what the delete took");
        if (was.points == 0 && was.objects == 0 && changed)
            return QStringLiteral("Undo with nothing to undo changed the sketch");
        return {};
    }
    if (!changed) return {};
    // One click that deleted: a double-click's second click may already have begun
    // a new step, which clears the counters.
    const int sizeBefore = before_.CountPoints() + before_.CountObjects();
    if (deleting && sameTool && ev.Has(kOneClick) &&
        e.ui().sel.UndoPoints + e.ui().sel.UndoObjects > 0 &&
        e.tables().CountPoints() + e.tables().CountObjects() < sizeBefore) {
        undoBase_ = before_;
        undoValid_ = true;
        undoPoints_ = e.ui().sel.UndoPoints;
        undoObjects_ = e.ui().sel.UndoObjects;
    } else {
        undoValid_ = false;
    }
    return {};
}

// After the event's checks: the whole picture on the surface against a fresh full redraw
// of the same sketch with the same marks, pixel for pixel.
QString Session::CheckWholePicture() {
    QElapsedTimer clock;
    clock.start();
    const QString mismatch = test::PictureMismatch(*form_);
    ++pictureChecks_;
    pictureNs_ += clock.nsecsElapsed();
    if (mismatch.isEmpty()) return {};
    return QStringLiteral("the picture is not what a full redraw draws: ") + mismatch;
}

// Where the history stands now holds these tables: a step made anew drops the positions
// that could have been redone; a fresh history (New, Open) or a full one starts again.
void Session::TrackHistory(const Event& ev) {
    const History& h = E().history();
    if (h.Steps().empty() || h.Steps().size() >= History::kMaxSteps) atStep.clear();
    if (ev.expect.historyMove != 0) return;
    if (h.Position() != stepBefore) atStep.erase(atStep.upper_bound(stepBefore), atStep.end());
    atStep[h.Position()] = E().tables();
}

// Save and load through the engine into the work folder: the same sketch comes back.
QString Session::RoundTrip() {
    Engine& e = E();
    const SketchTables kept = e.tables();
    const std::string logKept = e.log().Text();
    const std::string path = (work_.path() + QStringLiteral("/round.hdk")).toStdString();
    if (!e.SaveSketch(path)) return QStringLiteral("round trip: save failed");
    if (!e.LoadSketch(path)) return QStringLiteral("round trip: load failed");
    form_->Reflect();
    if (const QString diff = SketchDifference(kept, e.tables()); !diff.isEmpty())
        return QStringLiteral("round trip: ") + diff;
    if (e.log().Text() != logKept) return QStringLiteral("round trip: the log changed");
    atStep = {{0, e.tables()}};  // the load starts a fresh history
    if (!messages_.seen.empty()) return QStringLiteral("round trip: a message");
    return {};
}

}  // namespace horodisk::soak
