#pragma once
#include <complex>
#include <utility>
#include <vector>

#include "geometry/coordinates.h"
#include "platform/types.h"
#include "raster/picture_surface.h"
#include "support/engine_fixture.h"
#include "support/tool_flow.h"
#include "view/bounds.h"
#include "view/model_layout.h"

namespace horodisk::test {

// The window's picture, noting the boxes it is asked to repair.
class RepairedPicture : public raster::PictureSurface {
  public:
    RepairedPicture()
        : raster::PictureSurface(raster::PixelFormat::Argb32, raster::TextOrigin::Fixed64,
                                 nullptr) {}
    void BeginRepair(float x0, float y0, float x1, float y1) override {
        repairs.push_back({x0, y0, x1, y1});
        raster::PictureSurface::BeginRepair(x0, y0, x1, y1);
    }
    std::vector<BoxMm> repairs;
};

// A small sketch on a real picture at a device pixel ratio, for the models' pictures and
// picking: a segment AB, the infinite line through B and C, the circle about A through D.
class ModelSketch {
  public:
    explicit ModelSketch(double ratio) : engine(picture_, host) {
        host.engine = &engine;
        raster::PictureSurface::Geometry g;
        g.pxPerMmX = g.pxPerMmY = ratio * 96 / 25.4;
        g.ratio = ratio;
        g.width = static_cast<int>(kWidth * g.pxPerMmX);
        g.height = static_cast<int>(kHeight * g.pxPerMmY);
        picture_.Resize(g);
        engine.Form_Load(kWidth, kHeight);
        engine.CopyrigntBut_Click(0);
        Click(Tool::DrawLineEndpoints, {A, B});
        Click(Tool::DrawInfiniteLine, {B, C});
        Click(Tool::DrawCircle, {A, D});
        engine.MenuCommand("MenuMidpoint");  // no tool half-way
    }

    static constexpr double kWidth = 170, kHeight = 100;
    static constexpr XY A{0.3, 0.2}, B{-0.5, 0.4}, C{0.1, -0.85}, D{0.62, 0.2};

    // The objects in the order they were made.
    Slot Segment() const { return ObjectWith(ObjectKind::Segment); }
    Slot Line() const { return ObjectWith(ObjectKind::InfiniteLine); }
    Slot Circle() const { return ObjectWith(ObjectKind::Circle); }

    const raster::PictureSurface& picture() const { return picture_; }
    // The boxes repaired since the last call.
    std::vector<BoxMm> TakeRepairs() { return std::exchange(picture_.repairs, {}); }
    double PxPerMm() const { return picture_.pictureGeometry().pxPerMmX; }

  private:
    void Click(Tool tool, std::vector<XY> at) {
        StartTool(engine, tool);
        for (XY p : at) {
            engine.Form_MouseMove(engine.view().dc.FNxx(p.x), engine.view().dc.FNyy(p.y));
            engine.Form_Click();
        }
    }
    Slot ObjectWith(ObjectKind kind) const {
        const SketchTables& t = engine.tables();
        for (Slot i = t.FirstObject; i != kNone; i = t.NextObject[i])
            if (t.ObjKind[i] == kind) return i;
        return kNone;
    }

    RepairedPicture picture_;

  public:
    FakeHost host;
    Engine engine;
};

// The models' own formulas, apart from the program's maps: what the pictures are checked
// against.
namespace models {

using Z = std::complex<double>;
inline Z ToZ(XY p) {
    return {p.x, p.y};
}
inline XY ToXY(Z z) {
    return {z.real(), z.imag()};
}
inline XY Klein(XY p) {
    const Z z = ToZ(p);
    return ToXY(2.0 * z / (1.0 + std::norm(z)));
}
inline XY Cayley(XY p) {
    const Z z = ToZ(p);
    return ToXY(Z(0, 1) * (1.0 + z) / (1.0 - z));
}

}  // namespace models

}  // namespace horodisk::test
