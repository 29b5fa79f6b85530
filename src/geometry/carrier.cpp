#include "geometry/carrier.h"

#include <cmath>

#include "geometry/geodesic.h"
#include "platform/portable_math.h"

namespace horodisk {

namespace {
XY Unit(XY v) {
    const double n = pmath::hypot(v.x, v.y);
    return {v.x / n, v.y / n};
}
}  // namespace

Carrier CarrierOf(double xo, double yo, double rr) {
    Carrier c;
    c.xo = xo;
    c.yo = yo;
    c.rr = rr;
    // An orthogonal circle has xo^2 + yo^2 = rr^2 + 1; the stand-in passes through the
    // centre, xo^2 + yo^2 = rr^2. Its centre is the diameter's direction turned a quarter
    // turn counter-clockwise. Fields read back from a file are off in the 15th digit only.
    if (rr == 1000 && std::fabs((xo * xo + yo * yo) - rr * rr) < 0.5) {
        c.diameter = true;
        c.dir = Unit({yo, -xo});
    }
    return c;
}

Carrier DiameterCarrier(XY dir) {
    Carrier c;
    c.diameter = true;
    c.dir = dir;
    c.xo = -1000 * dir.y;
    c.yo = 1000 * dir.x;
    c.rr = 1000;
    return c;
}

Carrier OrthogonalCarrier(double xo, double yo, double rr) {
    Carrier c;
    c.xo = xo;
    c.yo = yo;
    c.rr = rr;
    return c;
}

IdealEnds IdealEndsOf(const Carrier& c) {
    if (c.diameter) return {c.dir, {-c.dir.x, -c.dir.y}};
    const IdealPoints p = FindIntersectionWithBoundary(c.xo, c.yo, c.rr);
    return {Unit(p.A), Unit(p.B)};
}

}  // namespace horodisk
