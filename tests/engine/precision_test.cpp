// Every number the tools log and every point they construct, against an independent
// reference in __float128 (113-bit significand, libquadmath) that works on the hyperboloid
// and with closed forms the engine does not use.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "geometry/carrier.h"
#include "geometry/distance.h"
#include "geometry/geodesic.h"
#include "geometry/intersection.h"
#include "geometry/moebius.h"
#include "geometry/perpendicular.h"
#include "geometry/tangent.h"

// The reference needs __float128 and libquadmath (GCC and clang on x86-64 have both,
// Emscripten has no libquadmath): CMake looks for them and sets HORODISK_HAVE_QUADMATH.
#if HORODISK_HAVE_QUADMATH
#include "quadmath_reference.h"

namespace horodisk {
namespace {

using Q = __float128;
const Q kQPi = acosq(-1);
constexpr double kU = 1.1102230246251565e-16;  // the double rounding unit

struct QXY {
    Q x = 0, y = 0;
};
QXY Up(XY p) {
    return {p.x, p.y};
}

// A point of the hyperboloid -t^2 + x^2 + y^2 = -1 and the Minkowski product.
struct H {
    Q t, x, y;
};
Q Dot(H a, H b) {
    return -a.t * b.t + a.x * b.x + a.y * b.y;
}
H Lift(QXY z) {
    const Q room = 1 - z.x * z.x - z.y * z.y;
    return {(1 + z.x * z.x + z.y * z.y) / room, 2 * z.x / room, 2 * z.y / room};
}
QXY Drop(H h) {
    return {h.x / (1 + h.t), h.y / (1 + h.t)};
}
Q Dist(QXY a, QXY b) {
    const Q c = -Dot(Lift(a), Lift(b));
    return c <= 1 ? 0 : acoshq(c);
}
// Unit tangent at a towards b.
H Towards(H a, H b) {
    const Q c = -Dot(a, b), s = sqrtq(c * c - 1);
    return {(b.t - c * a.t) / s, (b.x - c * a.x) / s, (b.y - c * a.y) / s};
}
QXY Along(QXY p, QXY q, Q length) {
    const H a = Lift(p), v = Towards(a, Lift(q));
    const Q c = coshq(length), s = sinhq(length);
    return Drop({c * a.t + s * v.t, c * a.x + s * v.x, c * a.y + s * v.y});
}
// Angle at v of p v r, in degrees.
Q Angle(QXY p, QXY v, QXY r) {
    const H hv = Lift(v), a = Towards(hv, Lift(p)), b = Towards(hv, Lift(r));
    const Q c = Dot(a, b);
    return acosq(fmaxq(-1, fminq(1, c))) * 180 / kQPi;
}
// Euclidean circle of the hyperbolic circle about c: centre c (1 - t^2) / (1 - s^2 t^2),
// radius t (1 - s^2) / (1 - s^2 t^2), t = tanh(rho / 2), s = |c|.
struct QCircle {
    QXY c;
    Q r;
};
QCircle Circle(QXY c, Q rho) {
    const Q t = tanhq(rho / 2), s2 = c.x * c.x + c.y * c.y, den = 1 - s2 * t * t;
    return {{c.x * (1 - t * t) / den, c.y * (1 - t * t) / den}, t * (1 - s2) / den};
}
// The unit normal (spacelike) of the plane of a geodesic through ideal points, from its
// stored carrier: a diameter's is its Euclidean normal; an orthogonal circle (c, r) is the
// plane t - c.x x - c.y y = 0 scaled, normal (1, c.x, c.y) / r.
H Normal(const Carrier& k) {
    if (k.diameter) return {0, -static_cast<Q>(k.dir.y), static_cast<Q>(k.dir.x)};
    const Q r = sqrtq(static_cast<Q>(k.xo) * k.xo + static_cast<Q>(k.yo) * k.yo - 1);
    return {1 / r, k.xo / r, k.yo / r};
}
QXY Foot(QXY p, const Carrier& k) {
    const H a = Lift(p), n = Normal(k);
    const Q s = Dot(a, n);
    H f{a.t - s * n.t, a.x - s * n.x, a.y - s * n.y};
    const Q len = sqrtq(-Dot(f, f));
    return Drop({f.t / len, f.x / len, f.y / len});
}

Q Hypot(QXY a, QXY b) {
    return hypotq(a.x - b.x, a.y - b.y);
}
double D(Q v) {
    return static_cast<double>(v);
}

XY AtPolar(double dist, double angle) {
    const double r = std::tanh(dist / 2);
    return {r * std::cos(angle), r * std::sin(angle)};
}

// The largest error of one kind of result, and where it happened.
struct Worst {
    const char* what;
    double limit;
    double error = 0;
    std::string where = {};
    void Add(double e, const std::string& at) {
        if (!(e <= error)) {
            error = e;
            where = at;
        }
    }
    void Check() const {
        std::printf("  %-44s %.3g\n", what, error);
        EXPECT_LE(error, limit) << what << " at " << where;
    }
};

// Random pairs: anywhere, within 1e-3 of the usable edge, on a diameter, within 1e-9 of
// one, and nearly coincident.
class Pairs {
  public:
    explicit Pairs(unsigned seed) : gen_(seed) {}
    XY Point(int kind) {
        const double a = U(0, 2 * std::numbers::pi);
        return kind == 1 ? AtPolar(8.5 - U(0, 1e-3), a) : AtPolar(U(0, 8.5), a);
    }
    std::pair<XY, XY> Pair(int kind, std::string& name) {
        const XY p = Point(kind % 2);
        const double a = std::atan2(p.y, p.x);
        switch (kind) {
            case 2:
                name = "on a diameter";
                return {p, AtPolar(U(0, 8.5), Coin() ? a : a + std::numbers::pi)};
            case 3:
                name = "1e-9 off a diameter";
                return {p, AtPolar(U(0, 8.5),
                                   (Coin() ? a : a + std::numbers::pi) + (Coin() ? 1e-9 : -1e-9))};
            case 4: {
                name = "nearly coincident";
                const double h = std::pow(10.0, -U(6, 12));
                return {p, {p.x + h * std::cos(a + 1), p.y + h * std::sin(a + 1)}};
            }
            default:
                name = kind == 1 ? "near the edge" : "anywhere";
                return {p, Point(kind)};
        }
    }
    double U(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(gen_); }
    bool Coin() { return gen_() % 2 == 0; }

