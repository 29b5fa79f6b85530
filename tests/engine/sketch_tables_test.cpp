/*
 * Plots points and saves objects on a real engine through its UI part, then reads the results back
 * from the tables, the log, the recorded drawing and the selection state. PlotXY takes its
 * coordinates as variables because it may write a moved position back into them. Slots count from
 * 1, new ones join the live list at its head, and kNone stands for both a refused plot and an
 * empty list. Where CheckTableInvariants is called, an empty string means that it found nothing
 * wrong.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "support/engine_fixture.h"

namespace horodisk::test {
namespace {

using SketchTablesTest = EngineTest;

// The points sit on a circle of radius 0.3, 0.03 radians apart. That is about 0.009 between
// neighbours, well over the 0.0005 at which points merge, and 199 steps reach 5.97, short of a
// full turn, so each plot needs a slot of its own.
TEST_F(SketchTablesTest, PointSlotsAreHandedOutInOrderUntilTheTableIsFull) {
    for (int n = 1; n <= 199; ++n) {
        double x = 0.3 * std::cos(n * 0.03), y = 0.3 * std::sin(n * 0.03);
        ASSERT_EQ(EngineSeam::Ui(engine).PlotXY(x, y), n);
    }
    // Inside the disk and far from the circle of points, so only the full table can refuse it.
    double x = -0.5, y = -0.5;
    EXPECT_EQ(EngineSeam::Ui(engine).PlotXY(x, y), kNone);
    // Full: even the position of an existing point gets no slot.
    x = engine.tables().PointX[5];
    y = engine.tables().PointY[5];
    EXPECT_EQ(EngineSeam::Ui(engine).PlotXY(x, y), kNone);
    EXPECT_EQ(CheckTableInvariants(engine.tables()), "");
}

// Slots 1 to 52 are the capitals, then the small letters, each padded with a space. From 53 on,
// capitals carry a digit that starts at 2 and rises every 26 slots: 200 is 147 past 53, five whole
// rounds and 17 letters, hence R7.
TEST_F(SketchTablesTest, LabelsBelongToSlots) {
    const struct {
        int slot;
        const char* label;
    } cases[] = {{1, "A "},   {26, "Z "},  {27, "a "},  {52, "z "},  {53, "A2"},
                 {157, "A6"}, {182, "Z6"}, {183, "A7"}, {200, "R7"}, {79, "A3"}};
    for (const auto& c : cases) EXPECT_EQ(engine.tables().Label(c.slot), c.label) << c.slot;
}

TEST_F(SketchTablesTest, PlottedPointIsLoggedAndDrawn) {
    double x = std::tanh(0.5), y = 0;  // hyperbolic distance 1 at angle 0
    // Starts the recording afresh, so the counts below see this plot alone.
    surface.Reset();
    EXPECT_EQ(EngineSeam::Ui(engine).PlotXY(x, y), 1);
    EXPECT_EQ(engine.log().Text(), "Plot A      r=1.00, a=0\u00B0\r\n");
    const auto circles = surface.Of(RecordingSurface::Op::Circle);
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_FLOAT_EQ(circles[0]->radius, 0.5f);
    EXPECT_FLOAT_EQ(circles[0]->points[0].x, static_cast<float>(engine.view().dc.FNxx(x)));
    const auto texts = surface.Of(RecordingSurface::Op::Print);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->text, "A ");
}

TEST_F(SketchTablesTest, PlotXYRules) {
    double x = 0, y = 0;
    EXPECT_EQ(EngineSeam::Ui(engine).PlotXY(x, y), 1);
    EXPECT_EQ(x, 0.0001) << "the centre moves to (0.0001, 0), in the caller's variable too";
    EXPECT_EQ(engine.tables().PointX[1], 0.0001);

    double nx = 0.5, ny = 0.5;
    ASSERT_EQ(EngineSeam::Ui(engine).PlotXY(nx, ny), 2);
    const std::string logBefore = engine.log().Text();
    double cx = 0.5004, cy = 0.4996;  // within 0.0005 in both coordinates
    EXPECT_EQ(EngineSeam::Ui(engine).PlotXY(cx, cy), 2);
    EXPECT_EQ(engine.log().Text(), logBefore) << "an existing point is returned without a log line";
    // Both coordinates must be within the tolerance to match, so x at the limit is enough for a
    // new point although y is equal.
    double ex = 0.4995, ey = 0.5;  // 0.0005 away in x: a new point
    EXPECT_EQ(EngineSeam::Ui(engine).PlotXY(ex, ey), 3);

    double outside = 0.6, edge = 0.8;  // on the boundary
    EXPECT_EQ(EngineSeam::Ui(engine).PlotXY(outside, edge), kNone);
    double far = std::tanh(7.6), zero = 0;  // hyperbolic distance 15.2 > 15
    EXPECT_EQ(EngineSeam::Ui(engine).PlotXY(far, zero), kNone);
    // The two refused plots took no slot and left the list head alone.
    EXPECT_EQ(engine.tables().FirstPoint, 3) << "newest first";
}

TEST_F(SketchTablesTest, DeletedSlotIsReusedWithItsLabel) {
    for (int n = 0; n < 3; ++n) {
        double x = 0.1 * n + 0.05, y = 0.2;
        EngineSeam::Ui(engine).PlotXY(x, y);
    }
    // Unlinking comes first because the live and free lists share the same links: pushing the slot
    // overwrites the link that leads to the rest of the live list.
    EngineSeam::Tables(engine).UnlinkPoint(3);
    EngineSeam::Tables(engine).PushFreePoint(3);
    double x = -0.3, y = -0.3;
    EXPECT_EQ(EngineSeam::Ui(engine).PlotXY(x, y), 3);
    EXPECT_EQ(engine.tables().Label(3), "C ");
    EXPECT_EQ(CheckTableInvariants(engine.tables()), "");
}

TEST_F(SketchTablesTest, EqualObjectsAreStoredOnce) {
    for (int n = 0; n < 3; ++n) {
        double x = 0.2 * n - 0.2, y = 0.1 * n;
        EngineSeam::Ui(engine).PlotXY(x, y);
    }
    // The fields run p1, p2, rr, xo, yo, alpha, beta, length, kind.
    EngineSeam::Ui(engine).SaveObject({1, 2, 1, 0, 0, 0, 0, 1, ObjectKind::Segment});
    EngineSeam::Ui(engine).SaveObject(
        {2, 1, 1, 0, 0, 0, 0, 1, ObjectKind::Segment});  // the same segment, reversed
    EXPECT_EQ(engine.tables().CountObjects(), 1);
    EngineSeam::Ui(engine).SaveObject(
        {1, 2, 1, 0, 0, 0, 0, 99, ObjectKind::InfiniteLine});  // a line through the same points
    EXPECT_EQ(engine.tables().CountObjects(), 2);
    EngineSeam::Ui(engine).SaveObject({1, 2, 1, 0, 0, 0, 0, 1, ObjectKind::Circle});
    EngineSeam::Ui(engine).SaveObject(
        {2, 1, 1, 0, 0, 0, 0, 1, ObjectKind::Circle});  // centre and through-point differ
    EXPECT_EQ(engine.tables().CountObjects(), 4);
    // Five saves were asked for, but the reversed segment does not count towards undo.
    EXPECT_EQ(engine.ui().sel.UndoObjects, 4);
    EXPECT_EQ(engine.tables().FirstObject, 4);
    EXPECT_EQ(CheckTableInvariants(engine.tables()), "");
}

TEST(SketchTablesPlain, ObjectTableHoldsAtMost199) {
    SketchTables t;
    t.Reset();
    // Every segment starts at 1 and ends at a different slot, 2 to 200, so none is dropped as a
    // duplicate.
    for (int n = 1; n <= 199; ++n)
        EXPECT_TRUE(
            t.SaveObject({1, static_cast<Slot>(n + 1), 1, 0, 0, 0, 0, 1, ObjectKind::Segment}));
    EXPECT_EQ(t.FreeObject, kNone);
    EXPECT_FALSE(t.SaveObject({2, 3, 1, 0, 0, 0, 0, 1, ObjectKind::Circle}));
    EXPECT_EQ(t.CountObjects(), 199);
}

TEST_F(SketchTablesTest, ClearAllEmptiesSketchLogAndTool) {
    double x = 0.2, y = 0.2;
    EngineSeam::Ui(engine).PlotXY(x, y);
    // Leaves a tool chosen, so that clearing has a mode and a caption to reset.
    engine.MenuCommand("MenuDrawLineEndpoints");
    engine.MenuCommand("MenuNew");
    EXPECT_EQ(engine.tables().FirstPoint, kNone);
    EXPECT_EQ(engine.tables().FreePoint, 1);
    EXPECT_EQ(engine.tables().NextPoint[199], kNone);
    // Slot 199 ends the free list; 200 lies outside it and its link just holds the following
    // number.
    EXPECT_EQ(engine.tables().NextPoint[200], 201);
    EXPECT_EQ(engine.log().Text(), "");
    EXPECT_EQ(engine.ui().sel.ToolMode, Tool::None);
    EXPECT_EQ(engine.ui().sel.SelStep, 0);
    EXPECT_EQ(engine.ui().panel.Caption, "");
    EXPECT_EQ(engine.tables().PointX[1], 0.2) << "fields of free slots are kept";
}

}  // namespace
}  // namespace horodisk::test
