// Move the Plane and Bring Point to Centre: the whole sketch moved by an isometry of the
// disk, so that every length, angle and area stays what it was. Each motion maps the
// sketch as it was when it began, and ends in one place (the release, the last frame),
// with one log line.
#include <string>

#include "platform/host.h"
#include "platform/portable_math.h"
#include "sketch/log.h"
#include "tools/interaction.h"
#include "tools/plane.h"
#include "tools/tools.h"
#include "view/renderer.h"

namespace horodisk {

namespace {

// Where Bring Point to Centre takes its point: where PlotXY stores the centre.
constexpr XY kCentrePlace{0.0001, 0};

std::string TrimmedLabel(const SketchTables& t, Slot s) {
    std::string label = t.Label(s);
    while (!label.empty() && label.back() == ' ') label.pop_back();
    return label;
}

void Begin(Interaction& ui) {
    PlaneState& p = ui.plane;
    ui.UnHighlightAll();
    p.tables = ui.Tables();
    p.recipes = ui.Recipes();
    p.hasMoved = false;
}

// The sketch as it began, moved by f; false (the sketch stays) where it cannot go.
bool Show(Interaction& ui, const Isometry& f, Slot fixed = kNone, XY fixedAt = {}) {
    PlaneState& p = ui.plane;
    if (!MoveWholePlane(p.tables, p.recipes, f, ui.Tables(), ui.Recipes(), fixed, fixedAt))
        return false;
    p.hasMoved = true;
    ui.View().ReDrawEverything();
    return true;
}

void EndCentring(Interaction& ui) {
    PlaneState& p = ui.plane;
    const Slot s = p.centring;
    const bool moved = p.hasMoved && (ui.Tables().PointX[s] != p.tables.PointX[s] ||
                                      ui.Tables().PointY[s] != p.tables.PointY[s]);
    p = {};
    if (moved) ui.Log().Line("Centre on " + TrimmedLabel(ui.Tables(), s));
}

}  // namespace

void MovePlanePress(Interaction& ui, bool rotate) {
    ui.plane = {};
    if (ui.sel.MouseDist < 0) return;
    Begin(ui);
    ui.plane.held = true;
    ui.plane.rotate = rotate;
    ui.plane.pressed = {ui.sel.MouseX, ui.sel.MouseY};
}

void MovePlaneMove(Interaction& ui) {
    const PlaneState& p = ui.plane;
    // Outside the disk the plane waits where it is.
    if (!p.held || ui.sel.MouseDist < 0) return;
    const XY q{ui.sel.MouseX, ui.sel.MouseY};
    const Isometry f =
        p.rotate
            ? Isometry::Rotation(pmath::atan2(q.y, q.x) - pmath::atan2(p.pressed.y, p.pressed.x))
            : Isometry::Translation(p.pressed, q);
    Show(ui, f);
}

void MovePlaneRelease(Interaction& ui) {
    const bool moved = ui.plane.held && ui.plane.hasMoved;
    ui.plane = {};
    if (moved) ui.Log().Line("Move the plane");
}

void CentrePointClick(Interaction& ui) {
    if (ui.plane.centring != kNone) return;  // one journey at a time
    const Slot s = ui.PointUnderPointer();
    if (s == kNone) return;
    Begin(ui);
    ui.plane.centring = s;
    ui.WindowHost().RequestFrame();
}

void PlaneFrame(Interaction& ui, double ms) {
    PlaneState& p = ui.plane;
    if (p.centring == kNone) return;
    if (p.startMs < 0 || ms < p.startMs) p.startMs = ms;
    const double s = (ms - p.startMs) / kCentringMs;
    const XY from = p.tables.PointAt(p.centring);
    if (s >= 1) {
        // The last frame is the isometry that takes the point to the centre's place, not
        // the animation's last step towards it.
        Show(ui, Isometry::Translation(from, kCentrePlace), p.centring, kCentrePlace);
        EndCentring(ui);
        return;
    }
    // A point that would leave PlotXY's limit stops the journey where it is.
    if (s > 0 && !Show(ui, Isometry::TranslationPart(from, kCentrePlace, s))) {
        EndCentring(ui);
        return;
    }
    ui.WindowHost().RequestFrame();
}

void FinishPlaneMotion(Interaction& ui) {
    if (ui.plane.centring == kNone) return;
    if (ui.plane.startMs < 0) ui.plane.startMs = 0;
    PlaneFrame(ui, ui.plane.startMs + kCentringMs);
}

}  // namespace horodisk
