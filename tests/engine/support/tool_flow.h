#pragma once
#include <cmath>
#include <complex>
#include <numbers>
#include <string>
#include <vector>

#include "geometry/distance.h"
#include "geometry/geodesic.h"
#include "platform/number_text.h"
#include "support/engine_fixture.h"

namespace horodisk::test {

// Closed-form hyperbolic geometry of the unit disk, independent of the engine's
// cross ratios and tangents: what the tools' results are checked against.
namespace hyp {

using Z = std::complex<double>;
inline Z ToZ(XY p) {
    return {p.x, p.y};
}

// Distance of curvature -1: 2 atanh(|z - c| / |1 - conj(c) z|).
inline double Dist(XY a, XY b) {
    const Z z = ToZ(a), c = ToZ(b);
    return 2 * std::atanh(std::abs(z - c) / std::abs(1.0 - std::conj(c) * z));
}

// The model point at hyperbolic distance dist from the centre, at polar angle degrees.
inline XY Polar(double dist, double degrees) {
    const double r = std::tanh(dist / 2), a = degrees * std::numbers::pi / 180;
    return {r * std::cos(a), r * std::sin(a)};
}

// The angle at v of the triangle p v q, in degrees, by the hyperbolic law of cosines.
inline double AngleAt(XY p, XY v, XY q) {
    const double a = Dist(v, p), b = Dist(v, q), c = Dist(p, q);
    const double cosV =
        (std::cosh(a) * std::cosh(b) - std::cosh(c)) / (std::sinh(a) * std::sinh(b));
    return std::acos(std::fmax(-1.0, std::fmin(1.0, cosV))) * 180 / std::numbers::pi;
}

// How far x is from lying on the geodesic through a and b (0 when it does).
inline double OffGeodesic(XY a, XY b, XY x) {
    const double ab = Dist(a, b), ax = Dist(a, x), xb = Dist(x, b);
    return std::fmin(std::fabs(ax + xb - ab),
                     std::fmin(std::fabs(ab + xb - ax), std::fabs(ax + ab - xb)));
}

}  // namespace hyp

// Drives the tools as a user does (menu commands, mouse moves and clicks, the panel's
// buttons and text box) and keeps the log text that the steps so far should have written.
class ToolFlowTest : public EngineTest {
  protected:
    std::string expected;  // the whole log as it should be

    void Expect(const std::string& line) { expected += line + "\r\n"; }
    void ExpectLog() { EXPECT_EQ(engine.log().Text(), expected); }
    void ExpectInvariants() { EXPECT_EQ(CheckTableInvariants(engine.tables()), ""); }

    std::string L(Slot s) const { return engine.tables().Label(s); }
    XY At(Slot s) const { return engine.tables().PointAt(s); }
    static std::string F2(double v) { return Format(v, "0.00"); }

    // The Plot line of a point, from its stored position.
    std::string PlotLine(Slot s) const {
        const XY p = At(s);
        double a = std::atan2(p.y, p.x);
        if (a < 0) a += 2 * std::numbers::pi;
        const double deg = std::nearbyint(a * 180 / std::numbers::pi);  // a half to even
        return "Plot " + L(s) + "     r=" + F2(2 * std::atanh(std::hypot(p.x, p.y))) +
               ", a=" + Format(deg, "0") + "\u00B0";
    }

    // A point typed in polar form through the coordinates tool.
    Slot PlotPolar(double dist, double degrees) {
        engine.MenuCommand("MenuPlotPointCoord");
        engine.DialogText_Change(0, Format(dist, "0.000"));
        engine.DialogText_Change(2, Format(degrees, "0.000"));
        const Slot before = engine.tables().FirstPoint;
        engine.DialogBut_Click(0);
        const Slot s = engine.tables().FirstPoint;
        EXPECT_NE(s, before) << "no point at " << dist << ", " << degrees;
        // The centre is logged as typed, at the angle of (0, 0), before the point is
        // moved off it to (0.0001, 0).
        Expect(dist == 0 ? "Plot " + L(s) + "     r=0.00, a=90\u00B0" : PlotLine(s));
        return s;
    }