  private:
    std::mt19937_64 gen_;
};

std::string At(const std::string& name, XY p, XY q) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "%s (%.17g, %.17g) (%.17g, %.17g)", name.c_str(), p.x, p.y, q.x,
                  q.y);
    return buf;
}

TEST(Precision, LengthsPointsAndCirclesAgainstTheReference) {
    Worst length{"length", 1e-9}, point{"point at a length (coordinates)", 1e-9};
    Worst pointH{"point at a length (its hyperbolic distance)", 1e-9};
    Worst centre{"circle: Euclidean centre and radius", 1e-9};
    // A circle through points near the edge reaches far beyond the usable disk, where a
    // double's rounding u alone moves a point by u times the metric's scale 2 / (1 - |z|^2):
    // measured in units of 1e-9 + 32 u times that scale.
    Worst onCircle{"circle: every point at the radius, in 1e-9 + 32 u scale", 1};
    Pairs pairs(13);
    for (int i = 0; i < 20000; ++i) {
        std::string name;
        const auto [P, Qp] = pairs.Pair(i % 5, name);
        const std::string at = At(name, P, Qp);
        const Q ref = Dist(Up(P), Up(Qp));
        const double len = FindDistance(P, Qp);
        length.Add(std::fabs(len - D(ref)), at);

        // Midpoints and segments by a typed length (0 < length <= 10).
        if (ref > 1e-12) {
            for (double l : {len / 2, pairs.U(0.001, 10)}) {
                const XY T = FindSpecificLengthAlongPQ(P, Qp, l);
                const QXY t = Along(Up(P), Up(Qp), l);
                // Points beyond distance 15 from the centre are never stored.
                if (Dist({0, 0}, t) > 15) continue;
                point.Add(D(Hypot(Up(T), t)), at);
                pointH.Add(D(fabsq(Dist(Up(P), Up(T)) - l)), at);
            }
        }
        // The circle about P through Q.
        if (len > 0) {
            const EuclideanCircle c = FindCircle(P, len);
            const QCircle r = Circle(Up(P), len);
            centre.Add(std::fmax(D(Hypot(QXY{c.xo, c.yo}, r.c)), D(fabsq(c.rr - r.r))), at);
            for (int k = 0; k < 8; ++k) {
                const double a = k * std::numbers::pi / 4;
                const QXY on{c.xo + c.rr * std::cos(a), c.yo + c.rr * std::sin(a)};
                const double scale = 2 / (1 - D(on.x * on.x + on.y * on.y));
                onCircle.Add(D(fabsq(Dist(Up(P), on) - len)) / (1e-9 + 32 * kU * scale), at);
            }
        }
    }
    for (const Worst* w : {&length, &point, &pointH, &centre, &onCircle}) w->Check();
}

