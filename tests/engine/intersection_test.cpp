#include "geometry/intersection.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/geodesic.h"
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
    return FindIntersectPoint(n.xo, n.yo, n.rr, u.xo, u.yo, u.rr);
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
        const CircleIntersection r = FindIntersectPoint(g.xo, g.yo, g.rr, h.xo, h.yo, h.rr);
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

}  // namespace
}  // namespace horodisk
