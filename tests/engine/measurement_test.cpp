/*
 * Plots points at known polar positions, runs the distance, angle and triangle measurements
 * through the menu and clicks, and compares the log they write. Each test adds the lines it
 * expects in the order the tools should write them, and ExpectLog then compares them with the log.
 * Most expected numbers come from hyperbolic closed forms applied to the points' positions in the
 * sketch; a few cases with simple geometry are written out, so a mistake shared with those
 * formulas would still show.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/tool_flow.h"

namespace horodisk::test {
namespace {

class MeasurementTest : public ToolFlowTest {
  protected:
    // The limit is tested before rounding: 0.6 gives "< 1" although it would round to 1, while 1.4
    // gives "= 1" and 179.7 gives "= 180". Callers add the degree sign.
    static std::string AngleText(double degrees) {
        return degrees < 1 ? "< 1" : "= " + Format(degrees, "0");
    }
    // The nine lines a triangle measurement should write, from the closed forms.
    void ExpectTriangle(Slot a, Slot b, Slot c) {
        const XY A = At(a), B = At(b), C = At(c);
        // The middle argument is the vertex, so the letters in each angle line below stand in the
        // same order as the arguments here.
        const double angleA = hyp::AngleAt(B, A, C), angleB = hyp::AngleAt(A, B, C),
                     angleC = hyp::AngleAt(A, C, B);
        // Summed before rounding, so the printed sum may differ from the sum of the three printed
        // angles.
        const double sum = angleA + angleB + angleC;
        // The text from L ends with a blank, which is why a length line reads "A B  = 1.79" with
        // two blanks before the sign.
        Expect("Triangle   " + L(a) + L(b) + L(c));
        Expect("    Length   " + L(a) + L(b) + " = " + F2(hyp::Dist(A, B)));
        Expect("    Length   " + L(a) + L(c) + " = " + F2(hyp::Dist(A, C)));
        Expect("    Length   " + L(b) + L(c) + " = " + F2(hyp::Dist(B, C)));
        Expect("    Angle   " + L(b) + L(a) + L(c) + " " + AngleText(angleA) + "\u00B0");
        Expect("    Angle   " + L(a) + L(b) + L(c) + " " + AngleText(angleB) + "\u00B0");
        Expect("    Angle   " + L(a) + L(c) + L(b) + " " + AngleText(angleC) + "\u00B0");
        // The sum and the area are formatted directly, not through AngleText, so a flat triangle's
        // area reads "= 0" and not "< 1".
        Expect("    Angle Sum   = " + Format(sum, "0") + "\u00B0");
        // The area is the angular defect.
        Expect("    Area   = " + Format(180 - sum, "0") + "\u00B0");
    }
    // The order of the clicks decides the order of the letters in all nine lines.
    void MeasureTriangle(Slot a, Slot b, Slot c) {
        engine.MenuCommand("MenuMeasureTriangle");
        ClickOn(a);
        ClickOn(b);
        ClickOn(c);
    }
};

TEST_F(MeasurementTest, DistanceAcrossTheCentreIsTheSumOfTheRadii) {
    // A and B lie in opposite directions from the centre, so their geodesic passes through it and
    // the length is 1 + 2 = 3.00.
    const Slot a = PlotPolar(1, 0), b = PlotPolar(2, 180);
    const Slot c = PlotPolar(1.2, 20), d = PlotPolar(1.4, 120);
    engine.MenuCommand("MenuMeasureDistance");
    ClickOn(a);
    ClickAt(0.3, -0.6);  // empty space: nothing is chosen or made
    ClickOn(b);
    Expect("Length   A B  = 3.00");
    // The tool stays active after a measurement: the second pair needs no new menu command, and
    // its letters follow the clicks, D before C.
    ClickOn(d);
    ClickOn(c);
    Expect("Length   D C  = " + F2(hyp::Dist(At(c), At(d))));
    ExpectLog();
    EXPECT_EQ(engine.tables().CountPoints(), 4);
    EXPECT_EQ(engine.tables().CountObjects(), 0);
    EXPECT_EQ(engine.ui().sel.SelStep, 1);
    ExpectInvariants();
}

struct AngleCase {
    const char* name;
    double p[3][2];     // first point, vertex, third point (polar)
    const char* angle;  // the angle text; nullptr: from the law of cosines
};

class Angle : public MeasurementTest, public ::testing::WithParamInterface<AngleCase> {};

// The points are plotted as A, B and C with the vertex second. Swapping the outer two must turn
// the letters round but leave the value alone.
TEST_P(Angle, IsTheSameInBothOrders) {
    const AngleCase& ac = GetParam();
    const Slot p = PlotPolar(ac.p[0][0], ac.p[0][1]);
    const Slot v = PlotPolar(ac.p[1][0], ac.p[1][1]);
    const Slot q = PlotPolar(ac.p[2][0], ac.p[2][1]);
    const std::string angle = ac.angle ? ac.angle : AngleText(hyp::AngleAt(At(p), At(v), At(q)));
    EXPECT_EQ(MeasureAngle(p, v, q), "Angle  A B C  " + angle + "\u00B0\r\n");
    EXPECT_EQ(MeasureAngle(q, v, p), "Angle  C B A  " + angle + "\u00B0\r\n");
    ExpectLog();
    EXPECT_EQ(engine.ui().sel.SelStep, 1);
}

// With the vertex at the centre the angle is the difference of the two directions, so those cases
// can state their text: 60 - 10 gives "= 50". The others leave it null and take it from the
// formula.
INSTANTIATE_TEST_SUITE_P(
    Angles, Angle,
    ::testing::Values(AngleCase{"AtTheCentre", {{1, 10}, {0, 0}, {1, 60}}, "= 50"},
                      AngleCase{"General", {{1.2, 20}, {0.8, 200}, {1.5, 300}}, nullptr},
                      AngleCase{"Obtuse", {{2, 100}, {1, 30}, {2.5, 320}}, nullptr},
                      AngleCase{"BelowOneDegree", {{1, 0}, {0, 0}, {2, 0.6}}, "< 1"},
                      AngleCase{"JustAboveOneDegree", {{1, 0}, {0, 0}, {2, 1.4}}, "= 1"},
                      AngleCase{"AlmostStraight", {{1, 0}, {0, 0}, {2, 179.7}}, "= 180"}),
    [](const auto& info) { return std::string(info.param.name); });

struct TriangleCase {
    const char* name;
    double p[3][2];
};

class Triangle : public MeasurementTest, public ::testing::WithParamInterface<TriangleCase> {};

TEST_P(Triangle, WritesItsNineLines) {
    const TriangleCase& tc = GetParam();
    Slot s[3];
    for (int k = 0; k < 3; ++k) s[k] = PlotPolar(tc.p[k][0], tc.p[k][1]);
    MeasureTriangle(s[0], s[1], s[2]);
    ExpectTriangle(s[0], s[1], s[2]);
    ExpectLog();
    EXPECT_EQ(engine.ui().sel.SelStep, 1);

    // The angle tool agrees with the triangle's angle lines.
    const std::string log = engine.log().Text();
    // The angle tool's line starts "Angle  B A C ", which is 13 characters, so substr(13) leaves
    // the value with its leading blank, degree sign and line end. The log was copied beforehand,
    // so the lines these calls add cannot satisfy the search.
    EXPECT_NE(log.find("    Angle   B A C " + MeasureAngle(s[1], s[0], s[2]).substr(13)),
              std::string::npos);
    EXPECT_NE(log.find("    Angle   A B C " + MeasureAngle(s[0], s[1], s[2]).substr(13)),
              std::string::npos);
    EXPECT_NE(log.find("    Angle   A C B " + MeasureAngle(s[0], s[2], s[1]).substr(13)),
              std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Triangles, Triangle,
    ::testing::Values(TriangleCase{"Small", {{0.3, 10}, {0.4, 100}, {0.35, 220}}},
                      TriangleCase{"Large", {{1.2, 20}, {1.4, 120}, {1.0, 250}}},
                      TriangleCase{"Thin", {{2.5, 0}, {2.5, 90}, {0.2, 45}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MeasurementTest, ATriangleWrittenInFull) {
    // One triangle's text spelled out, so that a slip in the shared expectations shows.
    PlotPolar(1, 0);
    PlotPolar(1, 120);
    PlotPolar(1, 240);
    // Uses the slots directly: in a new sketch the three plots take 1, 2 and 3. The unrounded sum
    // is 3 * 41.027 = 123.08, so the area of 56.92 is written as 57.
    MeasureTriangle(1, 2, 3);
    // Equilateral with sides d, cosh d = cosh^2 1 - sinh^2 1 cos 120 = 3.0716: d = 1.7877;
    // each angle: cos A = (cosh^2 d - cosh d) / sinh^2 d = cosh d / (cosh d + 1): 41.027.
    const std::string expect =
        "Triangle   A B C \r\n"
        "    Length   A B  = 1.79\r\n"
        "    Length   A C  = 1.79\r\n"
        "    Length   B C  = 1.79\r\n"
        "    Angle   B A C  = 41\u00B0\r\n"
        "    Angle   A B C  = 41\u00B0\r\n"
        "    Angle   A C B  = 41\u00B0\r\n"
        "    Angle Sum   = 123\u00B0\r\n"
        "    Area   = 57\u00B0\r\n";
    EXPECT_EQ(engine.log().Text(), expected + expect);
}

class PointsOnOneLine : public MeasurementTest,
                        public ::testing::WithParamInterface<TriangleCase> {};

// The midpoint is clicked second, so it is the middle vertex: its angle is 180, the two end angles
// are 0 and read "< 1", and the defect is 0.
TEST_P(PointsOnOneLine, MakeAFlatTriangleWithNoArea) {
    const TriangleCase& tc = GetParam();
    const Slot a = PlotPolar(tc.p[0][0], tc.p[0][1]);
    const Slot b = PlotPolar(tc.p[1][0], tc.p[1][1]);
    engine.MenuCommand("MenuMidpoint");  // a third point on the geodesic AB
    ClickOn(a);
    ClickOn(b);
    // FirstPoint is the newest point, so it must be read after the midpoint tool's second click.
    const Slot m = engine.tables().FirstPoint;
    Expect(PlotLine(m));
    Expect("Midpoint of   A B  is C ");
    MeasureTriangle(a, m, b);
    Expect("Triangle   A C B ");
    Expect("    Length   A C  = " + F2(hyp::Dist(At(a), At(m))));
    Expect("    Length   A B  = " + F2(hyp::Dist(At(a), At(b))));
    Expect("    Length   C B  = " + F2(hyp::Dist(At(m), At(b))));
    Expect("    Angle   C A B  < 1\u00B0");
    Expect("    Angle   A C B  = 180\u00B0");
    Expect("    Angle   A B C  < 1\u00B0");
    Expect("    Angle Sum   = 180\u00B0");
    Expect("    Area   = 0\u00B0");
    ExpectLog();
}

// The empty third row is never read, because the third point is the constructed midpoint.
INSTANTIATE_TEST_SUITE_P(Lines, PointsOnOneLine,
                         ::testing::Values(TriangleCase{"Diameter", {{1, 0}, {2, 180}, {}}},
                                           TriangleCase{"Chord", {{1.2, 20}, {1.4, 120}, {}}},
                                           TriangleCase{"Long", {{3, 200}, {2.5, 330}, {}}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace horodisk::test
