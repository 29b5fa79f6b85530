// A polyline in 1/64 pixel sets exactly the pixels of its pieces drawn one Fixed call at a
// time (the first with a cap at its start, the last with one at its end, a piece that covers
// no pixel leaving the next to start where it started), whatever path the polyline takes
// through the stroker: on the canvas, across its edges, or on a repaired rectangle of it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "raster/canvas.h"
#include "raster/thin_line.h"

namespace horodisk::raster {
namespace {

constexpr std::uint32_t kInk = 0xFFFFFFFF;
constexpr int kWidth = 300, kHeight = 240;

struct Picture {
    std::vector<std::uint32_t> pixels =
        std::vector<std::uint32_t>(static_cast<std::size_t>(kWidth) * kHeight);
    Canvas canvas{pixels.data(), kWidth, kHeight, kWidth};
    int Count() const {
        int n = 0;
        for (std::uint32_t p : pixels) n += p != 0;
        return n;
    }
};

// The pieces one by one, as FixedPolyline promises to draw them.
void OneByOne(const Canvas& canvas, const std::vector<std::int32_t>& xy) {
    ThinStroker s(canvas, kInk);
    s.Begin();
    const std::size_t n = xy.size() / 2;
    std::int64_t x = xy[0], y = xy[1];
    int caps = ThinStroker::kCapBegin;
    for (std::size_t i = 1; i < n; ++i) {
        if (i == n - 1) caps |= ThinStroker::kCapEnd;
        if (s.Fixed(x, y, xy[2 * i], xy[2 * i + 1], caps)) x = xy[2 * i], y = xy[2 * i + 1];
        caps = ThinStroker::kNoCaps;
    }
}

void AtOnce(const Canvas& canvas, const std::vector<std::int32_t>& xy) {
    ThinStroker s(canvas, kInk);
    s.Begin();
    s.FixedPolyline(xy.data(), xy.size() / 2);
}

std::int32_t To64(double v) {
    return static_cast<std::int32_t>(std::floor(v * 64));
}

// Points around (cx, cy) at radius r, `step` pixels apart, from angle a over `sweep`.
std::vector<std::int32_t> Arc(double cx, double cy, double r, double a, double sweep, double step) {
    std::vector<std::int32_t> xy;
    const int n = static_cast<int>(std::fabs(sweep) * r / step) + 1;
    for (int k = 0; k <= n; ++k) {
        const double t = a + sweep * k / n;
        xy.push_back(To64(cx + r * std::cos(t)));
        xy.push_back(To64(cy + r * std::sin(t)));
    }
    return xy;
}

// A random walk from (x, y) with steps up to `reach` pixels, some of them of no length or
// less than a pixel, some turning straight back.
std::vector<std::int32_t> Walk(std::mt19937& g, double x, double y, int n, double reach) {
    std::uniform_real_distribution<double> d(-reach, reach);
    std::vector<std::int32_t> xy{To64(x), To64(y)};
    for (int k = 1; k < n; ++k) {
        const int kind = static_cast<int>(g() % 8);
        const std::int32_t px = xy[xy.size() - 2], py = xy.back();
        if (kind == 0) {  // no length
            xy.push_back(px), xy.push_back(py);
        } else if (kind == 1 && k > 1) {  // straight back
            xy.push_back(xy[xy.size() - 4]), xy.push_back(xy[xy.size() - 4]);
        } else if (kind == 2) {  // a fraction of a pixel
            xy.push_back(px + static_cast<std::int32_t>(g() % 41) - 20);
            xy.push_back(py + static_cast<std::int32_t>(g() % 41) - 20);
        } else {
            xy.push_back(px + To64(d(g))), xy.push_back(py + To64(d(g)));
        }
    }
    return xy;
}

// Steps of about 1.5 pixels near 45 degrees, where rounding makes the major axis of
// neighbouring pieces take turns.
std::vector<std::int32_t> Diagonal(std::mt19937& g, double x, double y, double sx, double sy,
                                   int n) {
    std::vector<std::int32_t> xy;
    for (int k = 0; k < n; ++k) {
        xy.push_back(To64(x) + static_cast<std::int32_t>(g() % 3) - 1);
        xy.push_back(To64(y) + static_cast<std::int32_t>(g() % 3) - 1);
        x += sx, y += sy;
    }
    return xy;
}

struct Case {
    std::string name;
    std::vector<std::int32_t> xy;
};

std::vector<Case> Cases() {
    std::mt19937 g(20261221);
    std::vector<Case> cases;
    // Arcs as the renderer hands them: 0.4 mm pieces at one and two device pixels per
    // logical pixel, whole turns and pieces of them, turning either way.
    for (double step : {1.5118, 3.0236, 0.7})
        for (double r : {2.5, 9.0, 40.0, 110.0})
            for (double sweep : {6.2831853, -2.0, 0.9})
                cases.push_back({"arc r " + std::to_string(r) + " step " + std::to_string(step) +
                                     " sweep " + std::to_string(sweep),
                                 Arc(150.3, 120.7, r, 0.37, sweep, step)});
    // Off the canvas on each side, and a circle larger than the canvas.
    cases.push_back({"arc over the left edge", Arc(20.2, 120.1, 60, 0.1, 6.2831853, 1.5118)});
    cases.push_back({"arc over the top edge", Arc(150.9, 15.6, 50, 1.0, 6.2831853, 1.5118)});
    cases.push_back({"arc over the right and bottom", Arc(290, 230, 45, 2.0, 6.2, 1.5118)});
    cases.push_back({"arc around the canvas", Arc(150, 120, 170, 0.2, 6.2831853, 1.5118)});
    for (int k = 0; k < 6; ++k) {
        cases.push_back({"walk of short pieces " + std::to_string(k), Walk(g, 150, 120, 400, 2.5)});
        cases.push_back({"walk of long pieces " + std::to_string(k), Walk(g, 150, 120, 60, 40)});
        cases.push_back({"walk near the edge " + std::to_string(k), Walk(g, 3, 236, 300, 3)});
    }
    for (double sx : {1.06, -1.06})
        for (double sy : {1.07, -1.05})
            cases.push_back({"near 45 degrees " + std::to_string(sx) + " " + std::to_string(sy),
                             Diagonal(g, 150, 120, sx, sy, 90)});
    cases.push_back({"two points", {To64(10.3), To64(20.7), To64(40.1), To64(25.2)}});
    cases.push_back({"three points, the middle piece empty",
                     {To64(10.3), To64(20.7), To64(20.1), To64(25.2), To64(20.1), To64(25.2)}});
    return cases;
}

TEST(FixedPolyline, SetsThePixelsOfItsPiecesOneByOne) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        Picture once, each;
        AtOnce(once.canvas, c.xy);
        OneByOne(each.canvas, c.xy);
        EXPECT_GT(each.Count(), 0);
        EXPECT_EQ(once.pixels, each.pixels);
    }
}

