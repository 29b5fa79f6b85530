// Keeping the picture whole in every model: after hovering, marking, drawing, deleting and
// undoing on another model's picture, the window's pixels are a full redraw's with the marks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "support/model_sketch.h"
#include "view/model_layout.h"

namespace horodisk::test {
namespace {

// One way of showing the sketch. The tests send the model command first, then side by side if both
// is set, then presentation. ShowBothRepairTest sends side by side without reading both.
struct RepairCase {
    const char* name;
    const char* model;
    bool both;
    bool presentation;
};

// The fixture holds no state: each test builds its own ModelSketch, so no case starts from a
// picture another one has changed.
class ModelRepairTest : public ::testing::TestWithParam<RepairCase> {};

// A copy, not a view, because later drawing overwrites the surface. It takes the rows as one block
// of width x height pixels, and the cast makes the product a size_t instead of an int.
std::vector<std::uint32_t> Pixels(const raster::PictureSurface& s) {
    return {s.pixels(),
            s.pixels() + static_cast<std::size_t>(s.pictureWidth()) * s.pictureHeight()};
}

// Drives the engine by its own events, so the picture is repaired bit by bit, and compares it
// after each step with a second surface drawn from nothing. The steps build on one another: the
// counts checked after the deletion include the segment drawn before it, so the order matters.
TEST_P(ModelRepairTest, ThePictureIsAlwaysAFullRedrawWithTheMarks) {
    const RepairCase& c = GetParam();
    ModelSketch s(1);
    s.engine.MenuCommand(c.model);
    if (c.both) s.engine.MenuCommand("MenuModelSideBySide");
    if (c.presentation) s.engine.MenuCommand("MenuPresentation");
    const ModelLayout& layout = s.engine.view().layout();
    // The last panel is the single one when count is 1, and the second when both are shown. It is
    // copied after the menu commands, since they settle the layout.
    const ModelPanel panel = layout.panels[layout.count - 1];
    // Positions are written in disk coordinates and turned into the panel's millimetres, so one
    // script serves for each model.
    const auto at = [&](XY z) { return panel.MmFromDisk(z); };
    const auto move = [&](XY z) { s.engine.Form_MouseMove(at(z).x, at(z).y); };
    const auto click = [&](XY z) {
        // Form_Click takes no position; it acts where the last move left the pointer.
        move(z);
        s.engine.Form_Click();
    };
    raster::PictureSurface whole(raster::PixelFormat::Argb32, raster::TextOrigin::Fixed64, nullptr);
    // Both surfaces need the same geometry, or the two pixel vectors would differ in length or
    // scale whatever the repairs did.
    whole.Resize(s.picture().pictureGeometry());
    int steps = 0;
    // The redraw uses the view's present state, so marks and previews belong in both pictures. A
    // mismatch is reported under the step's name and the script goes on.
    const auto expectWhole = [&](const std::string& step) {
        s.engine.view().DrawWholePicture(whole);
        EXPECT_EQ(Pixels(s.picture()), Pixels(whole)) << step;
        ++steps;
    };
    expectWhole("the model chosen");
    // A segment from A to a new point, hovering over points and the other objects on the way.
    StartTool(s.engine, Tool::DrawLineEndpoints);
    move(ModelSketch::B);
    expectWhole("hover on B");
    move({0.05, -0.35});
    expectWhole("hover off");
    click(ModelSketch::A);
    expectWhole("A picked");
    // Counted once A is picked and before the segment exists: the second click must raise it by
    // exactly one, and the checks further down use the same base.
    const int objects = s.engine.tables().CountObjects();
    click({-0.2, -0.5});
    expectWhole("segment drawn to a new point");
    EXPECT_EQ(s.engine.tables().CountObjects(), objects + 1);
    // A point near the rim (the half-plane's frame grows for it).
    StartTool(s.engine, Tool::PlotPointMouse);
    // About 0.935 from the centre (the root of 0.93² + 0.1²), so still inside the unit disk.
    click({0.93, 0.1});
    expectWhole("a point near the rim");
    // An object marked, then deleted, then undone.
    StartTool(s.engine, Tool::DeleteObject);
    const SketchTables& t = s.engine.tables();
    const Slot circle = s.Circle();
    // The circle's rightmost place, centre plus radius, so the click falls on the stroke and not
    // on the empty middle. It is worked out before the deletion, and both clicks can use it
    // without reading the slot again.
    const XY onCircle{t.ObjXo[circle] + t.ObjRR[circle], t.ObjYo[circle]};
    click(onCircle);
    expectWhole("circle marked");
    // The same place twice: the first click marks, the second deletes. The count is then objects +
    // 1 - 1, the segment being still there.
    click(onCircle);
    expectWhole("circle deleted");
    EXPECT_EQ(s.engine.tables().CountObjects(), objects);
    s.engine.DialogBut_Click(0);  // Undo
    expectWhole("circle back");
    EXPECT_EQ(s.engine.tables().CountObjects(), objects + 1);
    StartTool(s.engine, Tool::DeletePoint);
    click(ModelSketch::D);
    expectWhole("point marked");
    // Guards the script itself: a comparison dropped or skipped by an edit shows up here. Change
    // the number together with the expectWhole calls.
    EXPECT_EQ(steps, 10);
}

// Pixels that differ between two pictures inside a panel's square.
int ChangedIn(const ModelPanel& panel, const raster::PictureSurface& s,
              const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    // Millimetres to pixels. The horizontal scale is used for y as well, which relies on the two
    // scales being equal.
    const double k = s.pictureGeometry().pxPerMmX;
    const BoxMm sq = panel.Square();
    int n = 0;
    // The square's edges are cut down to whole pixels and clamped to the picture, so a square
    // reaching outside it can't index beyond the vectors.
    for (int y = std::max(0, int(sq.y0 * k)); y < std::min(s.pictureHeight(), int(sq.y1 * k)); ++y)
        for (int x = std::max(0, int(sq.x0 * k)); x < std::min(s.pictureWidth(), int(sq.x1 * k));
             ++x) {
            // Row by row, as Pixels copies them; a and b must both come from a surface of s's
            // size.
            const std::size_t at = std::size_t(y) * s.pictureWidth() + x;
            if (a[at] != b[at]) ++n;
        }
    return n;
}

// While the second point of a segment, a line or a circle is chosen, its preview shows in
// every panel; moving on, cancelling, and making the object by two clicks or by a press and
// drag leave the picture a full redraw's.
TEST_P(ModelRepairTest, ThePreviewShowsInEveryPanelAndLeavesNoTrace) {
    const RepairCase& c = GetParam();
    ModelSketch s(1);
    s.engine.MenuCommand(c.model);
    if (c.both) s.engine.MenuCommand("MenuModelSideBySide");
    if (c.presentation) s.engine.MenuCommand("MenuPresentation");
    const ModelLayout& layout = s.engine.view().layout();
    // Checked before the panels are used: with one panel missing, the loop over the panels below
    // would pass without testing it.
    ASSERT_EQ(layout.count, c.both ? 2 : 1);
    const ModelPanel panel = layout.panels[layout.count - 1];
    const auto move = [&](XY z) {
        const XY mm = panel.MmFromDisk(z);
        s.engine.Form_MouseMove(mm.x, mm.y);
    };
    raster::PictureSurface whole(raster::PixelFormat::Argb32, raster::TextOrigin::Fixed64, nullptr);
    whole.Resize(s.picture().pictureGeometry());
    const auto expectWhole = [&](const std::string& step) {
        s.engine.view().DrawWholePicture(whole);
        EXPECT_EQ(Pixels(s.picture()), Pixels(whole)) << step;
    };
    // The tools run one after another on the same sketch, so each pair of places must also stay
    // clear of what the earlier tools have made.
    const struct {
        const char* name;
        Tool tool;
        XY from, to;  // the press and the release, both on nothing yet
    } tools[] = {{"segment", Tool::DrawLineEndpoints, {-0.1, 0.5}, {0.2, -0.55}},
                 {"line", Tool::DrawInfiniteLine, {0.5, -0.3}, {-0.4, -0.6}},
                 {"circle", Tool::DrawCircle, {-0.3, -0.3}, {0.3, -0.1}}};
    for (const auto& t : tools) {
        SCOPED_TRACE(t.name);
        StartTool(s.engine, t.tool);
        move(ModelSketch::A);
        s.engine.Form_Click();
        // The picture with the first point picked and the pointer still on it. It is the base for
        // counting the preview's pixels and for checking that they all go away.
        const std::vector<std::uint32_t> onA = Pixels(s.picture());
        ASSERT_FALSE(s.engine.view().preview()) << "none on the first point";
        // Each move after the first has to wipe the preview of the move before as well as draw its
        // own.
        for (const XY q : {XY{-0.2, -0.5}, XY{0.05, -0.35}, XY{-0.6, -0.1}}) {
            move(q);
            ASSERT_TRUE(s.engine.view().preview()) << q.x << ", " << q.y;
            expectWhole("preview to a free position");
            const std::vector<std::uint32_t> shown = Pixels(s.picture());
            // A full redraw that left the preview out of one panel would still equal the repaired
            // picture, so each panel is also counted against onA. More than 40 changed pixels are
            // asked for, so a few stray ones don't pass for a preview.
            for (int k = 0; k < layout.count; ++k)
                EXPECT_GT(ChangedIn(layout.panels[k], s.picture(), onA, shown), 40)
                    << "the preview in panel " << k;
        }
        move(ModelSketch::A);
        EXPECT_EQ(Pixels(s.picture()), onA) << "back on the first point, the preview gone";
        move(ModelSketch::B);
        ASSERT_TRUE(s.engine.view().preview());
        expectWhole("preview snapped to B");
        // The tool is started afresh below, so the drag begins without the point picked here.
        s.engine.DialogBut_Click(1);  // Cancel
        EXPECT_FALSE(s.engine.view().preview());
        expectWhole("cancelled");

        // Press and drag: the press picks the first point once the pointer is 3 mm away.
        const int points = s.engine.tables().CountPoints();
        // Read again for each tool, since every pass leaves a new object behind.
        const int objects = s.engine.tables().CountObjects();
        const XY from = t.from, to = t.to;
        StartTool(s.engine, t.tool);
        move(from);
        s.engine.Form_MouseDown();
        move(to);
        // The drag has picked its first point and waits for the second. That point is new, as the
        // press was on an empty place, and it must lie at the press, not where the pointer is now.
        ASSERT_EQ(s.engine.ui().sel.SelStep, 2);
        ASSERT_EQ(s.engine.tables().CountPoints(), points + 1);
        // The newest entry is read at the head of the list; the object made by the release is
        // found the same way.
        const XY first = s.engine.tables().PointAt(s.engine.tables().FirstPoint);
        EXPECT_NEAR(first.x, from.x, 1e-9);
        EXPECT_NEAR(first.y, from.y, 1e-9);
        ASSERT_TRUE(s.engine.view().preview());
        // Copied now, because the release clears the preview.
        StoredObject shown = *s.engine.view().preview();
        expectWhole("dragged preview");
        s.engine.Form_MouseUp();
        // A release arrives as two events, mouse up and then click. Together they must make one
        // object, not two, which the count below checks.
        s.engine.Form_Click();
        EXPECT_FALSE(s.engine.view().preview());
        ASSERT_EQ(s.engine.tables().CountObjects(), objects + 1);
        StoredObject made = s.engine.tables().Object(s.engine.tables().FirstObject);
        // Set alike on both sides, so that p1 and p2 play no part in the comparison and the rest
        // of the object decides.
        shown.p1 = shown.p2 = made.p1 = made.p2 = kNone;
        EXPECT_EQ(made, shown) << "the release makes what the preview showed";
        expectWhole("made by press and drag");
    }
}

// The preview swept over the whole panel, each repair cutting through the sketch's strokes
// at another place: after every move the picture is a full redraw's.
TEST_P(ModelRepairTest, APreviewSweptAcrossThePanelLeavesNoTrace) {
    const RepairCase& c = GetParam();
    ModelSketch s(1);
    s.engine.MenuCommand(c.model);
    if (c.both) s.engine.MenuCommand("MenuModelSideBySide");
    if (c.presentation) s.engine.MenuCommand("MenuPresentation");
    const ModelLayout& layout = s.engine.view().layout();
    const ModelPanel panel = layout.panels[layout.count - 1];
    raster::PictureSurface whole(raster::PixelFormat::Argb32, raster::TextOrigin::Fixed64, nullptr);
    whole.Resize(s.picture().pictureGeometry());
    int compared = 0;
    for (const Tool tool : {Tool::DrawLineEndpoints, Tool::DrawCircle}) {
        StartTool(s.engine, tool);
        const XY a = panel.MmFromDisk(ModelSketch::D);
        s.engine.Form_MouseMove(a.x, a.y);
        s.engine.Form_Click();
        // A spiral out from the centre, 24 stops.
        for (int k = 0; k < 24; ++k) {
            // The radius runs from 0.1 to 0.1 + 0.035 x 23 = 0.905, inside the disk. A turn of 2.4
            // radians, about 137 degrees, puts each stop well round from the last, so the old and
            // new previews lie far apart.
            const double r = 0.1 + 0.035 * k, t = 2.4 * k;
            const XY mm = panel.MmFromDisk({r * std::cos(t), r * std::sin(t)});
            s.engine.Form_MouseMove(mm.x, mm.y);
            // Without a preview the comparison would hold trivially, so its absence ends the test.
            ASSERT_TRUE(s.engine.view().preview()) << k;
            s.engine.view().DrawWholePicture(whole);
            EXPECT_EQ(Pixels(s.picture()), Pixels(whole))
                << static_cast<int>(tool) << ", stop " << k;
            ++compared;
        }
        s.engine.DialogBut_Click(1);  // Cancel
        s.engine.view().DrawWholePicture(whole);
        EXPECT_EQ(Pixels(s.picture()), Pixels(whole)) << "cancelled";
    }
    // Two tools with 24 stops each.
    EXPECT_EQ(compared, 48);
}

// Show Both repairs each panel's own box: none of them spans the room between the panels.
class ShowBothRepairTest : public ::testing::TestWithParam<RepairCase> {};

TEST_P(ShowBothRepairTest, EachPanelIsRepairedOnItsOwn) {
    const RepairCase& c = GetParam();
    ModelSketch s(1);
    s.engine.MenuCommand(c.model);
    s.engine.MenuCommand("MenuModelSideBySide");
    if (c.presentation) s.engine.MenuCommand("MenuPresentation");
    const ModelLayout& layout = s.engine.view().layout();
    ASSERT_EQ(layout.count, 2);
    // The middle of the gap: with squares ending at 100 mm and starting again at 110 mm it would
    // be 105.
    const double split = (layout.panels[0].Square().x1 + layout.panels[1].Square().x0) / 2;
    const ModelPanel panel = layout.panels[1];
    const auto move = [&](XY z) {
        const XY mm = panel.MmFromDisk(z);
        s.engine.Form_MouseMove(mm.x, mm.y);
    };
    raster::PictureSurface whole(raster::PixelFormat::Argb32, raster::TextOrigin::Fixed64, nullptr);
    whole.Resize(s.picture().pictureGeometry());
    // Every box on one side of the gap's middle, and (where asked) some on each side.
    const auto expectPerPanel = [&](const std::string& step, bool bothSides) {
        // The boxes of all the events since the last call are judged together, so one call can
        // cover several moves.
        const std::vector<BoxMm> repairs = s.TakeRepairs();
        int left = 0, right = 0;
        for (const BoxMm& b : repairs) {
            // Strict on both sides: a box that only touches the middle fails too.
            EXPECT_TRUE(b.x1 < split || b.x0 > split)
                << step << ": a box from " << b.x0 << " to " << b.x1 << " mm across " << split;
            (b.x1 < split ? left : right) += 1;
        }
        // The loop above passes when there are no boxes at all, so steps that must repair
        // something ask for a box in each panel.
        if (bothSides) {
            EXPECT_GT(left, 0) << step;
            EXPECT_GT(right, 0) << step;
        }
        s.engine.view().DrawWholePicture(whole);
        EXPECT_EQ(Pixels(s.picture()), Pixels(whole)) << step;
    };
    // Discards the boxes recorded while the model was being set up, so the first check sees only
    // the hover.
    s.TakeRepairs();
    StartTool(s.engine, Tool::DrawLineEndpoints);
    move(ModelSketch::B);
    move({0.05, -0.35});
    // The pixels under the hover mark are put back, and nothing needs repairing.
    expectPerPanel("hover on B and off", false);
    move(ModelSketch::A);
    s.engine.Form_Click();
    move({-0.2, -0.5});
    // The second move is the one that has to repair the place of the preview shown by the first.
    move({-0.6, -0.1});
    expectPerPanel("the preview moved", true);
    s.engine.Form_Click();
    expectPerPanel("the segment made", true);
    StartTool(s.engine, Tool::DeleteObject);
    const SketchTables& t = s.engine.tables();
    const Slot circle = s.Circle();
    move({t.ObjXo[circle] + t.ObjRR[circle], t.ObjYo[circle]});
    s.engine.Form_Click();
    s.engine.Form_Click();
    expectPerPanel("a circle marked and deleted", true);
}

// The names become test name suffixes, so they must be unique here and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Models, ModelRepairTest,
    ::testing::Values(RepairCase{"Klein", "MenuModelKlein", false, false},
                      RepairCase{"HalfPlane", "MenuModelHalfPlane", false, false},
                      RepairCase{"BothKlein", "MenuModelKlein", true, false},
                      RepairCase{"BothHalfPlane", "MenuModelHalfPlane", true, false},
                      RepairCase{"KleinPresentation", "MenuModelKlein", false, true},
                      RepairCase{"BothHalfPlanePresentation", "MenuModelHalfPlane", true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The prefix Models can be used again because the fixture is a different one.
INSTANTIATE_TEST_SUITE_P(
    Models, ShowBothRepairTest,
    ::testing::Values(RepairCase{"Klein", "MenuModelKlein", true, false},
                      RepairCase{"HalfPlane", "MenuModelHalfPlane", true, false},
                      RepairCase{"HalfPlanePresentation", "MenuModelHalfPlane", true, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace horodisk::test
