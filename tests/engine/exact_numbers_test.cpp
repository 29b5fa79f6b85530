#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <numbers>
#include <random>
#include <string>

#include "support/tool_flow.h"

namespace horodisk::test {
namespace {

// The distance of two stored points in long double, by the asinh form: 2e-19 per rounding,
// so that a 1e-9 check near the boundary measures the engine, not the reference.
double TrueDistance(XY a, XY b) {
    const long double ax = a.x, ay = a.y, bx = b.x, by = b.y;
    const long double chord = std::hypot(ax - bx, ay - by);
    const long double room = (1 - ax * ax - ay * ay) * (1 - bx * bx - by * by);
    return static_cast<double>(2 * std::asinh(chord / std::sqrt(room)));
}

class ExactNumbersTest : public ToolFlowTest {
  protected:
    Slot Midpoint(Slot a, Slot b) {
        engine.MenuCommand("MenuMidpoint");
        ClickOn(a);
        ClickOn(b);
        const Slot m = engine.ui().sel.SelPoint[3] != kNone ? engine.ui().sel.SelPoint[3]
                                                            : engine.tables().FirstPoint;
        return m;
    }
    // The object drawn last, or kNone.
    Slot LastObject() const { return engine.tables().FirstObject; }
    // Clicks circle i as far from x as the usable disk allows: away from what it touches.
    void ClickCircleAwayFrom(Slot i, XY x) {
        const SketchTables& tb = engine.tables();
        const double away = std::atan2(x.y - tb.ObjYo[i], x.x - tb.ObjXo[i]) + std::numbers::pi;
        const double usable = std::tanh(8.3 / 2);
        for (int turn = 0; turn <= 150; turn += 5) {
            for (int sign : {1, -1}) {
                const double a = away + sign * turn * std::numbers::pi / 180;
                const XY at{tb.ObjXo[i] + tb.ObjRR[i] * std::cos(a),
                            tb.ObjYo[i] + tb.ObjRR[i] * std::sin(a)};
                if (std::hypot(at.x, at.y) < usable) return ClickAt(at.x, at.y);
            }
        }
    }
    std::string LastLine() const {
        const std::string& t = engine.log().Text();
        const std::size_t end = t.rfind("\r\n");
        const std::size_t start = t.rfind("\r\n", end - 1);
        return t.substr(start == std::string::npos ? 0 : start + 2, end - start - 2);
    }
};

// Points typed on one diameter, as a teacher shows that distance grows towards the edge.
// The radius-1000 stand-in gave 3.42, 1.98 and 13.39.
TEST_F(ExactNumbersTest, LengthsOnADiameterAreExact) {
    struct Case {
        const char* name;
        double r1, a1, r2, a2;
        const char* shown;
        double length;
    };
    const Case cases[] = {
        {"4 and 8 at 0 degrees", 4, 0, 8, 0, "4.00", 4},
        {"4 and 6 at 0 degrees", 4, 0, 6, 0, "2.00", 2},
        {"8 at 0 and 6 at 180 degrees", 8, 0, 6, 180, "14.00", 14},
        {"8.4 and 0.4 at 90 degrees", 8.4, 90, 0.4, 90, "8.00", 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.MenuCommand("MenuNew");
        expected.clear();
        const Slot a = PlotPolar(c.r1, c.a1), b = PlotPolar(c.r2, c.a2);
        engine.MenuCommand("MenuDrawLineEndpoints");
        ClickOn(a);
        ClickOn(b);
        Expect("Length  " + L(a) + L(b) + " = " + c.shown);
        // The stored length of a segment on a diameter is its true length.
        const Slot seg = LastObject();
        ASSERT_NE(seg, kNone);
        EXPECT_NEAR(engine.tables().ObjLength[seg], c.length, 1e-9);
        EXPECT_NEAR(engine.tables().ObjLength[seg], TrueDistance(At(a), At(b)), 1e-9);
        // Its stored circle is the stand-in, exactly as it always was.
        EXPECT_EQ(engine.tables().ObjRR[seg], 1000);
        engine.MenuCommand("MenuMeasureDistance");
        ClickOn(a);
        ClickOn(b);
        Expect("Length   " + L(a) + L(b) + " = " + c.shown);
        ExpectLog();
    }
}

TEST_F(ExactNumbersTest, CircleAboutAPointOfADiameterHasItsRadiusAllRound) {
    const Slot b = PlotPolar(4, 0), a = PlotPolar(8, 0);
    const Slot circle = CircleTool(b, a);
    ExpectLog();
    EXPECT_EQ(LastLine(), "Circle   " + L(b) + L(a) + "   r = 4.00");
    const SketchTables& tb = engine.tables();
    EXPECT_NEAR(tb.ObjLength[circle], 4, 1e-9);
    for (int k = 0; k < 360; ++k) {
        const double t = k * std::numbers::pi / 180;
        const XY p{tb.ObjXo[circle] + tb.ObjRR[circle] * std::cos(t),
                   tb.ObjYo[circle] + tb.ObjRR[circle] * std::sin(t)};
        EXPECT_NEAR(TrueDistance(At(b), p), 4, 1e-9) << "at " << k << " degrees";
    }
}

TEST_F(ExactNumbersTest, MidpointOnADiameterIsOnIt) {
    const Slot a = PlotPolar(8, 0), b = PlotPolar(4, 0);
    const Slot m = Midpoint(a, b);
    Expect("Plot C      r=6.00, a=0\u00B0");
    Expect("Midpoint of   A B  is C ");
    ExpectLog();
    EXPECT_NEAR(TrueDistance({0, 0}, At(m)), 6, 1e-9);
    EXPECT_NEAR(At(m).y, 0, 1e-15);
    EXPECT_NEAR(TrueDistance(At(a), At(m)), TrueDistance(At(m), At(b)), 1e-9);
}

TEST_F(ExactNumbersTest, SegmentByLengthOnADiameterHasThatLength) {
    const Slot a = PlotPolar(6, 0);
    const XY towards = hyp::Polar(1, 180);
    engine.MenuCommand("MenuDrawLineLength");
    engine.DialogText_Change(0, "0.1");
    ClickOn(a);
    ClickAt(towards.x, towards.y);
    const Slot b = engine.tables().FirstPoint;
    ASSERT_NE(b, a);
    Expect("Plot B      r=5.90, a=0\u00B0");
    Expect("Length   A B  =0.10");
    ExpectLog();
    EXPECT_NEAR(TrueDistance(At(a), At(b)), 0.1, 1e-9);
}

// Each circle is centred on one end of a segment and passes through its midpoint C; they
// touch at C from outside. The circle about the midpoint of A and C through C touches the
// circle about A from inside. Rounding used to decide between "do not intersect", "C & C"
// and "C".
TEST_F(ExactNumbersTest, TouchingCirclesMeetOnceAtTheirPoint) {
    std::mt19937 gen(13);
    std::uniform_real_distribution<double> angle(0, 360), radius(0.2, 4.5);
    const auto apart = [](XY u, XY v) {
        return std::fmax(std::fabs(u.x - v.x), std::fabs(u.y - v.y)) > 0.04;
    };
    int tried = 0;
    for (int k = 0; tried < 150 && k < 2000; ++k) {
        engine.MenuCommand("MenuNew");
        const double a1 = angle(gen);
        // Every third pair on one diameter, the case the stand-in spoilt.
        const double a2 = k % 3 == 0 ? std::fmod(a1 + 180, 360) : angle(gen);
        XY p = hyp::Polar(radius(gen), a1), q = hyp::Polar(radius(gen), a2);
        if (!apart(p, q) || TrueDistance(p, q) < 1.5) continue;
        const Slot a = EngineSeam::Ui(engine).PlotXY(p.x, p.y),
                   b = EngineSeam::Ui(engine).PlotXY(q.x, q.y);
        const Slot c = Midpoint(a, b);
        const Slot inner = Midpoint(a, c);
        if (!apart(At(c), At(a)) || !apart(At(c), At(b)) || !apart(At(inner), At(a)) ||
            !apart(At(inner), At(b)) || !apart(At(inner), At(c)))
            continue;
        ++tried;
        SCOPED_TRACE(::testing::Message()
                     << "pair " << k << ": " << p.x << "," << p.y << " " << q.x << "," << q.y);
        const Slot aroundA = CircleTool(a, c), aroundB = CircleTool(b, c);
        const Slot insideA = CircleTool(inner, c);
        for (Slot other : {aroundB, insideA}) {
            const int points = engine.tables().CountPoints();
            engine.MenuCommand("MenuIntersection");
            ClickCircleAwayFrom(aroundA, At(c));
            ClickCircleAwayFrom(other, At(c));
            ASSERT_EQ(engine.ui().sel.SelStep, 3);
            engine.DialogBut_Click(0);
            EXPECT_EQ(LastLine(), "     intersect at " + L(c));
            EXPECT_EQ(engine.tables().CountPoints(), points) << "the touching point is C itself";
        }
    }
    EXPECT_EQ(tried, 150);
}

// A sketch saved before diameters were exact: its stand-in circles are read as they are and
// written back to the same bytes, and they count as the diameters they stand for.
TEST_F(ExactNumbersTest, StandInsReadFromAFileAreDiameters) {
    const Slot a = PlotPolar(4, 0), b = PlotPolar(8, 0), c = PlotPolar(2, 90);
    const Slot d = PlotPolar(2, 270);
    const Slot axis = SegmentTool(a, b);
    const Slot upright = SegmentTool(c, d);
    const std::string path = ::testing::TempDir() + "/stand_ins.hdk";
    ASSERT_TRUE(engine.SaveSketch(path));
    engine.MenuCommand("MenuNew");
    ASSERT_TRUE(engine.LoadSketch(path));
    const std::string second = ::testing::TempDir() + "/stand_ins_again.hdk";
    ASSERT_TRUE(engine.SaveSketch(second));
    std::ifstream f1(path, std::ios::binary), f2(second, std::ios::binary);
    const std::string bytes1((std::istreambuf_iterator<char>(f1)), {});
    const std::string bytes2((std::istreambuf_iterator<char>(f2)), {});
    EXPECT_EQ(bytes1, bytes2);
    EXPECT_EQ(engine.tables().ObjRR[axis], 1000);

    // The two diameters cross at the centre (moved off it as every point is).
    engine.MenuCommand("MenuIntersection");
    ClickOnObject(axis, 0.5);
    ClickOnObject(upright, 0.3);
    ASSERT_EQ(engine.ui().sel.SelStep, 3);
    engine.DialogBut_Click(0);
    const Slot centre = engine.tables().FirstPoint;
    EXPECT_EQ(LastLine(), "     intersect at " + L(centre));
    EXPECT_NEAR(At(centre).x, 0.0001, 1e-15);
    EXPECT_EQ(At(centre).y, 0);
}

}  // namespace
}  // namespace horodisk::test
