/*
 * Drives the engine as a window would, with menu commands, mouse moves, clicks and dialog buttons,
 * then checks the sketch tables, the selection state, the panel and the log. Form_Click takes no
 * position, so a mouse test first moves the pointer and the click acts on where that move left it.
 * Objects needed only as a starting position are stored directly through EngineSeam, without
 * running a tool. The slots returned then serve as identities, which is how the deletion tests can
 * tell that Undo restores an object to its old slot.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/distance.h"
#include "geometry/geodesic.h"
#include "support/engine_fixture.h"

namespace horodisk::test {
namespace {

class InteractionTest : public EngineTest {
  protected:
    // A point plotted by typed polar coordinates, through the panel as a user does it.
    void PlotByCoordinates(const char* radius, const char* angle) {
        // Box 0 takes the radius and box 2 the angle; button 0 then plots from the text of both.
        engine.DialogText_Change(0, radius);
        engine.DialogText_Change(2, angle);
        engine.DialogBut_Click(0);
    }
    Slot Plot(double x, double y) { return EngineSeam::Ui(engine).PlotXY(x, y); }

    // A segment PQ stored as the segment tool stores it.
    Slot Segment(Slot p, Slot q) {
        // The geodesic has to come first: its centre (xo, yo) is needed for the arc's angles, and
        // its A and B for the length.
        const Geodesic g = FindLine(engine.tables().PointAt(p), engine.tables().PointAt(q));
        const ArcAngles a =
            FindAlphaBeta(engine.tables().PointAt(p), engine.tables().PointAt(q), g.xo, g.yo);
        const double len =
            FindLength(engine.tables().PointAt(p), engine.tables().PointAt(q), g.A, g.B);
        EngineSeam::Ui(engine).Record(StoredObject::Arc(ObjectKind::Segment, p, q, g, a, len));
        // A newly stored object becomes the head of the list, so FirstObject is the slot just
        // filled. Read it before storing anything else.
        return engine.tables().FirstObject;
    }
    Slot Circle(Slot centre, Slot through) {
        const Geodesic g =
            FindLine(engine.tables().PointAt(centre), engine.tables().PointAt(through));
        // This is the hyperbolic radius. FindCircle turns it into the Euclidean circle that is
        // drawn, whose radius is c.rr, and the object stores both.
        const double r =
            FindLength(engine.tables().PointAt(centre), engine.tables().PointAt(through), g.A, g.B);
        const EuclideanCircle c = FindCircle(engine.tables().PointAt(centre), r);
        EngineSeam::Ui(engine).SaveObject(
            {centre, through, c.rr, c.xo, c.yo, 0, 0, r, ObjectKind::Circle});
        return engine.tables().FirstObject;
    }
    // A model point on the drawn arc of object i, half-way along it.
    XY OnObject(Slot i) const {
        const SketchTables& t = engine.tables();
        // Every angle lies on a full circle, so a fixed 1 radian will do. A segment covers only
        // the angles between ObjAlpha and ObjBeta, so their mean is used to stay on the drawn
        // part.
        const double a =
            t.ObjKind[i] == ObjectKind::Circle ? 1.0 : (t.ObjAlpha[i] + t.ObjBeta[i]) / 2;
        return {t.ObjXo[i] + t.ObjRR[i] * std::cos(a), t.ObjYo[i] + t.ObjRR[i] * std::sin(a)};
    }
    // The check returns a description of the broken rule, or empty text when all hold, so a
    // failure prints what is wrong.
    void ExpectInvariants() { EXPECT_EQ(CheckTableInvariants(engine.tables()), ""); }
};

TEST_F(InteractionTest, PlotPointByMouseShowsReadoutAndPlots) {
    engine.MenuCommand("MenuPlotPointMouse");
    EXPECT_EQ(engine.ui().panel.Caption, "Plot Point");
    EXPECT_EQ(engine.ui().sel.ToolMode, Tool::PlotPointMouse);
    // A point at hyperbolic distance d from the centre is drawn at radius tanh(d / 2). Here 1.234
    // gives about 0.549, the readout rounds the distance to 1.23, and 0.5 radians is 28.6 degrees,
    // shown as 29.
    const double r = std::tanh(1.234 / 2);
    MoveTo(r * std::cos(0.5), r * std::sin(0.5));
    EXPECT_EQ(engine.ui().panel.DialogLab[1].Text, "Radius: 1.23");
    EXPECT_EQ(engine.ui().panel.DialogLab[2].Text, "Angle: 29\u00B0");
    engine.Form_Click();
    engine.Form_Click();  // the same spot again: one point
    EXPECT_EQ(engine.log().Text(), "Plot A      r=1.23, a=29\u00B0\r\n");
    EXPECT_EQ(engine.ui().sel.SelStep, 1);

    // The distance here is 2 atanh(0.9997), about 8.8, so the readout is blanked and the pointer
    // changes although the spot is still within the unit circle.
    MoveTo(0.9997, 0);  // beyond hyperbolic distance 8.5 but inside the boundary
    EXPECT_EQ(engine.ui().panel.DialogLab[1].Text, "Radius: x.xx");
    EXPECT_EQ(engine.ui().panel.DialogLab[2].Text, "Angle: xxx");
    EXPECT_EQ(host.pointers.back(), Pointer::Default);
    engine.Form_Click();
    EXPECT_EQ(engine.tables().CountPoints(), 1) << "clicks outside the usable disk are ignored";
    MoveTo(0.1, 0.1);
    EXPECT_EQ(host.pointers.back(), Pointer::Cross);
    ExpectInvariants();
}

TEST_F(InteractionTest, PlotPointByCoordinatesAcceptsOnlyItsRange) {
    engine.MenuCommand("MenuPlotPointCoord");
    EXPECT_EQ(engine.ui().panel.DialogText[0].Text, "1.00");
    EXPECT_EQ(engine.ui().panel.DialogText[2].Text, "0");
    EXPECT_EQ(engine.ui().panel.DialogLab[2].Text, "Angle (0 -> 360\u00B0)");
    // The limits themselves are accepted (8.5 and 360) and values just past them are refused. Text
    // is read as far as it forms a number, so "2abc" counts as 2 and "abc" as 0. Accepted angles
    // are logged within one turn: 360 becomes 0 and -90 becomes 270.
    const struct {
        const char* radius;
        const char* angle;
        const char* log;  // nullptr: nothing plotted
    } cases[] = {
        {"1", "0", "Plot A      r=1.00, a=0\u00B0\r\n"},
        {"8.51", "0", nullptr},
        {"-0.01", "0", nullptr},
        {"1", "360.1", nullptr},
        {"1", "-361", nullptr},
        {"8.5", "360", "Plot A      r=8.50, a=0\u00B0\r\n"},
        {"2abc", "90", "Plot A      r=2.00, a=90\u00B0\r\n"},
        {"abc", "45", "Plot A      r=0.00, a=90\u00B0\r\n"},  // radius 0: next to the centre
        {" 1.5e0", "-90", "Plot A      r=1.50, a=270\u00B0\r\n"},
    };
    for (const auto& c : cases) {
        // Clearing the sketch empties the log and frees the label A, so each case can expect the
        // same first line whatever the case before it plotted.
        engine.MenuCommand("MenuNew");
        engine.MenuCommand("MenuPlotPointCoord");
        PlotByCoordinates(c.radius, c.angle);
        EXPECT_EQ(engine.log().Text(), c.log ? c.log : "") << c.radius << " " << c.angle;
        EXPECT_EQ(engine.ui().panel.DialogText[0].Text, c.radius) << "the boxes keep their text";
        EXPECT_EQ(engine.ui().sel.ToolMode, Tool::PlotPointCoord);
    }
}

// Both angles must reduce to the same position; the second plot then finds the first point there
// and adds nothing.
TEST_F(InteractionTest, AngleMinus360IsTheSamePointAsZero) {
    engine.MenuCommand("MenuPlotPointCoord");
    PlotByCoordinates("2", "0");
    PlotByCoordinates("2", "-360");
    EXPECT_EQ(engine.tables().CountPoints(), 1);
}

TEST_F(InteractionTest, NewestOfTwoNearPointsIsPicked) {
    Plot(0.3, 0.3);
    const Slot newer = Plot(0.31, 0.3);
    engine.MenuCommand("MenuDeletePoint");
    // The click is about 0.005 from each point, so nearness cannot decide between them and the
    // later plot has to win.
    ClickAt(0.305, 0.3);
    EXPECT_TRUE(engine.tables().IsFreePoint(newer));
    EXPECT_EQ(engine.tables().CountPoints(), 1);
    ExpectInvariants();
}

TEST_F(InteractionTest, PickZoneIsAStrictSquare) {
    const Slot a = Plot(0.3, 0.3);
    engine.MenuCommand("MenuMeasureDistance");
    // Both offsets are just under 0.015, yet the straight distance is about 0.021. A round zone of
    // radius 0.015 would miss this spot, while a square one accepts it. The next move exceeds the
    // limit in x alone.
    MoveTo(0.3 + 0.0149, 0.3 - 0.0149);
    EXPECT_EQ(engine.ui().sel.HoverPoint, a);
    MoveTo(0.3 + 0.0151, 0.3);
    EXPECT_EQ(engine.ui().sel.HoverPoint, kNone);
}

TEST_F(InteractionTest, APointCannotBePickedTwiceInOneStep) {
    const Slot a = Plot(0.2, 0.1);
    engine.MenuCommand("MenuMeasureDistance");
    ClickAt(0.2, 0.1);
    ClickAt(0.2, 0.1);
    // The second click is ignored rather than taken as the other end, so the tool still waits at
    // step 2 for a different point.
    EXPECT_EQ(engine.ui().sel.SelStep, 2);
    EXPECT_EQ(engine.ui().sel.SelPoint[1], a);
    EXPECT_EQ(engine.ui().sel.SelPoint[2], kNone);
}

// The same click on an empty spot is tried with both sorts of tool. Measuring accepts only points
// that exist, while drawing a line plots the missing point and selects it at once, in slot 1 of
// the empty table.
TEST_F(InteractionTest, ForcedPickCreatesAPointOnlyInBuildingTools) {
    engine.MenuCommand("MenuMeasureDistance");
    ClickAt(0.1, 0.2);
    EXPECT_EQ(engine.tables().CountPoints(), 0);
    engine.MenuCommand("MenuDrawLineEndpoints");
    ClickAt(0.1, 0.2);
    EXPECT_EQ(engine.tables().CountPoints(), 1);
    EXPECT_EQ(engine.ui().sel.SelPoint[1], 1);
    EXPECT_EQ(engine.ui().sel.SelStep, 2);
}

TEST_F(InteractionTest, StartingAToolDiscardsTheSelectionAndCancelEndsIt) {
    Plot(0.2, 0.1);
    const Slot b = Plot(-0.2, 0.1);
    engine.MenuCommand("MenuMeasureAngle");
    ClickAt(0.2, 0.1);
    EXPECT_EQ(engine.ui().sel.SelStep, 2);
    // Switching tools in the middle of a selection must not carry the picked point over, or the
    // next click would count as the second pick.
    engine.MenuCommand("MenuMeasureDistance");
    EXPECT_EQ(engine.ui().sel.SelStep, 1);
    EXPECT_EQ(engine.ui().sel.SelPoint[1], kNone);
    ClickAt(-0.2, 0.1);
    EXPECT_EQ(engine.ui().sel.SelPoint[1], b);

    engine.DialogBut_Click(1);  // Cancel
    EXPECT_EQ(engine.ui().sel.ToolMode, Tool::None);
    EXPECT_EQ(engine.ui().sel.SelStep, 0);
    EXPECT_EQ(engine.ui().panel.Caption, "");
    EXPECT_FALSE(engine.ui().panel.DialogBut[1].Visible);
    EXPECT_EQ(engine.ui().panel.BackColor, engine.view().colors.BackgroundColor);
    // With no tool running, a click neither plots nor selects, so the count stays at the two
    // points from the setup.
    ClickAt(0.5, -0.3);
    EXPECT_EQ(engine.tables().CountPoints(), 2);
    EXPECT_EQ(engine.ui().sel.SelPoint[1], kNone);
}

TEST_F(InteractionTest, IdleMouseDoesNothing) {
    // Pointer changes recorded before this moment would hide whether the idle move itself causes
    // one.
    host.pointers.clear();
    MoveTo(0.1, 0.1);
    engine.Form_Click();
    EXPECT_TRUE(host.pointers.empty());
    EXPECT_EQ(engine.tables().CountPoints(), 0);
}

TEST_F(InteractionTest, DeletePointTakesItsObjectsAndUndoBringsThemBack) {
    const Slot a = Plot(0.1, 0.1);
    const Slot b = Plot(-0.3, 0.2);
    const Slot c = Plot(0.2, -0.4);
    // Point a is an end of ab and the centre of the circle, while bc does not use it. Deleting a
    // must therefore take two of the three objects and leave bc.
    const Slot ab = Segment(a, b);
    const Slot circle = Circle(a, c);
    const Slot bc = Segment(b, c);
    engine.MenuCommand("MenuDeletePoint");
    EXPECT_EQ(engine.ui().panel.DialogBut[0].Text, "Undo");
    EXPECT_FALSE(engine.ui().panel.DialogBut[0].Enabled);

    ClickAt(0.1, 0.1);
    EXPECT_FALSE(engine.tables().IsLivePoint(a));
    EXPECT_TRUE(engine.tables().IsFreeObject(ab));
    EXPECT_TRUE(engine.tables().IsFreeObject(circle));
    EXPECT_EQ(engine.tables().CountObjects(), 1);
    EXPECT_EQ(engine.ui().sel.UndoPoints, 1);
    EXPECT_EQ(engine.ui().sel.UndoObjects, 2);
    EXPECT_TRUE(engine.ui().panel.DialogBut[0].Enabled);
    ExpectInvariants();

    engine.DialogBut_Click(0);  // Undo
    EXPECT_TRUE(engine.tables().IsLivePoint(a));
    EXPECT_EQ(engine.tables().Label(a), "A ");
    EXPECT_EQ(engine.tables().CountObjects(), 3);
    // The restored objects return to their old slots and still refer to the old point slots, so
    // slot numbers held from before the deletion stay valid.
    EXPECT_EQ(engine.tables().ObjP1[ab], a);
    EXPECT_EQ(engine.tables().ObjKind[circle], ObjectKind::Circle);
    EXPECT_EQ(engine.tables().ObjP2[bc], c);
    EXPECT_FALSE(engine.ui().panel.DialogBut[0].Enabled);
    ExpectInvariants();
    engine.DialogBut_Click(0);  // disabled: nothing more to undo
    EXPECT_EQ(engine.tables().CountObjects(), 3);

    // Point b ends both ab and bc, so two objects go again. The undo counts describe the latest
    // deletion alone and do not add up over several.
    ClickAt(-0.3, 0.2);  // deleting again enables Undo
    EXPECT_TRUE(engine.ui().panel.DialogBut[0].Enabled);
    EXPECT_EQ(engine.ui().sel.UndoObjects, 2);
    ExpectInvariants();
}

TEST_F(InteractionTest, DeleteObjectNeedsTwoClicksOnTheSameObject) {
    const Slot a = Plot(0.1, 0.1);
    const Slot b = Plot(-0.3, 0.2);
    const Slot c = Plot(0.2, -0.4);
    const Slot ab = Segment(a, b);
    const Slot circle = Circle(c, a);
    engine.MenuCommand("MenuDeleteObject");
    // Both spots are worked out while the objects are still stored, because a slot's values need
    // not survive deletion.
    const XY onAb = OnObject(ab), onCircle = OnObject(circle);

    ClickAt(onAb.x, onAb.y);
    EXPECT_EQ(engine.ui().sel.SelStep, 2);
    EXPECT_EQ(engine.ui().sel.SelObject[1], ab);
    // The mismatched click does not select the circle instead; it returns to step 1, so ab needs
    // two fresh clicks below.
    ClickAt(onCircle.x, onCircle.y);  // another object: the selection is dropped
    EXPECT_EQ(engine.ui().sel.SelStep, 1);
    EXPECT_EQ(engine.tables().CountObjects(), 2);

    ClickAt(onAb.x, onAb.y);
    ClickAt(onAb.x, onAb.y);
    EXPECT_TRUE(engine.tables().IsFreeObject(ab));
    EXPECT_EQ(engine.ui().sel.UndoObjects, 1);
    EXPECT_TRUE(engine.ui().panel.DialogBut[0].Enabled);
    engine.DialogBut_Click(0);
    // The circle was stored after ab and was the head before the deletion. Undo puts ab back at
    // the head, so the list order may differ from before.
    EXPECT_EQ(engine.tables().FirstObject, ab);
    ExpectInvariants();
}

TEST_F(InteractionTest, SegmentIsPickedOnlyBetweenItsEndpoints) {
    const Slot a = Plot(-0.3, 0.1);
    const Slot b = Plot(0.3, 0.1);
    const Slot ab = Segment(a, b);
    const SketchTables& t = engine.tables();
    Slot found = kNone;
    const XY mid = OnObject(ab);
    // Writing the mouse position directly lets SelectObject be tested alone, without a tool or a
    // click.
    EngineSeam::Ui(engine).sel.MouseX = mid.x;
    EngineSeam::Ui(engine).sel.MouseY = mid.y;
    found = engine.ui().SelectObject();
    EXPECT_EQ(found, ab);
    // The same carrying circle beyond B.
    const double beyond = t.ObjBeta[ab] + 0.3 * (t.ObjBeta[ab] - t.ObjAlpha[ab]);
    // This spot is exactly on the carrying circle, 0.3 of the arc's angle past its end, so only
    // the limit on the angle can reject it.
    EngineSeam::Ui(engine).sel.MouseX = t.ObjXo[ab] + t.ObjRR[ab] * std::cos(beyond);
    EngineSeam::Ui(engine).sel.MouseY = t.ObjYo[ab] + t.ObjRR[ab] * std::sin(beyond);
    found = engine.ui().SelectObject();
    EXPECT_EQ(found, kNone);
}

TEST_F(InteractionTest, TinyWindowKeepsThePointerOutside) {
    engine.MenuCommand("MenuPlotPointMouse");
    engine.Form_Resize(60, 5);  // DiskRadius 0
    engine.Form_MouseMove(30, 2);
    // A MouseDist of -1 marks the pointer as outside, which keeps the click below from plotting
    // even though the plot tool is active.
    EXPECT_EQ(engine.ui().sel.MouseDist, -1);
    engine.Form_Click();
    EXPECT_EQ(engine.tables().CountPoints(), 0);
    engine.Form_Resize(60, 3);  // negative DiskRadius
    engine.Form_MouseMove(30, 2);
    EXPECT_EQ(engine.ui().sel.MouseDist, -1);
    // No result is checked here: painting with a negative radius only has to return normally.
    engine.Form_Paint();
}

}  // namespace
}  // namespace horodisk::test
