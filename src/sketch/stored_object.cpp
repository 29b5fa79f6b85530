#include "sketch/stored_object.h"

#include <utility>

#include "geometry/distance.h"
#include "geometry/geodesic.h"

namespace horodisk {

StoredObject StoredObject::Arc(ObjectKind kind, Slot p1, Slot p2, const Geodesic& g, ArcAngles a,
                               double length) {
    // The drawing walks an arc from the smaller angle up; the file keeps them so.
    if (a.alpha > a.beta) std::swap(a.alpha, a.beta);
    return {p1, p2, g.rr, g.xo, g.yo, a.alpha, a.beta, length, kind};
}

StoredObject StoredObject::Circle(Slot centre, Slot through, const EuclideanCircle& c,
                                  double radius) {
    return {centre, through, c.rr, c.xo, c.yo, 0, 0, radius, ObjectKind::Circle};
}

}  // namespace horodisk
