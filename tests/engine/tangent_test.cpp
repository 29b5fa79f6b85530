#include "geometry/tangent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "geometry/coordinates.h"
#include "geometry/geodesic.h"
#include "platform/types.h"

namespace horodisk {
namespace {

// Difference of two directions on the circle, in [0, pi].
double AngleApart(double a, double b) {
    const double d = std::fmod(std::fabs(a - b), 2 * kPi);
    return std::fmin(d, 2 * kPi - d);
}

TEST(FindTangentsAtEndpoints, Examples) {
    struct Case {
        const char* name;
        double xp, yp, xq, yq, theta1, theta2, tolerance;
    };
    const Case cases[] = {
        {"general pair", 0.2, 0.1, -0.3, 0.4, 2.7086, 5.6353, 5e-5},
        // On a diameter the directions are the axis itself; the stand-in circle tilted
        // them by |P| / 1000 at P and by 0.0005 at Q (3.14209).
        {"diameter from the centre's stand-in", 0.0001, 0, 0.5, 0, 0, std::numbers::pi, 1e-15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Tangents t = FindTangentsAtEndpoints({c.xp, c.yp}, {c.xq, c.yq});
        EXPECT_NEAR(t.theta_1, c.theta1, c.tolerance);
        EXPECT_NEAR(t.theta_2, c.theta2, c.tolerance);
    }
}

// The tangent at P makes the angle asin(c / (2 rr)) with the chord PQ of length c; so
// theta_1 lies that far from the chord's direction, and theta_2 from the reverse one.
// This checks the orientation rules in every direction.
TEST(FindTangentsAtEndpoints, TangentChordAngleInEveryDirection) {
    for (const XY P : {XY{0.2, 0.1}, XY{-0.6, -0.5}, XY{0, -0.9}, XY{0.0001, 0}}) {
        for (int i = 0; i < 360; i += 5) {
            const double phi = i * kPi / 180;
            for (double chord : {0.2, 0.004}) {  // also shorter than the 0.01 look-ahead
                const double c = chord * (1 - P.x * P.x - P.y * P.y);  // Q stays inside
                const XY Q{P.x + c * std::cos(phi), P.y + c * std::sin(phi)};
                SCOPED_TRACE(::testing::Message()
                             << "P=" << P.x << "," << P.y << " phi=" << i << " chord=" << chord);
                const Tangents t = FindTangentsAtEndpoints(P, Q);
                const double rr = FindLine(P, Q).rr;
                // Through the centre's stand-in point the lines are diameters through Q:
                // they pass 0.0001 from P and the stand-in tilts by |Q| / 1000 at Q.
                const bool standIn = rr == 1000;
                const double turn = standIn ? 0 : std::asin(c / (2 * rr));
                const double tolerance = standIn ? 0.0001 / c + 0.001 : 1e-8;
                EXPECT_NEAR(AngleApart(t.theta_1, phi), turn, tolerance);
                EXPECT_NEAR(AngleApart(t.theta_2, phi + kPi), turn, tolerance);
                EXPECT_GE(t.theta_1, 0);
                EXPECT_LT(t.theta_1, 2 * kPi);
            }
        }
    }
}

TEST(FindTangentAtPoint, OddCases) {
    struct Case {
        const char* name;
        double X, Y, x1, y1, xo, yo, expected;
    };
    const Case cases[] = {
        {"vertical tangent, target above", 0.5, 0.2, 0.5, 0.25, -1, 0.2, kPi / 2},
        {"vertical tangent, target below", 0.5, 0.2, 0.5, 0.15, -1, 0.2, 3 * kPi / 2},
        // No offset: the first rule applies and changes nothing, even a negative angle.
        {"target on the point, negative angle", 0.3, 0.3, 0.3, 0.3, 0, 0, std::atan(-1.0)},
        {"target on the point, positive angle", -0.3, 0.3, -0.3, 0.3, 0, 0, std::atan(1.0)},
        {"horizontal offset decides, going left", 0.3, 0.3, 0.2, 0.31, 0, 0, kPi + std::atan(-1.0)},
        {"horizontal offset decides, going right", 0.3, 0.3, 0.4, 0.29, 0, 0,
         2 * kPi + std::atan(-1.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(FindTangentAtPoint(c.X, c.Y, c.x1, c.y1, c.xo, c.yo), c.expected);
    }
}

}  // namespace
}  // namespace horodisk
