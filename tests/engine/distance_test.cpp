#include "geometry/distance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>

#include "geometry/geodesic.h"
#include "platform/types.h"

namespace horodisk {
namespace {

// Hyperbolic distance by the Moebius formula, independent of the cross-ratio code.
double HyperbolicDistance(XY a, XY b) {
    const std::complex<double> z(a.x, a.y), w(b.x, b.y);
    return 2 * std::atanh(std::abs(z - w) / std::abs(1.0 - std::conj(z) * w));
}

XY AtPolar(double r, double a) {
    return {r * std::cos(a), r * std::sin(a)};
}

double Length(XY p, XY q) {
    const Geodesic g = FindLine(p, q);
    return FindLength(p, q, g.A, g.B);
}

TEST(FindLength, Examples) {
    struct Case {
        const char* name;
        XY p, q;
        double expected, tolerance;
    };
    const Case cases[] = {
        {"a point with itself", {0.2, 0.1}, {0.2, 0.1}, 0, 1e-15},
        {"diameter from the centre's stand-in", {0.0001, 0}, {0.5, 0}, 1.0984, 5e-5},
        // The stand-in bends the diameter by up to 0.0005.
        {"diameter: ln 3 less the centre's offset",
         {0.0001, 0},
         {0.5, 0},
         std::log(3.0) - 2 * std::atanh(0.0001),
         1e-5},
        {"general pair", {0.2, 0.1}, {-0.3, 0.4}, 1.2902, 5e-5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(Length(c.p, c.q), c.expected, c.tolerance);
    }
}

TEST(FindLength, AgreesWithMoebiusDistanceAndIsSymmetric) {
    for (int i = 0; i < 36; ++i) {
        const double a = i * 10 * kPi / 180;
        for (auto [r1, r2, turn] : {std::tuple{0.2, 0.7, 1.0}, {0.9, 0.95, 0.4}, {0.5, 0.1, 2.5}}) {
            const XY P = AtPolar(r1, a), Q = AtPolar(r2, a + turn);
            const Geodesic g = FindLine(P, Q);
            const double pq = FindLength(P, Q, g.A, g.B);
            SCOPED_TRACE(::testing::Message() << "a=" << a << " r1=" << r1);
            EXPECT_NEAR(pq, HyperbolicDistance(P, Q), 1e-9);
            EXPECT_DOUBLE_EQ(FindLength(Q, P, g.A, g.B), pq);
            EXPECT_DOUBLE_EQ(FindLength(P, Q, g.B, g.A), pq);
            // The same geodesic from Q's side gives the same length.
            const Geodesic h = FindLine(Q, P);
            EXPECT_NEAR(FindLength(Q, P, h.A, h.B), pq, 1e-12);
        }
    }
}

// P, T, Q in that order on one geodesic: |PT| + |TQ| = |PQ|.
TEST(FindLength, AdditiveAlongAGeodesic) {
    const XY pairs[][2] = {
        {{0.2, 0.1}, {-0.3, 0.4}}, {{-0.8, 0.1}, {0.7, 0.6}}, {{0.05, 0}, {0.05, 0.009}}};
    for (const auto& pq : pairs) {
        const XY P = pq[0], Q = pq[1];
        const Geodesic g = FindLine(P, Q);
        const double whole = FindLength(P, Q, g.A, g.B);
        for (double f : {0.1, 0.5, 0.83}) {
            const XY T = FindSpecificLengthAlongPQ(P, Q, f * whole);
            EXPECT_NEAR(FindLength(P, T, g.A, g.B) + FindLength(T, Q, g.A, g.B), whole, 1e-9);
        }
    }
}

// The cross ratio where it keeps its digits (same bits as before), the exact form where the
// stand-in or the boundary spoil it.
TEST(FindDistance, PartFormWhereItAgreesExactFormElsewhere) {
    struct Case {
        const char* name;
        XY p, q;
        double expected;
        bool crossRatio;
    };
    const XY far = AtPolar(std::tanh(4.0), 0), mid = AtPolar(std::tanh(2.0), 0);
    const Case cases[] = {
        {"general pair",
         {0.2, 0.1},
         {-0.3, 0.4},
         HyperbolicDistance({0.2, 0.1}, {-0.3, 0.4}),
         true},
        {"diameter near the edge: 3.42 with the stand-in", mid, far, 4, false},
        {"diameter from the centre's stand-in point",
         {0.0001, 0},
         {0.5, 0},
         std::log(3.0) - 2 * std::atanh(0.0001),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double d = FindDistance(c.p, c.q);
        EXPECT_NEAR(d, c.expected, 1e-12);
        EXPECT_EQ(d == Length(c.p, c.q), c.crossRatio);
        EXPECT_EQ(FindDistance(c.q, c.p), d);
    }
}

TEST(FindSpecificLengthFromP, ExampleOnBothSides) {
    const XY P{0.2, 0.1}, Q{-0.3, 0.4};
    const Geodesic g = FindLine(P, Q);
    EXPECT_NEAR(g.B.x, -0.6722, 5e-5);
    EXPECT_NEAR(g.B.y, 0.7404, 5e-5);
    EXPECT_NEAR(g.A.x, 0.9917, 5e-5);
    EXPECT_NEAR(g.A.y, -0.1284, 5e-5);
    const PointPair t = FindSpecificLengthFromP(P, g.xo, g.yo, g.rr, g.A, g.B, 0.7);
    EXPECT_NEAR(t.T1.x, -0.0946, 5e-5);
    EXPECT_NEAR(t.T1.y, 0.2588, 5e-5);
    EXPECT_NEAR(t.T2.x, 0.4834, 5e-5);
    EXPECT_NEAR(t.T2.y, -0.0122, 5e-5);
    // Not closer: the arc's angles carry the old pi, 4.1e-10 above the true one.
    EXPECT_NEAR(FindLength(P, t.T1, g.A, g.B), 0.7, 1e-8);
    EXPECT_NEAR(FindLength(P, t.T2, g.A, g.B), 0.7, 1e-8);
}

// Both points at the requested distance, T1 towards B and T2 towards A, and on the circle.
TEST(FindSpecificLengthFromP, BothPointsAtTheDistance) {
    for (int i = 0; i < 24; ++i) {
        const double a = i * 15 * kPi / 180;
        for (auto [r1, r2, turn] :
             {std::tuple{0.3, 0.6, 1.2}, {0.85, 0.2, 2.9}, {0.97, 0.9, 0.3}}) {
            const XY P = AtPolar(r1, a), Q = AtPolar(r2, a + turn);
            const Geodesic g = FindLine(P, Q);
            for (double length : {0.01, 0.7, 3.0, 9.5}) {
                SCOPED_TRACE(::testing::Message()
                             << "a=" << a << " r1=" << r1 << " len=" << length);
                const PointPair t = FindSpecificLengthFromP(P, g.xo, g.yo, g.rr, g.A, g.B, length);
                for (XY T : {t.T1, t.T2}) {
                    // The old pi shifts T along the circle by a few 1e-10 rr; near the
                    // boundary that grows by the disk's scale factor 2 / (1 - |T|^2).
                    const double scale = 2 / (1 - T.x * T.x - T.y * T.y);
                    EXPECT_NEAR(HyperbolicDistance(P, T), length, 1e-9 + 3e-9 * g.rr * scale);
                    EXPECT_NEAR(std::hypot(T.x - g.xo, T.y - g.yo) / g.rr, 1, 1e-12);
                }
                const auto apart = [](XY u, XY v) { return std::hypot(u.x - v.x, u.y - v.y); };
                EXPECT_LT(apart(t.T1, g.B), apart(P, g.B));
                EXPECT_LT(apart(t.T2, g.A), apart(P, g.A));
            }
        }
    }
}

TEST(FindSpecificLengthAlongPQ, ZeroLengthIsP) {
    const XY P{0.2, 0.1};
    const XY T = FindSpecificLengthAlongPQ(P, {-0.3, 0.4}, 0);
    EXPECT_NEAR(T.x, P.x, 1e-8);
    EXPECT_NEAR(T.y, P.y, 1e-8);
}

// Left to right on a diameter, P's directions towards Q and T1 are near 0 and near 2 pi:
// compared as plain numbers they looked far apart and the midpoint landed beyond P.
TEST(FindSpecificLengthAlongPQ, MidpointOfADiameterIsTheCentre) {
    const double r = std::tanh(0.5);
    const XY T = FindSpecificLengthAlongPQ({-r, 0}, {r, 0}, 1);
    EXPECT_NEAR(T.x, 0, 0.00001);
    EXPECT_NEAR(T.y, 0, 0.00001);
}

// The point lands on Q's side: |PT| = length and |TQ| = |PQ| - length, all around the
// circle, on diameters (the stand-in bent them by up to 0.0005) and off them.
TEST(FindSpecificLengthAlongPQ, LandsOnQsSideAllAround) {
    for (int i = 0; i < 360; i += 3) {
        const double a = i * kPi / 180;
        for (auto [r1, r2, turn] : {std::tuple{0.46, 0.46, kPi},
                                    {0.1, 0.9, kPi},
                                    {0.7, 0.2, 0.0},
                                    {0.5, 0.6, 0.8},
                                    {0.9, 0.95, 3.0},
                                    {0.3, 0.3, 3.3}}) {
            const XY P = AtPolar(r1, a), Q = AtPolar(r2, a + turn);
            const double pq = HyperbolicDistance(P, Q);
            const double tol = 1e-9;  // on diameters too
            for (double f : {0.25, 0.5, 0.9}) {
                SCOPED_TRACE(::testing::Message()
                             << "a=" << i << " r1=" << r1 << " turn=" << turn << " f=" << f);
                const XY T = FindSpecificLengthAlongPQ(P, Q, f * pq);
                EXPECT_NEAR(HyperbolicDistance(P, T), f * pq, tol);
                EXPECT_NEAR(HyperbolicDistance(T, Q), (1 - f) * pq, tol);
            }
        }
    }
}

// Points of the Euclidean circle at angles t about its centre.
void ExpectCircleAtDistance(XY centre, double rho, double tolerance) {
    const EuclideanCircle c = FindCircle(centre, rho);
    ASSERT_TRUE(std::isfinite(c.xo) && std::isfinite(c.yo) && std::isfinite(c.rr));
    for (int k = 0; k < 64; ++k) {
        const double t = k * 2 * std::numbers::pi / 64;
        const XY p{c.xo + c.rr * std::cos(t), c.yo + c.rr * std::sin(t)};
        EXPECT_NEAR(HyperbolicDistance(centre, p), rho, tolerance) << "at angle " << t;
    }
}

TEST(FindCircle, Examples) {
    const EuclideanCircle c = FindCircle({0.3, -0.2}, 1);
    EXPECT_NEAR(c.xo, 0.2427, 5e-5);
    EXPECT_NEAR(c.yo, -0.1618, 5e-5);
    EXPECT_NEAR(c.rr, 0.4135, 5e-5);
    ExpectCircleAtDistance({0.3, -0.2}, 1, 1e-6);

    const EuclideanCircle n = FindCircle({0.0001, 0}, std::log(3.0));
    EXPECT_LT(std::hypot(n.xo, n.yo), 0.0001);
    EXPECT_NEAR(n.rr, 0.5, 1e-6);
}

// The three-point construction gave 0.0013 here, and NaN just beyond on the diagonals.
TEST(FindCircle, DiagonalCentres) {
    EXPECT_NEAR(FindCircle({0.7, 0.7}, 1).rr, 0.0117, 5e-5);
    for (XY centre : {XY{0.7, 0.7}, XY{0.7001, 0.7001}, XY{-0.7001, -0.7001}, XY{0.705, 0.705},
                      XY{-0.706, 0.706}, XY{0, 0.99}}) {
        SCOPED_TRACE(::testing::Message() << centre.x << "," << centre.y);
        ExpectCircleAtDistance(centre, 1, 1e-8);
    }
}

TEST(FindCircle, EveryPointAtTheRadius) {
    struct Case {
        const char* name;
        XY centre;
        double rho;
    };
    const Case cases[] = {
        {"disk centre, any direction", {0, 0}, 1.5},
        {"extremely near the centre", {1e-300, -1e-300}, 2},
        {"centre's stand-in point", {0.0001, 0}, 0.3},
        {"small circle", {-0.4, 0.25}, 0.01},
        {"large circle", {0.1, -0.6}, 6},
        {"near the boundary", {0.999, 0}, 0.5},
        {"near the boundary on a diagonal", {-0.7064, -0.7064}, 2},
        {"on the negative y axis", {0, -0.5}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectCircleAtDistance(c.centre, c.rho, 1e-7);
        // The hyperbolic centre lies on the Euclidean centre's diameter, inside the circle.
        const EuclideanCircle e = FindCircle(c.centre, c.rho);
        EXPECT_NEAR(c.centre.x * e.yo - c.centre.y * e.xo, 0, 1e-12);
        EXPECT_LT(std::hypot(c.centre.x - e.xo, c.centre.y - e.yo), e.rr);
    }
}

}  // namespace
}  // namespace horodisk
