#include "geometry/geodesic_image.h"

#include <cmath>

#include "geometry/moebius.h"
#include "platform/portable_math.h"

namespace horodisk {

namespace {

XY Unit(XY v) {
    const double n = pmath::hypot(v.x, v.y);
    return {v.x / n, v.y / n};
}

double Apart(XY p, XY q) {
    return pmath::hypot(p.x - q.x, p.y - q.y);
}

}  // namespace

Carrier GeodesicThrough(XY a, XY b, const Carrier& like) {
    // For unit a, b: 1 + a.b = |a + b|^2 / 2, without the cancellation near a diameter.
    const XY sum{a.x + b.x, a.y + b.y};
    const double s = pmath::hypot(sum.x, sum.y);
    const double r = Apart(a, b) / s;
    if (!(r <= kMaxGeodesicRadius)) {
        XY dir = Unit({a.x - b.x, a.y - b.y});
        // The stand-in's centre (-dir.y, dir.x) on the side of like's centre.
        if (-dir.y * like.xo + dir.x * like.yo < 0) dir = {-dir.x, -dir.y};
        return DiameterCarrier(dir);
    }
    const double k = 2 / (s * s);
    return OrthogonalCarrier(sum.x * k, sum.y * k, r);
}

Carrier MovedGeodesic(const Isometry& f, const Carrier& c, const Carrier& like) {
    const IdealEnds e = IdealEndsOf(c);
    return GeodesicThrough(Unit(f(e.a)), Unit(f(e.b)), like);
}

double GeodesicGap(const Carrier& a, const Carrier& b) {
    const IdealEnds p = IdealEndsOf(a), q = IdealEndsOf(b);
    const double same = std::fmax(Apart(p.a, q.a), Apart(p.b, q.b));
    const double crossed = std::fmax(Apart(p.a, q.b), Apart(p.b, q.a));
    return std::fmin(same, crossed);
}

}  // namespace horodisk