// A triangle's angles from tangent directions, their sum and the area (180 - sum).
TEST(Precision, AnglesAgainstTheReference) {
    Worst angle{"angle (degrees)", 1e-7}, sum{"angle sum and area (degrees)", 3e-7};
    // Directions between nearly coincident points are only as good as the points' rounding
    // against their Euclidean distance: measured in units of 16 u / gap radians.
    Worst illAngle{"angle at a nearly coincident vertex, in 16 u / gap", 1};
    Pairs pairs(7);
    for (int i = 0; i < 20000; ++i) {
        std::string name;
        const int kind = i % 5;
        auto [A, B] = pairs.Pair(kind, name);
        const XY C = pairs.Point(i % 2);
        const std::string at = At(name, A, B);
        const XY v[3] = {A, B, C};
        double total = 0;
        Q refTotal = 0;
        for (int k = 0; k < 3; ++k) {
            const XY p = v[(k + 1) % 3], vertex = v[k], r = v[(k + 2) % 3];
            const double mine = AngleBetween(FindTangentsAtEndpoints(vertex, p).theta_1,
                                             FindTangentsAtEndpoints(vertex, r).theta_1);
            const Q ref = Angle(Up(p), Up(vertex), Up(r));
            total += mine;
            refTotal += ref;
            const double e = D(fabsq(mine - ref));
            const double gap = std::fmin(std::hypot(p.x - vertex.x, p.y - vertex.y),
                                         std::hypot(r.x - vertex.x, r.y - vertex.y));
            if (kind == 4 && gap < 1e-5)
                illAngle.Add(e / (180 / std::numbers::pi * 16 * kU / gap), at);
            else
                angle.Add(e, at);
        }
        if (kind != 4) sum.Add(D(fabsq(total - refTotal)), at);
    }
    for (const Worst* w : {&angle, &sum, &illAngle}) w->Check();
}

// Two stored objects' carriers meeting: the exact points of the circles as stored (a
// stand-in is its diameter).
struct QMeeting {
    int count = 0;
    QXY p[2];
    double cond = 1;  // 1 / sin of the crossing angle
};
QMeeting Meet(const Carrier& n, const Carrier& u) {
    QMeeting m;
    if (n.diameter && u.diameter) {
        m.count = 1;
        m.cond = 1 / std::fabs(n.dir.x * u.dir.y - n.dir.y * u.dir.x);
        return m;
    }
    if (n.diameter || u.diameter) {
        const Carrier& l = n.diameter ? n : u;
        const Carrier& c = n.diameter ? u : n;
        const QXY d{l.dir.x, l.dir.y};
        const Q along = d.x * c.xo + d.y * c.yo, off = d.x * c.yo - d.y * c.xo;
        const Q h2 = static_cast<Q>(c.rr) * c.rr - off * off;
        if (h2 < 0) return m;
        const Q h = sqrtq(h2);
        m.count = 2;
        m.p[0] = {along * d.x + h * d.x, along * d.y + h * d.y};
        m.p[1] = {along * d.x - h * d.x, along * d.y - h * d.y};
        m.cond = D(c.rr / h);
        return m;
    }
    const QXY c1{n.xo, n.yo}, c2{u.xo, u.yo};
    const Q r1 = n.rr, r2 = u.rr, dd = Hypot(c1, c2);
    const Q a = (dd * dd + r1 * r1 - r2 * r2) / (2 * dd), h2 = r1 * r1 - a * a;
    if (h2 < 0) return m;
    const Q h = sqrtq(h2);
    const QXY e{(c2.x - c1.x) / dd, (c2.y - c1.y) / dd};
    m.count = 2;
    m.p[0] = {c1.x + a * e.x - h * e.y, c1.y + a * e.y + h * e.x};
    m.p[1] = {c1.x + a * e.x + h * e.y, c1.y + a * e.y - h * e.x};
    m.cond = D(r1 * r2 / (h * dd));  // 1 / sin of the angle between the radii at a point
    return m;
}

