// Working in another model: a click on each object's and point's image picks it, the
// pointer maps back to the disk exactly, dragging follows the pointer, and the sketch, its
// log, its file and the Poincaré picture stay what they were.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/model_sketch.h"
#include "view/model_layout.h"
#include "view/model_map.h"

namespace horodisk::test {
namespace {

using S = ModelSketch;
constexpr double kPi = std::numbers::pi;

struct ModelCase {
    const char* name;
    const char* model;
    bool both;
};
const ModelCase kModels[] = {
    {"Klein", "MenuModelKlein", false},
    {"HalfPlane", "MenuModelHalfPlane", false},
    {"BothKleinSide", "MenuModelKlein", true},
    {"BothHalfPlaneSide", "MenuModelHalfPlane", true},
};

// The model's picture of the sketch, as the menus choose it; the panel of that model.
const ModelPanel& Choose(ModelSketch& s, const ModelCase& c) {
    s.engine.MenuCommand(c.model);
    if (c.both) s.engine.MenuCommand("MenuModelSideBySide");
    const ModelLayout& layout = s.engine.view().layout();
    return layout.panels[layout.count - 1];
}

// Points on an object's image, by the disk points they show: along the segment, the
// infinite line out to near each end (close to the rim), and around the circle; only those
// well away from every other object's carrier, so that one object alone is under them.
XY OnCarrier(const SketchTables& t, Slot i, double a) {
    return {t.ObjXo[i] + t.ObjRR[i] * std::cos(a), t.ObjYo[i] + t.ObjRR[i] * std::sin(a)};
}
// Where object j shows in the panel, by the models' own maps of points along its carrier.
std::vector<XY> ImageSamples(const ModelPanel& panel, const SketchTables& t, Slot j) {
    std::vector<XY> mm;
    const double lo = std::fmin(t.ObjAlpha[j], t.ObjBeta[j]);
    const double hi = t.IsCircle(j) ? lo + 2 * kPi : std::fmax(t.ObjAlpha[j], t.ObjBeta[j]);
    for (int k = 0; k <= 20000; ++k) {
        const XY z = OnCarrier(t, j, lo + (hi - lo) * k / 20000);
        mm.push_back(
            panel.MmFromModel(panel.model == Model::Klein ? models::Klein(z) : models::Cayley(z)));
    }
    return mm;
}
// Whether the image of disk point z lies at least `room` mm from every object's image but i's.
bool AloneAt(const ModelPanel& panel, const SketchTables& t, Slot i, XY z, double room) {
    const XY at =
        panel.MmFromModel(panel.model == Model::Klein ? models::Klein(z) : models::Cayley(z));
    for (Slot j = t.FirstObject; j != kNone; j = t.NextObject[j]) {
        if (j == i) continue;
        for (XY q : ImageSamples(panel, t, j))
            if (std::hypot(q.x - at.x, q.y - at.y) < room) return false;
    }
    return true;
}
std::vector<XY> OnObject(const ModelPanel& panel, const SketchTables& t, Slot i) {
    std::vector<XY> at;
    const double lo = std::fmin(t.ObjAlpha[i], t.ObjBeta[i]);
    const double hi = t.IsCircle(i) ? lo + 2 * kPi : std::fmax(t.ObjAlpha[i], t.ObjBeta[i]);
    for (double f : {0.004, 0.03, 0.2, 0.4, 0.5, 0.6, 0.8, 0.97, 0.996}) {
        const XY z = OnCarrier(t, i, lo + f * (hi - lo));
        if (AloneAt(panel, t, i, z, 0.05 * panel.dc.DiskRadius)) at.push_back(z);
    }
    return at;
}

// A point typed in polar form, as the coordinates tool takes it.
void PlotTyped(ModelSketch& s, double dist, double degrees) {
    s.engine.MenuCommand("MenuPlotPointCoord");
    s.engine.DialogText_Change(0, Format(dist, "0.000"));
    s.engine.DialogText_Change(2, Format(degrees, "0.000"));
    s.engine.DialogBut_Click(0);
}

class ModelPickTest : public ::testing::TestWithParam<ModelCase> {};

TEST_P(ModelPickTest, AClickOnEachImagePicksItsObjectOrPoint) {
    ModelSketch s(1);
    const ModelPanel& panel = Choose(s, GetParam());
    const SketchTables& t = s.engine.tables();
    StartTool(s.engine, Tool::DeleteObject);
    const BoxMm sq = panel.Square();
    struct Target {
        const char* what;
        Slot slot;
        std::vector<XY> at;
    };
    const Target objects[] = {{"segment", s.Segment(), OnObject(panel, t, s.Segment())},
                              {"line", s.Line(), OnObject(panel, t, s.Line())},
                              {"circle", s.Circle(), OnObject(panel, t, s.Circle())}};
    int tried = 0;
    for (const Target& o : objects) {
        EXPECT_GE(o.at.size(), 1u) << o.what;
        for (XY z : o.at) {
            const XY mm = panel.MmFromDisk(z);
            if (mm.x < sq.x0 || mm.x > sq.x1 || mm.y < sq.y0 || mm.y > sq.y1) continue;
            // Off the image by a little less than the reach, across it: still the object.
            const double reach = 0.015 * panel.dc.DiskRadius;  // the disk's, in mm
            for (double off : {0.0, 0.7 * reach, -0.7 * reach}) {
                SCOPED_TRACE(std::string(o.what) + " at " + std::to_string(mm.x) + ", " +
                             std::to_string(mm.y) + " off " + std::to_string(off));
                s.engine.Form_MouseMove(mm.x + off, mm.y);
                EXPECT_EQ(s.engine.ui().SelectObject(), o.slot);
                ++tried;
            }
        }
    }
    EXPECT_GE(tried, 3 * 3 * 3);
    // Far from every image nothing is picked.
    XY spot{};
    bool found = false;
    for (double y = -0.8; y < 0.8 && !found; y += 0.1)
        for (double x = -0.8; x < 0.8 && !found; x += 0.1)
            if (x * x + y * y < 0.8 && AloneAt(panel, t, kNone, {x, y}, 3))
                spot = {x, y}, found = true;
    ASSERT_TRUE(found);
    const XY empty = panel.MmFromDisk(spot);
    s.engine.Form_MouseMove(empty.x, empty.y);
    EXPECT_EQ(s.engine.ui().SelectObject(), kNone);
    EXPECT_EQ(s.engine.ui().PointUnderPointer(), kNone);

    StartTool(s.engine, Tool::DrawCircle);
    for (Slot p = t.FirstPoint; p != kNone; p = t.NextPoint[p]) {
        const XY mm = panel.MmFromDisk(t.PointAt(p));
        SCOPED_TRACE("point " + t.Label(p));
        s.engine.Form_MouseMove(mm.x + 0.4, mm.y - 0.4);
        EXPECT_EQ(s.engine.ui().PointUnderPointer(), p);
        EXPECT_EQ(s.engine.ui().sel.HoverPoint, p);  // and the hover mark is on it
    }
}

TEST_P(ModelPickTest, ThePointerMapsBackToTheDiskAndItsReadoutsAreTheDisks) {
    const XY disk[] = {{0.001, 0.002}, {0.25, -0.4}, {-0.9, 0.1}, {0.6, 0.7}};
    for (XY z : disk) {
        SCOPED_TRACE(std::to_string(z.x) + ", " + std::to_string(z.y));
        // The Poincaré disk's readouts for the point, then the model's at its image.
        ModelSketch plain(1);
        StartTool(plain.engine, Tool::PlotPointMouse);
        plain.engine.Form_MouseMove(plain.engine.view().dc.FNxx(z.x),
                                    plain.engine.view().dc.FNyy(z.y));
        ModelSketch s(1);
        const ModelPanel& panel = Choose(s, GetParam());
        StartTool(s.engine, Tool::PlotPointMouse);
        const XY mm = panel.MmFromDisk(z);
        s.engine.Form_MouseMove(mm.x, mm.y);
        EXPECT_NEAR(s.engine.ui().sel.MouseX, z.x, 1e-12);
        EXPECT_NEAR(s.engine.ui().sel.MouseY, z.y, 1e-12);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(s.engine.ui().panel.DialogLab[k].Text,
                      plain.engine.ui().panel.DialogLab[k].Text);
            EXPECT_EQ(s.engine.ui().panel.DialogText[k].Text,
                      plain.engine.ui().panel.DialogText[k].Text);
        }
        // A click plots the point there: its image is where the click was.
        const int before = s.engine.tables().CountPoints();
        s.engine.Form_Click();
        ASSERT_EQ(s.engine.tables().CountPoints(), before + 1);
        const XY shown = panel.MmFromDisk(s.engine.tables().PointAt(s.engine.tables().FirstPoint));
        EXPECT_NEAR(shown.x, mm.x, 1e-9);
        EXPECT_NEAR(shown.y, mm.y, 1e-9);
    }
}

TEST_P(ModelPickTest, DragPointFollowsThePointerOnTheModelsPicture) {
    ModelSketch s(1);
    const ModelPanel& first = Choose(s, GetParam());
    const ModelPanel panel = first;  // the frame may move with the point
    Slot a = s.engine.tables().FindPointAt(S::A.x, S::A.y);
    ASSERT_NE(a, kNone);
    s.engine.MenuCommand("MenuDragPoint");
    const XY from = panel.MmFromDisk(S::A);
    s.engine.Form_MouseMove(from.x, from.y);
    s.engine.Form_MouseDown();
    const XY to = panel.MmFromDisk({0.1, 0.35});
    s.engine.Form_MouseMove(to.x, to.y);
    s.engine.Form_MouseUp();
    s.engine.Form_Click();
    const XY now = s.engine.tables().PointAt(a);
    EXPECT_NEAR(now.x, 0.1, 1e-9);
    EXPECT_NEAR(now.y, 0.35, 1e-9);
    // The segment from A went with it.
    const SketchTables& t = s.engine.tables();
    EXPECT_TRUE(t.ObjP1[s.Segment()] == a || t.ObjP2[s.Segment()] == a);
    const Slot seg = s.Segment();
    const XY mid = OnCarrier(t, seg, (t.ObjAlpha[seg] + t.ObjBeta[seg]) / 2);
    EXPECT_NEAR(hyp::OffGeodesic(now, S::B, mid), 0, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Models, ModelPickTest, ::testing::ValuesIn(kModels),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ModelViewTest, TheSketchItsLogAndItsFileAreTheSameInEveryModel) {
    const auto dir = std::filesystem::temp_directory_path() / "horodisk_model_view_test";
    std::filesystem::create_directories(dir);
    ModelSketch s(1);
    ASSERT_TRUE(s.engine.SaveSketch((dir / "poincare.hdk").string()));
    const std::string log = s.engine.log().Text();
    for (const ModelCase& c : kModels) {
        SCOPED_TRACE(c.name);
        Choose(s, c);
        const std::string name = std::string(c.name) + ".hdk";
        ASSERT_TRUE(s.engine.SaveSketch((dir / name).string()));
        EXPECT_EQ(ReadAll(dir / name), ReadAll(dir / "poincare.hdk"));
        EXPECT_EQ(s.engine.log().Text(), log);
        if (c.both) s.engine.MenuCommand("MenuModelSideBySide");
    }
    std::filesystem::remove_all(dir);
}

TEST(ModelViewTest, BackInThePoincareDiskThePictureIsTodays) {
    ModelSketch s(2);
    const std::vector<std::uint32_t> before(
        s.picture().pixels(),
        s.picture().pixels() + s.picture().pictureWidth() * s.picture().pictureHeight());
    for (const char* item : {"MenuModelKlein", "MenuModelSideBySide", "MenuModelHalfPlane",
                             "MenuModelSideBySide", "MenuModelPoincare"})
        s.engine.MenuCommand(item);
    EXPECT_TRUE(s.engine.view().layout().Plain());
    const std::vector<std::uint32_t> after(s.picture().pixels(),
                                           s.picture().pixels() + before.size());
    EXPECT_EQ(after, before);
    // Show Both with the Poincaré disk chosen is the one disk.
    s.engine.MenuCommand("MenuModelSideBySide");
    EXPECT_TRUE(s.engine.view().layout().Plain());
}

TEST(ModelViewTest, TheHalfPlaneFramesTheSketchWithTheCentreAtHeightOne) {
    ModelSketch s(1);
    s.engine.MenuCommand("MenuModelHalfPlane");
    const auto frameHolds = [&](XY z) {
        const ModelPanel& p = s.engine.view().layout().panels[0];
        const XY mm = p.MmFromDisk(z);
        const BoxMm sq = p.Square();
        return mm.x > sq.x0 && mm.x < sq.x1 && mm.y > sq.y0 && mm.y < sq.y1;
    };
    const ModelPanel& p = s.engine.view().layout().panels[0];
    const XY centre = p.MmFromDisk({0, 0}), i = p.MmFromModel({0, 1});
    EXPECT_NEAR(centre.x, i.x, 1e-12);
    EXPECT_NEAR(centre.y, i.y, 1e-12);
    // The boundary along the bottom: the real axis is a level line below every point.
    EXPECT_NEAR(p.MmFromModel({-3, 0}).y, p.MmFromModel({3, 0}).y, 1e-12);
    EXPECT_GT(p.MmFromModel({0, 0}).y, centre.y);
    // At least the disk of hyperbolic radius 3 about the centre, all round.
    for (int k = 0; k < 16; ++k) EXPECT_TRUE(frameHolds(hyp::Polar(3, k * 22.5))) << k;
    // A point far out widens the frame to hold it, and the picture is drawn afresh.
    const int before = s.engine.tables().CountPoints();
    PlotTyped(s, 8, 30);
    ASSERT_EQ(s.engine.tables().CountPoints(), before + 1);
    EXPECT_TRUE(frameHolds(hyp::Polar(8, 30)));
    for (int k = 0; k < 16; ++k) EXPECT_TRUE(frameHolds(hyp::Polar(3, k * 22.5))) << k;
}

}  // namespace
}  // namespace horodisk::test
