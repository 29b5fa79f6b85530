#include "platform/portable_math.h"

// Only the operations that IEEE 754 rounds exactly are used: +, -, *, /, sqrt, integer
// conversion, and the exact fabs, signbit, frexp and ldexp. Each function carries its value as a
// double-double (about 106 bits) through the steps that would otherwise lose bits, and
// rounds once at the end; the polynomials are Taylor series cut where the next term is
// below 2^-60 of the result.
#include <cmath>
#include <cstdint>
#include <limits>

namespace horodisk::pmath {

namespace {

// hi + lo, |lo| at most about half an ulp of hi.
struct DD {
    double hi, lo;
};

// a + b exactly (Knuth).
DD TwoSum(double a, double b) {
    const double s = a + b, bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}
// a + b exactly, for |a| >= |b| or a == 0 (Dekker).
DD FastTwoSum(double a, double b) {
    const double s = a + b;
    return {s, b - (s - a)};
}
// a * b exactly (Dekker with Veltkamp's split into halves of 26 bits, whose products are
// exact), for factors far from overflow and products far from underflow.
DD TwoProd(double a, double b) {
    constexpr double kSplit = 134217729.0;  // 2^27 + 1
    const double ca = kSplit * a, ah = ca - (ca - a), al = a - ah;
    const double cb = kSplit * b, bh = cb - (cb - b), bl = b - bh;
    const double p = a * b;
    return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
}
DD Add(DD a, DD b) {
    const DD s = TwoSum(a.hi, b.hi);
    return FastTwoSum(s.hi, s.lo + a.lo + b.lo);
}
DD Neg(DD a) {
    return {-a.hi, -a.lo};
}
DD Mul(DD a, DD b) {
    const DD p = TwoProd(a.hi, b.hi);
    return FastTwoSum(p.hi, p.lo + a.hi * b.lo + a.lo * b.hi);
}
// a / b: the quotient's remainder a - q b is exact, as q b is within an ulp of a.
DD Div(DD a, DD b) {
    const double q = a.hi / b.hi;
    const DD p = TwoProd(q, b.hi);
    return FastTwoSum(q, (((a.hi - p.hi) - p.lo) + a.lo - q * b.lo) / b.hi);
}
// sqrt(a) with one Newton step on the correctly rounded root; a.hi - s^2 is exact.
DD Sqrt(DD a) {
    const double s = std::sqrt(a.hi);
    if (s == 0) return {0, 0};
    const DD p = TwoProd(s, s);
    return FastTwoSum(s, (((a.hi - p.hi) - p.lo) + a.lo) / (2 * s));
}
DD Of(double a) {
    return {a, 0};
}
double Round(DD a) {
    return a.hi + a.lo;
}

template <int N>
double Horner(double z, const double (&c)[N]) {
    double s = c[N - 1];
    for (int i = N - 2; i >= 0; --i) s = s * z + c[i];
    return s;
}

// n! is exact in a double up to 22!: its odd part has fewer than 53 bits. So are the
// coefficients 1 / n! and 1 / (2j + 1) correctly rounded.
constexpr double Factorial(int n) {
    double f = 1;
    for (int i = 2; i <= n; ++i) f *= i;
    return f;
}
constexpr double Alternating(int j, int n) {
    return (j % 2 ? -1 : 1) / Factorial(n);
}

// sin r = r - r^3 / 6 + r^5 S(r^2) and cos r = 1 - r^2 / 2 + r^4 C(r^2) for |r| <= pi/4, through
// r^17 and r^18: r^19 / 19! is 2^-63 of sin r there.
constexpr double kSin[] = {Alternating(0, 5),  Alternating(1, 7),  Alternating(2, 9),
                           Alternating(3, 11), Alternating(4, 13), Alternating(5, 15),
                           Alternating(6, 17)};
constexpr double kCos[] = {Alternating(0, 4),  Alternating(1, 6),  Alternating(2, 8),
                           Alternating(3, 10), Alternating(4, 12), Alternating(5, 14),
                           Alternating(6, 16), Alternating(7, 18)};
// e^r - 1 = r + r^2 / 2 + r^3 E(r) for |r| <= ln2 / 2, through r^15.
constexpr double kExp[] = {
    1 / Factorial(3),  1 / Factorial(4),  1 / Factorial(5),  1 / Factorial(6),  1 / Factorial(7),
    1 / Factorial(8),  1 / Factorial(9),  1 / Factorial(10), 1 / Factorial(11), 1 / Factorial(12),
    1 / Factorial(13), 1 / Factorial(14), 1 / Factorial(15)};
// atan t = t + t^3 A(t^2) for |t| <= 1/16, through t^15.
constexpr double kAtan[] = {-1.0 / 3, 1.0 / 5, -1.0 / 7, 1.0 / 9, -1.0 / 11, 1.0 / 13, -1.0 / 15};
// atanh f = f + f^3 H(f^2) for |f| <= 0.1716, through f^23.
constexpr double kAtanh[] = {1.0 / 3,  1.0 / 5,  1.0 / 7,  1.0 / 9,  1.0 / 11, 1.0 / 13,
                             1.0 / 15, 1.0 / 17, 1.0 / 19, 1.0 / 21, 1.0 / 23};

constexpr DD kPio2 = {0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54};
constexpr DD kPi = {0x1.921fb54442d18p+1, 0x1.1a62633145c07p-53};
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
// pi/2 in three parts of 33 bits and a rest: n times a part is exact for n < 2^20.
constexpr double kPio2Part1 = 0x1.921fb544p+0, kPio2Part2 = 0x1.0b4611a6p-34,
                 kPio2Part3 = 0x1.3198a2ep-69, kPio2Rest = 0x1.b839a252049c1p-104;
// ln 2 with 42 bits in its first part: k times it is exact for |k| < 2^11.
constexpr DD kLn2 = {0x1.62e42fefa38p-1, 0x1.ef35793c7673p-45};
constexpr double kLog2e = 0x1.71547652b82fep+0;
// atan(k / 8), k = 0..8.
constexpr DD kAtanEighths[] = {{0, 0},
                               {0x1.fd5ba9aac2f6ep-4, -0x1.cd37686760c17p-59},
                               {0x1.f5b75f92c80ddp-3, 0x1.8ab6e3cf7afbdp-57},
                               {0x1.6f61941e4def1p-2, -0x1.c63aae6f6e918p-56},
                               {0x1.dac670561bb4fp-2, 0x1.a2b7f222f65e2p-56},
                               {0x1.1e00babdefeb4p-1, -0x1.928df287a668fp-58},
                               {0x1.4978fa3269ee1p-1, 0x1.2419a87f2a458p-56},
                               {0x1.700a7c5784634p-1, -0x1.8c34d25aadef6p-56},
                               {0x1.921fb54442d18p-1, 0x1.1a62633145c07p-55}};
// The first 37 x 32 bits of 2/pi, enough for the largest double.
constexpr std::uint32_t kTwoOverPiBits[] = {
    0xa2f9836e, 0x4e441529, 0xfc2757d1, 0xf534ddc0, 0xdb629599, 0x3c439041, 0xfe5163ab, 0xdebbc561,
    0xb7246e3a, 0x424dd2e0, 0x06492eea, 0x09d1921c, 0xfe1deb1c, 0xb129a73e, 0xe88235f5, 0x2ebb4484,
    0xe99c7026, 0xb45f7e41, 0x3991d639, 0x835339f4, 0x9c845f8b, 0xbdf9283b, 0x1ff897ff, 0xde05980f,
    0xef2f118b, 0x5a0a6d1f, 0x6d367ecf, 0x27cb09b7, 0x4f463f66, 0x9e5fea2d, 0x7527bac7, 0xebe5f17b,
    0x3d0739f7, 0x8a5292ea, 0x6bfb5fb1, 0x1f8d5d08, 0x56033046};

constexpr double kFastReduction = 1e6;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// x = n pi/2 + r for 0 <= x < 1e6, so n < 2^20. x - n Part1 is exact (Sterbenz: the two
// are within a factor of 2), and so is each product; the sums keep their errors.
int ReduceFast(double x, DD& r) {
    const int q = static_cast<int>(x * kTwoOverPi + 0.5);  // truncation is floor here
    const double n = q;
    const DD a = TwoSum(x - n * kPio2Part1, -(n * kPio2Part2));
    const DD b = TwoSum(a.hi, -(n * kPio2Part3));
    r = FastTwoSum(b.hi, (a.lo + b.lo) - n * kPio2Rest);
    return q & 3;
}

// 32 bits of the little-endian number p from bit pos up.
std::uint32_t BitsAt(const std::uint32_t* p, int limbs, int pos) {
    const int i = pos >> 5, shift = pos & 31;
    const std::uint64_t lo = i >= 0 && i < limbs ? p[i] : 0;
    const std::uint64_t hi = i + 1 >= 0 && i + 1 < limbs ? p[i + 1] : 0;
    return static_cast<std::uint32_t>(((hi << 32) | lo) >> shift);
}

// Any finite x >= 0, exactly in integers: x = m 2^e with m < 2^53, and x 2/pi mod 4 needs
// only the bits of 2/pi from 2^(1-e) on (the earlier ones make multiples of 4), 224 of
// them giving the quotient to 2^-138, far below the nearest a double comes to a multiple
// of pi/2 (about 2^-62 of a quarter turn).
int ReduceExact(double x, DD& r) {
    int ex;
    const double f = std::frexp(x, &ex);
    const auto m = static_cast<std::uint64_t>(std::ldexp(f, 53));
    const int e = ex - 53;
    constexpr int kWords = 7;
    const int first = e > 2 ? (e - 2) / 32 : 0;  // the words before it weigh multiples of 4
    const std::uint32_t mw[2] = {static_cast<std::uint32_t>(m),
                                 static_cast<std::uint32_t>(m >> 32)};
    std::uint32_t p[kWords + 2] = {};
    for (int a = 0; a < 2; ++a) {
        std::uint64_t carry = 0;
        for (int k = 0; k < kWords; ++k) {
            const std::uint64_t t =
                std::uint64_t{mw[a]} * kTwoOverPiBits[first + kWords - 1 - k] + p[a + k] + carry;
            p[a + k] = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        p[a + kWords] = static_cast<std::uint32_t>(carry);
    }
    const int point = 32 * (first + kWords) - e;  // the binary point of x 2/pi in p
    int q = static_cast<int>(BitsAt(p, kWords + 2, point) & 3);
    std::uint32_t w[4];
    for (int k = 0; k < 4; ++k) w[k] = BitsAt(p, kWords + 2, point - 32 * (k + 1));
    double sign = 1;
    if (w[0] >> 31) {  // a fraction of 1/2 or more: the next quarter turn, less 1 - fraction
        q = (q + 1) & 3;
        sign = -1;
        std::uint64_t carry = 1;
        for (int k = 3; k >= 0; --k) {
            const std::uint64_t t = std::uint64_t{~w[k]} + carry;
            w[k] = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
    }
    // Each word times its power of 2 is exact; the sums keep their errors.
    double part[4];
    for (int k = 0; k < 4; ++k) part[k] = std::ldexp(static_cast<double>(w[k]), -32 * (k + 1));
    const DD fraction = Add(TwoSum(part[0], part[1]), TwoSum(part[2], part[3]));
    r = Mul({sign * fraction.hi, sign * fraction.lo}, kPio2);
    return q;
}

int Reduce(double x, DD& r) {
    return x < kFastReduction ? ReduceFast(x, r) : ReduceExact(x, r);
}

// sin r for |r| <= pi/4 (and a hair): r^3 exactly, its sixth rounded once; the rest is
// below r / 100 and its rounding errors with it.
double SinKernel(DD r) {
    const DD z = TwoProd(r.hi, r.hi);
    const DD cube = TwoProd(r.hi, z.hi);  // with r.hi z.lo, r.hi^3
    const double sixth = -cube.hi / 6;
    const double rest =
        -(cube.lo + r.hi * z.lo) / 6 + cube.hi * z.hi * Horner(z.hi, kSin) + r.lo * (1 - z.hi / 2);
    const DD s = FastTwoSum(r.hi, sixth);
    return s.hi + (s.lo + rest);
}

// cos r for |r| <= pi/4 (and a hair): 1 - r^2 / 2 exactly, the rest below 1/60.
double CosKernel(DD r) {
    const DD z = TwoProd(r.hi, r.hi);
    const DD w = FastTwoSum(1, -z.hi / 2);
    const double rest = -(z.lo / 2 + r.hi * r.lo) + z.hi * z.hi * Horner(z.hi, kCos);
    return w.hi + (w.lo + rest);
}

// atan u for 0 <= u <= 1: atan(k/8) + atan t, t = (u - k/8) / (1 + u k/8), |t| <= 1/16.
// u.hi - k/8 is exact (Sterbenz), the rest is carried in double-double.
DD AtanKernel(DD u) {
    const int k = static_cast<int>(u.hi * 8 + 0.5);
    DD t = u;
    if (k > 0) {
        const double c = k / 8.0;
        const DD den = Add(Of(1), Add(TwoProd(u.hi, c), Of(u.lo * c)));
        t = Div({u.hi - c, u.lo}, den);
    }
    const double z = t.hi * t.hi;
    const double rest = t.hi * z * Horner(z, kAtan) + t.lo;
    return Add(kAtanEighths[k], FastTwoSum(t.hi, rest));
}

// atan u for any u >= 0, by atan u = pi/2 - atan(1/u) above 1.
DD AtanOf(DD u) {
    if (u.hi <= 1) return AtanKernel(u);
    if (u.hi > 0x1p60) return kPio2;  // 1/u is below 2^-60 of the result
    return Add(kPio2, Neg(AtanKernel(Div(Of(1), u))));
}

// atanh f = f + f^3 / 3 + ... for |f| <= 0.1716 (0.1716 = (sqrt 2 - 1) / (sqrt 2 + 1)).
DD AtanhSeries(DD f) {
    const double z = f.hi * f.hi;
    return FastTwoSum(f.hi, f.hi * z * Horner(z, kAtanh) + f.lo * (1 + z));
}

// log y for a positive normal y: y = m 2^e with m in [sqrt 1/2, sqrt 2), and
// log m = 2 atanh((m - 1) / (m + 1)); m - 1 is exact.
DD LogOf(DD y) {
    int e;
    double m = std::frexp(y.hi, &e);
    if (m < 0x1.6a09e667f3bcdp-1) {
        m *= 2;
        --e;
    }
    const double lo = std::ldexp(y.lo, -e);
    const DD f = Div(TwoSum(m - 1, lo), Add(TwoSum(m, 1), Of(lo)));
    const DD a = AtanhSeries(f);
    return Add({e * kLn2.hi, e * kLn2.lo}, {2 * a.hi, 2 * a.lo});
}

// x = k ln2 + r, |r| <= ln2 / 2 (and a hair), for |x| < 746: x - k ln2.hi is exact
// (Sterbenz), k ln2.lo is far below r's last bit.
DD ReduceExp(double x, int& k) {
    const double t = x * kLog2e + 0.5;
    k = static_cast<int>(t);
    if (k > t) --k;  // floor
    const double n = k;
    return TwoSum(x - n * kLn2.hi, -(n * kLn2.lo));
}

// e^r - 1 for |r| <= ln2 / 2: r + r^2 / 2 exactly, the rest below r / 50.
DD Expm1Kernel(DD r) {
    const DD z = TwoProd(r.hi, r.hi);
    const double rest = z.hi * r.hi * Horner(r.hi, kExp) + z.lo / 2 + r.lo * (1 + r.hi);
    const DD s = TwoSum(r.hi, z.hi / 2);
    return FastTwoSum(s.hi, s.lo + rest);
}

double Sign(double magnitude, double x) {
    return std::signbit(x) ? -magnitude : magnitude;
}

}  // namespace

double sin(double x) {
    if (std::isnan(x)) return x;
    if (std::isinf(x)) return kNaN;
    const double ax = std::fabs(x);
    if (ax < 0x1p-27) return x;  // x^3 / 6 is below half an ulp
    DD r;
    const int q = Reduce(ax, r);
    const double v = q & 1 ? CosKernel(r) : SinKernel(r);
    return Sign(q & 2 ? -v : v, x);
}

double cos(double x) {
    if (std::isnan(x)) return x;
    if (std::isinf(x)) return kNaN;
    const double ax = std::fabs(x);
    if (ax < 0x1p-27) return 1;  // x^2 / 2 is below half an ulp
    DD r;
    const int q = Reduce(ax, r);
    const double v = q & 1 ? SinKernel(r) : CosKernel(r);
    return q == 1 || q == 2 ? -v : v;
}

double atan(double x) {
    if (std::isnan(x)) return x;
    return Sign(Round(AtanOf(Of(std::fabs(x)))), x);
}

double atan2(double y, double x) {
    if (std::isnan(x)) return x;
    if (std::isnan(y)) return y;
    const double ax = std::fabs(x), ay = std::fabs(y);
    const bool west = std::signbit(x);
    DD a;
    if (ay == 0 || (std::isinf(ax) && !std::isinf(ay))) {
        a = west ? kPi : Of(0);
    } else if (std::isinf(ax)) {
        a = Of(west ? 0x1.2d97c7f3321d2p+1 : 0x1.921fb54442d18p-1);  // 3 pi/4, pi/4
    } else if (ax == 0 || std::isinf(ay)) {
        a = kPio2;
    } else {
        // Beyond 2^60 apart, atan q = q to 2^-120. Otherwise, unless both are well inside
        // the range, both are scaled by a power of 2 (exact) so that the quotient's
        // double-double neither overflows nor underflows.
        if (ay < ax * 0x1p-60) {
            a = west ? kPi : Of(ay / ax);
        } else if (ax < ay * 0x1p-60) {
            a = kPio2;
        } else {
            double sx = ax, sy = ay;
            if (!(ax < 0x1p450 && ay < 0x1p450 && ax > 0x1p-450 && ay > 0x1p-450)) {
                int top;
                std::frexp(ax > ay ? ax : ay, &top);
                sx = std::ldexp(ax, -top);
                sy = std::ldexp(ay, -top);
            }
            if (sy <= sx) {
                const DD t = AtanKernel(Div(Of(sy), Of(sx)));
                a = west ? Add(kPi, Neg(t)) : t;
            } else {
                const DD t = AtanKernel(Div(Of(sx), Of(sy)));
                a = west ? Add(kPio2, t) : Add(kPio2, Neg(t));
            }
        }
    }
    return Sign(Round(a), y);
}

// asin x = atan(x / sqrt((1 - x)(1 + x))), with both factors exact in double-double.
double asin(double x) {
    if (std::isnan(x)) return x;
    const double ax = std::fabs(x);
    if (ax > 1) return kNaN;
    if (ax < 0x1p-27) return x;  // x^3 / 6 is below half an ulp
    const DD c = Sqrt(Mul(TwoSum(1, -ax), TwoSum(1, ax)));
    return Sign(Round(c.hi == 0 ? kPio2 : AtanOf(Div(Of(ax), c))), x);
}

// acos x = 2 atan(sqrt((1 - x) / (1 + x))).
double acos(double x) {
    if (std::isnan(x)) return x;
    if (std::fabs(x) > 1) return kNaN;
    if (x == -1) return Round(kPi);
    const DD a = AtanOf(Sqrt(Div(TwoSum(1, -x), TwoSum(1, x))));
    return 2 * a.hi + 2 * a.lo;
}

double exp(double x) {
    if (std::isnan(x)) return x;
    if (x > 710) return kInf;
    if (x < -746) return 0;
    if (std::fabs(x) < 0x1p-54) return 1 + x;
    int k;
    const DD m = Expm1Kernel(ReduceExp(x, k));
    const DD e = FastTwoSum(1, m.hi);
    // 2^k is exact, and rounds once more only into the subnormals.
    return std::ldexp(e.hi + (e.lo + m.lo), k);
}

double log(double x) {
    if (std::isnan(x)) return x;
    if (x < 0) return kNaN;
    if (x == 0) return -kInf;
    if (std::isinf(x)) return x;
    return Round(LogOf(Of(x)));
}

// tanh x = u / (u + 2), u = e^(2x) - 1 = 2^k (1 + m) - 1.
double tanh(double x) {
    if (std::isnan(x)) return x;
    const double ax = std::fabs(x);
    if (ax < 0x1p-27) return x;       // x^3 / 3 is below half an ulp
    if (ax >= 22) return Sign(1, x);  // 1 - tanh x is below 2^-62
    int k;
    DD u = Expm1Kernel(ReduceExp(2 * ax, k));
    if (k != 0) {
        const DD e = Add(Of(1), u);
        u = Add({std::ldexp(e.hi, k), std::ldexp(e.lo, k)}, Of(-1));
    }
    return Sign(Round(Div(u, Add(u, Of(2)))), x);
}

// atanh x = log((1 + x) / (1 - x)) / 2; near 0 its series.
double atanh(double x) {
    if (std::isnan(x)) return x;
    const double ax = std::fabs(x);
    if (ax > 1) return kNaN;
    if (ax == 1) return Sign(kInf, x);
    if (ax <= 0.17) return Sign(Round(AtanhSeries(Of(ax))), x);
    const DD a = LogOf(Div(TwoSum(1, ax), TwoSum(1, -ax)));
    return Sign(a.hi / 2 + a.lo / 2, x);
}

// asinh x = log(x + sqrt(x^2 + 1)); near 0 atanh(x / sqrt(x^2 + 1)), which has no
// cancellation; far out log 2x, as 1 / 4x^2 is below 2^-58 of it.
double asinh(double x) {
    if (std::isnan(x) || std::isinf(x)) return x;
    const double ax = std::fabs(x);
    if (ax < 0x1p-27) return x;  // x^3 / 6 is below half an ulp
    DD a;
    if (ax > 0x1p28) {
        a = Add(LogOf(Of(ax)), kLn2);
    } else {
        const DD root = Sqrt(Add(Of(1), TwoProd(ax, ax)));
        a = ax <= 0.17 ? AtanhSeries(Div(Of(ax), root)) : LogOf(Add(Of(ax), root));
    }
    return Sign(Round(a), x);
}

// sqrt(x^2 + y^2) with the squares exact in double-double; far out in the range, scaled
// by a power of 2 so that they neither overflow nor underflow.
double hypot(double x, double y) {
    if (std::isinf(x) || std::isinf(y)) return kInf;
    if (std::isnan(x)) return x;
    if (std::isnan(y)) return y;
    double a = std::fabs(x), b = std::fabs(y);
    if (a < b) {
        const double t = a;
        a = b;
        b = t;
    }
    if (b <= a * 0x1p-60) return a;  // b^2 / 2a is below 2^-120 of a (and b may be 0)
    if (a < 0x1p450 && b > 0x1p-450) return Round(Sqrt(Add(TwoProd(a, a), TwoProd(b, b))));
    int ea;
    std::frexp(a, &ea);
    const double sa = std::ldexp(a, -ea), sb = std::ldexp(b, -ea);
    return std::ldexp(Round(Sqrt(Add(TwoProd(sa, sa), TwoProd(sb, sb)))), ea);
}

}  // namespace horodisk::pmath