struct Stored {
    double xo, yo, rr;
};

TEST(Precision, IntersectionsAndPerpendicularsAgainstTheReference) {
    Worst crossing{"intersection point, crossing at a fair angle", 1e-9};
    Worst miscounted{"intersection count wrong at a fair angle", 0};
    Worst illCrossing{"intersection point, in 64 u M cond", 1};
    Worst foot{"perpendicular's foot (coordinates)", 1e-9};
    Worst atTwo{"perpendicular's points at distance 2, in 1e-9 + 32 u scale", 1};
    Pairs pairs(29);
    std::vector<Stored> objects;
    std::vector<std::string> names;
    for (int i = 0; i < 400; ++i) {
        std::string name;
        const auto [P, Qp] = pairs.Pair(i % 4, name);
        if (i % 3 == 2) {
            const EuclideanCircle c = FindCircle(P, pairs.U(0.05, 5));
            objects.push_back({c.xo, c.yo, c.rr});
            names.push_back("circle " + At(name, P, Qp));
        } else {
            const Geodesic g = FindLine(P, Qp);
            objects.push_back({g.xo, g.yo, g.rr});
            names.push_back("line " + At(name, P, Qp));
        }
    }
    for (std::size_t i = 0; i < objects.size(); ++i) {
        for (std::size_t j = i + 1; j < objects.size(); j += 7) {
            const Stored& a = objects[i];
            const Stored& b = objects[j];
            const CircleIntersection got =
                IntersectObjects(CarrierOf(a.xo, a.yo, a.rr), CarrierOf(b.xo, b.yo, b.rr));
            const QMeeting ref = Meet(CarrierOf(a.xo, a.yo, a.rr), CarrierOf(b.xo, b.yo, b.rr));
            const double M = 1 + std::fmax(std::fmax(std::hypot(a.xo, a.yo), a.rr),
                                           std::fmax(std::hypot(b.xo, b.yo), b.rr));
            const std::string at = names[i] + " & " + names[j];
            if (ref.cond < 10) {
                int inside = 0;
                bool nearEdge = false;
                for (int r = 0; r < ref.count; ++r) {
                    const Q room = 1 - ref.p[r].x * ref.p[r].x - ref.p[r].y * ref.p[r].y;
                    inside += room > 0;
                    nearEdge = nearEdge || fabsq(room) < 1e-9;
                }
                if (!nearEdge) miscounted.Add(got.ok == inside ? 0 : 1, at);
            }
            for (int k = 0; k < got.ok; ++k) {
                const XY g = k == 0 ? got.A : got.B;
                Q e = 1;
                for (int r = 0; r < ref.count; ++r) e = fminq(e, Hypot(Up(g), ref.p[r]));
                if (ref.count == 0) e = 0;  // apart by less than the touching tolerance
                if (ref.cond < 10)
                    crossing.Add(D(e), at);
                else
                    illCrossing.Add(D(e) / (64 * kU * M * ref.cond), at);
            }
        }
        // The perpendicular from a point, and at a point of the line, to each line.
        if (objects[i].rr > 0 && names[i][0] == 'l') {
            const Carrier k = CarrierOf(objects[i].xo, objects[i].yo, objects[i].rr);
            for (int n = 0; n < 4; ++n) {
                const XY P = pairs.Point(n % 2);
                const Perpendicular perp =
                    FindPerpendicular(P, CarrierOf(objects[i].xo, objects[i].yo, objects[i].rr));
                const QXY f = Foot(Up(P), k);
                foot.Add(D(Hypot(Up(perp.foot), f)), names[i]);
                for (XY t : {perp.T1, perp.T2}) {
                    const Q toLine = asinhq(fabsq(Dot(Lift(Up(t)), Normal(k))));
                    const double scale = 2 / (1 - t.x * t.x - t.y * t.y);
                    atTwo.Add(std::fmax(D(fabsq(Dist(Up(t), f) - 2)), D(fabsq(toLine - 2))) /
                                  (1e-9 + 32 * kU * scale),
                              names[i]);
                }
            }
        }
    }
    for (const Worst* w : {&miscounted, &crossing, &illCrossing, &foot, &atTwo}) w->Check();
}

