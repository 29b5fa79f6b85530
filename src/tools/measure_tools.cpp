/*
 * Logs a distance, angle or triangle once its points are picked, and registers it so that it can
 * follow those points later. Each tool reads its slots from the selection, passes a recipe to
 * Measure, and clears the marks even when a pick is missing.
 */
#include <string>

#include "sketch/log.h"
#include "tools/construct.h"
#include "tools/interaction.h"
#include "tools/tools.h"

namespace horodisk {

namespace {

// The measurement logged as the tools log it, and kept to follow its points.
void Measure(Interaction& ui, const Recipe& m) {
    for (const std::string& line : MeasurementLines(m, ui.Tables())) ui.Log().Line(line);
    // Drag Point searches these stored recipes for the ones that use a moved point and logs their
    // new values on release.
    ui.Recipes().AddMeasurement(m);
}

}  // namespace

void MeasureDistance2(Interaction& ui) {
    const Selection& sel = ui.sel;
    const Slot p1 = sel.SelPoint[1], p2 = sel.SelPoint[2];
    if (p1 != kNone && p2 != kNone) Measure(ui, Recipe::Distance(p1, p2));
    ui.UnHighlightAll();
}

void MeasureAngle3(Interaction& ui) {
    const Selection& sel = ui.sel;
    const Slot p1 = sel.SelPoint[1], vertex = sel.SelPoint[2], p3 = sel.SelPoint[3];
    if (p1 != kNone && vertex != kNone && p3 != kNone) Measure(ui, Recipe::Angle(p1, vertex, p3));
    ui.UnHighlightAll();
}

void MeasureTriangle3(Interaction& ui) {
    const Selection& sel = ui.sel;
    const Slot a = sel.SelPoint[1], b = sel.SelPoint[2], c = sel.SelPoint[3];
    if (a != kNone && b != kNone && c != kNone) Measure(ui, Recipe::Triangle(a, b, c));
    ui.UnHighlightAll();
}

}  // namespace horodisk
