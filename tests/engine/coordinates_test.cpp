/*
 * Checks two pairs of conversions: unit-disk model coordinates to drawing-surface coordinates and
 * back, and Cartesian points to polar form and back. The polar distance is hyperbolic, measured
 * from the disk's centre. Fixed examples pin the conventions for margins, signs and angle ranges,
 * while round trips confirm that each pair undoes itself within a tolerance.
 */
#include "geometry/coordinates.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/types.h"

namespace horodisk {
namespace {

TEST(DrawConstants, FromClientHeight) {
    // Height 108 loses 1 above the disk and 4 below it, leaving a diameter of 103 and a radius of
    // 51.5. Height 5 would leave nothing, hence no disk.
    const DrawConstants dc = ComputeDrawConstants(108, 60);
    EXPECT_EQ(dc.DiskRadius, 51.5);
    EXPECT_EQ(dc.DiskLeft, 63);
    EXPECT_EQ(dc.ArcStep, 0.4 / 51.5);
    EXPECT_EQ(dc.FNxx(0), dc.DiskLeft + dc.DiskRadius);
    EXPECT_EQ(dc.FNyy(0), dc.DiskRadius + 1);
    EXPECT_EQ(dc.FNyy(1), 1);  // the disk touches a line 1 mm below the top
    EXPECT_EQ(dc.FNyy(-1), 108 - 4);
    EXPECT_FALSE(ComputeDrawConstants(5, 60).HasDisk());
}

TEST(DrawConstants, SurfaceAndModelAreInverse) {
    const DrawConstants dc = ComputeDrawConstants(87.3, 40.2);
    for (double v : {-1.0, -0.37, 0.0, 0.5, 0.999}) {
        EXPECT_NEAR(dc.FNxscr(dc.FNxx(v)), v, 1e-14);
        EXPECT_NEAR(dc.FNyscr(dc.FNyy(v)), v, 1e-14);
    }
}

TEST(ConvertToPolor, Examples) {
    struct Case {
        const char* name;
        double x, y, dist, angle;
    };
    // For Euclidean radius r the distance is ln((1 + r) / (1 - r)), so r = 0.5 gives ln 3. Radius
    // 1 or more yields the marker -1, yet the angle is still computed.
    const Case cases[] = {
        {"centre", 0, 0, 0, kPi / 2},
        {"negative y axis", 0, -0.5, std::log(3.0), 3 * kPi / 2},
        {"negative x axis", -0.5, 0, std::log(3.0), kPi},
        {"on the boundary", 0.6, 0.8, -1, std::atan(0.8 / 0.6)},
        {"outside", -2, -2, -1, kPi + std::atan(1.0)},
        {"third quadrant", -0.3, -0.4, std::log(1.5 / 0.5), kPi + std::atan(0.4 / 0.3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Polar p = ConvertToPolor(c.x, c.y);
        EXPECT_NEAR(p.dist, c.dist, 1e-12);
        EXPECT_NEAR(p.angle, c.angle, 1e-12);
    }
    // Just below the positive x axis the angle wraps to about 2 pi - 0.0002 instead of going
    // negative.
    const Polar below = ConvertToPolor(0.5, -0.0001);
    EXPECT_LT(below.angle, 2 * kPi);
    EXPECT_GT(below.angle, 2 * kPi - 0.001);
}

TEST(ConvertPolorToXY, NegativeDistanceIsItsAbsoluteValue) {
    const XY a = ConvertPolorToXY(-2, 1.3), b = ConvertPolorToXY(2, 1.3);
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    // The radius is tanh(dist / 2), so distance 2 gives tanh(1).
    EXPECT_NEAR(std::hypot(b.x, b.y), std::tanh(1.0), 1e-15);
}

TEST(ConvertPolorToXY, RoundTripAllAround) {
    for (int i = 0; i < 360; i += 7) {
        for (double r : {0.0001, 0.3, 0.9, 0.999999}) {
            // Steps of 7 degrees miss 90 and 270, so both are added explicitly.
            for (double a : {i * kPi / 180, 3 * kPi / 2, kPi / 2}) {  // the axes too
                const double x = r * std::cos(a), y = r * std::sin(a);
                const Polar p = ConvertToPolor(x, y);
                const XY back = ConvertPolorToXY(p.dist, p.angle);
                SCOPED_TRACE(::testing::Message() << "r=" << r << " a=" << a);
                EXPECT_GE(p.angle, 0);
                EXPECT_LT(p.angle, 2 * kPi);
                EXPECT_NEAR(back.x, x, 1e-9);
                EXPECT_NEAR(back.y, y, 1e-9);
            }
        }
    }
    // Here x is exactly 0, whereas the loop's rounded cosines leave a tiny nonzero x.
    const XY axis = ConvertPolorToXY(ConvertToPolor(0, -0.5).dist, ConvertToPolor(0, -0.5).angle);
    EXPECT_NEAR(axis.x, 0, 1e-9);
    EXPECT_NEAR(axis.y, -0.5, 1e-12);
}

}  // namespace
}  // namespace horodisk
