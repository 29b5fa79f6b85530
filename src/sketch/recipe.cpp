/*
 * Builds recipes and tells which inputs each kind takes. One constant table serves both
 * directions: a kind finds its row by index, a file name finds its kind by search. The factories
 * share one helper for kind and parents and add only the numbers or texts their kind uses. Two
 * further tests concern the geodesic a line can carry, which no factory sets.
 */
#include "sketch/recipe.h"

#include <cmath>
#include <utility>

#include "geometry/carrier.h"

namespace horodisk {

namespace {

// Short names to keep the rows below narrow. Roles past a row's parentCount are filler: Free has
// no parents and still lists three P.
constexpr Role P = Role::Point, O = Role::Object, L = Role::Line;

// One row per kind, in the order of RecipeKind.
constexpr RecipeShape kShapes[kRecipeKinds] = {
    {RecipeKind::Free, "FREE", SlotKind::Point, 0, {P, P, P}, false, true, 0},
    {RecipeKind::Typed, "TYPED", SlotKind::Point, 0, {P, P, P}, false, false, 2},
    {RecipeKind::Midpoint, "MIDPOINT", SlotKind::Point, 2, {P, P, P}, false, false, 0},
    {RecipeKind::Intersection, "INTERSECTION", SlotKind::Point, 2, {O, O, P}, true, false, 0},
    {RecipeKind::LengthTowardsPoint,
     "LENGTH-TO-POINT",
     SlotKind::Point,
     2,
     {P, P, P},
     false,
     false,
     1},
    {RecipeKind::LengthTowardsClick,
     "LENGTH-TO-CLICK",
     SlotKind::Point,
     1,
     {P, P, P},
     false,
     true,
     1},
    {RecipeKind::Foot, "FOOT", SlotKind::Point, 2, {P, L, P}, false, false, 0},
    {RecipeKind::PerpendicularPoint,
     "PERPENDICULAR-POINT",
     SlotKind::Point,
     2,
     {P, L, P},
     true,
     false,
     0},
    {RecipeKind::Segment, "SEGMENT", SlotKind::Object, 2, {P, P, P}, false, false, 0},
    {RecipeKind::LengthSegment, "LENGTH-SEGMENT", SlotKind::Object, 2, {P, P, P}, false, false, 1},
    {RecipeKind::InfiniteLine, "INFINITE-LINE", SlotKind::Object, 2, {P, P, P}, false, false, 0},
    {RecipeKind::Perpendicular, "PERPENDICULAR", SlotKind::Object, 2, {P, L, P}, false, false, 0},
    {RecipeKind::Circle, "CIRCLE", SlotKind::Object, 2, {P, P, P}, false, false, 0},
    {RecipeKind::Distance, "DISTANCE", SlotKind::Measurement, 2, {P, P, P}, false, false, 0},
    {RecipeKind::Angle, "ANGLE", SlotKind::Measurement, 3, {P, P, P}, false, false, 0},
    {RecipeKind::Triangle, "TRIANGLE", SlotKind::Measurement, 3, {P, P, P}, false, false, 0},
};

// Also catches a forgotten row: the array would be filled up with a zeroed row whose kind is Free,
// which matches index 0 only.
constexpr bool InKindOrder() {
    for (int i = 0; i < kRecipeKinds; ++i)
        if (static_cast<int>(kShapes[i].kind) != i) return false;
    return true;
}
static_assert(InKindOrder());

// Unused parents stay kNone and other fields keep their defaults. Equality compares every field,
// so a stray value in an unused one would make two like recipes differ.
Recipe Make(RecipeKind kind, Slot a = kNone, Slot b = kNone, Slot c = kNone) {
    Recipe r;
    r.kind = kind;
    r.parents = {a, b, c};
    return r;
}

}  // namespace

// Indexes without a search, which the order check above makes correct; kind must be one of the
// enumerators. The row is static, so the reference stays valid.
const RecipeShape& ShapeOf(RecipeKind kind) {
    return kShapes[static_cast<int>(kind)];
}

// The slot kind alone would not do, since Circle is an object too.
bool CanHaveGeodesic(RecipeKind kind) {
    return kind == RecipeKind::Segment || kind == RecipeKind::LengthSegment ||
           kind == RecipeKind::InfiniteLine || kind == RecipeKind::Perpendicular;
}

bool IsTrueGeodesic(const TrueGeodesic& g) {
    if (!std::isfinite(g.x) || !std::isfinite(g.y) || !std::isfinite(g.r)) return false;
    // For a circle, centre (1.25, 0) with r = 0.75 gives 1.5625 = 0.75^2 + 1 and passes. Its
    // tolerance scales with m, about 1e-6 at r = 1000; a diameter's m is near 1, so a fixed one is
    // enough.
    const double m = g.x * g.x + g.y * g.y;
    // Either sign of the direction passes, (1, 0) as well as (-1, 0), but r must be exactly 0.
    if (g.diameter) return g.r == 0 && std::fabs(m - 1) <= 1e-12;
    // Orthogonal to the rim: |centre|^2 = r^2 + 1, to the rounding of the squares.
    return g.r > 0 && g.r <= kMaxGeodesicRadius && std::fabs(m - (g.r * g.r + 1)) <= 1e-12 * m;
}

// The match is exact, case included; on false, kind keeps the value it had.
bool RecipeKindNamed(std::string_view name, RecipeKind& kind) {
    for (const RecipeShape& s : kShapes) {
        if (s.name == name) {
            kind = s.kind;
            return true;
        }
    }
    return false;
}

Recipe Recipe::Free(double x, double y) {
    Recipe r = Make(RecipeKind::Free);
    r.x = x;
    r.y = y;
    return r;
}
Recipe Recipe::Typed(std::string radius, std::string angle) {
    Recipe r = Make(RecipeKind::Typed);
    r.text1 = std::move(radius);
    r.text2 = std::move(angle);
    return r;
}
Recipe Recipe::Midpoint(Slot p, Slot q) {
    return Make(RecipeKind::Midpoint, p, q);
}
// The solution number, 1 or 2, fits the 16-bit field; kinds without a choice leave it 0.
Recipe Recipe::Intersection(Slot a, Slot b, int which) {
    Recipe r = Make(RecipeKind::Intersection, a, b);
    r.which = static_cast<std::int16_t>(which);
    return r;
}
Recipe Recipe::LengthTowardsPoint(Slot p, Slot q, std::string length) {
    Recipe r = Make(RecipeKind::LengthTowardsPoint, p, q);
    r.text1 = std::move(length);
    return r;
}
// The click is kept as coordinates, not as a slot, so P is the only parent.
Recipe Recipe::LengthTowardsClick(Slot p, double x, double y, std::string length) {
    Recipe r = Make(RecipeKind::LengthTowardsClick, p);
    r.x = x;
    r.y = y;
    r.text1 = std::move(length);
    return r;
}
// The point comes first and the line second, as the roles {P, L} in the table demand.
Recipe Recipe::Foot(Slot point, Slot line) {
    return Make(RecipeKind::Foot, point, line);
}
Recipe Recipe::PerpendicularPoint(Slot point, Slot line, int which) {
    Recipe r = Make(RecipeKind::PerpendicularPoint, point, line);
    r.which = static_cast<std::int16_t>(which);
    return r;
}
Recipe Recipe::Segment(Slot p, Slot q) {
    return Make(RecipeKind::Segment, p, q);
}
Recipe Recipe::LengthSegment(Slot p, Slot q, std::string length) {
    Recipe r = Make(RecipeKind::LengthSegment, p, q);
    r.text1 = std::move(length);
    return r;
}
Recipe Recipe::InfiniteLine(Slot p, Slot q) {
    return Make(RecipeKind::InfiniteLine, p, q);
}
Recipe Recipe::Perpendicular(Slot point, Slot line) {
    return Make(RecipeKind::Perpendicular, point, line);
}
Recipe Recipe::Circle(Slot centre, Slot through) {
    return Make(RecipeKind::Circle, centre, through);
}
Recipe Recipe::Distance(Slot p, Slot q) {
    return Make(RecipeKind::Distance, p, q);
}
// The vertex is the middle parent; swapping it with an end would describe another angle.
Recipe Recipe::Angle(Slot p, Slot vertex, Slot q) {
    return Make(RecipeKind::Angle, p, vertex, q);
}
Recipe Recipe::Triangle(Slot p, Slot q, Slot r) {
    return Make(RecipeKind::Triangle, p, q, r);
}

}  // namespace horodisk
