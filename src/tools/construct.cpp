/*
 * Computes what the tools record: points, objects ready for the tables, checked typed input and
 * the text of measurements. Nothing here changes the sketch; results are returned by value, and an
 * empty optional means the input was refused. The line builders share one path: a geodesic, the
 * angles of its two ends about the carrier's centre, then StoredObject::Arc, which puts the angles
 * in order.
 */
#include "tools/construct.h"

#include <algorithm>
#include <cmath>

#include "geometry/distance.h"
#include "geometry/geodesic.h"
#include "geometry/perpendicular.h"
#include "geometry/tangent.h"
#include "platform/number_text.h"
#include "sketch/construction.h"
#include "sketch/recipe.h"
#include "sketch/tables.h"

namespace horodisk {

// Walks half the hyperbolic distance from P towards Q; averaging the coordinates would not give
// this point in general.
XY MidpointOf(XY P, XY Q) {
    const double length = FindDistance(P, Q);
    return FindSpecificLengthAlongPQ(P, Q, length / 2);
}

XY LengthAlong(XY P, XY towards, double length) {
    return FindSpecificLengthAlongPQ(P, towards, length);
}

std::optional<double> TypedLength(std::string_view text) {
    const double length = Val(text);
    // Negating the valid range also refuses NaN, which fails both comparisons. A length of 10
    // passes, 0 does not.
    if (!(length > 0 && length <= 10)) return std::nullopt;
    return length;
}

std::optional<XY> TypedPoint(std::string_view radiusText, std::string_view angleText) {
    const double radius = Val(radiusText);
    const double angle = Val(angleText) * (kPi / 180);
    // The angle is in radians by now, so the limit is one full turn either way; typed 90 has
    // become kPi / 2.
    if (!(radius >= 0 && radius <= 8.5 && std::fabs(angle) <= 2 * kPi)) return std::nullopt;
    return ConvertPolorToXY(radius, angle);
}

std::string RecipeText(std::string_view typed) {
    return std::string(typed.substr(0, std::min(typed.size(), Construction::kMaxTextBytes)));
}

StoredObject SegmentObject(Slot p1, Slot p2, XY P, XY Q) {
    const Geodesic g = FindLine(P, Q);
    const ArcAngles a = FindAlphaBeta(P, Q, g.xo, g.yo);
    return StoredObject::Arc(ObjectKind::Segment, p1, p2, g, a, FindDistance(P, Q));
}

// T fixes the line and the end angle, while the stored length is the caller's, not one measured
// again from P to T.
StoredObject LengthSegmentObject(Slot p1, Slot p2, XY P, XY T, double length) {
    const Geodesic g = FindLine(P, T);
    const ArcAngles a = FindAlphaBeta(P, T, g.xo, g.yo);
    return StoredObject::Arc(ObjectKind::Segment, p1, p2, g, a, length);
}

StoredObject InfiniteLineObject(Slot p1, Slot p2, XY P, XY Q) {
    const Geodesic g = FindLine(P, Q);
    // The angles come from the geodesic's ends g.A and g.B, not from P and Q, so the arc spans the
    // whole line.
    const ArcAngles a = FindAlphaBeta(g.A, g.B, g.xo, g.yo);
    return StoredObject::Arc(ObjectKind::InfiniteLine, p1, p2, g, a, 99);
}

std::optional<StoredObject> CircleObject(Slot centre, Slot through, XY C, XY T) {
    const double r = FindDistance(C, T);
    // Refuses a zero radius and NaN alike; DrawCircle2 answers the empty result by asking for the
    // second point again.
    if (!(r > 0)) return std::nullopt;
    return StoredObject::Circle(centre, through, FindCircle(C, r), r);
}

StoredObject PerpendicularSegment(Slot point, Slot foot, const Perpendicular& perp, XY P, XY A) {
    const XY from = perp.from;
    const Geodesic g = FindLine(from, A);
    const ArcAngles a = FindAlphaBeta(from, A, g.xo, g.yo);
    // The arc starts at perp.from but the length is measured from P, so the two are not
    // interchangeable here.
    return StoredObject::Arc(ObjectKind::Segment, point, foot, g, a, FindDistance(P, A));
}

StoredObject PerpendicularLine(Slot foot, Slot q, const Perpendicular& perp) {
    const double X = perp.X, Y = perp.Y, R = perp.R;
    // perp already holds the carrying circle, so no line is computed from points; its cuts with
    // the boundary give the ends.
    const IdealPoints uv = FindIntersectionWithBoundary(X, Y, R);
    const ArcAngles a = FindAlphaBeta(uv.A, uv.B, X, Y);
    const Geodesic g{X, Y, R, uv.A, uv.B};
    return StoredObject::Arc(ObjectKind::InfiniteLine, foot, q, g, a, 99);
}

namespace {

// The text brings its own sign, so callers add no "=": 0.6 gives "< 1" and 60 gives "= 60".
std::string AngleText(double degrees) {
    return degrees < 1 ? "< 1" : "= " + Format(degrees, "0");
}

constexpr const char* kDegree = "\u00B0";

}  // namespace

std::vector<std::string> MeasurementLines(const Recipe& m, const SketchTables& tables) {
    const Slot a = m.parents[0], b = m.parents[1], c = m.parents[2];
    const XY A = tables.PointAt(a), B = tables.PointAt(b);
    const std::string la = tables.Label(a), lb = tables.Label(b);
    if (m.kind == RecipeKind::Distance)
        return {"Length   " + la + lb + " = " + Format(FindDistance(A, B), "0.00")};
    const XY C = tables.PointAt(c);
    const std::string lc = tables.Label(c);
    if (m.kind == RecipeKind::Angle) {
        // a, b, c are the first point, the vertex and the third point.
        const double towardsFirst = FindTangentsAtEndpoints(A, B).theta_2;
        // theta_1 belongs to a call's first point and theta_2 to its second. B is second in one
        // call and first in the other, so both directions are taken at the vertex.
        const double towardsThird = FindTangentsAtEndpoints(B, C).theta_1;
        const double angle = AngleBetween(towardsFirst, towardsThird);
        return {"Angle  " + la + lb + lc + " " + AngleText(angle) + kDegree};
    }
    // A kind other than the three handled here yields no lines.
    if (m.kind != RecipeKind::Triangle) return {};
    const Tangents ab = FindTangentsAtEndpoints(A, B);
    const double lengthAB = FindDistance(A, B);
    const Tangents bc = FindTangentsAtEndpoints(B, C);
    const double lengthBC = FindDistance(B, C);
    const Tangents ac = FindTangentsAtEndpoints(A, C);
    const double lengthAC = FindDistance(A, C);

    const double angleA = AngleBetween(ab.theta_1, ac.theta_1);
    const double angleB = AngleBetween(ab.theta_2, bc.theta_1);
    const double angleC = AngleBetween(ac.theta_2, bc.theta_2);
    // In hyperbolic geometry the area is what the angle sum lacks of 180 degrees: angles of 50, 60
    // and 40 give a sum of 150 and an area of 30.
    const double sum = angleA + angleB + angleC;
    return {
        "Triangle   " + la + lb + lc,
        "    Length   " + la + lb + " = " + Format(lengthAB, "0.00"),
        "    Length   " + la + lc + " = " + Format(lengthAC, "0.00"),
        "    Length   " + lb + lc + " = " + Format(lengthBC, "0.00"),
        "    Angle   " + lb + la + lc + " " + AngleText(angleA) + kDegree,
        "    Angle   " + la + lb + lc + " " + AngleText(angleB) + kDegree,
        "    Angle   " + la + lc + lb + " " + AngleText(angleC) + kDegree,
        "    Angle Sum   = " + Format(sum, "0") + kDegree,
        "    Area   = " + Format(180 - sum, "0") + kDegree,
    };
}

}  // namespace horodisk
