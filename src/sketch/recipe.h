#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/types.h"

namespace horodisk {

// What made a point, an object or a measurement: the tool's inputs as the user gave them,
// so that running the recipe again through the tool's own functions gives the same bits.
enum class RecipeKind : std::uint8_t {
    // Points
    Free,                // clicked, or kept where it was: model x, y
    Typed,               // typed polar coordinates: the radius and angle texts as typed
    Midpoint,            // of points P, Q
    Intersection,        // of objects A, B; which of the two solutions (1 or 2)
    LengthTowardsPoint,  // at the typed length from P towards point Q
    LengthTowardsClick,  // at the typed length from P towards the clicked x, y
    Foot,                // of the perpendicular from point P to line L
    PerpendicularPoint,  // at distance 2 from the foot on the perpendicular at P of L (1 or 2)
    // Objects
    Segment,        // P to Q
    LengthSegment,  // P to Q, whose length is the typed text
    InfiniteLine,   // through P, Q
    Perpendicular,  // through point P, perpendicular to line L
    Circle,         // centre P, through Q
    // Measurements
    Distance,  // P to Q
    Angle,     // P-V-Q, at V
    Triangle,  // P, Q, R
};
inline constexpr int kRecipeKinds = 16;

// What a recipe belongs to.
enum class SlotKind : std::uint8_t { Point, Object, Measurement };

// Which table a parent is a slot of. `Line` is an object that is no circle.
enum class Role : std::uint8_t { Point, Object, Line };

// The fields each kind uses; every other field keeps its default.
struct RecipeShape {
    RecipeKind kind;
    std::string_view name;  // as the file writes it
    SlotKind slotKind;
    int parentCount;
    std::array<Role, 3> roles;
    bool which;  // one of two solutions
    bool at;     // a model position x, y
    int texts;   // typed texts
};
const RecipeShape& ShapeOf(RecipeKind kind);
// The kind of a file name, false when there is none.
bool RecipeKindNamed(std::string_view name, RecipeKind& kind);

// The geodesic a line stands on when its stored circle is not exact enough: after a motion
// of the plane, the image of the carrier it had, where the stored circle (the rule's, from
// the moved points) would miss it. A diameter by its unit direction (x, y), else the
// orthogonal circle about (x, y) of radius r.
struct TrueGeodesic {
    bool diameter = false;
    double x = 0, y = 0, r = 0;
    bool operator==(const TrueGeodesic&) const = default;
};

// Whether objects of the kind are geodesics that can keep a true geodesic.
bool CanHaveGeodesic(RecipeKind kind);
// Whether the values are a geodesic as the motion writes one: finite, a unit direction, or
// a circle outside the disk orthogonal to its rim.
bool IsTrueGeodesic(const TrueGeodesic& g);

struct Recipe {
    RecipeKind kind = RecipeKind::Free;
    std::array<Slot, 3> parents{kNone, kNone, kNone};
    std::int16_t which = 0;
    double x = 0, y = 0;
    std::string text1, text2;              // Typed: radius, angle. The length kinds: the length.
    std::optional<TrueGeodesic> geodesic;  // lines only: what is built on the line uses it

    bool operator==(const Recipe&) const = default;

    static Recipe Free(double x, double y);
    static Recipe Typed(std::string radius, std::string angle);
    static Recipe Midpoint(Slot p, Slot q);
    static Recipe Intersection(Slot a, Slot b, int which);
    static Recipe LengthTowardsPoint(Slot p, Slot q, std::string length);
    static Recipe LengthTowardsClick(Slot p, double x, double y, std::string length);
    static Recipe Foot(Slot point, Slot line);
    static Recipe PerpendicularPoint(Slot point, Slot line, int which);
    static Recipe Segment(Slot p, Slot q);
    static Recipe LengthSegment(Slot p, Slot q, std::string length);
    static Recipe InfiniteLine(Slot p, Slot q);
    static Recipe Perpendicular(Slot point, Slot line);
    static Recipe Circle(Slot centre, Slot through);
    static Recipe Distance(Slot p, Slot q);
    static Recipe Angle(Slot p, Slot vertex, Slot q);
    static Recipe Triangle(Slot p, Slot q, Slot r);
};

}  // namespace horodisk
