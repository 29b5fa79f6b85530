// What Undo draws: the restored objects first, then the restored point on top of them.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/distance.h"
#include "geometry/geodesic.h"
#include "support/engine_fixture.h"

namespace horodisk::test {
namespace {

using Op = RecordingSurface::Op;

// Builds a small sketch directly through the engine's seam, without the drawing tools, then
// deletes and restores through the real tool. The recording surface keeps the drawing calls in
// order, and the test reads that order.
class UndoOrderTest : public EngineTest {
  protected:
    Slot Plot(XY p) { return EngineSeam::Ui(engine).PlotXY(p.x, p.y); }
    void Segment(Slot p, Slot q) {
        const XY a = engine.tables().PointAt(p), b = engine.tables().PointAt(q);
        const Geodesic g = FindLine(a, b);
        const ArcAngles arc = FindAlphaBeta(a, b, g.xo, g.yo);
        EngineSeam::Ui(engine).Record(
            StoredObject::Arc(ObjectKind::Segment, p, q, g, arc, FindLength(a, b, g.A, g.B)));
    }
    // FindLine serves only to measure the hyperbolic radius r between the two points. FindCircle
    // turns it into the Euclidean centre and radius that are drawn; the two zeros stand where an
    // arc has its angles.
    void Circle(Slot centre, Slot through) {
        const XY c = engine.tables().PointAt(centre), t = engine.tables().PointAt(through);
        const Geodesic g = FindLine(c, t);
        const double r = FindLength(c, t, g.A, g.B);
        const EuclideanCircle e = FindCircle(c, r);
        EngineSeam::Ui(engine).SaveObject(
            {centre, through, e.rr, e.xo, e.yo, 0, 0, r, ObjectKind::Circle});
    }
};

TEST_F(UndoOrderTest, RestoredObjectsAreDrawnBeforeTheRestoredPoint) {
    const XY kA{0.1, 0.1};
    const Slot a = Plot(kA), b = Plot({-0.4, 0.3}), c = Plot({0.3, -0.4});
    Segment(a, b);
    Circle(a, c);
    Segment(c, a);
    engine.MenuCommand("MenuDeletePoint");
    ClickAt(kA.x, kA.y);
    // All three objects use point a, as an endpoint or as the centre, so deleting it has to take
    // all of them along.
    ASSERT_EQ(engine.ui().sel.UndoObjects, 3);

    // Drops the calls made while plotting and deleting, leaving those of Undo alone.
    surface.Reset();
    engine.DialogBut_Click(0);  // Undo
    ASSERT_EQ(engine.tables().CountObjects(), 3);

    // The restored point's mark: a 0.5 mm circle at A.
    const float ax = static_cast<float>(Sx(kA.x)), ay = static_cast<float>(Sy(kA.y));
    // Marks of other points have the same radius but another centre, so they count neither as this
    // mark nor, below, as an object.
    const auto isMarkOfA = [&](const RecordingSurface::Call& c) {
        return c.op == Op::Circle && c.radius == 0.5f &&
               std::hypot(c.points[0].x - ax, c.points[0].y - ay) < 1e-3;
    };
    // Signed, with -1 for not seen. Keeping the last index of each means that even a repeated
    // drawing must end with the point on top.
    std::ptrdiff_t lastObject = -1, lastMark = -1;
    int objects = 0;
    for (std::size_t i = 0; i < surface.calls.size(); ++i) {
        const RecordingSurface::Call& call = surface.calls[i];
        if (isMarkOfA(call)) {
            lastMark = static_cast<std::ptrdiff_t>(i);
        } else if (call.op == Op::Polyline || (call.op == Op::Circle && call.radius > 0.5f)) {
            lastObject = static_cast<std::ptrdiff_t>(i);
            ++objects;
        }
    }
    // At least three, since any other polyline or larger circle drawn is counted too.
    EXPECT_GE(objects, 3) << "each restored object is drawn";
    ASSERT_GE(lastMark, 0) << "the point is drawn";
    EXPECT_GT(lastMark, lastObject) << "the point lies on top of the lines through it";
    // The label goes with the point, after the objects too.
    bool labelAfter = false;
    for (std::size_t i = static_cast<std::size_t>(lastObject) + 1; i < surface.calls.size(); ++i)
        labelAfter = labelAfter || (surface.calls[i].op == Op::Print &&
                                    surface.calls[i].text == engine.tables().Label(a));
    EXPECT_TRUE(labelAfter);
}

}  // namespace
}  // namespace horodisk::test
