// A sketch drawn by hand through points nearly collinear with the centre, whose lines are
// the stand-ins of diameters, with what is built on them: its file and log are the bytes
// they always were (a golden made once; HORODISK_UPDATE_GOLDENS set remakes it).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/construction_session.h"

namespace horodisk::test {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Golden(const fs::path& path, const std::string& actual) {
    if (std::getenv("HORODISK_UPDATE_GOLDENS")) std::ofstream(path, std::ios::binary) << actual;
    return ReadAll(path);
}

TEST(StandInGolden, AHandDrawnSketchOnStandInsWritesTheBytesItAlwaysDid) {
    Session s;
    const auto plot = [&](double x, double y) {
        s.engine.MenuCommand("MenuPlotPointMouse");
        s.MoveTo({x, y});
        s.engine.Form_Click();
        return s.engine.tables().FirstPoint;
    };
    const Slot p = plot(0.5, 0.0004), q = plot(-0.3, -0.0001);
    const Slot r = plot(0.0003, 0.45), t = plot(-0.0002, -0.6), u = plot(0.35, 0.3);
    s.Run({Step::InfiniteLine, p, q});
    s.Run({Step::Segment, r, t});
    // Points on the two diameters, away from where they meet.
    const XY onPQ{0.2, 0.00016}, onRT{-0.0001, -0.3};
    const auto clickAt = [&](XY at) {
        s.MoveTo(at);
        s.engine.Form_Click();
    };
    s.engine.MenuCommand("MenuIntersection");
    clickAt(onPQ);
    clickAt(onRT);
    s.engine.DialogBut_Click(0);
    const Slot x = s.engine.tables().FirstPoint;
    s.engine.MenuCommand("MenuDrawPerpendicular");
    s.ClickOn(u);
    clickAt(onPQ);
    s.engine.DialogBut_Click(0);
    const Slot foot = s.engine.tables().FirstPoint;
    s.engine.MenuCommand("MenuDrawPerpendicular");
    s.ClickOn(x);
    clickAt(onRT);
    s.engine.DialogBut_Click(0);
    s.Run({Step::Triangle, u, x, foot});
    s.engine.MenuCommand("MenuPlotPointMouse");
    int standIns = 0;
    s.engine.tables().ForEachObject(
        [&](Slot o) { standIns += s.engine.tables().CarrierOf(o).diameter ? 1 : 0; });
    ASSERT_GE(standIns, 2) << "both lines are stand-ins";
    ASSERT_GE(s.engine.construction().Measurements().size(), 1u);

    const fs::path saved = fs::path(::testing::TempDir()) / "stand_ins.hdk";
    ASSERT_TRUE(s.engine.SaveSketch(saved.string()));
    const std::string bytes = ReadAll(saved);
    fs::remove(saved);
    const fs::path golden = fs::path(HORODISK_TEST_DATA) / "stand_ins";
    EXPECT_EQ(bytes, Golden(golden.string() + ".hdk", bytes)) << "the sketch file differs";
    EXPECT_EQ(s.engine.log().Text(), Golden(golden.string() + ".log", s.engine.log().Text()));
}

}  // namespace
}  // namespace horodisk::test
