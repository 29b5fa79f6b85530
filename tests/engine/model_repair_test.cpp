// Keeping the picture whole in every model: after hovering, marking, drawing, deleting and
// undoing on another model's picture, the window's pixels are a full redraw's with the marks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/model_sketch.h"
#include "view/model_layout.h"

namespace horodisk::test {
namespace {

struct RepairCase {
    const char* name;
    const char* model;
    bool both;
    bool presentation;
};

class ModelRepairTest : public ::testing::TestWithParam<RepairCase> {};

std::vector<std::uint32_t> Pixels(const raster::PictureSurface& s) {
    return {s.pixels(),
            s.pixels() + static_cast<std::size_t>(s.pictureWidth()) * s.pictureHeight()};
}

TEST_P(ModelRepairTest, ThePictureIsAlwaysAFullRedrawWithTheMarks) {
    const RepairCase& c = GetParam();
    ModelSketch s(1);
    s.engine.MenuCommand(c.model);
    if (c.both) s.engine.MenuCommand("MenuModelSideBySide");
    if (c.presentation) s.engine.MenuCommand("MenuPresentation");
    const ModelLayout& layout = s.engine.view().layout();
    const ModelPanel panel = layout.panels[layout.count - 1];
    const auto at = [&](XY z) { return panel.MmFromDisk(z); };
    const auto move = [&](XY z) { s.engine.Form_MouseMove(at(z).x, at(z).y); };
    const auto click = [&](XY z) {
        move(z);
        s.engine.Form_Click();
    };
    raster::PictureSurface whole(raster::PixelFormat::Argb32, raster::TextOrigin::Fixed64, nullptr);
    whole.Resize(s.picture().pictureGeometry());
    int steps = 0;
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
    const int objects = s.engine.tables().CountObjects();
    click({-0.2, -0.5});
    expectWhole("segment drawn to a new point");
    EXPECT_EQ(s.engine.tables().CountObjects(), objects + 1);
    // A point near the rim (the half-plane's frame grows for it).
    StartTool(s.engine, Tool::PlotPointMouse);
    click({0.93, 0.1});
    expectWhole("a point near the rim");
    // An object marked, then deleted, then undone.
    StartTool(s.engine, Tool::DeleteObject);
    const SketchTables& t = s.engine.tables();
    const Slot circle = s.Circle();
    const XY onCircle{t.ObjXo[circle] + t.ObjRR[circle], t.ObjYo[circle]};
    click(onCircle);
    expectWhole("circle marked");
    click(onCircle);
    expectWhole("circle deleted");
    EXPECT_EQ(s.engine.tables().CountObjects(), objects);
    s.engine.DialogBut_Click(0);  // Undo
    expectWhole("circle back");
    EXPECT_EQ(s.engine.tables().CountObjects(), objects + 1);
    StartTool(s.engine, Tool::DeletePoint);
    click(ModelSketch::D);
    expectWhole("point marked");
    EXPECT_EQ(steps, 10);
}

INSTANTIATE_TEST_SUITE_P(
    Models, ModelRepairTest,
    ::testing::Values(RepairCase{"Klein", "MenuModelKlein", false, false},
                      RepairCase{"HalfPlane", "MenuModelHalfPlane", false, false},
                      RepairCase{"BothKlein", "MenuModelKlein", true, false},
                      RepairCase{"BothHalfPlane", "MenuModelHalfPlane", true, false},
                      RepairCase{"KleinPresentation", "MenuModelKlein", false, true},
                      RepairCase{"BothHalfPlanePresentation", "MenuModelHalfPlane", true, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace horodisk::test