// A repair confines drawing to a rectangle: inside it the same pixels, outside none.
TEST(FixedPolyline, OnARepairedRectangle) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        Picture once, each;
        AtOnce(once.canvas.Clipped(97, 61, 213, 170), c.xy);
        OneByOne(each.canvas.Clipped(97, 61, 213, 170), c.xy);
        EXPECT_EQ(once.pixels, each.pixels);
    }
}

// Points of two floats, as the surfaces hand them, scaled to device pixels on the way: the
// box found while they are taken to 1/64 pixel decides whether pieces are tested against the
// canvas, so strokes near and across every edge must still set exactly the pixels of their
// pieces, and none off the canvas.
TEST(FixedPolyline, FloatPointsNearTheEdges) {
    struct FloatPt {
        float x, y;
    };
    const double sx = 3.7795275590551185, sy = 3.7795275590551185;
    std::mt19937 g(7);
    std::uniform_real_distribution<float> step(-0.9f, 0.9f);
    // Starts (in millimetres) on the canvas, just inside each edge and just outside it.
    const FloatPt starts[] = {{40, 30},   {0.3f, 30},  {-0.4f, 30}, {79.2f, 30}, {79.5f, 30},
                              {40, 0.2f}, {40, -0.3f}, {40, 63.3f}, {40, 63.6f}, {0.1f, 0.1f}};
    for (const FloatPt& start : starts) {
        for (int k = 0; k < 4; ++k) {
            std::vector<FloatPt> pts{start};
            for (int i = 0; i < 80; ++i)
                pts.push_back({pts.back().x + step(g) * (k + 1), pts.back().y + step(g) * (k + 1)});
            std::vector<std::int32_t> xy;
            for (const FloatPt& p : pts) {
                xy.push_back(ThinStroker::Floor32(p.x * sx));
                xy.push_back(ThinStroker::Floor32(p.y * sy));
            }
            SCOPED_TRACE(std::to_string(start.x) + ", " + std::to_string(start.y) + " walk " +
                         std::to_string(k));
            Picture floats, each;
            ThinPolyline(floats.canvas, kInk, pts.data(), pts.size(), sx, sy);
            OneByOne(each.canvas, xy);
            EXPECT_EQ(floats.pixels, each.pixels);
        }
    }
}

}  // namespace
}  // namespace horodisk::raster
