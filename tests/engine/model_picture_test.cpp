// The sketch in the Klein disk and the upper half-plane: the picture against curves
// computed from each model's own formulas, at device pixel ratios 1 and 2.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "support/model_sketch.h"
#include "view/model_layout.h"

namespace horodisk::test {
namespace {

using models::Cayley;
using models::Klein;
using models::ToXY;
using models::ToZ;
using models::Z;

constexpr double kPi = std::numbers::pi;

// Points along a model's curve, in the model's own coordinates.
using Curve = std::vector<XY>;

Curve Segment(XY p, XY q, int n = 4000) {
    Curve c;
    for (int k = 0; k <= n; ++k) {
        const double t = double(k) / n;
        c.push_back({p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)});
    }
    return c;
}

Curve CircleArc(XY centre, double r, double a, double b, int n = 8000) {
    Curve c;
    for (int k = 0; k <= n; ++k) {
        const double t = a + (b - a) * k / n;
        c.push_back({centre.x + r * std::cos(t), centre.y + r * std::sin(t)});
    }
    return c;
}

// The points of the unit circle on the line through p and q (Klein lines are straight).
Curve ChordThrough(XY p, XY q) {
    const double dx = q.x - p.x, dy = q.y - p.y;
    const double a = dx * dx + dy * dy, b = 2 * (p.x * dx + p.y * dy),
                 c = p.x * p.x + p.y * p.y - 1;
    const double s = std::sqrt(b * b - 4 * a * c);
    const double t0 = (-b - s) / (2 * a), t1 = (-b + s) / (2 * a);
    return Segment({p.x + t0 * dx, p.y + t0 * dy}, {p.x + t1 * dx, p.y + t1 * dy});
}

// The hyperbolic circle about a through d: the circle about 0 of the same radius moved by
// the isometry z -> (z + a) / (1 + conj(a) z), each point then through `map`.
template <class Map>
Curve HyperbolicCircle(XY a, XY d, Map map, int n = 8000) {
    const double rho = hyp::Dist(a, d), r0 = std::tanh(rho / 2);
    const Z za = ToZ(a);
    Curve c;
    for (int k = 0; k <= n; ++k) {
        const Z z = std::polar(r0, 2 * kPi * k / n);
        c.push_back(map(ToXY((z + za) / (1.0 + std::conj(za) * z))));
    }
    return c;
}

// The half-plane's geodesic through w1 and w2: the circle about a point of the real axis.
struct HalfCircle {
    XY centre;
    double r;
};
HalfCircle GeodesicThrough(XY w1, XY w2) {
    const double x0 = (w2.x * w2.x + w2.y * w2.y - w1.x * w1.x - w1.y * w1.y) / (2 * (w2.x - w1.x));
    return {{x0, 0}, std::hypot(w1.x - x0, w1.y)};
}
double AngleOn(const HalfCircle& h, XY w) {
    return std::atan2(w.y - h.centre.y, w.x - h.centre.x);
}

struct Reference {
    std::vector<Curve> boundary;
    std::vector<Curve> objects;  // segment, line, circle
};

Reference KleinReference() {
    using S = ModelSketch;
    Reference ref;
    ref.boundary.push_back(CircleArc({0, 0}, 1, 0, 2 * kPi));
    ref.objects.push_back(Segment(Klein(S::A), Klein(S::B)));
    ref.objects.push_back(ChordThrough(Klein(S::B), Klein(S::C)));
    ref.objects.push_back(HyperbolicCircle(S::A, S::D, Klein));
    return ref;
}

Reference HalfPlaneReference(const ModelPanel& panel) {
    using S = ModelSketch;
    Reference ref;
    const double left = panel.frameLeft, right = panel.frameLeft + panel.frameSize;
    ref.boundary.push_back(Segment({left, 0}, {right, 0}));
    const HalfCircle ab = GeodesicThrough(Cayley(S::A), Cayley(S::B));
    double a0 = AngleOn(ab, Cayley(S::A)), a1 = AngleOn(ab, Cayley(S::B));
    if (a0 > a1) std::swap(a0, a1);
    ref.objects.push_back(CircleArc(ab.centre, ab.r, a0, a1));
    const HalfCircle bc = GeodesicThrough(Cayley(S::B), Cayley(S::C));
    ref.objects.push_back(CircleArc(bc.centre, bc.r, 0, kPi, 40000));
    // The circle of hyperbolic radius rho about (u, v): about (u, v cosh rho), radius v sinh rho.
    const XY wa = Cayley(S::A);
    const double rho = hyp::Dist(S::A, S::D);
    ref.objects.push_back(
        CircleArc({wa.x, wa.y * std::cosh(rho)}, wa.y * std::sinh(rho), 0, 2 * kPi));
    return ref;
}

// Device pixels of a model point in the panel.
XY Px(const ModelPanel& panel, XY m, double k) {
    const XY mm = panel.MmFromModel(m);
    return {mm.x * k, mm.y * k};
}

// The picture against the reference within `tol` device pixels both ways: every lit pixel
// of the panel's square lies near a reference curve, and every point of a curve inside the
// square has a lit pixel near it.
// Which pixels count as drawn: every one that is not the background, unless told.
using Lit = std::function<bool(int x, int y)>;

// With `ignore` (surface mm), what lies there is left out both ways.
void ExpectPictureMatches(const ModelSketch& s, const ModelPanel& panel, const Reference& ref,
                          double tol, Lit only = nullptr, BoxMm ignore = {}, int minStrokes = 300) {
    const raster::PictureSurface& pic = s.picture();
    const double k = s.PxPerMm();
    const BoxMm sq = panel.Square();
    const int x0 = std::max(0, int(std::ceil(sq.x0 * k))),
              x1 = std::min(pic.pictureWidth() - 1, int(sq.x1 * k));
    const int y0 = std::max(0, int(std::ceil(sq.y0 * k))),
              y1 = std::min(pic.pictureHeight() - 1, int(sq.y1 * k));
    const std::uint32_t black = raster::PixelOf(raster::PixelFormat::Argb32, RGB(0, 0, 0));
    const Lit lit = only ? only : [&](int x, int y) { return pic.PixelAt(x, y) != black; };
    const auto ignored = [&](double px, double py) {
        return ignore.Intersects(BoxMm{px / k, py / k, px / k, py / k});
    };
    // Pixels near a reference point: a pixel's centre is (x + 0.5, y + 0.5).
    std::vector<char> near(std::size_t(pic.pictureWidth()) * pic.pictureHeight(), 0);
    const int reach = int(std::ceil(tol)) + 1;
    std::vector<const Curve*> curves;
    for (const Curve& c : ref.boundary) curves.push_back(&c);
    for (const Curve& c : ref.objects) curves.push_back(&c);
    int missing = 0, checked = 0;
    for (const Curve* c : curves) {
        // The curve in device pixels, with points a twentieth of a pixel apart at most.
        std::vector<XY> dense;
        for (std::size_t i = 0; i < c->size(); ++i) {
            const XY q = Px(panel, (*c)[i], k);
            if (i > 0) {
                const XY o = dense.back();
                const int n = std::min(100000, int(std::hypot(q.x - o.x, q.y - o.y) * 20));
                for (int j = 1; j < n; ++j)
                    dense.push_back({o.x + (q.x - o.x) * j / n, o.y + (q.y - o.y) * j / n});
            }
            dense.push_back(q);
        }
        for (XY p : dense) {
            if (!(p.x >= x0 - reach && p.x <= x1 + reach && p.y >= y0 - reach && p.y <= y1 + reach))
                continue;
            bool found = false;
            for (int y = int(p.y) - reach; y <= int(p.y) + reach; ++y)
                for (int x = int(p.x) - reach; x <= int(p.x) + reach; ++x) {
                    if (x < 0 || y < 0 || x >= pic.pictureWidth() || y >= pic.pictureHeight())
                        continue;
                    if (std::hypot(x + 0.5 - p.x, y + 0.5 - p.y) > tol) continue;
                    near[std::size_t(y) * pic.pictureWidth() + x] = 1;
                    found = found || lit(x, y);
                }
            // The strokes are clipped to the square: its edges are no test of a curve.
            if (!(p.x >= x0 + 1 && p.x <= x1 && p.y >= y0 + 1 && p.y <= y1)) continue;
            if (ignored(p.x, p.y)) continue;
            ++checked;
            if (!found) ++missing;
        }
    }
    EXPECT_GT(checked, 1000);
    EXPECT_EQ(missing, 0) << "reference points with no stroke near them, of " << checked;
    int stray = 0, strokes = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            if (!lit(x, y) || ignored(x + 0.5, y + 0.5)) continue;
            ++strokes;
            if (!near[std::size_t(y) * pic.pictureWidth() + x]) ++stray;
        }
    EXPECT_GT(strokes, minStrokes);
    EXPECT_EQ(stray, 0) << "lit pixels far from every reference curve, of " << strokes;
}

