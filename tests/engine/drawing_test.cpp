/*
 * Checks what the engine draws by running it against a recording surface and reading back the list
 * of calls: their kind, order, colour, width and position. The fixture stores two points, a
 * segment and a circle, then empties the recording, so a test sees just the calls its own actions
 * cause. Tests act through menu commands and form events, or reach the view and interaction
 * directly through EngineSeam. Since calls are checked by index or count, tests with several
 * stages reset the surface between them. DrawArc is tested apart, with its own surface and
 * constants.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "support/engine_fixture.h"
#include "view/arc.h"

namespace horodisk::test {
namespace {

using Op = RecordingSurface::Op;

class DrawingTest : public EngineTest {
  protected:
    // The order of creation matters to the tests: B is the newer point, the segment gets object
    // slot 1 and the circle slot 2. Their lengths, 6.5 and 0.5, are picked to fall on ramp entries
    // 10 and 1 when the blue length is 13.
    DrawingTest() {
        a = Plot(0.1, 0.2);
        b = Plot(-0.4, 0.1);
        // A segment AB on a made-up carrying circle, and a circle about B.
        EngineSeam::Ui(engine).SaveObject(
            {a, b, 0.8, 0.3, 0.9, 3.5, 4.2, 6.5, ObjectKind::Segment});
        EngineSeam::Ui(engine).SaveObject({b, a, 0.25, -0.4, 0.12, 0, 0, 0.5, ObjectKind::Circle});
        // Whatever the setup drew is dropped, so that index 0 and front() mean the first call of
        // the test itself.
        surface.Reset();
    }
    // Stores the point directly through the interaction, with no tool chosen and no click
    // simulated.
    Slot Plot(double x, double y) { return EngineSeam::Ui(engine).PlotXY(x, y); }
    Slot a = kNone, b = kNone;
};

// The index is the length's share of the blue length on a scale of 20, kept within 1 to 20. With
// blue at 4, a length of 2 gives 2 / 4 * 20 = 10; with blue at 13, length 0 is raised to 1 and 99
// is held at 20.
TEST_F(DrawingTest, GetColorFollowsTheRamp) {
    const struct {
        int blue;
        double length;
        int index;
    } cases[] = {{13, 0.5, 1}, {13, 6.5, 10}, {13, 13, 20}, {13, 99, 20},
                 {13, 0, 1},   {1, 1, 20},    {1, 0.05, 1}, {4, 2, 10}};
    for (const auto& c : cases) {
        engine.MenuCommand(test::BlueItem(c.blue));
        EXPECT_EQ(engine.view().GetColor(c.length), engine.view().colors.ColorTable[c.index])
            << c.length << " at " << c.blue;
    }
    EXPECT_EQ(engine.view().colors.ColorTable[1], RGB(255, 0, 0));
    EXPECT_EQ(engine.view().colors.ColorTable[10], RGB(0, 255, 0));
    EXPECT_EQ(engine.view().colors.ColorTable[20], RGB(0, 0, 255));
}

TEST_F(DrawingTest, RedrawDrawsDiskObjectsThenPoints) {
    EngineSeam::View(engine).ReDrawEverything();
    const auto& calls = surface.calls;
    // Stops the test here if calls are too few, since the lines below index up to calls[5].
    ASSERT_GE(calls.size(), 6u);
    EXPECT_EQ(calls[0].op, Op::Clear);
    // Boundary circle in the foreground colour.
    EXPECT_EQ(calls[1].op, Op::Circle);
    EXPECT_FLOAT_EQ(calls[1].radius, static_cast<float>(engine.view().dc.DiskRadius));
    EXPECT_EQ(calls[1].color, engine.view().colors.ForegroundColor);
    // Newest object first: the circle, radius ObjRR x DiskRadius, in its ramp colour.
    EXPECT_EQ(calls[2].op, Op::Circle);
    EXPECT_FLOAT_EQ(calls[2].radius, static_cast<float>(0.25 * engine.view().dc.DiskRadius));
    EXPECT_EQ(calls[2].color, engine.view().colors.ColorTable[1]);
    // The segment comes out as a polyline; its length 6.5 is half of 13, hence the green entry 10.
    EXPECT_EQ(calls[3].op, Op::Polyline);
    EXPECT_EQ(calls[3].color, engine.view().colors.ColorTable[10]);
    // Then the points (newest first) with their labels.
    EXPECT_EQ(calls[4].op, Op::Circle);
    EXPECT_FLOAT_EQ(calls[4].radius, 0.5f);
    EXPECT_EQ(calls[5].op, Op::Print);
    EXPECT_EQ(calls[5].text, "B ");
    // The label is set off from its point by 0.7 across and 0.5 down the y coordinate, in surface
    // units, not disk units.
    EXPECT_FLOAT_EQ(calls[5].points[0].x, static_cast<float>(engine.view().dc.FNxx(-0.4) + 0.7));
    EXPECT_FLOAT_EQ(calls[5].points[0].y, static_cast<float>(engine.view().dc.FNyy(0.1) + 0.5));
    EXPECT_EQ(surface.Of(Op::Print).size(), 2u);
}

// The stages build on each other: points stay switched off from the first command on, and the
// label command is still expected to print both labels when it is switched on again.
TEST_F(DrawingTest, ViewSettingsChangeTheRedraw) {
    engine.MenuCommand("MenuShowPoints");
    EXPECT_FALSE(engine.MenuChecked("MenuShowPoints"));
    EXPECT_TRUE(surface.Of(Op::Print).empty());
    EXPECT_EQ(surface.Of(Op::Circle).size(), 2u) << "boundary and circle object only";

    surface.Reset();
    engine.MenuCommand("MenuLabel");  // off: redraws
    EXPECT_EQ(surface.calls.front().op, Op::Clear);
    surface.Reset();
    engine.MenuCommand("MenuLabel");  // on: labels at once, without a redraw
    EXPECT_EQ(surface.Of(Op::Clear).size(), 0u);
    EXPECT_EQ(surface.Of(Op::Print).size(), 2u);

    surface.Reset();
    engine.MenuCommand("MenuColor");
    EXPECT_FALSE(engine.MenuChecked("MenuColor"));
    // Without colour, marks lose their own colour too and use the foreground; switching colour on
    // must restore both.
    EXPECT_EQ(engine.view().colors.HighlightColor, engine.view().colors.ForegroundColor);
    for (const auto* c : surface.Of(Op::Polyline))
        EXPECT_EQ(c->color, engine.view().colors.ForegroundColor);
    engine.MenuCommand("MenuColor");
    EXPECT_EQ(engine.view().colors.HighlightColor, RGB(255, 0, 150));
}

TEST_F(DrawingTest, LengthOfBlueHasOneCheckMark) {
    engine.MenuCommand("MenuBlue(4)");
    for (int k : {1, 2, 3, 4, 5, 6, 8, 10, 12, 13})
        EXPECT_EQ(engine.MenuChecked("MenuBlue(" + std::to_string(k) + ")"), k == 4);
    EXPECT_EQ(engine.view().settings.BlueLength, 4);
    EXPECT_EQ(surface.calls.front().op, Op::Clear) << "redraws";
    // A length the menu doesn't offer is refused with false, and the setting keeps its last value
    // of 4.
    EXPECT_FALSE(engine.MenuCommand("MenuBlue(7)"));
    EXPECT_EQ(engine.view().settings.BlueLength, 4);
}

TEST_F(DrawingTest, NothingIsDrawnInATinyWindow) {
    engine.Form_Resize(100, 24);  // DiskRadius 9.5
    engine.Form_Paint();
    // One call in total covers both the resize and the paint, so the resize may not draw anything
    // by itself.
    ASSERT_EQ(surface.calls.size(), 1u);
    EXPECT_EQ(surface.calls[0].op, Op::Clear);
}

TEST_F(DrawingTest, MarksAreDrawnAndErasedByPaintingOver) {
    EngineSeam::View(engine).HighlightObject(1);
    const auto marked = surface.Of(Op::Polyline);
    ASSERT_EQ(marked.size(), 1u);
    EXPECT_EQ(marked[0]->color, engine.view().colors.HighlightColor);
    EXPECT_EQ(marked[0]->width, 3);

    surface.Reset();
    // Erasing takes two passes in this order: the background at the mark's width of 3, to cover
    // all of it, then the object at width 1 in its own colour. Swapped, the background would wipe
    // out the object.
    EngineSeam::View(engine).UnHighlightObject(2);  // the circle
    const auto circles = surface.Of(Op::Circle);
    ASSERT_EQ(circles.size(), 2u);
    EXPECT_EQ(circles[0]->color, engine.view().colors.BackgroundColor);
    EXPECT_EQ(circles[0]->width, 3);
    EXPECT_EQ(circles[1]->color, engine.view().colors.ColorTable[1]) << "its ramp colour";
    EXPECT_EQ(circles[1]->width, 1);

    // A hovered point shows its bold label even with labels off.
    engine.MenuCommand("MenuLabel");
    // The measuring tool picks points, so moving the pointer onto A at (0.1, 0.2) marks it.
    engine.MenuCommand("MenuMeasureDistance");
    surface.Reset();
    engine.Form_MouseMove(engine.view().dc.FNxx(0.1), engine.view().dc.FNyy(0.2));
    auto texts = surface.Of(Op::Print);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_TRUE(texts[0]->bold);
    EXPECT_EQ(texts[0]->color, engine.view().colors.HighlightColor);
    surface.Reset();
    engine.Form_MouseMove(engine.view().dc.FNxx(0.5),
                          engine.view().dc.FNyy(-0.5));  // away: wiped, no label
    texts = surface.Of(Op::Print);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->color, engine.view().colors.BackgroundColor);
    // The bold font and wide pen used for marks must not leak into later drawing.
    EXPECT_FALSE(surface.bold);
    EXPECT_EQ(surface.width, 1);
    EXPECT_EQ(engine.ui().sel.HoverPoint, kNone);
}

// Step 3 is forced with no selection behind it: the step must still go back to 1, with no call
// made for the empty slots.
TEST_F(DrawingTest, UnHighlightAllWithNothingSelectedDrawsNothing) {
    EngineSeam::Ui(engine).sel.SelStep = 3;
    EngineSeam::Ui(engine).UnHighlightAll();
    EXPECT_TRUE(surface.calls.empty());
    EXPECT_EQ(engine.ui().sel.SelStep, 1);
}

// The angles are passed by reference, and DrawArc swaps the caller's own variables when they come
// in descending order, here 1.0 and 0.5.
TEST(DrawArcTest, OrdersTheCallersAnglesAndSteps04mm) {
    RecordingSurface s;
    DrawConstants dc = ComputeDrawConstants(108, 43.92);
    double alpha = 1.0, beta = 0.5;
    DrawArc(s, dc, 0.2, 0.3, 0.5, alpha, beta);
    EXPECT_EQ(alpha, 0.5);
    EXPECT_EQ(beta, 1.0);
    const auto lines = s.Of(RecordingSurface::Op::Polyline);
    ASSERT_EQ(lines.size(), 1u);
    // First point, one vertex per step while t <= beta, then the end point.
    const double step = dc.ArcStep / 0.5;
    // The two 0.5s differ: in the step it is the radius, which turns a length along the arc into
    // an angle; here it is the sweep from 0.5 to 1.0. The count may be off by one, as rounding can
    // put the last step on either side of beta.
    const std::size_t expected = 2 + static_cast<std::size_t>(std::floor(0.5 / step)) + 1;
    EXPECT_NEAR(static_cast<double>(lines[0]->points.size()), static_cast<double>(expected), 1);
    const PointF last = lines[0]->points.back();
    EXPECT_NEAR(last.x, dc.FNxx(0.2 + 0.5 * std::cos(1.0)), 1e-4);
    EXPECT_NEAR(last.y, dc.FNyy(0.3 + 0.5 * std::sin(1.0)), 1e-4);

    // alpha = beta: a single spot.
    double same = 2.0, same2 = 2.0;
    s.Reset();
    // An empty sweep still makes one call, with its points on the same x, rather than being
    // skipped.
    DrawArc(s, dc, 0, 0, 0.5, same, same2);
    ASSERT_EQ(s.calls.size(), 1u);
    for (const PointF& p : s.calls[0].points) EXPECT_FLOAT_EQ(p.x, s.calls[0].points[0].x);

    // Sweeps from a damaged file, or a window with no disk, never hang.
    double a0 = 0, huge = 1e300;
    // No expectation follows these two calls: returning from them is the whole check.
    s.Reset();
    DrawArc(s, dc, 0, 0, 1e-300, a0, huge);
    DrawConstants none = ComputeDrawConstants(5, 43.92);
    double b0 = 0, b1 = 1;
    DrawArc(s, none, 0, 0, 0.5, b0, b1);
}

}  // namespace
}  // namespace horodisk::test
