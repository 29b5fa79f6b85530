/*
 * Empties the sketch and stores new points and objects in it, with the undo counts raised only for
 * what was really added.
 */
#include <cmath>

#include "engine/engine.h"
#include "platform/number_text.h"
#include "platform/surface.h"

namespace horodisk {

void Engine::ClearAll() {
    sel.UndoPoints = 0;
    sel.UndoObjects = 0;
    colors.ColorBlack = RGB(0, 0, 0);
    colors.ColorWhite = RGB(255, 255, 255);
    colors.ColorGrey = RGB(192, 192, 192);
    surface_.Clear();
    tables.Reset();
    log.Clear();
    sel.SelPoint.fill(kNone);
    sel.SelStep = 0;
    sel.HoverPoint = kNone;
    sel.SelObject.fill(kNone);
    // Comes after the colours are set, because the labels take ColorBlack and ColorGrey from
    // there.
    ClearDialog();
}

Slot Engine::PlotXY(double& X, double& Y) {
    const Polar polar = ConvertToPolor(X, Y);
    if (polar.dist > 15 || polar.dist < 0) return kNone;
    if (tables.FreePoint == kNone) return kNone;
    // No point is ever stored exactly at the centre.
    if (std::fabs(X) < 0.0001 && std::fabs(Y) < 0.0001) X = 0.0001;
    // Searched after the nudge: a second plot at (0, 0) looks for (0.0001, 0), where the first was
    // stored, and returns that point without raising UndoPoints.
    if (const Slot found = tables.FindPointAt(X, Y); found != kNone) return found;

    const Slot s = tables.AppendPoint(X, Y);
    ++sel.UndoPoints;
    log.Line("Plot " + tables.Label(s) + "     r=" + Format(polar.dist, "0.00") +
             ", a=" + Format(Degrees(polar.angle), "###0") + "\u00B0");
    DisplayPoint(s, colors.ForegroundColor, view.ShowLabels, false);
    return s;
}

void Engine::SaveObject(Slot p1, Slot p2, double rr, double xo, double yo, double alpha,
                        double beta, double length, char kind) {
    if (tables.SaveObject(p1, p2, rr, xo, yo, alpha, beta, length, kind)) ++sel.UndoObjects;
}

}  // namespace horodisk