struct PictureCase {
    const char* name;
    const char* model;  // the menu item
    bool both;
    double ratio;
};

class ModelPictureTest : public ::testing::TestWithParam<PictureCase> {};

TEST_P(ModelPictureTest, StrokesLieOnTheModelsOwnCurves) {
    const PictureCase& c = GetParam();
    ModelSketch s(c.ratio);
    s.engine.MenuCommand("MenuShowPoints");  // the strokes alone
    s.engine.MenuCommand(c.model);
    if (c.both) s.engine.MenuCommand("MenuModelSideBySide");
    const ModelLayout& layout = s.engine.view().layout();
    ASSERT_EQ(layout.count, c.both ? 2 : 1);
    const ModelPanel& panel = layout.panels[layout.count - 1];
    const Reference ref =
        panel.model == Model::Klein ? KleinReference() : HalfPlaneReference(panel);
    // Half the pen (one logical pixel wide) and a little over half a device pixel for where the
    // rasteriser rounds, as the disk's own boundary circle has it.
    const double tol = c.ratio / 2 + 0.6;
    ExpectPictureMatches(s, panel, ref, tol);
    // The repairs that hovering and marking make leave the picture a full redraw's.
    s.engine.Form_MouseMove(panel.MmFromDisk(ModelSketch::A).x, panel.MmFromDisk(ModelSketch::A).y);
    const XY away = panel.MmFromDisk({0, -0.3});  // in the disk, on nothing
    s.engine.Form_MouseMove(away.x, away.y);
    ExpectPictureMatches(s, panel, ref, tol);
}

