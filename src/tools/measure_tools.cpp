#include <cmath>
#include <string>

#include "geometry/distance.h"
#include "geometry/geodesic.h"
#include "geometry/tangent.h"
#include "platform/number_text.h"
#include "sketch/log.h"
#include "tools/interaction.h"
#include "tools/tools.h"
#include "view/renderer.h"

namespace horodisk {

namespace {

std::string AngleText(double degrees) {
    return degrees < 1 ? "< 1" : "= " + Format(degrees, "0");
}

double Distance(XY p, XY q) {
    return FindDistance(p, q);
}

constexpr const char* kDegree = "\u00B0";

}  // namespace

void MeasureDistance2(Interaction& ui) {
    Selection& sel = ui.sel;
    const SketchTables& tables = ui.Tables();
    ConstructionLog& log = ui.Log();
    const Slot p1 = sel.SelPoint[1], p2 = sel.SelPoint[2];
    if (p1 != kNone && p2 != kNone)
        log.Line("Length   " + tables.Label(p1) + tables.Label(p2) + " = " +
                 Format(Distance(ui.PointAt(p1), ui.PointAt(p2)), "0.00"));
    ui.UnHighlightAll();
}

void MeasureAngle3(Interaction& ui) {
    Selection& sel = ui.sel;
    const SketchTables& tables = ui.Tables();
    ConstructionLog& log = ui.Log();
    const Slot p1 = sel.SelPoint[1], vertex = sel.SelPoint[2], p3 = sel.SelPoint[3];
    if (p1 == kNone || vertex == kNone || p3 == kNone) {
        ui.UnHighlightAll();
        return;
    }
    const XY P = ui.PointAt(p1), V = ui.PointAt(vertex), R = ui.PointAt(p3);
    const double towardsFirst = FindTangentsAtEndpoints(P, V).theta_2;
    const double towardsThird = FindTangentsAtEndpoints(V, R).theta_1;
    const double angle = AngleBetween(towardsFirst, towardsThird);
    log.Line("Angle  " + tables.Label(p1) + tables.Label(vertex) + tables.Label(p3) + " " +
             AngleText(angle) + kDegree);
    ui.UnHighlightAll();
}

void MeasureTriangle3(Interaction& ui) {
    Selection& sel = ui.sel;
    const SketchTables& tables = ui.Tables();
    ConstructionLog& log = ui.Log();
    const Slot a = sel.SelPoint[1], b = sel.SelPoint[2], c = sel.SelPoint[3];
    if (a == kNone || b == kNone || c == kNone) {
        ui.UnHighlightAll();
        return;
    }
    const XY A = ui.PointAt(a), B = ui.PointAt(b), C = ui.PointAt(c);
    const Tangents ab = FindTangentsAtEndpoints(A, B);
    const double lengthAB = Distance(A, B);
    const Tangents bc = FindTangentsAtEndpoints(B, C);
    const double lengthBC = Distance(B, C);
    const Tangents ac = FindTangentsAtEndpoints(A, C);
    const double lengthAC = Distance(A, C);

    const double angleA = AngleBetween(ab.theta_1, ac.theta_1);
    const double angleB = AngleBetween(ab.theta_2, bc.theta_1);
    const double angleC = AngleBetween(ac.theta_2, bc.theta_2);
    const double sum = angleA + angleB + angleC;

    const std::string la = tables.Label(a), lb = tables.Label(b), lc = tables.Label(c);
    log.Line("Triangle   " + la + lb + lc);
    log.Line("    Length   " + la + lb + " = " + Format(lengthAB, "0.00"));
    log.Line("    Length   " + la + lc + " = " + Format(lengthAC, "0.00"));
    log.Line("    Length   " + lb + lc + " = " + Format(lengthBC, "0.00"));
    log.Line("    Angle   " + lb + la + lc + " " + AngleText(angleA) + kDegree);
    log.Line("    Angle   " + la + lb + lc + " " + AngleText(angleB) + kDegree);
    log.Line("    Angle   " + la + lc + lb + " " + AngleText(angleC) + kDegree);
    log.Line("    Angle Sum   = " + Format(sum, "0") + kDegree);
    log.Line("    Area   = " + Format(180 - sum, "0") + kDegree);
    ui.UnHighlightAll();
}

}  // namespace horodisk
