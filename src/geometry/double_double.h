#pragma once
#include <cmath>

namespace horodisk {

// A number as the unrounded sum hi + lo of two doubles (about 106 bits), for the few
// formulas whose doubles cancel: the crossing of geodesics at tiny angles and the disk's
// isometries near the rim. Only additions, products by fma and one division or root per
// step, all IEEE-exact operations, so both builds get the same bits.
struct DD {
    double hi = 0, lo = 0;
    DD() = default;
    DD(double v) : hi(v) {}  // NOLINT: a double is a DD without its tail
    DD(double h, double l) : hi(h), lo(l) {}
    double Round() const { return hi + lo; }
};

namespace dd {

inline DD FastTwoSum(double a, double b) {
    const double s = a + b;
    return {s, b - (s - a)};
}
inline DD TwoSum(double a, double b) {
    const double s = a + b, bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}
inline DD TwoProd(double a, double b) {
    const double p = a * b;
    return {p, std::fma(a, b, -p)};
}

}  // namespace dd

inline DD operator+(DD x, DD y) {
    DD s = dd::TwoSum(x.hi, y.hi);
    const DD t = dd::TwoSum(x.lo, y.lo);
    s.lo += t.hi;
    s = dd::FastTwoSum(s.hi, s.lo);
    s.lo += t.lo;
    return dd::FastTwoSum(s.hi, s.lo);
}
inline DD operator-(DD x) {
    return {-x.hi, -x.lo};
}
inline DD operator-(DD x, DD y) {
    return x + (-y);
}
inline DD operator*(DD x, DD y) {
    DD p = dd::TwoProd(x.hi, y.hi);
    p.lo += x.hi * y.lo + x.lo * y.hi;
    return dd::FastTwoSum(p.hi, p.lo);
}
inline DD operator/(DD x, DD y) {
    const double q1 = x.hi / y.hi;
    const DD r = x - y * q1;
    const double q2 = r.hi / y.hi;
    const DD r2 = r - y * q2;
    const double q3 = r2.hi / y.hi;
    return dd::FastTwoSum(q1, q2) + q3;
}
// The root of a non-negative x, by one Newton step from the double's root.
inline DD Sqrt(DD x) {
    if (!(x.hi > 0)) return {0, 0};
    const double s = std::sqrt(x.hi);
    const DD r = x - dd::TwoProd(s, s);
    return dd::FastTwoSum(s, r.hi / (2 * s));
}

}  // namespace horodisk
