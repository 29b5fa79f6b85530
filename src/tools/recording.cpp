// Plotting points and recording objects: the sketch, the log and the picture together.
#include <cmath>

#include "platform/host.h"
#include "platform/number_text.h"
#include "sketch/log.h"
#include "tools/interaction.h"
#include "tools/recompute.h"
#include "view/renderer.h"

namespace horodisk {

Slot Interaction::PlotXY(double& X, double& Y) {
    const Polar polar = ConvertToPolor(X, Y);
    const std::optional<XY> place = PlotPlace(X, Y);
    if (!place) return kNone;
    if (tables.FreePoint == kNone) return kNone;
    X = place->x;
    Y = place->y;
    if (const Slot found = tables.FindPointAt(X, Y); found != kNone) return found;

    const Slot s = tables.AppendPoint(X, Y);
    construction.Set({Table::Point, s}, Recipe::Free(X, Y));
    ++sel.UndoPoints;
    log.Line("Plot " + tables.Label(s) + "     r=" + Format(polar.dist, "0.00") +
             ", a=" + Format(Degrees(polar.angle), "###0") + "\u00B0");
    view.DrawNewPoint(s);
    return s;
}

Slot Interaction::PlotWith(double& X, double& Y, const Recipe& recipe) {
    const int before = tables.CountPoints();
    const Slot s = PlotXY(X, Y);
    if (s != kNone && tables.CountPoints() != before) construction.Set({Table::Point, s}, recipe);
    return s;
}

void Interaction::SaveObject(const StoredObject& o) {
    if (tables.SaveObject(o)) ++sel.UndoObjects;
}

bool Interaction::Record(const StoredObject& o) {
    switch (o.kind) {
        case ObjectKind::InfiniteLine:
            return Record(o, Recipe::InfiniteLine(o.p1, o.p2));
        case ObjectKind::Circle:
            return Record(o, Recipe::Circle(o.p1, o.p2));
        default:
            return Record(o, Recipe::Segment(o.p1, o.p2));
    }
}

bool Interaction::Record(const StoredObject& o, const Recipe& recipe) {
    // An object the full table cannot keep would show on screen and in the log but be
    // lost on the next redraw or save.
    if (!tables.CanKeepObject(o.p1, o.p2, o.kind)) {
        host.Beep();
        return false;
    }
    view.SetObjectColor(o.length);
    if (o.IsCircle()) {
        view.DrawCircle(o.xo, o.yo, o.rr);
    } else {
        view.DrawArc(o.xo, o.yo, o.rr, o.alpha, o.beta);
    }
    const int before = tables.CountObjects();
    SaveObject(o);
    if (tables.CountObjects() != before) {
        // The new object is the head of the live list.
        construction.Set({Table::Object, tables.FirstObject}, recipe);
    }
    return true;
}

}  // namespace horodisk
