// The disk's isometries: each keeps every distance and angle, the translation takes its
// point where it is asked to, and the inverse undoes the map.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "geometry/moebius.h"
#include "geometry/tangent.h"

namespace horodisk {
namespace {

// Takes a hyperbolic distance from the centre, not a drawn radius: distance 2 gives tanh(1), about
// 0.76, so the result stays inside the unit disk.
XY AtPolar(double dist, double angle) {
    const double r = std::tanh(dist / 2);
    return {r * std::cos(angle), r * std::sin(angle)};
}

// Measures the angle at v between the geodesics to p and to q. The vertex is passed first in both
// calls because theta_1 is the tangent direction at the first point.
double Angle(XY p, XY v, XY q) {
    return AngleBetween(FindTangentsAtEndpoints(v, p).theta_1,
                        FindTangentsAtEndpoints(v, q).theta_1);
}

TEST(Isometry, KeepsDistancesAndAnglesAndInverts) {
    // A fixed seed repeats the same sequence on each run, so a failure can be reproduced.
    std::mt19937_64 gen(5);
    const auto U = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(gen);
    };
    const auto Point = [&](double far) { return AtPolar(U(0, far), U(0, 2 * std::numbers::pi)); };
    struct Kind {
        const char* name;
        int kind;
    };
    const Kind kinds[] = {{"translation", 0},
                          {"part of a translation", 1},
                          {"rotation", 2},
                          {"composition", 3},
                          {"inverse", 4}};
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        // The worst error over all 2000 rounds is kept and checked once per kind, which gives one
        // message instead of thousands.
        double worstLength = 0, worstAngle = 0, worstBack = 0;
        for (int i = 0; i < 2000; ++i) {
            const XY p = Point(3), q = Point(3);
            Isometry f;
            switch (k.kind) {
                case 0:
                    f = Isometry::Translation(p, q);
                    EXPECT_NEAR(f(p).x, q.x, 1e-12);
                    EXPECT_NEAR(f(p).y, q.y, 1e-12);
                    break;
                case 1:
                    f = Isometry::TranslationPart(p, q, U(0, 1));
                    break;
                case 2:
                    // The range goes past a full turn of about 6.28 both ways, so angles that wrap
                    // round are covered too.
                    f = Isometry::Rotation(U(-7, 7));
                    break;
                case 3:
                    f = Isometry::Rotation(U(-7, 7)).After(Isometry::Translation(p, q));
                    break;
                default:
                    f = Isometry::Translation(p, q).Inverse();
                    break;
            }
            // These points reach distance 5, drawn at radius 0.987, so the map is also tried near
            // the boundary, beyond the points that define it.
            const XY a = Point(5), b = Point(5), c = Point(5);
            worstLength = std::fmax(worstLength,
                                    std::fabs(StableDistance(f(a), f(b)) - StableDistance(a, b)));
            worstAngle = std::fmax(worstAngle, std::fabs(Angle(f(a), f(b), f(c)) - Angle(a, b, c)));
            const XY back = f.Inverse()(f(a));
            // The round trip is measured in plain disk coordinates, whereas worstLength compares
            // hyperbolic distances, so the limits below are not on the same scale.
            worstBack = std::fmax(worstBack, std::hypot(back.x - a.x, back.y - a.y));
        }
        EXPECT_LE(worstLength, 1e-9);
        EXPECT_LE(worstAngle, 1e-7);
        EXPECT_LE(worstBack, 1e-13);
    }
}

// The part of a translation lies on the geodesic, at that part of the distance.
TEST(Isometry, PartOfATranslationFollowsTheGeodesic) {
    // With q almost at the centre, the geodesic is nearly a diameter and its carrying circle is
    // very large.
    const XY p{0.3, -0.6}, q{0.0001, 0};
    const double whole = StableDistance(p, q);
    for (const double s : {0.0, 0.25, 0.5, 0.9, 1.0}) {
        SCOPED_TRACE(s);
        const XY at = Isometry::TranslationPart(p, q, s)(p);
        // The two distances add up to the whole, which is possible only on the geodesic between p
        // and q. For s = 0.25 they are a quarter and three quarters of it.
        EXPECT_NEAR(StableDistance(p, at), s * whole, 1e-12);
        EXPECT_NEAR(StableDistance(at, q), (1 - s) * whole, 1e-12);
    }
}

}  // namespace
}  // namespace horodisk
