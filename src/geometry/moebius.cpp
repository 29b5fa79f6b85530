#include "geometry/moebius.h"

#include <cmath>
#include <complex>
#include <numbers>

#include "geometry/double_double.h"
#include "platform/portable_math.h"

namespace horodisk {

namespace {
using Z = std::complex<double>;
Z ToZ(XY p) {
    return {p.x, p.y};
}
XY ToXY(Z z) {
    return {z.real(), z.imag()};
}
// n / d by Smith's method, written out: the compilers' runtime libraries divide complex
// numbers each with its own scaling and rounding, so the bits would differ by target.
Z Divide(Z n, Z d) {
    const double a = n.real(), b = n.imag(), c = d.real(), e = d.imag();
    if (std::fabs(c) < std::fabs(e)) {
        const double ratio = c / e, den = c * ratio + e;
        return {(a * ratio + b) / den, (b * ratio - a) / den};
    }
    const double ratio = e / c, den = e * ratio + c;
    return {(b * ratio + a) / den, (b - a * ratio) / den};
}
}  // namespace

XY ToCentre(XY P, XY z) {
    const Z p = ToZ(P), w = ToZ(z);
    return ToXY(Divide(w - p, 1.0 - std::conj(p) * w));
}

XY FromCentre(XY P, XY w) {
    const Z p = ToZ(P), z = ToZ(w);
    return ToXY(Divide(z + p, 1.0 + std::conj(p) * z));
}

double DirectionTowards(XY P, XY Q) {
    const Z p = ToZ(P), q = ToZ(Q);
    if (p == q) return -1;
    // arg((Q - P) / (1 - conj(P) Q)) without the division.
    const Z v = (q - p) * (1.0 - p * std::conj(q));
    double a = pmath::atan2(v.imag(), v.real());
    if (a < 0) a += 2 * std::numbers::pi;
    return a;
}

XY AlongDirection(XY P, XY u, double length) {
    const double t = pmath::tanh(length / 2);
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
    const double chord = pmath::hypot(P.x - Q.x, P.y - Q.y);
    return 2 * pmath::asinh(chord / std::sqrt(Room(P) * Room(Q)));
}

// ---- Isometries ----------------------------------------------------------------------

namespace {
struct DZ {
    DD re, im;
};
DZ Times(XY u, XY v) {
    return {dd::TwoProd(u.x, v.x) - dd::TwoProd(u.y, v.y),
            dd::TwoProd(u.x, v.y) + dd::TwoProd(u.y, v.x)};
}
XY Conj(XY u) {
    return {u.x, -u.y};
}
}  // namespace

XY Isometry::operator()(XY z) const {
    // n / d = n conj(d) / |d|^2, every step in double-double.
    const DZ an = Times(a, z), bz = Times(Conj(b), z);
    const DD nr = an.re + b.x, ni = an.im + b.y;
    const DD dr = bz.re + a.x, di = bz.im - a.y;
    const DD norm = dr * dr + di * di;
    return {((nr * dr + ni * di) / norm).Round(), ((ni * dr - nr * di) / norm).Round()};
}

namespace {
// By value, and the result built from locals at the end: GCC 12 at -O2 may hand a call
// the same object as its `this` and its result (x = x.After(y)), and the result's default
// members would then overwrite what is still to be read.
Isometry Make(XY a, XY b) {
    Isometry r;
    r.a = a;
    r.b = b;
    return r;
}
Isometry Compose(const Isometry g, const Isometry f) {
    // (a, b; b~, a~) (c, e; e~, c~) = (a c + b e~, a e + b c~; ...).
    const DZ ac = Times(g.a, f.a), be = Times(g.b, Conj(f.b));
    const DZ ae = Times(g.a, f.b), bc = Times(g.b, Conj(f.a));
    const XY a{(ac.re + be.re).Round(), (ac.im + be.im).Round()};
    const XY b{(ae.re + bc.re).Round(), (ae.im + bc.im).Round()};
    return Make(a, b);
}
}  // namespace

Isometry Isometry::After(const Isometry& f) const {
    return Compose(*this, f);
}

Isometry Isometry::Inverse() const {
    const XY ia = Conj(a), ib{-b.x, -b.y};
    return Make(ia, ib);
}

Isometry Isometry::FromCentre(XY p) {
    return Make({1, 0}, p);
}

Isometry Isometry::Translation(XY p, XY q) {
    return TranslationPart(p, q, 1);
}

// Move p to the centre, slide along the diameter towards q's image, move back.
Isometry Isometry::TranslationPart(XY p, XY q, double s) {
    const Isometry toP = FromCentre(p);
    XY w = toP.Inverse()(q);
    const double n = pmath::hypot(w.x, w.y);
    if (s != 1 && n > 0) {
        const double t = pmath::tanh(s * pmath::atanh(n));
        w = {t * (w.x / n), t * (w.y / n)};
    }
    return toP.After(FromCentre(w)).After(toP.Inverse());
}

Isometry Isometry::Rotation(double angle) {
    return Make({pmath::cos(angle / 2), pmath::sin(angle / 2)}, {0, 0});
}

}  // namespace horodisk
