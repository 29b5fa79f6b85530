// Plotting points and recording objects: the sketch, the log and the picture together.
#include <cmath>

#include "platform/host.h"
#include "platform/number_text.h"
#include "sketch/log.h"
#include "tools/interaction.h"
#include "view/renderer.h"

namespace horodisk {

Slot Interaction::PlotXY(double& X, double& Y) {
    const Polar polar = ConvertToPolor(X, Y);
    if (polar.dist > 15 || polar.dist < 0) return kNone;
    if (tables.FreePoint == kNone) return kNone;
    // No point is ever stored exactly at the centre.
    if (std::fabs(X) < 0.0001 && std::fabs(Y) < 0.0001) X = 0.0001;
    if (const Slot found = tables.FindPointAt(X, Y); found != kNone) return found;

    const Slot s = tables.AppendPoint(X, Y);
    ++sel.UndoPoints;
    log.Line("Plot " + tables.Label(s) + "     r=" + Format(polar.dist, "0.00") +
             ", a=" + Format(Degrees(polar.angle), "###0") + "\u00B0");
    view.DrawNewPoint(s);
    return s;
}

void Interaction::SaveObject(const StoredObject& o) {
    if (tables.SaveObject(o)) ++sel.UndoObjects;
}

bool Interaction::Record(const StoredObject& o) {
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
    SaveObject(o);
    return true;
}

}  // namespace horodisk