// Far out, where 1 - |P|^2 is tiny: a point at a length from P out to PlotXY's limit, from
// a Q nearby or anywhere.
TEST(Precision, PointsAtALengthOutToTheLimit) {
    Worst point{"point at a length beyond 8.5 (coordinates)", 1e-9};
    Worst pointH{"point at a length beyond 8.5 (its hyperbolic distance)", 1e-9};
    Pairs pairs(41);
    for (int i = 0; i < 20000; ++i) {
        const XY P = AtPolar(pairs.U(8.5, 15), pairs.U(0, 2 * std::numbers::pi));
        const double gap = std::pow(10.0, -pairs.U(2, 9)), a = pairs.U(0, 2 * std::numbers::pi);
        const XY Qp = i % 2 ? XY{P.x + gap * std::cos(a), P.y + gap * std::sin(a)}
                            : AtPolar(pairs.U(0, 15), a);
        if (!(Qp.x * Qp.x + Qp.y * Qp.y < 1)) continue;
        const double l = pairs.U(0.001, 10);
        const QXY t = Along(Up(P), Up(Qp), l);
        if (Dist({0, 0}, t) > 15) continue;
        const XY T = FindSpecificLengthAlongPQ(P, Qp, l);
        const std::string at = At("far out", P, Qp) + " length " + std::to_string(l);
        point.Add(D(Hypot(Up(T), t)), at);
        pointH.Add(D(fabsq(Dist(Up(P), Up(T)) - l)), at);
    }
    point.Check();
    pointH.Check();
}

// The line through the points at distance 1 either side of X on the geodesic leaving X in
// direction psi, as Draw Infinite Line stores it.
Stored LineThrough(XY X, double psi) {
    const Geodesic g = FindLine(AlongDirection(X, {std::cos(psi), std::sin(psi)}, 1),
                                AlongDirection(X, {-std::cos(psi), -std::sin(psi)}, 1));
    return {g.xo, g.yo, g.rr};
}

// The crossing of the stored carriers inside the disk, and how many there are.
struct RefCrossing {
    int inside = 0;
    bool atRim = false;  // a meeting point within 1e-15 of the rim, which rounding decides
    QXY p;
};
// The crossing of two geodesics on the hyperboloid: a geodesic is the plane through the
// origin t = c.x x + c.y y for an orthogonal circle about c (the radius follows from c), and
// xo x + yo y = 0 for a diameter's stand-in about (xo, yo). Two planes meet in a line; it
// crosses the hyperboloid when it is timelike.
RefCrossing ReferenceCrossing(const Stored& a, const Stored& b) {
    const auto plane = [](const Stored& s) {
        return CarrierOf(s.xo, s.yo, s.rr).diameter ? H{0, s.xo, s.yo} : H{1, -s.xo, -s.yo};
    };
    const H p = plane(a), q = plane(b);
    H X{p.x * q.y - p.y * q.x, p.y * q.t - p.t * q.y, p.t * q.x - p.x * q.t};
    const Q norm = -Dot(X, X);
    RefCrossing r;
    r.atRim = fabsq(norm) < 1e-15 * (X.t * X.t + X.x * X.x + X.y * X.y);
    if (norm <= 0) return r;
    const Q k = (X.t < 0 ? -1 : 1) / sqrtq(norm);
    r.inside = 1;
    r.p = Drop({X.t * k, X.x * k, X.y * k});
    return r;
}