// The preview of the object from A to q that each two-point tool would make, by the model's
// own formulas.
Reference PreviewReference(const ModelPanel& panel, Tool tool, XY q) {
    using S = ModelSketch;
    Reference ref;
    if (panel.model == Model::Klein) {
        if (tool == Tool::DrawCircle) ref.objects.push_back(HyperbolicCircle(S::A, q, Klein));
        if (tool == Tool::DrawLineEndpoints) ref.objects.push_back(Segment(Klein(S::A), Klein(q)));
        if (tool == Tool::DrawInfiniteLine)
            ref.objects.push_back(ChordThrough(Klein(S::A), Klein(q)));
        return ref;
    }
    const XY wa = Cayley(S::A), wq = Cayley(q);
    if (tool == Tool::DrawCircle) {
        const double rho = hyp::Dist(S::A, q);
        ref.objects.push_back(
            CircleArc({wa.x, wa.y * std::cosh(rho)}, wa.y * std::sinh(rho), 0, 2 * kPi));
        return ref;
    }
    const HalfCircle h = GeodesicThrough(wa, wq);
    double a0 = AngleOn(h, wa), a1 = AngleOn(h, wq);
    if (a0 > a1) std::swap(a0, a1);
    if (tool == Tool::DrawInfiniteLine) a0 = 0, a1 = kPi;
    ref.objects.push_back(CircleArc(h.centre, h.r, a0, a1, 40000));
    return ref;
}

TEST_P(ModelPictureTest, ThePreviewLiesOnTheModelsOwnCurve) {
    const PictureCase& c = GetParam();
    ModelSketch s(c.ratio);
    s.engine.MenuCommand(c.model);
    if (c.both) s.engine.MenuCommand("MenuModelSideBySide");
    const ModelLayout& layout = s.engine.view().layout();
    const ModelPanel& panel = layout.panels[layout.count - 1];
    const raster::PictureSurface& pic = s.picture();
    const std::uint32_t mark =
        raster::PixelOf(raster::PixelFormat::Argb32, s.engine.view().colors.HighlightColor);
    // The preview's pixels, leaving out the first point's own mark and label.
    const XY a = panel.MmFromDisk(ModelSketch::A);
    const Lit preview = [&](int x, int y) { return pic.PixelAt(x, y) == mark; };
    const BoxMm firstPoint{a.x - 1.5, a.y - 1.5, a.x + 7.5, a.y + 6};
    // The mark's pen is three logical pixels wide.
    const double tol = 1.5 * c.ratio + 0.6;
    const XY q{0.75, -0.4};  // far from A in every model
    for (const Tool tool : {Tool::DrawLineEndpoints, Tool::DrawInfiniteLine, Tool::DrawCircle}) {
        SCOPED_TRACE(static_cast<int>(tool));
        StartTool(s.engine, tool);
        s.engine.Form_MouseMove(a.x, a.y);
        s.engine.Form_Click();
        const XY mm = panel.MmFromDisk(q);
        s.engine.Form_MouseMove(mm.x, mm.y);
        ASSERT_TRUE(s.engine.view().preview());
        // A short segment's pixels at ratio 1 are few.
        ExpectPictureMatches(s, panel, PreviewReference(panel, tool, q), tol, preview, firstPoint,
                             100);
        s.engine.DialogBut_Click(1);  // Cancel
    }
}

INSTANTIATE_TEST_SUITE_P(
    Models, ModelPictureTest,
    ::testing::Values(PictureCase{"Klein1", "MenuModelKlein", false, 1},
                      PictureCase{"Klein2", "MenuModelKlein", false, 2},
                      PictureCase{"HalfPlane1", "MenuModelHalfPlane", false, 1},
                      PictureCase{"HalfPlane2", "MenuModelHalfPlane", false, 2},
                      PictureCase{"BothKlein1", "MenuModelKlein", true, 1},
                      PictureCase{"BothHalfPlane2", "MenuModelHalfPlane", true, 2}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace horodisk::test
