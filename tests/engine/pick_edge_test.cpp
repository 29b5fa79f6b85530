// Picking at the edges of its rules: where a new point snaps to when two points are near,
// and segments whose arc runs through angle 0 about their carrying circle's centre.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/geodesic.h"
#include "support/engine_fixture.h"

namespace horodisk::test {
namespace {

using PickEdgeTest = EngineTest;

TEST_F(PickEdgeTest, ANewPointSnapsToTheOldestOfTwoNearPoints) {
    // Two points 0.0008 apart; a new point half-way lies within 0.0005 of both.
    const struct {
        const char* name;
        XY first, second, snap;
    } cases[] = {
        {"older on the left", {0.2, 0.1}, {0.2008, 0.1}, {0.2004, 0.1}},
        {"older on the right", {0.2008, 0.1}, {0.2, 0.1}, {0.2004, 0.1}},
        {"one above the other", {-0.4, 0.3}, {-0.4, 0.3008}, {-0.4002, 0.3004}},
    };
    for (const auto& k : cases) {
        engine.MenuCommand("MenuNew");
        double x = k.first.x, y = k.first.y;
        const Slot older = EngineSeam::Ui(engine).PlotXY(x, y);
        x = k.second.x, y = k.second.y;
        const Slot newer = EngineSeam::Ui(engine).PlotXY(x, y);
        ASSERT_NE(older, newer) << k.name;
        x = k.snap.x, y = k.snap.y;
        EXPECT_EQ(EngineSeam::Ui(engine).PlotXY(x, y), older) << k.name;
        EXPECT_EQ(engine.tables().CountPoints(), 2) << k.name;
    }
}

// A geodesic whose carrying circle is centred left of the disk at (-2, 0): its arc inside
// the disk runs through angle 0 about that centre. P lies at angle +0.2, Q at -0.2 (2 pi - 0.2).
class ArcThroughAngleZeroTest : public EngineTest {
  protected:
    static constexpr double kXo = -2, kRr = 1.7320508075688772;  // sqrt(3): orthogonal
    static XY OnCircle(double angle) {
        return {kXo + kRr * std::cos(angle), kRr * std::sin(angle)};
    }
    // The segment drawn with the tool, clicking first then second.
    Slot DrawSegment(XY first, XY second) {
        engine.MenuCommand("MenuDrawLineEndpoints");
        ClickAt(first.x, first.y);
        ClickAt(second.x, second.y);
        return engine.tables().FirstObject;
    }
};

TEST_F(ArcThroughAngleZeroTest, IsPickedAndDeletedOnBothSidesOfAngleZero) {
    const XY p = OnCircle(0.2), q = OnCircle(-0.2);
    const struct {
        const char* name;
        XY first, second;
        double click;  // angle about the centre
        bool picked;
    } cases[] = {
        {"P first, between P and 0", p, q, 0.1, true},
        {"P first, between 0 and Q", p, q, -0.1, true},
        {"Q first, between Q and 0", q, p, -0.1, true},
        {"Q first, between 0 and P", q, p, 0.1, true},
        {"P first, at 0", p, q, 0.0, true},
        {"P first, beyond P", p, q, 0.3, false},
        {"Q first, beyond Q", q, p, -0.3, false},
    };
    for (const auto& k : cases) {
        engine.MenuCommand("MenuNew");
        const Slot seg = DrawSegment(k.first, k.second);
        ASSERT_NE(seg, kNone) << k.name;
        ASSERT_NEAR(engine.tables().ObjXo[seg], kXo, 1e-3) << k.name;
        ASSERT_NEAR(engine.tables().ObjRR[seg], kRr, 1e-3) << k.name;
        // The arc is stored across 2 pi: one end beyond it.
        ASSERT_GT(std::fmax(engine.tables().ObjAlpha[seg], engine.tables().ObjBeta[seg]),
                  2 * 3.141592654)
            << k.name;

        engine.MenuCommand("MenuDeleteObject");
        const XY at = OnCircle(k.click);
        ClickAt(at.x, at.y);
        EXPECT_EQ(engine.ui().sel.SelObject[1], k.picked ? seg : kNone) << k.name;
        ClickAt(at.x, at.y);
        EXPECT_EQ(engine.tables().IsFreeObject(seg), k.picked) << k.name;
        EXPECT_EQ(engine.tables().CountObjects(), k.picked ? 0 : 1) << k.name;
    }
}

}  // namespace
}  // namespace horodisk::test
