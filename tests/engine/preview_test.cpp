// The preview of a segment, an infinite line or a circle while its second point is chosen:
// the very object the click will make, following the pointer, and gone once the tool has
// made it or stopped.
#include <gtest/gtest.h>

#include "support/tool_flow.h"
#include "view/renderer.h"

namespace horodisk::test {
namespace {

struct PreviewCase {
    const char* name;
    const char* menu;
};

class PreviewTest : public ToolFlowTest, public ::testing::WithParamInterface<PreviewCase> {
  protected:
    const std::optional<StoredObject>& preview() const { return engine.view().preview(); }
    // The object's geometry, whatever slots it was made from.
    static StoredObject Shape(StoredObject o) {
        o.p1 = o.p2 = kNone;
        return o;
    }
};

TEST_P(PreviewTest, FollowsThePointerAndIsWhatTheClickMakes) {
    const Slot a = PlotPolar(1, 30), b = PlotPolar(1.5, 200);
    engine.MenuCommand(GetParam().menu);
    MoveTo(0.2, 0.1);
    EXPECT_FALSE(preview()) << "no preview before the first point";
    ClickOn(a);
    EXPECT_FALSE(preview()) << "none while the pointer is on the first point";

    // Free positions: a new object at each, through the pointer's model point.
    std::optional<StoredObject> last;
    for (const XY q : {XY{0.3, -0.4}, XY{-0.5, 0.1}, XY{0.05, 0.6}}) {
        MoveTo(q.x, q.y);
        ASSERT_TRUE(preview()) << q.x << ", " << q.y;
        EXPECT_EQ(preview()->p1, a);
        EXPECT_NE(preview(), last);
        last = preview();
    }
    // Outside the disk there is nothing to make.
    engine.Form_MouseMove(0.5, 0.5);
    EXPECT_FALSE(preview());

    // On a point: snapped to it, and the click makes exactly what was shown.
    MoveTo(At(b).x, At(b).y);
    ASSERT_TRUE(preview());
    const StoredObject shown = Shape(*preview());
    engine.Form_Click();
    EXPECT_FALSE(preview()) << "the made object replaces the preview";
    Slot made = kNone;
    engine.tables().ForEachObject([&](Slot s) { made = s; });
    ASSERT_NE(made, kNone);
    EXPECT_EQ(Shape(engine.tables().Object(made)), shown);
    EXPECT_TRUE(engine.view().marks().empty());
}

TEST_P(PreviewTest, GoesWithCancelNewAndAnotherTool) {
    const Slot a = PlotPolar(1, 30);
    const struct {
        const char* name;
        void (*end)(Engine&);
    } endings[] = {
        {"Cancel", [](Engine& e) { e.DialogBut_Click(1); }},
        {"File > New", [](Engine& e) { e.MenuCommand("MenuNew"); }},
        {"another tool", [](Engine& e) { e.MenuCommand("MenuMidpoint"); }},
    };
    for (const auto& ending : endings) {
        SCOPED_TRACE(ending.name);
        if (!engine.tables().IsLivePoint(a)) PlotPolar(1, 30);
        const Slot first = engine.tables().FirstPoint;
        engine.MenuCommand(GetParam().menu);
        ClickOn(first);
        MoveTo(-0.3, -0.3);
        ASSERT_TRUE(preview());
        ending.end(engine);
        EXPECT_FALSE(preview());
        MoveTo(0.3, -0.3);
        EXPECT_FALSE(preview()) << "the next tool shows none";
        engine.DialogBut_Click(1);
    }
}

// Press and drag: the press picks the first point as soon as the pointer moves off it,
// the preview follows, and the release's click picks the second point.
TEST_P(PreviewTest, PressAndDragMakesTheObject) {
    engine.MenuCommand(GetParam().menu);
    const XY c{-0.2, 0.1}, q{0.3, -0.25};
    MoveTo(c.x, c.y);
    engine.Form_MouseDown();
    // A shake of the hand is no drag.
    engine.Form_MouseMove(Sx(c.x) + 1, Sy(c.y) + 1);
    EXPECT_EQ(engine.ui().sel.SelStep, 1);
    EXPECT_EQ(engine.tables().CountPoints(), 0);
    MoveTo(q.x, q.y);
    ASSERT_EQ(engine.ui().sel.SelStep, 2);
    ASSERT_EQ(engine.tables().CountPoints(), 1);
    const Slot first = engine.tables().FirstPoint;
    EXPECT_NEAR(At(first).x, c.x, 1e-9);
    EXPECT_NEAR(At(first).y, c.y, 1e-9);
    ASSERT_TRUE(preview());
    const StoredObject shown = Shape(*preview());
    engine.Form_MouseUp();
    engine.Form_Click();
    EXPECT_FALSE(preview());
    ASSERT_EQ(engine.tables().CountObjects(), 1);
    Slot made = kNone;
    engine.tables().ForEachObject([&](Slot s) { made = s; });
    EXPECT_EQ(engine.tables().ObjP1[made], first);
    // The second point is plotted where the pointer was: the preview's object exactly.
    EXPECT_EQ(Shape(engine.tables().Object(made)), shown);
}

// With the first point picked already, or a press that stays put, only clicks pick.
TEST_P(PreviewTest, APressThatIsNoDragPicksOnce) {
    engine.MenuCommand(GetParam().menu);
    const XY c{-0.2, 0.1}, q{0.3, -0.25};
    ClickAt(c.x, c.y);
    ASSERT_EQ(engine.ui().sel.SelStep, 2);
    engine.Form_MouseDown();
    MoveTo(q.x, q.y);
    EXPECT_EQ(engine.tables().CountPoints(), 1) << "no pick at the press";
    engine.Form_MouseUp();
    engine.Form_Click();
    EXPECT_EQ(engine.tables().CountObjects(), 1);
    EXPECT_EQ(engine.tables().CountPoints(), 2);

    // A press and release on the spot is one click.
    MoveTo(0.5, 0.5);
    engine.Form_MouseDown();
    engine.Form_MouseMove(Sx(0.5) + 0.5, Sy(0.5));
    engine.Form_MouseUp();
    engine.Form_Click();
    EXPECT_EQ(engine.ui().sel.SelStep, 2);
    EXPECT_EQ(engine.tables().CountPoints(), 3);
    EXPECT_EQ(engine.tables().CountObjects(), 1);
}

INSTANTIATE_TEST_SUITE_P(Tools, PreviewTest,
                         ::testing::Values(PreviewCase{"Segment", "MenuDrawLineEndpoints"},
                                           PreviewCase{"InfiniteLine", "MenuDrawInfiniteLine"},
                                           PreviewCase{"Circle", "MenuDrawCircle"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Tools that make something else from two points show no preview.
TEST_F(ToolFlowTest, OtherTwoPointToolsShowNoPreview) {
    const Slot a = PlotPolar(1, 30);
    for (const char* menu : {"MenuMidpoint", "MenuMeasureDistance", "MenuDrawLineLength"}) {
        SCOPED_TRACE(menu);
        engine.MenuCommand(menu);
        ClickOn(a);
        MoveTo(-0.3, -0.3);
        EXPECT_FALSE(engine.view().preview());
    }
}

}  // namespace
}  // namespace horodisk::test
