// Drag Point: a free point follows the pointer while the button is down, and every point,
// object and measurement built on it follows, recomputed in construction order.
#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "geometry/coordinates.h"
#include "platform/number_text.h"
#include "sketch/log.h"
#include "tools/construct.h"
#include "tools/interaction.h"
#include "tools/recompute.h"
#include "tools/tools.h"
#include "view/renderer.h"

namespace horodisk {

namespace {

bool IsFree(const Recipe* r) {
    // A point without a recipe is one of an older sketch: fixed where it is, yet free.
    return !r || r->kind == RecipeKind::Free || r->kind == RecipeKind::Typed;
}

std::string TrimmedLabel(const SketchTables& t, Slot s) {
    std::string label = t.Label(s);
    while (!label.empty() && label.back() == ' ') label.pop_back();
    return label;
}

// "r=2.00, a=0°", as the Plot line gives a point's place.
std::string PolarText(XY p) {
    const Polar polar = ConvertToPolor(p.x, p.y);
    return "r=" + Format(polar.dist, "0.00") + ", a=" + Format(Degrees(polar.angle), "###0") +
           "\u00B0";
}

bool UsesAny(const Recipe& m, const std::vector<Slot>& points) {
    for (const Slot p : m.parents)
        if (p != kNone && std::find(points.begin(), points.end(), p) != points.end()) return true;
    return false;
}

// The lines the release logs for the held point where it is now.
std::vector<std::string> ReleaseLines(Interaction& ui) {
    const SketchTables& t = ui.Tables();
    const Slot s = ui.drag.point;
    std::vector<std::string> lines{"Move " + t.Label(s) + "     " + PolarText(t.PointAt(s))};
    for (const std::size_t k : ui.drag.measures)
        for (std::string& line : MeasurementLines(ui.Recipes().Measurements()[k], t))
            lines.push_back(std::move(line));
    return lines;
}

// The held point's place and the measurements that follow it, as they are now.
void ShowDrag(Interaction& ui) {
    const SketchTables& t = ui.Tables();
    PanelState& panel = ui.panel;
    const Slot s = ui.drag.point;
    panel.DialogLab[1].Text = TrimmedLabel(t, s) + "   " + PolarText(t.PointAt(s));
    const std::vector<std::string> lines = ReleaseLines(ui);
    std::string values, tail;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        if (k > 0) values += (k > 1 ? "\r\n" : "") + lines[k];
        tail += lines[k] + "\r\n";
    }
    panel.DialogLab[2].Text = values;
    ui.drag.logTail = tail;
}

}  // namespace

void DragPointPress(Interaction& ui) {
    ui.drag = {};
    if (ui.sel.MouseDist < 0) return;
    const Slot s = ui.PointUnderPointer();
    if (s == kNone) return;
    const SketchTables& t = ui.Tables();
    const Construction& c = ui.Recipes();
    if (!IsFree(c.Find({Table::Point, s}))) {
        ui.panel.DialogLab[1].Text = TrimmedLabel(t, s) + " is built from other points.";
        ui.panel.DialogLab[2].Text = "";
        return;
    }
    // The held point moves unmarked, as everything built on it does.
    ui.UnHighlightAll();
    DragState& d = ui.drag;
    d.point = s;
    d.order = c.Dependants({Table::Point, s});
    d.moved.push_back(s);
    for (const SlotRef r : d.order)
        if (r.table == Table::Point) d.moved.push_back(r.slot);
    const std::vector<Recipe>& measures = c.Measurements();
    for (std::size_t k = 0; k < measures.size(); ++k)
        if (UsesAny(measures[k], d.moved)) d.measures.push_back(k);
    ShowDrag(ui);
}

void DragPointMove(Interaction& ui) {
    DragState& d = ui.drag;
    if (d.point == kNone) {
        ui.SelectPoint(false);
        return;
    }
    // Outside the disk the point waits where it is.
    if (ui.sel.MouseDist < 0) return;
    const std::optional<XY> place = PlotPlace(ui.sel.MouseX, ui.sel.MouseY);
    SketchTables& tables = ui.Tables();
    if (!place || (place->x == tables.PointX[d.point] && place->y == tables.PointY[d.point]))
        return;
    SketchTables trial = tables;
    trial.PointX[d.point] = place->x;
    trial.PointY[d.point] = place->y;
    // Where any part of the construction would not exist, the point stops at the last
    // place where all of it does.
    // The lines built on the point leave the geodesics a motion gave them: their points
    // move, so the rule that drew them by hand builds them again.
    std::optional<Construction> dropped;
    for (const SlotRef r : d.order) {
        const Recipe* recipe = ui.Recipes().Find(r);
        if (r.table != Table::Object || !recipe || !recipe->geodesic) continue;
        if (!dropped) dropped = ui.Recipes();
        Recipe plain = *recipe;
        plain.geodesic.reset();
        dropped->Replace(r, plain);
    }
    if (!RunRecipes(trial, dropped ? *dropped : ui.Recipes(), d.order, d.moved)) return;
    tables = trial;
    if (dropped) ui.Recipes() = std::move(*dropped);
    ui.Recipes().Replace({Table::Point, d.point}, Recipe::Free(place->x, place->y));
    d.hasMoved = true;
    ui.View().ReDrawEverything();
    ShowDrag(ui);
}

void DragPointRelease(Interaction& ui) {
    // The lines shown after the log while the point was held become the log's own.
    std::vector<std::string> lines;
    if (ui.drag.point != kNone && ui.drag.hasMoved) lines = ReleaseLines(ui);
    ui.drag = {};
    for (const std::string& line : lines) ui.Log().Line(line);
}

void DragPointClick(Interaction&) {}

}  // namespace horodisk
