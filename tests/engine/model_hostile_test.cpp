// A damaged sketch (numbers no tool could make, planted past the reader) drawn in every
// model: the redraw stays bounded and draws nothing that is no number.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "support/engine_fixture.h"
#include "view/arc.h"

namespace horodisk::test {
namespace {

class ModelHostileTest : public EngineTest {
  protected:
    std::size_t LinePoints() const {
        std::size_t n = 0;
        for (const auto* c : surface.Of(RecordingSurface::Op::Polyline)) n += c->points.size();
        return n;
    }
    // The models' strokes are polylines (the disk's own circles are the disk's business).
    bool AllFinite() const {
        for (const auto* c : surface.Of(RecordingSurface::Op::Polyline))
            for (const PointF& p : c->points)
                if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
        return true;
    }
};

TEST_F(ModelHostileTest, RedrawIsBoundedWhateverTheTablesHold) {
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    const struct {
        const char* name;
        double xo, yo, rr, alpha, beta;
    } damage[] = {
        {"radius 1000000", 0.2, 0.1, 1e6, 0, 6},
        {"radius 1E+300", 0.2, 0.1, 1e300, 0, 6},
        {"angles -1E+300 to 1E+300", 1.2, 0.5, 0.7, -1e300, 1e300},
        {"a hundred turns", 1.2, 0.5, 0.7, 0, 628.3},
        {"tiny radius", 0.3, 0.3, 1e-300, 0, 6},
        {"through the ideal point 1", 1, 1, 1, 3, 4.8},
        {"far away", 1e9, -1e9, 5, 0, 6},
        {"no number", nan, 0.1, nan, nan, 1},
        {"infinite", inf, -inf, inf, 0, inf},
    };
    for (const char* model : {"MenuModelKlein", "MenuModelHalfPlane"}) {
        engine.MenuCommand(model);
        for (const bool both : {false, true}) {
            if (engine.MenuChecked("MenuModelSideBySide") != both)
                engine.MenuCommand("MenuModelSideBySide");
            for (const auto& d : damage) {
                SCOPED_TRACE(std::string(model) + (both ? " with both, " : ", ") + d.name);
                SketchTables& t = EngineSeam::Tables(engine);
                t.Reset();
                double x = 0.1, y = 0.2, u = -0.3, v = 0.4;
                const Slot p = EngineSeam::Ui(engine).PlotXY(x, y);
                const Slot q = EngineSeam::Ui(engine).PlotXY(u, v);
                // Each damage as a segment, an infinite line and a circle, many times over.
                for (int k = 0; k < 60; ++k) {
                    const ObjectKind kind = k % 3 == 0   ? ObjectKind::Segment
                                            : k % 3 == 1 ? ObjectKind::InfiniteLine
                                                         : ObjectKind::Circle;
                    EngineSeam::Ui(engine).SaveObject(
                        {p, q, d.rr, d.xo + k * 1e-6, d.yo, d.alpha, d.beta, 1, kind});
                }
                surface.Reset();
                EngineSeam::View(engine).ReDrawEverything();
                EngineSeam::View(engine).Repair();
                // At most what a circle a little larger than the square takes, per panel.
                const std::size_t bound = static_cast<std::size_t>(t.CountObjects()) * 2 * 3 *
                                          ArcPointBound(engine.view().dc);
                EXPECT_LE(LinePoints(), bound);
                EXPECT_TRUE(AllFinite());
                // Picking over the damage finds nothing it cannot, and ends.
                engine.MenuCommand("MenuDeleteObject");
                MoveTo(0.05, -0.5);
                engine.Form_Click();
            }
        }
    }
}

}  // namespace
}  // namespace horodisk::test
