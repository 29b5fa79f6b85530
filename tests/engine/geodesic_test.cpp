#include "geometry/geodesic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>

#include "geometry/distance.h"
#include "platform/types.h"

namespace horodisk {
namespace {

// Hyperbolic distance by the Moebius formula, independent of the cross-ratio code.
double HyperbolicDistance(XY a, XY b) {
    const std::complex<double> z(a.x, a.y), w(b.x, b.y);
    return 2 * std::atanh(std::abs(z - w) / std::abs(1.0 - std::conj(z) * w));
}

double Hypot(XY a, XY b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

TEST(FindLine, OrthogonalCircleThroughTwoPoints) {
    const Geodesic g = FindLine(0.5, 0, 0, 0.5);
    EXPECT_NEAR(g.xo, 1.25, 1e-12);
    EXPECT_NEAR(g.yo, 1.25, 1e-12);
    EXPECT_NEAR(g.rr, std::sqrt(2.125), 1e-12);
    EXPECT_NEAR(g.xo * g.xo + g.yo * g.yo - g.rr * g.rr, 1, 1e-12);
    EXPECT_NEAR(g.A.x, 0.9831, 5e-5);
    EXPECT_NEAR(g.A.y, -0.1831, 5e-5);
    EXPECT_NEAR(g.B.x, -0.1831, 5e-5);
    EXPECT_NEAR(g.B.y, 0.9831, 5e-5);
}

// The stand-in for a diameter is stored in files: its values must be the very bits of
// "the farther point's direction turned a quarter turn, scaled to 1000".
TEST(FindLine, DiameterStandInIsBitExact) {
    struct Case {
        const char* name;
        XY p, q;
        bool throughP;  // P is strictly farther from the centre
    };
    const Case cases[] = {
        {"collinear on +x, through the farther Q", {0.3, 0}, {0.6, 0}, false},
        {"collinear, P farther", {-0.45, 0.2}, {0.09, -0.04}, true},
        {"0.0004 off a diameter still counts as one", {0.5, 0.5}, {-0.5, -0.5 + 0.0004}, true},
        {"equal distances take Q", {-0.5, 0}, {0.5, 0}, false},
        {"same point twice", {0.3, -0.7}, {0.3, -0.7}, false},
        {"centre stand-in point", {0.0001, 0}, {0.5, 0}, false},
        {"negative y axis", {0, -0.2}, {0, -0.8}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Geodesic g = FindLine(c.p, c.q);
        const XY far = c.throughP ? c.p : c.q;
        const double m = std::sqrt(far.x * far.x + far.y * far.y);
        EXPECT_EQ(g.rr, 1000);
        EXPECT_EQ(g.xo, -1000 * (far.y / m));
        EXPECT_EQ(g.yo, 1000 * (far.x / m));
        const IdealPoints ends = FindIntersectionWithBoundary(g.xo, g.yo, g.rr);
        EXPECT_EQ(g.A.x, ends.A.x);
        EXPECT_EQ(g.A.y, ends.A.y);
        EXPECT_EQ(g.B.x, ends.B.x);
        EXPECT_EQ(g.B.y, ends.B.y);
    }
}

TEST(FindLine, CollinearExampleEndpoints) {
    const Geodesic g = FindLine(0.3, 0, 0.6, 0);
    EXPECT_EQ(g.xo, 0);
    EXPECT_EQ(g.yo, 1000);
    EXPECT_EQ(g.A.x, 1);
    EXPECT_EQ(g.A.y, 0.001);
    EXPECT_EQ(g.B.x, -1);
    EXPECT_EQ(g.B.y, 0.001);
}

// Two close points near the centre are nearly collinear with it whatever their angle;
// the stand-in through Q would miss P and make the segment 0.0032 long.
TEST(FindLine, ShortSegmentNearCentreKeepsItsOwnCircle) {
    const XY P{0.05, 0}, Q{0.05, 0.009};
    const Geodesic g = FindLine(P, Q);
    EXPECT_LT(g.rr, 1000);
    EXPECT_NEAR(Hypot(P, {g.xo, g.yo}), g.rr, 1e-9);
    EXPECT_NEAR(Hypot(Q, {g.xo, g.yo}), g.rr, 1e-9);
    EXPECT_NEAR(g.xo * g.xo + g.yo * g.yo - g.rr * g.rr, 1, 1e-9);
    EXPECT_NEAR(FindLength(P, Q, g.A, g.B), HyperbolicDistance(P, Q), 1e-9);
    EXPECT_NEAR(FindLength(P, Q, g.A, g.B), 0.018, 0.0005);
}

// Any pair not on a diameter: the circle passes through both points, is orthogonal to the
// boundary, and its ideal endpoints lie on the unit circle.
TEST(FindLine, CircleFitsPairsAllAround) {
    for (int i = 0; i < 72; ++i) {
        const double a = i * 5 * kPi / 180;
        for (double turn : {0.05, 0.7, 2.0, 3.0, 4.5}) {
            for (auto [r1, r2] : {std::pair{0.1, 0.8}, {0.6, 0.3}, {0.95, 0.9}, {0.02, 0.03}}) {
                const XY P{r1 * std::cos(a), r1 * std::sin(a)};
                const XY Q{r2 * std::cos(a + turn), r2 * std::sin(a + turn)};
                const Geodesic g = FindLine(P, Q);
                SCOPED_TRACE(::testing::Message() << "a=" << a << " turn=" << turn << " r1=" << r1);
                ASSERT_LT(g.rr, 1000);
                EXPECT_NEAR(Hypot(P, {g.xo, g.yo}) / g.rr, 1, 1e-9);
                EXPECT_NEAR(Hypot(Q, {g.xo, g.yo}) / g.rr, 1, 1e-9);
                EXPECT_NEAR(std::hypot(g.A.x, g.A.y), 1, 1e-9);
                EXPECT_NEAR(std::hypot(g.B.x, g.B.y), 1, 1e-9);
            }
        }
    }
}

TEST(FindIntersectionWithBoundary, ClockwiseEndpointIsA) {
    const IdealPoints p = FindIntersectionWithBoundary(1.25, 1.25, std::sqrt(2.125));
    const double centreAngle = std::atan2(1.25, 1.25);
    const auto turn = [&](XY e) {
        return std::remainder(std::atan2(e.y, e.x) - centreAngle, 2 * std::numbers::pi);
    };
    EXPECT_LT(turn(p.A), 0);
    EXPECT_GT(turn(p.B), 0);
    // The stand-in's endpoints stay within 0.000001 of the unit circle.
    const IdealPoints s = FindIntersectionWithBoundary(-600, 800, 1000);
    EXPECT_NEAR(std::hypot(s.A.x, s.A.y), 1, 0.000001);
    EXPECT_NEAR(std::hypot(s.B.x, s.B.y), 1, 0.000001);
}

TEST(FindAngleOfLine, Quadrants) {
    struct Case {
        const char* name;
        double x1, y1, x2, y2, expected;
    };
    const Case cases[] = {
        {"up", 0, 0, 0, 1, kPi / 2},
        {"down", 0, 0, 0, -1, 3 * kPi / 2},
        {"same point counts as down", 0.3, 0.3, 0.3, 0.3, 3 * kPi / 2},
        {"left", 0, 0, -1, 0, kPi},
        {"right", 0, 0, 1, 0, 0},
        {"second quadrant", 0, 0, -1, 1, kPi - std::numbers::pi / 4},
        {"third quadrant", 1, 1, 0, 0, kPi + std::numbers::pi / 4},
        {"fourth quadrant", 0, 0, 1, -1, 2 * kPi - std::numbers::pi / 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(FindAngleOfLine(c.x1, c.y1, c.x2, c.y2), c.expected, 1e-15);
    }
    const double justBelow = FindAngleOfLine(0, 0, 1, -0.0001);
    EXPECT_LT(justBelow, 2 * kPi);
    EXPECT_GT(justBelow, 2 * kPi - 0.0002);
}

// Angles above pi come from adding the old pi, 4.1e-10 above the true one.
TEST(FindAlphaBeta, ArcCrossingAngleZero) {
    const XY o{0.2, -0.1};
    const XY p{o.x + 2 * std::cos(0.1), o.y + 2 * std::sin(0.1)};
    const XY q{o.x + 2 * std::cos(6.2), o.y + 2 * std::sin(6.2)};
    const ArcAngles ab = FindAlphaBeta(p, q, o.x, o.y);
    EXPECT_NEAR(ab.alpha, 0.1 + 2 * kPi, 1e-9);
    EXPECT_NEAR(ab.beta, 6.2, 1e-9);
    const ArcAngles ba = FindAlphaBeta(q, p, o.x, o.y);
    EXPECT_NEAR(ba.alpha, 6.2, 1e-9);
    EXPECT_NEAR(ba.beta, 0.1 + 2 * kPi, 1e-9);
    const ArcAngles near =
        FindAlphaBeta(q, {o.x + 2 * std::cos(4.0), o.y + 2 * std::sin(4.0)}, o.x, o.y);
    EXPECT_NEAR(near.alpha, 6.2, 1e-9);
    EXPECT_NEAR(near.beta, 4.0, 1e-9);
}

}  // namespace
}  // namespace horodisk
