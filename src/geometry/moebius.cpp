#include "geometry/moebius.h"

#include <cmath>
#include <complex>
#include <numbers>

namespace horodisk {

namespace {
using Z = std::complex<double>;
Z ToZ(XY p) {
    return {p.x, p.y};
}
XY ToXY(Z z) {
    return {z.real(), z.imag()};
}
}  // namespace

XY ToCentre(XY P, XY z) {
    const Z p = ToZ(P), w = ToZ(z);
    return ToXY((w - p) / (1.0 - std::conj(p) * w));
}

XY FromCentre(XY P, XY w) {
    const Z p = ToZ(P), z = ToZ(w);
    return ToXY((z + p) / (1.0 + std::conj(p) * z));
}

double DirectionTowards(XY P, XY Q) {
    const Z p = ToZ(P), q = ToZ(Q);
    if (p == q) return -1;
    // arg((Q - P) / (1 - conj(P) Q)) without the division.
    const Z v = (q - p) * (1.0 - p * std::conj(q));
    double a = std::atan2(v.imag(), v.real());
    if (a < 0) a += 2 * std::numbers::pi;
    return a;
}

XY AlongDirection(XY P, XY u, double length) {
    const double t = std::tanh(length / 2);
    return FromCentre(P, {t * u.x, t * u.y});
}

// Rounded once or twice instead of three times: on an axis 1 - x^2 comes out correctly
// rounded, which is what keeps lengths near the boundary exact.
double Room(XY z) {
    const double a = std::fmax(std::fabs(z.x), std::fabs(z.y));
    const double b = std::fmin(std::fabs(z.x), std::fabs(z.y));
    return std::fma(-a, a, std::fma(-b, b, 1.0));
}

double MetricScale(XY z) {
    return 2 / Room(z);
}

double StableDistance(XY P, XY Q) {
    const double chord = std::hypot(P.x - Q.x, P.y - Q.y);
    return 2 * std::asinh(chord / std::sqrt(Room(P) * Room(Q)));
}

}  // namespace horodisk
