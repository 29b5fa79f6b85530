#pragma once
#include "geometry/carrier.h"
#include "platform/types.h"

namespace horodisk {

struct ArcAngles;
struct EuclideanCircle;
struct Geodesic;

// What an object is; the sketch file stores the character.
enum class ObjectKind : char { None = '\0', Segment = 'L', InfiniteLine = 'I', Circle = 'C' };

// One object of the sketch as the tables keep it: its kind, the two points it was made
// from, the circle that carries it, the arc's angles and its length (99 for a whole line,
// the radius for a circle). The fields are in the order of the sketch file's record.
// The named constructors order an arc's angles; a value read from a file keeps its
// fields as they were written.
struct StoredObject {
    Slot p1 = kNone, p2 = kNone;
    double rr = 0, xo = 0, yo = 0;
    double alpha = 0, beta = 0;
    double length = 0;
    ObjectKind kind = ObjectKind::None;

    // A segment or an infinite line on the geodesic g, from angle a.alpha to a.beta
    // in either order; the value holds them as alpha <= beta.
    static StoredObject Arc(ObjectKind kind, Slot p1, Slot p2, const Geodesic& g, ArcAngles a,
                            double length);
    // A hyperbolic circle about centre through the point through, of the given radius.
    static StoredObject Circle(Slot centre, Slot through, const EuclideanCircle& c, double radius);

    bool IsCircle() const { return kind == ObjectKind::Circle; }
    // The circle stored with the object, as the geometry reads it.
    Carrier carrier() const { return CarrierOf(xo, yo, rr); }

    bool operator==(const StoredObject&) const = default;
};

}  // namespace horodisk