// Geodesics that cross at tiny angles near the rim meet in their one point.
TEST(Precision, GeodesicsCrossingAtTinyAngles) {
    struct Case {
        const char* name;
        Stored n, u;
        XY near;  // where they cross: measured in 50 digits, or the made lines' X
    };
    std::vector<Case> cases = {
        {"a stored line and a diameter's stand-in",
         {-142.51303311611082, 46.108170728892361, 149.78293633093986},
         {-949.36622988167278, 314.17154798017418, 1000},
         {-0.31412754613298, -0.94923326472922}},
    };
    struct Made {
        const char* name;
        double radius, degrees, phi, psi;
    };
    const Made made[] = {
        {"5e-5 degrees at radius 9.6", 9.6, 5e-5, 0.3, 1.1},
        {"5e-5 degrees at radius 14", 14, 5e-5, 2.0, 0.2},
        {"3e-4 degrees at radius 12", 12, 3e-4, 4.0, 2.5},
        {"1.5e-3 degrees at radius 14", 14, 1.5e-3, 5.5, 4.0},
        {"1.5e-3 degrees at radius 9.6 along the rim", 9.6, 1.5e-3, 1.0, 1.0 + 1.5707963},
    };
    for (const Made& m : made) {
        const XY X = AtPolar(m.radius, m.phi);
        cases.push_back({m.name, LineThrough(X, m.psi),
                         LineThrough(X, m.psi + m.degrees * std::numbers::pi / 180), X});
    }
    for (const Case& c : cases) {
        for (const bool swapped : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (swapped ? ", the other first" : ""));
            const Stored& a = swapped ? c.u : c.n;
            const Stored& b = swapped ? c.n : c.u;
            const RefCrossing ref = ReferenceCrossing(a, b);
            ASSERT_EQ(ref.inside, 1);
            const CircleIntersection got =
                IntersectObjects(CarrierOf(a.xo, a.yo, a.rr), CarrierOf(b.xo, b.yo, b.rr));
            ASSERT_EQ(got.ok, 1);
            EXPECT_LE(D(Hypot(Up(got.A), ref.p)), 1e-12);
            // Near the rim, where the made lines cross (FindLine's rounding over the angle
            // moves the crossing along them from X).
            EXPECT_GT(2 * std::atanh(std::hypot(got.A.x, got.A.y)), 9);
        }
    }
    // The stored pair's crossing as measured (printed to 14 digits; the crossing moves by
    // 1e-13 for a change of the fields in their 17th digit).
    const CircleIntersection first =
        IntersectObjects(CarrierOf(cases[0].n.xo, cases[0].n.yo, cases[0].n.rr),
                         CarrierOf(cases[0].u.xo, cases[0].u.yo, cases[0].u.rr));
    EXPECT_NEAR(first.A.x, cases[0].near.x, 2e-13);
    EXPECT_NEAR(first.A.y, cases[0].near.y, 2e-13);
}

// Random pairs of lines, half of them through one point near the rim at a tiny angle: the
// number of points agrees with the reference's count inside the disk.
TEST(Precision, RandomLinePairsCountAsTheReference) {
    Pairs pairs(53);
    int wrong = 0, rim = 0, crossing = 0;
    std::string firstWrong;
    for (int i = 0; i < 6000; ++i) {
        Stored a, b;
        if (i % 2 == 0) {
            const XY X = AtPolar(pairs.U(9.6, 14), pairs.U(0, 2 * std::numbers::pi));
            const double psi = pairs.U(0, 2 * std::numbers::pi);
            const double degrees = std::pow(10.0, -pairs.U(2.8, 4.3));  // 1.5e-3 to 5e-5
            a = LineThrough(X, psi);
            b = LineThrough(X, psi + degrees * std::numbers::pi / 180);
        } else {
            const auto line = [&] {
                const XY P = AtPolar(pairs.U(0, 15), pairs.U(0, 2 * std::numbers::pi));
                const XY Qp = AtPolar(pairs.U(0, 15), pairs.U(0, 2 * std::numbers::pi));
                const Geodesic g = FindLine(P, Qp);
                return Stored{g.xo, g.yo, g.rr};
            };
            a = line();
            b = line();
        }
        const RefCrossing ref = ReferenceCrossing(a, b);
        if (ref.atRim) {
            ++rim;
            continue;
        }
        crossing += ref.inside;
        const int got =
            IntersectObjects(CarrierOf(a.xo, a.yo, a.rr), CarrierOf(b.xo, b.yo, b.rr)).ok;
        if (got != ref.inside && wrong++ == 0)
            firstWrong = At("pair", {a.xo, a.yo}, {b.xo, b.yo}) + " rr " + std::to_string(a.rr) +
                         " " + std::to_string(b.rr);
    }
    std::printf("  6000 line pairs: %d crossing, %d at the rim to rounding, %d miscounted\n",
                crossing, rim, wrong);
    EXPECT_EQ(wrong, 0) << firstWrong;
    EXPECT_GE(crossing, 3000);  // every made pair crosses, and some random ones
    EXPECT_LE(rim, 60);
}

}  // namespace
}  // namespace horodisk

#else

TEST(Precision, NeedsA113BitReference) {
    GTEST_SKIP() << "no __float128 with libquadmath on this compiler: the 113-bit reference "
                    "these tests compare against cannot be built";
}

#endif
