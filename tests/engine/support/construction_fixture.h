#pragma once
// A small sketch with a recipe for every slot, as the tools would record it:
//   A free (clicked), B typed; segment AB (object 1); C the midpoint of A and B;
//   circle about C through A (object 2); D the first intersection of AB and the circle;
//   E the foot of the perpendicular from C to AB; that perpendicular, C to E (object 3);
//   F at the typed length 2 from A towards D; G free; the line FG (object 4); the
//   perpendicular at D of FG (object 5, a whole line through D) with its second point H.
// Measurements: the distance AB, the angle A-C-B, the triangle A, B, F.
#include "sketch/construction.h"
#include "sketch/tables.h"

namespace horodisk::test {

enum : Slot { A = 1, B, C, D, E, F, G, H };
enum : Slot { AB = 1, CircleCA, PerpCE, LineFG, PerpAtD };

inline SlotRef Pt(Slot s) {
    return {Table::Point, s};
}
inline SlotRef Ob(Slot s) {
    return {Table::Object, s};
}

inline SketchTables FixtureTables() {
    SketchTables t;
    t.Reset();
    const double at[][2] = {{0.1, 0.2},   {0.3, -0.1}, {0.2, 0.05}, {0.25, 0.3},
                            {-0.1, 0.15}, {0.4, 0.4},  {-0.3, 0.1}, {0.05, -0.45}};
    for (const auto& p : at) t.AppendPoint(p[0], p[1]);
    // The arcs' numbers are any: the construction reads only kinds and points.
    t.SaveObject({A, B, 2, 1, 1.5, 0.1, 0.2, 1, ObjectKind::Segment});
    t.SaveObject({C, A, 0.1, 0.2, 0.05, 0, 0, 0.3, ObjectKind::Circle});
    t.SaveObject({C, E, 1.5, -1, 1, 0.3, 0.4, 0.5, ObjectKind::Segment});
    t.SaveObject({F, G, 3, 2, -2, 0.5, 0.6, 99, ObjectKind::InfiniteLine});
    t.SaveObject({D, H, 1.25, -1, -0.5, 0.7, 0.8, 99, ObjectKind::InfiniteLine});
    return t;
}

// Recipes set in the order the tools would have made them.
inline Construction FixtureConstruction() {
    Construction c;
    c.Set(Pt(A), Recipe::Free(0.1, 0.2));
    c.Set(Pt(B), Recipe::Typed("1.5", "30"));
    c.Set(Ob(AB), Recipe::Segment(A, B));
    c.Set(Pt(C), Recipe::Midpoint(A, B));
    c.Set(Ob(CircleCA), Recipe::Circle(C, A));
    c.Set(Pt(D), Recipe::Intersection(AB, CircleCA, 1));
    c.Set(Pt(E), Recipe::Foot(C, AB));
    c.Set(Ob(PerpCE), Recipe::Perpendicular(C, AB));
    c.Set(Pt(F), Recipe::LengthTowardsPoint(A, D, "2"));
    c.Set(Pt(G), Recipe::Free(-0.3, 0.1));
    c.Set(Ob(LineFG), Recipe::InfiniteLine(F, G));
    c.Set(Pt(H), Recipe::PerpendicularPoint(D, LineFG, 1));
    c.Set(Ob(PerpAtD), Recipe::Perpendicular(D, LineFG));
    c.AddMeasurement(Recipe::Distance(A, B));
    c.AddMeasurement(Recipe::Angle(A, C, B));
    c.AddMeasurement(Recipe::Triangle(A, B, F));
    return c;
}

}  // namespace horodisk::test
