// The portable elementary functions against __float128 (113-bit significand, libquadmath):
// within one ulp of the true value across each function's domain, and the values that
// the C standard fixes at zeros, infinities and NaN.
#include "platform/portable_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

// The reference needs __float128 and libquadmath (GCC and clang on x86-64 have both,
// Emscripten has no libquadmath): CMake looks for them and sets HORODISK_HAVE_QUADMATH.
#if HORODISK_HAVE_QUADMATH
#include "quadmath_reference.h"

namespace horodisk {
namespace {

namespace pm = pmath;
using Q = __float128;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// |got - want| in units of the last place of want rounded to a double.
double UlpError(double got, Q want) {
    int e;
    frexpq(want, &e);
    const Q ulp = ldexpq(1, e - 53 < -1074 ? -1074 : e - 53);
    return static_cast<double>(fabsq(Q(got) - want) / ulp);
}

// Arguments spread evenly on [lo, hi], or on a logarithmic scale over [lo, hi] and
// [-hi, -lo] (lo > 0).
struct Spread {
    double lo, hi;
    bool logarithmic;
};

struct Unary {
    const char* name;
    double (*f)(double);
    Q (*reference)(Q);
    Spread spreads[3];
};

double Draw(std::mt19937_64& g, const Spread& s) {
    std::uniform_real_distribution<double> u(0, 1);
    if (!s.logarithmic) return s.lo + (s.hi - s.lo) * u(g);
    const double x = std::exp(std::log(s.lo) + (std::log(s.hi) - std::log(s.lo)) * u(g));
    return g() & 1 ? -x : x;
}

TEST(PortableMathTest, WithinOneUlpAcrossTheDomains) {
    // Each function over the engine's everyday range, its whole domain on a logarithmic
    // scale (tiny to huge), and where it is hardest (sin and cos beyond the fast
    // reduction, exp into the subnormals, asin and acos near +-1, atanh near 1).
    const Unary kCases[] = {
        {"sin", pm::sin, sinq, {{-20, 20, false}, {1e-300, 1e6, true}, {1e6, 1e308, true}}},
        {"cos", pm::cos, cosq, {{-20, 20, false}, {1e-300, 1e6, true}, {1e6, 1e308, true}}},
        {"atan", pm::atan, atanq, {{-3, 3, false}, {1e-300, 1e300, true}, {0.9, 1.1, false}}},
        {"asin", pm::asin, asinq, {{-1, 1, false}, {1e-300, 1, true}, {0.999999, 1, false}}},
        {"acos", pm::acos, acosq, {{-1, 1, false}, {1e-300, 1, true}, {-1, -0.999999, false}}},
        {"exp", pm::exp, expq, {{-2, 2, false}, {1e-300, 1, true}, {-745, 709, false}}},
        {"log", pm::log, logq, {{0.5, 2, false}, {0.999, 1.001, false}, {1e-300, 1e-290, false}}},
        {"tanh", pm::tanh, tanhq, {{-3, 3, false}, {1e-300, 30, true}, {-0.5, 0.5, false}}},
        {"atanh", pm::atanh, atanhq, {{-1, 1, false}, {1e-300, 1, true}, {0.99, 1, false}}},
        {"asinh", pm::asinh, asinhq, {{-3, 3, false}, {1e-300, 1e308, true}, {0.1, 0.3, false}}},
    };
    std::mt19937_64 g(7);
    for (const Unary& c : kCases) {
        for (const Spread& s : c.spreads) {
            double worst = 0, at = 0;
            for (int k = 0; k < 6000; ++k) {
                const double x = Draw(g, s);
                const double e = UlpError(c.f(x), c.reference(x));
                if (e > worst) worst = e, at = x;
            }
            std::printf("  %-6s on [%g, %g]%s: worst %.3f ulp\n", c.name, s.lo, s.hi,
                        s.logarithmic ? " (log scale, both signs)" : "", worst);
            EXPECT_LE(worst, 1.0) << c.name << " at " << at;
        }
    }
    // log over its whole domain, on a logarithmic scale of positive arguments.
    double worst = 0;
    for (int k = 0; k < 6000; ++k) {
        const double x = std::fabs(Draw(g, {1e-320, 1e308, true}));
        worst = std::fmax(worst, UlpError(pm::log(x), logq(x)));
    }
    EXPECT_LE(worst, 1.0) << "log on a logarithmic scale";

    // Two arguments: all four quadrants, magnitudes far apart and near each other.
    std::uniform_real_distribution<double> unit(-1, 1), octaves(-40, 40);
    double worst2 = 0, worstH = 0;
    for (int k = 0; k < 40000; ++k) {
        double x = unit(g), y = unit(g);
        if (k % 2) x = std::ldexp(x, static_cast<int>(octaves(g))), y *= std::exp2(octaves(g));
        worst2 = std::fmax(worst2, UlpError(pm::atan2(y, x), atan2q(y, x)));
        worstH = std::fmax(worstH, UlpError(pm::hypot(x, y), sqrtq(Q(x) * x + Q(y) * y)));
    }
    std::printf("  atan2: worst %.3f ulp, hypot: worst %.3f ulp\n", worst2, worstH);
    EXPECT_LE(worst2, 1.0);
    EXPECT_LE(worstH, 1.0);
}

TEST(PortableMathTest, HardArgumentsOfSineAndCosine) {
    // Doubles nearest to multiples of pi/2, where the reduction cancels most: near pi/2,
    // pi and 10 pi, the fast reduction's edge, 1e22, and the double nearest to a multiple
    // of pi/2 of them all (6381956970095103 2^797).
    const double kHard[] = {1.5707963267948966,
                            3.141592653589793,
                            31.41592653589793,
                            4.71238898038469,
                            999999.9999999999,
                            1000000.0,
                            1e22,
                            std::ldexp(6381956970095103.0, 797),
                            0x1.fffffffffffffp+1023};
    for (double x : kHard) {
        for (double s : {1.0, -1.0}) {
            EXPECT_LE(UlpError(pm::sin(s * x), sinq(Q(s * x))), 1.0) << "sin " << s * x;
            EXPECT_LE(UlpError(pm::cos(s * x), cosq(Q(s * x))), 1.0) << "cos " << s * x;
        }
    }
}

// Bit for bit: NaN as NaN, and zeros with their signs.
bool Same(double got, double want) {
    if (std::isnan(want)) return std::isnan(got);
    return got == want && std::signbit(got) == std::signbit(want);
}

TEST(PortableMathTest, SpecialValues) {
    const double pi = static_cast<double>(acosq(-1)), half = static_cast<double>(acosq(0));
    const double quarter = static_cast<double>(acosq(-1) / 4);
    const double threeQuarters = static_cast<double>(3 * acosq(-1) / 4);
    const double huge = std::numeric_limits<double>::max(), tiny = 0x1p-1074;
    const struct {
        const char* name;
        double got, want;
    } kCases[] = {
        {"sin(+0)", pm::sin(0.0), 0.0},
        {"sin(-0)", pm::sin(-0.0), -0.0},
        {"sin(tiny)", pm::sin(-tiny), -tiny},
        {"sin(inf)", pm::sin(kInf), kNaN},
        {"sin(NaN)", pm::sin(kNaN), kNaN},
        {"cos(-0)", pm::cos(-0.0), 1},
        {"cos(-inf)", pm::cos(-kInf), kNaN},
        {"atan(-0)", pm::atan(-0.0), -0.0},
        {"atan(inf)", pm::atan(kInf), half},
        {"atan(-huge)", pm::atan(-huge), -half},
        {"atan(NaN)", pm::atan(kNaN), kNaN},
        {"asin(-0)", pm::asin(-0.0), -0.0},
        {"asin(-1)", pm::asin(-1), -half},
        {"asin(1.5)", pm::asin(1.5), kNaN},
        {"acos(1)", pm::acos(1), 0.0},
        {"acos(-1)", pm::acos(-1), pi},
        {"acos(0)", pm::acos(0), half},
        {"acos(-2)", pm::acos(-2), kNaN},
        {"exp(-0)", pm::exp(-0.0), 1},
        {"exp(inf)", pm::exp(kInf), kInf},
        {"exp(-inf)", pm::exp(-kInf), 0.0},
        {"exp(710)", pm::exp(710), kInf},
        {"exp(-746)", pm::exp(-746), 0.0},
        {"exp(NaN)", pm::exp(kNaN), kNaN},
        {"log(1)", pm::log(1), 0.0},
        {"log(+0)", pm::log(0.0), -kInf},
        {"log(-0)", pm::log(-0.0), -kInf},
        {"log(-1)", pm::log(-1), kNaN},
        {"log(inf)", pm::log(kInf), kInf},
        {"log(NaN)", pm::log(kNaN), kNaN},
        {"tanh(-0)", pm::tanh(-0.0), -0.0},
        {"tanh(inf)", pm::tanh(kInf), 1},
        {"tanh(-inf)", pm::tanh(-kInf), -1},
        {"tanh(NaN)", pm::tanh(kNaN), kNaN},
        {"atanh(-0)", pm::atanh(-0.0), -0.0},
        {"atanh(1)", pm::atanh(1), kInf},
        {"atanh(-1)", pm::atanh(-1), -kInf},
        {"atanh(2)", pm::atanh(2), kNaN},
        {"asinh(-0)", pm::asinh(-0.0), -0.0},
        {"asinh(-inf)", pm::asinh(-kInf), -kInf},
        {"asinh(NaN)", pm::asinh(kNaN), kNaN},
        // atan2: the quadrants, the signed zeros and the infinities.
        {"atan2(+0, +0)", pm::atan2(0.0, 0.0), 0.0},
        {"atan2(-0, +0)", pm::atan2(-0.0, 0.0), -0.0},
        {"atan2(+0, -0)", pm::atan2(0.0, -0.0), pi},
        {"atan2(-0, -0)", pm::atan2(-0.0, -0.0), -pi},
        {"atan2(+0, -1)", pm::atan2(0.0, -1), pi},
        {"atan2(-0, -1)", pm::atan2(-0.0, -1), -pi},
        {"atan2(-0, 1)", pm::atan2(-0.0, 1), -0.0},
        {"atan2(1, -0)", pm::atan2(1, -0.0), half},
        {"atan2(-1, +0)", pm::atan2(-1, 0.0), -half},
        {"atan2(1, 1)", pm::atan2(1, 1), quarter},
        {"atan2(1, -1)", pm::atan2(1, -1), threeQuarters},
        {"atan2(-1, -1)", pm::atan2(-1, -1), -threeQuarters},
        {"atan2(-1, 1)", pm::atan2(-1, 1), -quarter},
        {"atan2(inf, inf)", pm::atan2(kInf, kInf), quarter},
        {"atan2(inf, -inf)", pm::atan2(kInf, -kInf), threeQuarters},
        {"atan2(-inf, -inf)", pm::atan2(-kInf, -kInf), -threeQuarters},
        {"atan2(-inf, 5)", pm::atan2(-kInf, 5), -half},
        {"atan2(5, inf)", pm::atan2(5, kInf), 0.0},
        {"atan2(-5, -inf)", pm::atan2(-5, -kInf), -pi},
        {"atan2(tiny, huge)", pm::atan2(tiny, huge), 0.0},
        {"atan2(huge, -tiny)", pm::atan2(huge, -tiny), half},
        {"atan2(NaN, 1)", pm::atan2(kNaN, 1), kNaN},
        {"atan2(1, NaN)", pm::atan2(1, kNaN), kNaN},
        // hypot: an infinity wins over NaN; exact cases stay exact; no overflow inside.
        {"hypot(inf, NaN)", pm::hypot(kInf, kNaN), kInf},
        {"hypot(NaN, -inf)", pm::hypot(kNaN, -kInf), kInf},
        {"hypot(NaN, 1)", pm::hypot(kNaN, 1), kNaN},
        {"hypot(-3, 4)", pm::hypot(-3, 4), 5},
        {"hypot(-0, -0)", pm::hypot(-0.0, -0.0), 0.0},
        {"hypot(-tiny, 0)", pm::hypot(-tiny, 0), tiny},
        {"hypot(3 tiny, 4 tiny)", pm::hypot(3 * tiny, 4 * tiny), 5 * tiny},
        {"hypot(huge, huge)", pm::hypot(huge, huge), kInf},
        {"hypot(huge/2, huge/2)", pm::hypot(huge / 2, huge / 2),
         static_cast<double>(sqrtq(Q(huge / 2) * (huge / 2) * 2))},
    };
    for (const auto& c : kCases) EXPECT_TRUE(Same(c.got, c.want)) << c.name << " = " << c.got;
}

}  // namespace
}  // namespace horodisk

#else

TEST(PortableMathTest, NeedsA113BitReference) {
    GTEST_SKIP() << "no __float128 with libquadmath on this compiler: the 113-bit reference "
                    "these tests compare against cannot be built";
}

#endif