    void ClickOn(Slot p) { ClickAt(At(p).x, At(p).y); }
    void MoveOnto(Slot p) { MoveTo(At(p).x, At(p).y); }

    // A model point on the drawn stroke of object i, a fraction t along its arc
    // (or around its circle).
    XY OnObject(Slot i, double t = 0.5) const {
        const SketchTables& tb = engine.tables();
        const double a = tb.ObjKind[i] == ObjectKind::Circle
                             ? t * 2 * std::numbers::pi
                             : tb.ObjAlpha[i] + t * (tb.ObjBeta[i] - tb.ObjAlpha[i]);
        return {tb.ObjXo[i] + tb.ObjRR[i] * std::cos(a), tb.ObjYo[i] + tb.ObjRR[i] * std::sin(a)};
    }
    void ClickOnObject(Slot i, double t = 0.5) {
        const XY p = OnObject(i, t);
        ClickAt(p.x, p.y);
    }

    // Constructions through their tools; each notes the log line it should write.
    Slot SegmentTool(Slot a, Slot b) {
        engine.MenuCommand("MenuDrawLineEndpoints");
        ClickOn(a);
        ClickOn(b);
        Expect("Length  " + L(a) + L(b) + " = " + F2(hyp::Dist(At(a), At(b))));
        return engine.tables().FirstObject;
    }
    Slot InfiniteLineTool(Slot a, Slot b) {
        engine.MenuCommand("MenuDrawInfiniteLine");
        ClickOn(a);
        ClickOn(b);
        Expect("Infinite Line  " + L(a) + L(b));
        return engine.tables().FirstObject;
    }
    Slot CircleTool(Slot centre, Slot through) {
        engine.MenuCommand("MenuDrawCircle");
        ClickOn(centre);
        ClickOn(through);
        Expect("Circle   " + L(centre) + L(through) +
               "   r = " + F2(hyp::Dist(At(centre), At(through))));
        return engine.tables().FirstObject;
    }
    // What the angle tool writes for p v q (the caller checks it).
    std::string MeasureAngle(Slot p, Slot v, Slot q) {
        engine.MenuCommand("MenuMeasureAngle");
        const std::size_t from = engine.log().Text().size();
        ClickOn(p);
        ClickOn(v);
        ClickOn(q);
        const std::string written = engine.log().Text().substr(from);
        expected += written;  // the caller checks it
        return written;
    }

    // Fills the point table up to `points` and the object table up to `objects` with
    // tiny segments in a corner of the disk away from everything a test clicks.
    void FillTables(int points, int objects) {
        std::vector<Slot> filler;
        for (int k = 0; engine.tables().CountPoints() < points; ++k) {
            double x = -0.75 + 0.002 * (k % 15), y = -0.45 - 0.002 * (k / 15);
            filler.push_back(EngineSeam::Ui(engine).PlotXY(x, y));
        }
        for (std::size_t step = 1; engine.tables().CountObjects() < objects; ++step) {
            ASSERT_LT(step, filler.size()) << "not enough filler points for the objects";
            for (std::size_t i = 0; i + step < filler.size(); ++i) {
                if (engine.tables().CountObjects() >= objects) break;
                const XY p = At(filler[i]), q = At(filler[i + step]);
                const Geodesic g = FindLine(p, q);
                const ArcAngles a = FindAlphaBeta(p, q, g.xo, g.yo);
                EngineSeam::Ui(engine).Record(StoredObject::Arc(ObjectKind::Segment, filler[i],
                                                                filler[i + step], g, a,
                                                                FindLength(p, q, g.A, g.B)));
            }
        }
        expected = engine.log().Text();
    }
};

}  // namespace horodisk::test
