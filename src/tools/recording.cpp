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

void Interaction::SaveObject(Slot p1, Slot p2, double rr, double xo, double yo, double alpha,
                             double beta, double length, ObjectKind kind) {
    if (tables.SaveObject(p1, p2, rr, xo, yo, alpha, beta, length, kind)) ++sel.UndoObjects;
}

bool Interaction::DrawAndRecordLine(Slot p1, Slot p2, double rr, double xo, double yo, double alpha,
                                    double beta, double length, ObjectKind kind) {
    // An object the full table cannot keep would show on screen and in the log but be
    // lost on the next redraw or save; an equal live object is fine to draw again.
    if (!tables.CanKeepObject(p1, p2, kind)) {
        host.Beep();
        return false;
    }
    view.SetObjectColor(length);
    view.DrawArc(xo, yo, rr, alpha, beta);  // orders alpha <= beta, as stored
    SaveObject(p1, p2, rr, xo, yo, alpha, beta, length, kind);
    return true;
}

}  // namespace horodisk
