/*
 * Works the drawing and construction tools as a user would, with menu commands, typed text,
 * pointer moves and clicks, and checks what they leave in the log, the tables, the selection and
 * the panel. The log lines a test foresees are queued with Expect in the order the tool writes
 * them, and ExpectLog compares them with the log; the helpers that plot points or draw objects
 * queue their own. Positions are mostly given as hyperbolic distance and angle from the centre,
 * and results are checked against separate formulas in hyp. The last part repeats some tools with
 * full tables, where nothing may be logged or drawn that was not stored.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/recording_surface.h"
#include "support/tool_flow.h"

namespace horodisk::test {
namespace {

class ConstructionTest : public ToolFlowTest {
  protected:
    // Surface calls that draw an object: arcs, and circles larger than a point mark.
    int ObjectStrokes() const {
        // Covers the calls since the surface was last reset, so a test resets it right before the
        // step it wants to count.
        int n = 0;
        for (const auto& c : surface.calls)
            if (c.op == RecordingSurface::Op::Polyline ||
                (c.op == RecordingSurface::Op::Circle && c.radius > 0.5f))
                ++n;
        return n;
    }
};

// ---- Segment by endpoints -------------------------------------------------------------

TEST_F(ConstructionTest, SegmentByEndpointsShowsASnappedReadoutAndLogsTheLength) {
    // The two points lie on one diameter on opposite sides of the centre, so their distance is
    // simply 1 + 2 = 3.
    const Slot a = PlotPolar(1, 0);
    const Slot b = PlotPolar(2, 180);
    engine.MenuCommand("MenuDrawLineEndpoints");
    ClickOn(a);
    // A reference, so that each look below sees the text the panel holds at that moment.
    const PanelControl& readout = engine.ui().panel.DialogLab[1];
    // The ramp entry for 3.000 is floor(60 / 13) = 4 and for 2.500 it is floor(50 / 13) = 3.
    // Outside the usable disk the text is emptied but the colour stays as it was, so the last row
    // expects the 3 of the row before and the rows cannot be reordered freely.
    const struct {
        const char* name;
        XY mouse;
        const char* text;
        int ramp;  // entry of the colour ramp: floor(20 * length / 13)
    } moves[] = {
        {"on B", At(b), "Length:  3.000", 4},
        {"near B: snapped to it", {At(b).x + 0.01, At(b).y - 0.01}, "Length:  3.000", 4},
        {"empty space", hyp::Polar(1.5, 180), "Length:  2.500", 3},
        {"outside the usable disk", {0.99999, 0}, "", 3},
    };
    for (const auto& m : moves) {
        MoveTo(m.mouse.x, m.mouse.y);
        EXPECT_EQ(readout.Text, m.text) << m.name;
        EXPECT_EQ(readout.ForeColor, engine.view().colors.ColorTable[m.ramp]) << m.name;
    }
    ClickOn(a);  // the first endpoint is not taken again
    // Still waiting for the second endpoint, with the first one kept.
    EXPECT_EQ(engine.ui().sel.SelStep, 2);
    EXPECT_EQ(engine.tables().CountObjects(), 0);

    ClickOn(b);
    Expect("Length  A B  = 3.00");
    ExpectLog();
    EXPECT_EQ(readout.Text, "");
    EXPECT_EQ(engine.ui().sel.SelStep, 1);
    // New entries go to the front of their list, so FirstObject right after the click is the
    // segment just drawn. The tests below find new points through FirstPoint in the same way.
    const Slot s = engine.tables().FirstObject;
    ASSERT_NE(s, kNone);
    EXPECT_EQ(engine.tables().ObjKind[s], ObjectKind::Segment);
    EXPECT_EQ(engine.tables().ObjP1[s], a);
    EXPECT_EQ(engine.tables().ObjP2[s], b);

    ClickOn(b);  // the same segment again, the other way round: logged, stored once
    ClickOn(a);
    Expect("Length  B A  = 3.00");
    ExpectLog();
    // The ends in reverse order count as the same segment, while the log still names them in the
    // order of the clicks.
    EXPECT_EQ(engine.tables().CountObjects(), 1);
    ExpectInvariants();
}

TEST_F(ConstructionTest, SegmentByEndpointsMakesItsEndpointsWhereTheUserClicks) {
    engine.MenuCommand("MenuDrawLineEndpoints");
    // Opposite directions on one diameter again: 1.5 + 0.5 = 2.00. The clicks fall on empty
    // places, so each makes its point, and both Plot lines come before the length.
    const XY p = hyp::Polar(1.5, 90), q = hyp::Polar(0.5, 270);
    ClickAt(p.x, p.y);
    ClickAt(q.x, q.y);
    Expect("Plot A      r=1.50, a=90\u00B0");
    Expect("Plot B      r=0.50, a=270\u00B0");
    Expect("Length  A B  = 2.00");
    ExpectLog();
    ExpectInvariants();
}

// ---- Segment by length -----------------------------------------------------------------

struct LengthCase {
    // Becomes the end of the test's name, so it may hold only letters, digits and underscores and
    // must not repeat within the suite.
    const char* name;
    const char* text;
    const char* plot;    // the new endpoint's Plot line; nullptr: the click is ignored
    const char* length;  // the tool's log line
};

class SegmentByLength : public ConstructionTest,
                        public ::testing::WithParamInterface<LengthCase> {};

TEST_P(SegmentByLength, DrawsOnlyATypedLengthAboveZeroAndUpToTen) {
    const LengthCase& c = GetParam();
    const Slot a = PlotPolar(1, 0);
    engine.MenuCommand("MenuDrawLineLength");
    // Typed before the clicks: the second click only gives the direction and takes its distance
    // from this text.
    engine.DialogText_Change(0, c.text);
    ClickOn(a);
    const XY towards = hyp::Polar(0.5, 180);  // along the diameter, past the centre
    ClickAt(towards.x, towards.y);
    if (c.plot) {
        Expect(c.plot);
        Expect(c.length);
        // The newest point is the endpoint the tool has just made.
        const Slot b = engine.tables().FirstPoint;
        // The distance of the placed points may be off by rounding, since they can lie very near
        // the boundary; the stored length on the next line is the typed number itself and is
        // compared exactly.
        EXPECT_NEAR(hyp::Dist(At(a), At(b)), Val(c.text), 0.001);
        EXPECT_EQ(engine.tables().ObjLength[engine.tables().FirstObject], Val(c.text));
        EXPECT_EQ(engine.ui().sel.SelStep, 1);
    } else {
        // A refused length leaves the tool where it was, so the user can correct the text and
        // click again without choosing the first endpoint anew.
        EXPECT_EQ(engine.tables().CountObjects(), 0);
        EXPECT_EQ(engine.ui().sel.SelStep, 2) << "the endpoint stays chosen";
        EXPECT_EQ(engine.ui().sel.SelPoint[1], a);
    }
    ExpectLog();
    ExpectInvariants();
}

// The first point is 1 from the centre and the segment runs through the centre, so the new end
// lies at the typed length less 1 on the far side: 10 gives r=9.00. A text that starts with a
// number counts as that number, so "2abc" gives 2 and r=1.00. The limit of 10 itself is still
// allowed.
INSTANTIATE_TEST_SUITE_P(
    Lengths, SegmentByLength,
    ::testing::Values(LengthCase{"Ten", "10", "Plot B      r=9.00, a=180\u00B0",
                                 "Length   A B  =10.00"},
                      LengthCase{"AboveTen", "10.01", nullptr, nullptr},
                      LengthCase{"Zero", "0", nullptr, nullptr},
                      LengthCase{"Negative", "-1", nullptr, nullptr},
                      LengthCase{"LeadingNumber", "2abc", "Plot B      r=1.00, a=180\u00B0",
                                 "Length   A B  =2.00"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConstructionTest, SegmentByLengthSurvivesRejectedClicksOnAPoint) {
    const Slot a = PlotPolar(1, 0);
    const Slot b = PlotPolar(1, 180);
    engine.MenuCommand("MenuDrawLineLength");
    engine.DialogText_Change(0, "0");
    ClickOn(a);
    for (int k = 0; k < 10; ++k) {
        ClickOn(b);  // a direction with an unusable length: nothing, and no pick piles up
        ASSERT_EQ(engine.ui().sel.SelStep, 2) << "click " << k;
        // The refused click must not leave the clicked point behind as a second pick.
        ASSERT_EQ(engine.ui().sel.SelPoint[2], kNone);
    }
    engine.DialogText_Change(0, "1.5");
    ClickOn(b);
    // From A at 1 the segment uses up 1 to the centre and the remaining 0.5 beyond it. B only gave
    // the direction and is not its end.
    Expect("Plot C      r=0.50, a=180\u00B0");
    Expect("Length   A C  =1.50");
    ExpectLog();

    // An endpoint that falls on an existing point takes it; the log gives the typed length.
    engine.DialogText_Change(0, "2");
    // A length of 2 from A ends exactly on B, so no Plot line is expected and the count below
    // stays at A, B and C.
    ClickOn(a);
    ClickOn(b);
    Expect("Length   A B  =2.00");
    ExpectLog();
    EXPECT_EQ(engine.tables().CountPoints(), 3);
    ExpectInvariants();
}

// ---- Infinite line ---------------------------------------------------------------------

struct LineCase {
    const char* name;
    double d1, a1, d2, a2;  // the two points, polar (distance, degrees)
    // How far the arc's ends may lie from the boundary: a diameter's radius-1000 circle
    // passes 0.0005 beside the true endpoints, which puts its ends about 1e-6 outside.
    double tolerance;
};

class InfiniteLine : public ConstructionTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(InfiniteLine, ReachesTheBoundaryOnBothSides) {
    const LineCase& c = GetParam();
    const Slot a = PlotPolar(c.d1, c.a1);
    const Slot b = PlotPolar(c.d2, c.a2);
    InfiniteLineTool(a, b);
    ExpectLog();
    const SketchTables& t = engine.tables();
    const Slot s = t.FirstObject;
    ASSERT_NE(s, kNone);
    EXPECT_EQ(t.ObjKind[s], ObjectKind::InfiniteLine);
    // An infinite line has the fixed value 99 in its length field, however far apart its two
    // points are.
    EXPECT_EQ(t.ObjLength[s], 99);
    // Each angle gives one end of the arc on the circle with the stored centre and radius. The
    // edge of the disk is at distance 1 from the origin, so that is where both ends must be.
    for (double angle : {t.ObjAlpha[s], t.ObjBeta[s]}) {
        const double x = t.ObjXo[s] + t.ObjRR[s] * std::cos(angle);
        const double y = t.ObjYo[s] + t.ObjRR[s] * std::sin(angle);
        EXPECT_NEAR(std::hypot(x, y), 1, c.tolerance);
    }
    // Both points lie on the drawn arc, inside its ends.
    for (const XY p : {At(a), At(b)})
        EXPECT_NEAR(std::hypot(p.x - t.ObjXo[s], p.y - t.ObjYo[s]), t.ObjRR[s], 0.001);
    EXPECT_EQ(engine.ui().sel.SelStep, 1);
    ExpectInvariants();
}

INSTANTIATE_TEST_SUITE_P(Lines, InfiniteLine,
                         ::testing::Values(LineCase{"Chord", 1, 30, 1.5, 150, 1e-6},
                                           LineCase{"Diameter", 1, 0, 2, 180, 1.2e-6}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Perpendicular ---------------------------------------------------------------------

struct PerpendicularCase {
    const char* name;
    // Whether the line is picked before the point. The tool takes either order.
    bool lineFirst;
    // Chooses between the two constructions: a segment dropped from a point to its foot on the
    // line, or an infinite line raised at a point of the line.
    bool onLine;
};

class Perpendicular : public ConstructionTest,
                      public ::testing::WithParamInterface<PerpendicularCase> {
  protected:
    // Filled in by Build, which overwrites them when a test calls it a second time.
    Slot a = kNone, b = kNone, c = kNone, segment = kNone, chosen = kNone;

    // Segment AB and a point C off it; on the line, the chosen point is AB's midpoint.
    void Build(bool lineFirst, bool onLine) {
        a = PlotPolar(1.2, 20);
        b = PlotPolar(1.4, 120);
        c = PlotPolar(1.0, 250);
        segment = SegmentTool(a, b);
        chosen = c;
        if (onLine) {
            // The tool makes the midpoint itself, which puts the chosen point on the line as
            // exactly as the engine can, where a click could only come near it.
            engine.MenuCommand("MenuMidpoint");
            ClickOn(a);
            ClickOn(b);
            chosen = engine.tables().FirstPoint;
            // The point is logged when it is stored, before the tool writes its own line.
            Expect(PlotLine(chosen));
            Expect("Midpoint of   A B  is " + L(chosen));
        }
        engine.MenuCommand("MenuDrawPerpendicular");
        // A quarter of the way along keeps the click clear of the midpoint, which would be picked
        // as a point instead.
        if (lineFirst) ClickOnObject(segment, 0.25);
        ClickOn(chosen);
        if (!lineFirst) ClickOnObject(segment, 0.25);
        // Two picks bring the tool to step 3, and nothing is built until the button is pressed. A
        // failure here leaves only Build, not the test that called it.
        ASSERT_EQ(engine.ui().sel.SelStep, 3);
        engine.DialogBut_Click(0);
    }
};

TEST_P(Perpendicular, MeetsTheLineAtARightAngle) {
    const PerpendicularCase& pc = GetParam();
    Build(pc.lineFirst, pc.onLine);
    const SketchTables& t = engine.tables();
    const Slot made = t.FirstPoint;  // the foot, or the point at distance 2
    const Slot perpendicular = t.FirstObject;
    // If nothing had been drawn, the segment would still be at the front of the list.
    ASSERT_NE(perpendicular, segment);
    Expect(PlotLine(made));
    if (!pc.onLine) {
        const Slot foot = made;
        // The log names the foot before the point, while the object stores the point first and the
        // foot second, as the checks below expect.
        Expect("A B  Perpendicular " + L(foot) + L(c));
        ExpectLog();
        EXPECT_EQ(t.ObjKind[perpendicular], ObjectKind::Segment);
        EXPECT_EQ(t.ObjP1[perpendicular], c);
        EXPECT_EQ(t.ObjP2[perpendicular], foot);
        // Without a foot the origin is measured instead. A and B are 100 degrees apart as seen
        // from the centre, so their line misses the origin and the check fails as it should.
        EXPECT_LT(hyp::OffGeodesic(At(a), At(b), foot == kNone ? XY{} : At(foot)), 1e-6);
        EXPECT_NEAR(hyp::AngleAt(At(a), At(foot), At(c)), 90, 0.01);
        EXPECT_NEAR(t.ObjLength[perpendicular], hyp::Dist(At(c), At(foot)), 1e-6);
        // Measured once more with the program's own angle tool, in addition to the separate
        // formula above.
        EXPECT_EQ(MeasureAngle(a, foot, c), "Angle  A " + L(foot) + "C  = 90\u00B0\r\n");
    } else {
        const Slot q = made;
        Expect("A B  Perpendicular " + L(chosen) + L(q));
        ExpectLog();
        EXPECT_EQ(t.ObjKind[perpendicular], ObjectKind::InfiniteLine);
        EXPECT_EQ(t.ObjLength[perpendicular], 99);
        EXPECT_EQ(t.ObjP1[perpendicular], chosen);
        EXPECT_EQ(t.ObjP2[perpendicular], q);
        // The second point is set at a fixed distance of 2 from the chosen one and gives the
        // infinite line its direction.
        EXPECT_NEAR(hyp::Dist(At(chosen), At(q)), 2, 1e-6);
        EXPECT_NEAR(hyp::AngleAt(At(a), At(chosen), At(q)), 90, 0.01);
        EXPECT_EQ(MeasureAngle(a, chosen, q), "Angle  A " + L(chosen) + L(q) + " = 90\u00B0\r\n");
    }
    // Takes in the angle measurement, which wrote to the log after the check inside the branch.
    ExpectLog();
    ExpectInvariants();
}

INSTANTIATE_TEST_SUITE_P(Choices, Perpendicular,
                         ::testing::Values(PerpendicularCase{"OffLineChosenFirst", true, false},
                                           PerpendicularCase{"OffLineChosenSecond", false, false},
                                           PerpendicularCase{"OnLineChosenFirst", true, true},
                                           PerpendicularCase{"OnLineChosenSecond", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(Perpendicular, DoesNotDependOnTheOrderOfChoice) {
    // Only this half of the parameter is used, as both orders of choice are built here one after
    // the other.
    const bool onLine = GetParam().onLine;
    Build(true, onLine);
    const std::string lineFirst = engine.log().Text();
    const XY made = At(engine.tables().FirstPoint);
    // A new sketch makes the letters start again at A; otherwise the two logs could not be equal.
    engine.MenuCommand("MenuNew");
    // The new sketch emptied the log too, so the lines queued for the first build must not be
    // expected any more.
    expected.clear();
    Build(false, onLine);
    EXPECT_EQ(engine.log().Text(), lineFirst);
    // Exact equality: the order of the clicks must not reach the calculation at all, not even in
    // the last digit.
    EXPECT_EQ(At(engine.tables().FirstPoint).x, made.x);
    EXPECT_EQ(At(engine.tables().FirstPoint).y, made.y);
}

TEST_F(ConstructionTest, PerpendicularFromJustLeftOfTheAxisStartsAtThatPoint) {
    const Slot a = PlotPolar(1.0, 200);
    const Slot b = PlotPolar(1.2, 330);
    const Slot seg = SegmentTool(a, b);
    engine.MenuCommand("MenuPlotPointMouse");
    ClickAt(-0.0009, 0.3);
    const Slot p = engine.tables().FirstPoint;
    // The expected line is made from the stored point, so the test need not know where exactly the
    // click landed.
    Expect(PlotLine(p));
    engine.MenuCommand("MenuDrawPerpendicular");
    ClickOn(p);
    ClickOnObject(seg);
    engine.DialogBut_Click(0);
    const Slot foot = engine.tables().FirstPoint;
    Expect(PlotLine(foot));
    Expect("A B  Perpendicular " + L(foot) + L(p));
    ExpectLog();
    // Moving the point to the other side of the axis would tilt the foot's angle visibly.
    EXPECT_LT(hyp::OffGeodesic(At(a), At(b), At(foot)), 1e-6);
    EXPECT_NEAR(hyp::AngleAt(At(a), At(foot), At(p)), 90, 0.02);
}

TEST_F(ConstructionTest, PerpendicularTakesOnePointAndOneLine) {
    const Slot a = PlotPolar(1.2, 20);
    const Slot b = PlotPolar(1.4, 120);
    const Slot c = PlotPolar(1.0, 250);
    const Slot seg = SegmentTool(a, b);
    const Slot circle = CircleTool(c, a);
    engine.MenuCommand("MenuDrawPerpendicular");
    // A reference, so it follows the selection from click to click.
    const Selection& s = engine.ui().sel;

    ClickOnObject(circle, 0.8);  // circles are ignored
    EXPECT_EQ(s.SelStep, 1);
    EXPECT_EQ(s.SelObject[1], kNone);
    ClickOn(c);
    EXPECT_EQ(s.SelStep, 2);
    ClickOnObject(circle, 0.8);
    EXPECT_EQ(s.SelStep, 2);
    // The rejected pair is dropped whole: step 1 means that neither C nor B stays chosen, so the
    // line clicked next counts as a first pick.
    ClickOn(b);  // two points: start over
    EXPECT_EQ(s.SelStep, 1);
    ClickOnObject(seg);
    ClickOnObject(seg);  // two lines: start over
    EXPECT_EQ(s.SelStep, 1);
    ClickOnObject(seg);
    // An empty place drops the pick as well.
    ClickAt(0.05, -0.6);  // nothing
    EXPECT_EQ(s.SelStep, 1);
    ClickOnObject(seg);
    ClickOn(c);
    // One line and one point are now chosen, and the tool waits for the button.
    EXPECT_EQ(s.SelStep, 3);
    ClickOn(a);  // a third click starts over
    EXPECT_EQ(s.SelStep, 1);
    EXPECT_EQ(s.SelObject[1], kNone);
    // The button with nothing chosen must do nothing: no line is added to the log, and the two
    // objects counted below are the segment and circle from the start.
    engine.DialogBut_Click(0);
    ExpectLog();
    EXPECT_EQ(engine.tables().CountObjects(), 2);
}

// ---- Circle ----------------------------------------------------------------------------

TEST_F(ConstructionTest, CircleShowsItsRadiusWhileChoosingAndLogsIt) {
    // One to each side of the centre on the same diameter, so the radius comes to 2.
    const Slot c = PlotPolar(1, 0);
    const Slot q = PlotPolar(1, 180);
    engine.MenuCommand("MenuDrawCircle");
    ClickOn(c);
    const PanelControl& readout = engine.ui().panel.DialogLab[1];
    // The ramp works as for segments: floor(40 / 13) = 3 for a radius of 2 and floor(30 / 13) = 2
    // for 1.5. The last row has an empty text and keeps the colour of the row before.
    const struct {
        const char* name;
        XY mouse;
        const char* text;
        int ramp;
    } moves[] = {
        {"on a point", At(q), "Radius:  2.000", 3},
        {"near it: snapped", {At(q).x - 0.012, At(q).y + 0.012}, "Radius:  2.000", 3},
        {"empty space", hyp::Polar(0.5, 180), "Radius:  1.500", 2},
        {"outside the usable disk", {0, -0.99999}, "", 2},
    };
    for (const auto& m : moves) {
        MoveTo(m.mouse.x, m.mouse.y);
        EXPECT_EQ(readout.Text, m.text) << m.name;
        EXPECT_EQ(readout.ForeColor, engine.view().colors.ColorTable[m.ramp]) << m.name;
    }
    // Drops the previews drawn while the pointer moved, so the circle found below comes from the
    // click.
    surface.Reset();
    ClickOn(q);
    Expect("Circle   A B    r = 2.00");
    ExpectLog();
    EXPECT_EQ(readout.Text, "");
    EXPECT_EQ(engine.ui().sel.SelStep, 1);

    const SketchTables& t = engine.tables();
    const Slot s = t.FirstObject;
    EXPECT_EQ(t.ObjKind[s], ObjectKind::Circle);
    EXPECT_EQ(t.ObjP1[s], c);
    EXPECT_EQ(t.ObjP2[s], q);
    // A circle has no ends, so both angles, which hold the ends of an arc for lines, are 0.
    EXPECT_EQ(t.ObjAlpha[s], 0);
    EXPECT_EQ(t.ObjBeta[s], 0);
    EXPECT_NEAR(t.ObjLength[s], 2, 1e-4);
    bool drawn = false;
    // The stored radius is in units of the disk and the surface draws in its own, hence the factor
    // DiskRadius. The colour is the ramp entry the preview showed for a radius of 2.
    for (const auto* call : surface.Of(RecordingSurface::Op::Circle))
        if (std::fabs(call->radius - engine.view().dc.DiskRadius * t.ObjRR[s]) < 1e-3 &&
            call->color == engine.view().colors.ColorTable[3])
            drawn = true;
    EXPECT_TRUE(drawn) << "the circle in its ramp colour";
    ExpectInvariants();
}

struct CircleCase {
    const char* name;
    double cd, ca, qd, qa;  // centre and point on the circle, polar
};

class CircleThroughAPoint : public ConstructionTest,
                            public ::testing::WithParamInterface<CircleCase> {};

TEST_P(CircleThroughAPoint, HasThatPointAtTheLoggedRadius) {
    const CircleCase& cc = GetParam();
    const Slot c = PlotPolar(cc.cd, cc.ca);
    const Slot q = PlotPolar(cc.qd, cc.qa);
    const Slot s = CircleTool(c, q);  // expects the radius by the closed form
    ExpectLog();
    const SketchTables& t = engine.tables();
    const double r = hyp::Dist(At(c), At(q));
    // A hyperbolic circle in the disk is also an ordinary circle, but in general with another
    // centre, pushed towards the middle of the disk. This line checks the ordinary centre and
    // radius; the loop then measures hyperbolic distances from the chosen centre.
    EXPECT_NEAR(std::hypot(At(q).x - t.ObjXo[s], At(q).y - t.ObjYo[s]), t.ObjRR[s], 1e-9);
    for (int k = 0; k < 8; ++k) {  // the stored circle is the hyperbolic circle all round
        const XY p = OnObject(s, k / 8.0);
        EXPECT_NEAR(hyp::Dist(At(c), p), r, 1e-9) << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Circles, CircleThroughAPoint,
                         ::testing::Values(CircleCase{"Crossing", 0.8, 40, 1.3, 200},
                                           CircleCase{"FarOut", 2.0, 300, 0.7, 10},
                                           CircleCase{"Large", 0.3, 90, 3.0, 95}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Midpoint --------------------------------------------------------------------------

TEST_F(ConstructionTest, MidpointOfADiameterPairIsOneFromEach) {
    // The points are 0.5 + 1.5 = 2 apart, so the midpoint is 1 from each: from A, 0.5 to the
    // centre and 0.5 beyond it, which puts it at r=0.50 in the direction of B.
    PlotPolar(0.5, 30);
    PlotPolar(1.5, 210);
    engine.MenuCommand("MenuMidpoint");
    // The slots of a new sketch start at 1, so the two points are 1 and 2 and the midpoint used
    // further down is 3.
    ClickOn(1);
    ClickOn(2);
    Expect("Plot C      r=0.50, a=210\u00B0");
    Expect("Midpoint of   A B  is C ");
    engine.MenuCommand("MenuMeasureDistance");
    for (Slot end : {1, 2}) {
        ClickOn(end);
        ClickOn(3);
    }
    Expect("Length   A C  = 1.00");
    Expect("Length   B C  = 1.00");
    ExpectLog();
    ExpectInvariants();
}

struct MidpointCase {
    const char* name;
    double d1, a1, d2, a2;
};

class Midpoint : public ConstructionTest, public ::testing::WithParamInterface<MidpointCase> {};

TEST_P(Midpoint, IsHalfWayOnTheSegment) {
    const MidpointCase& m = GetParam();
    const Slot a = PlotPolar(m.d1, m.a1);
    const Slot b = PlotPolar(m.d2, m.a2);
    engine.MenuCommand("MenuMidpoint");
    ClickOn(a);
    ClickOn(b);
    const Slot mid = engine.tables().FirstPoint;
    // B would still be the newest point if the tool had made none.
    ASSERT_NE(mid, b);
    Expect(PlotLine(mid));
    Expect("Midpoint of   A B  is C ");
    ExpectLog();
    // Half the distance to both ends can only be met on the segment itself, so no separate check
    // is needed that the point lies on the line.
    const double whole = hyp::Dist(At(a), At(b));
    EXPECT_NEAR(hyp::Dist(At(a), At(mid)), whole / 2, 1e-6);
    EXPECT_NEAR(hyp::Dist(At(b), At(mid)), whole / 2, 1e-6);
    EXPECT_EQ(engine.tables().CountObjects(), 0) << "nothing is drawn between the points";
}

INSTANTIATE_TEST_SUITE_P(Pairs, Midpoint,
                         ::testing::Values(MidpointCase{"General", 1.2, 20, 1.4, 120},
                                           MidpointCase{"FarApart", 2.5, 0, 2.5, 90},
                                           MidpointCase{"Close", 3, 45, 3.1, 47}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Intersections ---------------------------------------------------------------------

struct IntersectionCase {
    const char* name;
    // Each row is a distance and an angle in degrees. For a circle the first point of a pair is
    // the centre and the second lies on it.
    double pts[4][2];  // polar points A, B (first object) and C, D (second object)
    char kind1, kind2;
    bool secondChosenFirst;
    int crossings;  // points expected; 0: the "do not meet" line
};

class Intersection : public ConstructionTest,
                     public ::testing::WithParamInterface<IntersectionCase> {
  protected:
    Slot Build(char kind, Slot p, Slot q) {
        switch (kind) {
            case 'L':
                return SegmentTool(p, q);
            case 'I':
                return InfiniteLineTool(p, q);
            default:
                return CircleTool(p, q);
        }
    }
    // True when x lies on the object: on its geodesic, or at its radius from the centre.
    static bool OnIt(char kind, XY p, XY q, XY x) {
        // For a circle p is the centre and q a point on it, so x must be as far from p as q is.
        if (kind == 'C') return std::fabs(hyp::Dist(p, x) - hyp::Dist(p, q)) < 1e-6;
        return hyp::OffGeodesic(p, q, x) < 1e-6;
    }
};

TEST_P(Intersection, LogsHowTheObjectsMeet) {
    const IntersectionCase& ic = GetParam();
    Slot p[4];
    for (int k = 0; k < 4; ++k) p[k] = PlotPolar(ic.pts[k][0], ic.pts[k][1]);
    const Slot first = Build(ic.kind1, p[0], p[1]);
    const Slot second = Build(ic.kind2, p[2], p[3]);
    ExpectLog();

    engine.MenuCommand("MenuIntersection");
    // Only the order of the clicks is swapped; the objects stay first and second for the checks
    // below.
    ClickOnObject(ic.secondChosenFirst ? second : first, 0.3);
    ClickOnObject(ic.secondChosenFirst ? first : second, 0.3);
    ASSERT_EQ(engine.ui().sel.SelStep, 3);
    // Counted after the picks and before the button, so the difference is what the tool itself
    // made.
    const int pointsBefore = engine.tables().CountPoints();
    engine.DialogBut_Click(0);

    // The new points are made (and logged) first, then named in the order they were made;
    // each lies on both objects.
    ASSERT_EQ(engine.tables().CountPoints(), pointsBefore + ic.crossings);
    Slot made[2] = {kNone, kNone};
    Slot s = engine.tables().FirstPoint;
    // The list runs from the newest point back, so the array is filled from its end: with two
    // crossings FirstPoint becomes made[1] and the next one made[0].
    for (int k = ic.crossings - 1; k >= 0; --k, s = engine.tables().NextPoint[s]) made[k] = s;
    std::string names;
    for (int k = 0; k < ic.crossings; ++k) {
        Expect(PlotLine(made[k]));
        names += (k ? " & " : "") + L(made[k]);
        EXPECT_TRUE(OnIt(ic.kind1, At(p[0]), At(p[1]), At(made[k]))) << k;
        EXPECT_TRUE(OnIt(ic.kind2, At(p[2]), At(p[3]), At(made[k]))) << k;
    }
    // The kinds settle the wording. A line is named before a circle even if the circle was clicked
    // first, which is why secondChosenFirst plays no part here; the cases set it only for mixed
    // pairs.
    const bool circle1 = ic.kind1 == 'C', circle2 = ic.kind2 == 'C';
    if (!circle1 && !circle2) {
        Expect("lines A B  & C D ");
    } else if (!circle1) {
        Expect("line A B  & circle C D ");
    } else {
        Expect("circles A B  & C D ");
    }
    if (ic.crossings == 0) {
        // Two lines that miss each other are called parallel; as soon as a circle takes part, the
        // tool says that they do not intersect.
        Expect(!circle1 && !circle2 ? "     are parallel." : "     do not intersect.");
    } else {
        Expect("     intersect at " + names);
    }
    ExpectLog();
    EXPECT_EQ(engine.ui().sel.SelStep, 1);
    ExpectInvariants();
}

// In DisjointCircles the centres are 1 + 1 = 2 apart and both radii are 0.5, which leaves a gap of
// 1 between the circles. The two cases with line and circle in the same places differ only in the
// order of choice and must log the same.
INSTANTIATE_TEST_SUITE_P(
    Pairs, Intersection,
    ::testing::Values(
        IntersectionCase{
            "CrossingSegments", {{1.2, 10}, {1.0, 140}, {1.1, 80}, {1.3, 250}}, 'L', 'L', false, 1},
        IntersectionCase{
            "LineAndCircle", {{0.5, 100}, {0.5, 260}, {0.3, 0}, {1.5, 40}}, 'I', 'C', false, 2},
        IntersectionCase{
            "CircleChosenFirst", {{0.5, 100}, {0.5, 260}, {0.3, 0}, {1.5, 40}}, 'I', 'C', true, 2},
        IntersectionCase{
            "DisjointCircles", {{1, 0}, {1.5, 0}, {1, 180}, {1.5, 180}}, 'C', 'C', false, 0},
        IntersectionCase{
            "LinesThatDoNotMeet", {{1, 80}, {1, 100}, {1, 260}, {1, 280}}, 'L', 'I', false, 0},
        IntersectionCase{
            "LineMissingACircle", {{1, 80}, {1, 100}, {1, 270}, {1.5, 270}}, 'L', 'C', true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConstructionTest, IntersectionChoicesToggle) {
    const Slot a = PlotPolar(1.2, 10), b = PlotPolar(1.0, 140);
    const Slot c = PlotPolar(1.1, 80), d = PlotPolar(1.3, 250);
    const Slot first = SegmentTool(a, b);
    const Slot second = SegmentTool(c, d);
    engine.MenuCommand("MenuIntersection");
    const Selection& s = engine.ui().sel;

    ClickOnObject(first);
    ClickOnObject(second);
    ClickOnObject(second);  // the second again: deselected
    EXPECT_EQ(s.SelStep, 2);
    // Taking back the second pick leaves the first in its place.
    EXPECT_EQ(s.SelObject[1], first);
    ClickAt(-0.1, -0.7);  // nothing: the first goes too
    EXPECT_EQ(s.SelStep, 1);

    ClickOnObject(first);
    ClickOnObject(second);
    ClickAt(-0.1, -0.7);  // nothing while both are chosen: both go
    EXPECT_EQ(s.SelStep, 1);
    EXPECT_EQ(s.SelObject[1], kNone);

    ClickOnObject(first);
    ClickOnObject(second);
    // The remaining object moves up from the second place to the first, so the next pick becomes
    // the second again.
    ClickOnObject(first);  // the first again: only the second stays chosen
    EXPECT_EQ(s.SelStep, 2);
    EXPECT_EQ(s.SelObject[1], second);
    EXPECT_EQ(s.SelObject[2], kNone);
    engine.DialogBut_Click(0);  // one object: OK does nothing
    ExpectLog();

    ClickOnObject(first);
    engine.DialogBut_Click(0);
    const Slot x = engine.tables().FirstPoint;
    Expect(PlotLine(x));
    // C D comes first because that object moved up when the other was taken back: two lines are
    // named in the order of choice.
    Expect("lines C D  & A B ");
    Expect("     intersect at " + L(x));
    ExpectLog();
    ExpectInvariants();
}

// ---- Full tables -----------------------------------------------------------------------

TEST_F(ConstructionTest, MidpointWithAFullPointTableNamesNoPoint) {
    const Slot a = PlotPolar(1.2, 20), b = PlotPolar(1.4, 120);
    // A full point table has 199 entries, since slot 200 is never handed out.
    FillTables(199, 0);
    engine.MenuCommand("MenuMidpoint");
    ClickOn(a);
    ClickOn(b);
    // Neither a Plot line nor a midpoint line was queued, so the log must not speak of a point
    // that could not be stored.
    ExpectLog();
    // Back at the start even though nothing was made, so the tool can be used again at once.
    EXPECT_EQ(engine.ui().sel.SelStep, 1);
    EXPECT_EQ(engine.tables().CountPoints(), 199);
    ExpectInvariants();
}

class IntersectionWithFewSlots : public ConstructionTest,
                                 public ::testing::WithParamInterface<int> {};

TEST_P(IntersectionWithFewSlots, NamesOnlyThePointsItMade) {
    const int free = GetParam();
    // The same places as in the LineAndCircle case above, so there are two crossings and one or no
    // slot for them.
    const Slot a = PlotPolar(0.5, 100), b = PlotPolar(0.5, 260);
    const Slot c = PlotPolar(0.3, 0), d = PlotPolar(1.5, 40);
    const Slot line = InfiniteLineTool(a, b);
    const Slot circle = CircleTool(c, d);
    ExpectLog();
    // Leaves exactly the given number of slots: with 1 free the table is filled to 198 points and
    // has room for one of the two crossings.
    FillTables(199 - free, 0);
    engine.MenuCommand("MenuIntersection");
    ClickOnObject(line, 0.3);
    ClickOnObject(circle, 0.3);
    engine.DialogBut_Click(0);
    // With one slot the log names a single point, although the objects meet twice.
    if (free == 1) {
        const Slot x = engine.tables().FirstPoint;
        Expect(PlotLine(x));
        Expect("line A B  & circle C D ");
        Expect("     intersect at " + L(x));
        EXPECT_LT(hyp::OffGeodesic(At(a), At(b), At(x)), 1e-6);
    } else {
        Expect("line A B  & circle C D ");  // and nothing to say where
    }
    ExpectLog();
    EXPECT_EQ(engine.tables().CountPoints(), 199);
    EXPECT_EQ(engine.ui().sel.SelStep, 1);
    ExpectInvariants();
}

INSTANTIATE_TEST_SUITE_P(FreeSlots, IntersectionWithFewSlots, ::testing::Values(0, 1));

struct FullObjectsCase {
    const char* name;
    const char* menu;
    // Whether the object to be drawn is already in the table before it fills up. Such an object
    // needs no new slot, so the tool can still finish its work.
    bool equalExists;
    const char* log;  // written when an equal object exists
};

class FullObjectTable : public ConstructionTest,
                        public ::testing::WithParamInterface<FullObjectsCase> {};

TEST_P(FullObjectTable, KeepsTheScreenAndLogTrueToTheSketch) {
    const FullObjectsCase& fc = GetParam();
    const Slot a = PlotPolar(1, 0), b = PlotPolar(1, 180);
    if (fc.equalExists) {
        engine.MenuCommand(fc.menu);
        ClickOn(a);
        ClickOn(b);
        ASSERT_EQ(engine.tables().CountObjects(), 1);
    }
    // Only the objects are full here; with 40 points there is still room in the point table, so a
    // refusal can come only from the object.
    FillTables(40, 199);
    engine.MenuCommand(fc.menu);
    ClickOn(a);
    // What the click on the second point draws; the preview that followed the pointer
    // there is no object.
    MoveTo(At(b).x, At(b).y);
    // Wipes the preview strokes. The click that follows uses the place where the pointer already
    // is, so no further preview is drawn and counted.
    surface.Reset();
    engine.Form_Click();
    if (fc.equalExists) {
        Expect(fc.log);
        // Finding an equal object is a success: no beep, the usual log line, and one stroke.
        EXPECT_EQ(host.beeps, 0);
        EXPECT_EQ(ObjectStrokes(), 1) << "an equal object is drawn again";
    } else {
        // A new object with no slot left gives one beep and nothing else, so neither the screen
        // nor the log shows a line that is not in the tables.
        EXPECT_EQ(host.beeps, 1);
        EXPECT_EQ(ObjectStrokes(), 0);
    }
    ExpectLog();
    EXPECT_EQ(engine.tables().CountObjects(), 199);
    EXPECT_EQ(engine.ui().sel.SelStep, 1);
    ExpectInvariants();
}

// The points are 1 to each side of the centre, which gives the length and the radius of 2.00 in
// the expected lines. A case without an equal object writes nothing and so has no line.
INSTANTIATE_TEST_SUITE_P(
    Tools, FullObjectTable,
    ::testing::Values(
        FullObjectsCase{"NewSegment", "MenuDrawLineEndpoints", false, nullptr},
        FullObjectsCase{"EqualSegment", "MenuDrawLineEndpoints", true, "Length  A B  = 2.00"},
        FullObjectsCase{"NewInfiniteLine", "MenuDrawInfiniteLine", false, nullptr},
        FullObjectsCase{"EqualInfiniteLine", "MenuDrawInfiniteLine", true, "Infinite Line  A B "},
        FullObjectsCase{"NewCircle", "MenuDrawCircle", false, nullptr},
        FullObjectsCase{"EqualCircle", "MenuDrawCircle", true, "Circle   A B    r = 2.00"}),
    [](const auto& info) { return std::string(info.param.name); });

class PerpendicularWithoutRoom : public ConstructionTest,
                                 public ::testing::WithParamInterface<bool> {};

TEST_P(PerpendicularWithoutRoom, DrawsAndLogsNothing) {
    const bool onLine = GetParam();
    const Slot a = PlotPolar(1.2, 20), b = PlotPolar(1.4, 120), c = PlotPolar(1.0, 250);
    const Slot seg = SegmentTool(a, b);
    ExpectLog();
    // It is the points that are full here. The perpendicular needs a new one in both
    // constructions, the foot or the point at distance 2, so it has to give up before any object
    // is made.
    FillTables(199, 0);
    engine.MenuCommand("MenuDrawPerpendicular");
    ClickOnObject(seg, 0.5);
    // A is an end of the segment and therefore lies on its line; C lies off it.
    ClickOn(onLine ? a : c);
    ASSERT_EQ(engine.ui().sel.SelStep, 3);
    surface.Reset();
    engine.DialogBut_Click(0);
    ExpectLog();
    // The segment AB alone: no perpendicular was stored with a missing end.
    EXPECT_EQ(engine.tables().CountObjects(), 1);
    EXPECT_EQ(ObjectStrokes(), 2) << "only the chosen line: its mark wiped, then redrawn";
    EXPECT_EQ(engine.ui().sel.SelStep, 1);
    // The line is no longer chosen either, so a later click cannot complete a forgotten pair.
    EXPECT_EQ(engine.ui().sel.SelObject[1], kNone);
    ExpectInvariants();
}

// Runs with false and with true, so both constructions meet the full table.
INSTANTIATE_TEST_SUITE_P(PointOnLine, PerpendicularWithoutRoom, ::testing::Bool());

}  // namespace
}  // namespace horodisk::test
