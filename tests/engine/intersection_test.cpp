#include "geometry/intersection.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/distance.h"
#include "geometry/geodesic.h"
#include "geometry/perpendicular.h"
#include "platform/types.h"

namespace horodisk {
namespace {

struct Circle {
    double xo, yo, rr;
};

double OffCircle(XY p, Circle c) {
    return std::hypot(p.x - c.xo, p.y - c.yo) - c.rr;
}

CircleIntersection Intersect(Circle n, Circle u) {
    return FindIntersectPoint({n.xo, n.yo, n.rr}, {u.xo, u.yo, u.rr});
}

TEST(FindIntersectPoint, Cases) {
    struct Case {
        const char* name;
        Circle n, u;
        int ok;
        bool known;  // A and B below are the expected points
        XY a, b;
    };
    const Case cases[] = {
        {"two crossings inside",
         {0, 0, 0.5},
         {0.5, 0, 0.5},
         2,
         true,
         {0.25, 0.4330127},
         {0.25, -0.4330127}},
        {"A counter-clockwise from the centre line",
         {0, 0, 0.8},
         {0, 1.2, 0.8},
         2,
         true,
         {-0.5291503, 0.6},
         {0.5291503, 0.6}},
        {"apart", {0, 0, 0.2}, {0.9, 0, 0.3}, 0, false, {}, {}},
        {"one inside the other", {0, 0, 0.5}, {0.1, 0, 0.2}, 0, false, {}, {}},
        {"concentric", {0, 0, 0.2}, {0.000005, 0, 0.2}, 0, false, {}, {}},
        {"both crossings outside", {0, 0, 2}, {0, 3, 2}, 0, false, {}, {}},
        {"only A inside", {1, 0, 1}, {0, 1, 1}, 1, false, {}, {}},
        {"only B inside: moved to A", {0, 1, 1}, {1, 0, 1}, 1, false, {}, {}},
        // Touching: rounding made k slightly above 1 here (NaN) and below 1 in the swapped
        // pair (two points); one point, given as both A and B.
        {"touching outside", {0, 0, 0.2}, {0.5, 0, 0.3}, 1, true, {0.2, 0}, {0.2, 0}},
        {"touching outside, swapped", {0.5, 0, 0.3}, {0, 0, 0.2}, 1, true, {0.2, 0}, {0.2, 0}},
        // k = -1 exactly: the point lies away from U's centre, not towards it.
        {"touching inside, N within U",
         {0, 0, 0.25},
         {0.25, 0, 0.5},
         1,
         true,
         {-0.25, 0},
         {-0.25, 0}},
        {"touching inside, U within N",
         {0.25, 0, 0.5},
         {0, 0, 0.25},
         1,
         true,
         {-0.25, 0},
         {-0.25, 0}},
        {"touching outside the disk", {0, 0, 1.5}, {2, 0, 0.5}, 0, false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CircleIntersection r = Intersect(c.n, c.u);
        EXPECT_EQ(r.ok, c.ok);
        if (r.ok != c.ok) continue;
        for (int i = 0; i < r.ok; ++i) {
            const XY got = i == 0 ? r.A : r.B;
            EXPECT_LT(got.x * got.x + got.y * got.y, 1);
            EXPECT_NEAR(OffCircle(got, c.n), 0, 1e-9);
            EXPECT_NEAR(OffCircle(got, c.u), 0, 1e-9);
        }
        if (c.known) {
            EXPECT_NEAR(r.A.x, c.a.x, 1e-7);
            EXPECT_NEAR(r.A.y, c.a.y, 1e-7);
            EXPECT_NEAR(r.B.x, c.b.x, 1e-7);
            EXPECT_NEAR(r.B.y, c.b.y, 1e-7);
        }
    }
}

TEST(FindIntersectPoint, TouchingGivesOnePointTwice) {
    const CircleIntersection r = Intersect({0, 0, 0.2}, {0.5, 0, 0.3});
    EXPECT_EQ(r.A.x, r.B.x);
    EXPECT_EQ(r.A.y, r.B.y);
}

// Two crossing geodesics meet once inside the disk; their circles cross again outside.
TEST(FindIntersectPoint, CrossingGeodesicsMeetOnceInside) {
    const XY pairs[][4] = {{{-0.5, 0.1}, {0.6, 0.2}, {0.1, -0.6}, {-0.1, 0.7}},
                           {{0.9, 0.1}, {0.2, 0.3}, {0.5, 0.5}, {0.4, -0.2}},
                           {{-0.3, -0.3}, {0.3, 0.35}, {-0.2, 0.4}, {0.3, -0.2}}};
    for (const auto& p : pairs) {
        const Geodesic g = FindLine(p[0], p[1]);
        const Geodesic h = FindLine(p[2], p[3]);
        const CircleIntersection r = FindIntersectPoint({g.xo, g.yo, g.rr}, {h.xo, h.yo, h.rr});
        ASSERT_EQ(r.ok, 1);
        EXPECT_LT(r.A.x * r.A.x + r.A.y * r.A.y, 1);
        // The point's angle on N's circle carries the old pi (4.1e-10 off) up to three times.
        const double tolerance = 1.5e-9 * g.rr;
        EXPECT_NEAR(OffCircle(r.A, {g.xo, g.yo, g.rr}), 0, tolerance);
        EXPECT_NEAR(OffCircle(r.A, {h.xo, h.yo, h.rr}), 0, tolerance);
    }
}

TEST(SortDoubles, OrdersAPair) {
    struct Case {
        double x, y, lo, hi;
    };
    const Case cases[] = {{3, 1, 1, 3}, {1, 3, 1, 3}, {2, 2, 2, 2}, {-0.5, -7, -7, -0.5}};
    for (const Case& c : cases) {
        double x = c.x, y = c.y;
        SortDoubles(x, y);
        EXPECT_EQ(x, c.lo);
        EXPECT_EQ(y, c.hi);
    }
}

// Stored objects: stand-ins meet as the diameters they stand for, and touching is decided
// once, with the one point wherever rounding puts the circles.
TEST(IntersectObjects, DiametersAndTouchingCircles) {
    const Geodesic xAxis = FindLine({0.3, 0}, {0.99, 0});
    const Geodesic yAxis = FindLine({0, -0.2}, {0, 0.9});
    const Geodesic otherHalf = FindLine({-0.3, 0}, {-0.99, 0});  // centre (0, -1000)
    const EuclideanCircle nearEdge = FindCircle({0.995, 0}, 0.5);
    const Geodesic slanted = FindLine({0.5, 0.5}, {0.6, -0.2});
    struct Case {
        const char* name;
        Circle n, u;
        int ok;
        XY a;  // expected A (when ok >= 1)
    };
    const double outer = nearEdge.xo + nearEdge.rr, inner = nearEdge.xo - nearEdge.rr;
    const Case cases[] = {
        {"two diameters at the centre",
         {xAxis.xo, xAxis.yo, xAxis.rr},
         {yAxis.xo, yAxis.yo, yAxis.rr},
         1,
         {0, 0}},
        {"one diameter from both sides is one line",
         {xAxis.xo, xAxis.yo, xAxis.rr},
         {otherHalf.xo, otherHalf.yo, otherHalf.rr},
         0,
         {}},
        // The stand-in lies 0.0005 above the axis there: it missed the circle's points.
        {"a diameter through a small circle near the edge",
         {xAxis.xo, xAxis.yo, xAxis.rr},
         {nearEdge.xo, nearEdge.yo, nearEdge.rr},
         2,
         {outer, 0}},
        {"the same, the circle first",
         {nearEdge.xo, nearEdge.yo, nearEdge.rr},
         {xAxis.xo, xAxis.yo, xAxis.rr},
         2,
         {inner, 0}},
        {"touching outside, the gap a rounding", {0, 0, 0.2}, {0.5 + 1e-17, 0, 0.3}, 1, {0.2, 0}},
        {"touching outside, overlapping by a rounding",
         {0, 0, 0.2},
         {0.5 - 1e-16, 0, 0.3},
         1,
         {0.2, 0}},
        {"touching inside", {0.25, 0, 0.5}, {1e-16, 0, 0.25}, 1, {-0.25, 0}},
        {"a slanted line and the x axis",
         {slanted.xo, slanted.yo, slanted.rr},
         {xAxis.xo, xAxis.yo, xAxis.rr},
         1,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CircleIntersection r =
            IntersectObjects(CarrierOf(c.n.xo, c.n.yo, c.n.rr), CarrierOf(c.u.xo, c.u.yo, c.u.rr));
        ASSERT_EQ(r.ok, c.ok);
        if (c.ok == 0) continue;
        if (c.a.x != 0 || c.a.y != 0 || std::string(c.name).find("centre") != std::string::npos) {
            EXPECT_NEAR(r.A.x, c.a.x, 1e-12);
            EXPECT_NEAR(r.A.y, c.a.y, 1e-12);
        }
        if (std::string(c.name).find("slanted") != std::string::npos) {
            EXPECT_NEAR(r.A.y, 0, 1e-15);  // on the true axis, not on the stand-in
            EXPECT_NEAR(OffCircle(r.A, {slanted.xo, slanted.yo, slanted.rr}), 0, 1e-12);
        }
        if (c.ok == 1) {
            EXPECT_EQ(r.A.x, r.B.x);
            EXPECT_EQ(r.A.y, r.B.y);
        }
    }
}

// The foot is where the perpendicular meets the line at right angles, also on diameters.
TEST(FindPerpendicular, FootAndPointsAtDistanceTwo) {
    const Geodesic xAxis = FindLine({0.3, 0}, {0.99, 0});
    const Geodesic slanted = FindLine({0.5, 0.5}, {0.6, -0.2});
    struct Case {
        const char* name;
        Geodesic line;
        XY point;
        bool onLine;
    };
    const Case cases[] = {
        {"to a diameter from near the edge", xAxis, {0.9, 0.4}, false},
        {"to a diameter at a point of it near the edge", xAxis, {0.9995, 0}, true},
        {"from a point on the y axis", slanted, {0, 0.7}, false},
        {"to an arc", slanted, {-0.2, -0.3}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Perpendicular p =
            FindPerpendicular(c.point, CarrierOf(c.line.xo, c.line.yo, c.line.rr));
        EXPECT_EQ(p.onLine, c.onLine);
        // The foot lies on the line (the true axis for a stand-in) ...
        if (c.line.rr == 1000)
            EXPECT_NEAR(p.foot.y, 0, 1e-15);
        else
            EXPECT_NEAR(OffCircle(p.foot, {c.line.xo, c.line.yo, c.line.rr}), 0, 1e-12);
        // ... and is its nearest point to the point: moving along the line only goes away.
        const double d = FindDistance(c.point, p.foot);
        for (XY t : {p.T1, p.T2}) {
            EXPECT_NEAR(FindDistance(p.foot, t), 2, 1e-9);
            // T, the foot and the point are on one geodesic.
            const double viaFoot = FindDistance(c.point, t);
            EXPECT_TRUE(std::fabs(viaFoot - (2 + d)) < 1e-9 ||
                        std::fabs(viaFoot - std::fabs(2 - d)) < 1e-9)
                << viaFoot << " " << d;
        }
        // By the hyperbolic Pythagoras, cosh of the hypotenuse is the product of the legs' cosh.
        const XY along = p.foot.y == 0 && c.line.rr == 1000 ? XY{p.foot.x * 0.5, 0} : p.foot;
        if (c.line.rr == 1000 && !c.onLine) {
            EXPECT_NEAR(std::cosh(FindDistance(c.point, along)),
                        std::cosh(d) * std::cosh(FindDistance(p.foot, along)), 1e-9);
        }
    }
}

}  // namespace
}  // namespace horodisk
