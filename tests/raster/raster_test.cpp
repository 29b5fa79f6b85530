// The rasteriser on its own: clipping that never changes a pixel on the canvas, the
// pixel rules of one-pixel lines, and strokes that leave no gap.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "raster/canvas.h"
#include "raster/circle.h"
#include "raster/thin_line.h"
#include "raster/wide_line.h"

namespace horodisk::raster {
namespace {

constexpr std::uint32_t kInk = 0xFFFFFFFF;

// A canvas with its own pixels, all 0 at first.
struct Picture {
    Picture(int w, int h) : pixels(static_cast<std::size_t>(w) * h), canvas{nullptr, w, h, w} {
        canvas.pixels = pixels.data();
    }
    std::vector<std::uint32_t> pixels;
    Canvas canvas;
    bool At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * canvas.width + x]; }
    int Count() const {
        int n = 0;
        for (std::uint32_t p : pixels) n += p != 0;
        return n;
    }
};

struct Pt {
    double x, y;
};

enum class Shape { Line, Polyline, Wide, Circle, WideCircle };

// What each shape draws, given an offset that moves it on the canvas.
void Draw(const Canvas& c, Shape shape, const std::vector<Pt>& pts, double dx, double dy) {
    std::vector<Pt> moved;
    for (const Pt& p : pts) moved.push_back({p.x + dx, p.y + dy});
    switch (shape) {
        case Shape::Line: {
            ThinStroker s(c, kInk);
            s.Line(moved[0].x, moved[0].y, moved[1].x, moved[1].y,
                   ThinStroker::kCapBegin | ThinStroker::kCapEnd);
            break;
        }
        case Shape::Polyline:
            ThinPolyline(c, kInk, moved.data(), moved.size(), 1, 1);
            break;
        case Shape::Wide:
            WidePolyline(c, kInk, moved.data(), moved.size(), 1, 1, 3);
            break;
        case Shape::Circle:
            StrokeEllipse(c, kInk, moved[0].x, moved[0].y, pts[1].x, pts[1].x, 1);
            break;
        case Shape::WideCircle:
            StrokeEllipse(c, kInk, moved[0].x, moved[0].y, pts[1].x, pts[1].x, 3);
            break;
    }
}

struct ClipCase {
    std::string name;
    Shape shape;
    std::vector<Pt> pts;  // circles: centre, then (radius, unused)
};

// Positions are multiples of 1/64 pixel, so that moving them by whole pixels is exact.
const ClipCase kClipCases[] = {
    {"inside", Shape::Line, {{2.25, 3.5}, {12.75, 9.125}}},
    {"crosses the left edge", Shape::Line, {{-7.5, 1.25}, {9.0, 8.75}}},
    {"crosses the right edge, falling", Shape::Line, {{10.5, 10.5}, {25.25, 0.75}}},
    {"crosses two edges at a corner", Shape::Line, {{-3.25, 14.5}, {6.5, -4.125}}},
    {"steep, through top and bottom", Shape::Line, {{5.5, -20.0}, {8.25, 31.0}}},
    {"along the top row, half outside", Shape::Line, {{-5.0, 0.5}, {30.0, 0.5}}},
    {"along the edge just outside", Shape::Line, {{-5.0, -0.015625}, {30.0, -0.015625}}},
    {"along the last column", Shape::Line, {{15.5, -4.0}, {15.5, 20.0}}},
    {"ends on the edge", Shape::Line, {{4.0, 4.0}, {16.0, 12.0}}},
    {"wholly left of the canvas", Shape::Line, {{-9.0, 2.0}, {-1.0, 10.0}}},
    {"passes by a corner outside", Shape::Line, {{-4.0, 3.0}, {3.0, -4.5}}},
    {"far ends, thousands of pixels out", Shape::Line, {{-992.0, -994.0}, {1008.0, 1006.0}}},
    {"polyline in and out", Shape::Polyline, {{-3.0, 2.0}, {4.0, 5.0}, {9.0, -3.0}, {17.5, 6.0}}},
    {"polyline of small pieces over an edge",
     Shape::Polyline,
     {{13.0, 2.0}, {14.25, 2.5}, {15.5, 3.25}, {16.75, 4.25}, {17.5, 5.5}, {16.5, 7.0}}},
    {"wide line over a corner", Shape::Wide, {{-2.0, -1.5}, {5.5, 4.0}}},
    {"wide line along the bottom", Shape::Wide, {{-3.0, 12.0}, {20.0, 12.25}}},
    {"circle larger than the canvas", Shape::Circle, {{8.0, 6.0}, {9.5, 0}}},
    {"circle centred outside", Shape::Circle, {{-6.0, 20.0}, {14.25, 0}}},
    {"small circle on a corner", Shape::Circle, {{0.5, 0.25}, {1.890625, 0}}},
    {"wide circle over the edge", Shape::WideCircle, {{15.0, 5.0}, {4.0, 0}}},
};

void PrintTo(const ClipCase& c, std::ostream* os) {
    *os << c.name;
}

class Clipping : public ::testing::TestWithParam<ClipCase> {};

// The small canvas shows exactly the pixels a large canvas gets in the same place.
TEST_P(Clipping, ShowsWhatALargeCanvasHasThere) {
    const ClipCase& c = GetParam();
    constexpr int kW = 16, kH = 12, kOff = 1000;
    Picture small(kW, kH), large(2 * kOff + kW, 2 * kOff + kH);
    Draw(small.canvas, c.shape, c.pts, 0, 0);
    Draw(large.canvas, c.shape, c.pts, kOff, kOff);
    int inside = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            EXPECT_EQ(small.At(x, y), large.At(x + kOff, y + kOff)) << "pixel " << x << "," << y;
            inside += large.At(x + kOff, y + kOff);
        }
    // Every case but the ones that miss reaches the canvas: the table tests clipping.
    if (c.name.find("outside") == std::string::npos && c.name.find("wholly") == std::string::npos) {
        EXPECT_GT(inside, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Clipping, ::testing::ValuesIn(kClipCases), [](const auto& info) {
    std::string n;
    for (char ch : info.param.name) n += std::isalnum(ch) ? ch : '_';
    return n;
});

struct FarCase {
    std::string name;
    double x1, y1, x2, y2;
    int expectRow;  // the row a horizontal line fills, -1: nothing at all
};

// Ends beyond the guard square, and ends that are no number.
const FarCase kFarCases[] = {
    {"a billion pixels either side", -1e9, 5.5, 1e9, 5.5, 5},
    {"far right end only", 3.0, 7.25, 4e15, 7.25, 7},
    {"infinite end", 0, 2.5, std::numeric_limits<double>::infinity(), 2.5, -1},
    {"no number", std::numeric_limits<double>::quiet_NaN(), 1, 5, 1, -1},
    {"far and above", -1e12, -30, 1e12, -30, -1},
};

TEST(Clipping, FarAndBrokenEnds) {
    for (const FarCase& c : kFarCases) {
        SCOPED_TRACE(c.name);
        Picture p(16, 12);
        ThinStroker s(p.canvas, kInk);
        s.Line(c.x1, c.y1, c.x2, c.y2, ThinStroker::kCapBegin | ThinStroker::kCapEnd);
        WideStroker(p.canvas, kInk, 3).Line(c.x1, c.y1 + 100, c.x2, c.y2 + 100);  // off canvas
        if (c.expectRow < 0) {
            EXPECT_EQ(p.Count(), 0);
            continue;
        }
        int row = 0;
        const int x0 = c.x1 < 0 ? 0 : static_cast<int>(c.x1);
        for (int x = 0; x < 16; ++x) row += p.At(x, c.expectRow);
        EXPECT_EQ(row, 16 - x0);
        EXPECT_EQ(p.Count(), 16 - x0);
    }
}

struct PixelCase {
    std::string name;
    double x1, y1, x2, y2;
    std::vector<std::pair<int, int>> pixels;
};

// The one-pixel rules, each as the painter draws it: a pixel per column (or row) whose
// centre the line passes, caps of half a pixel, the minor position at the column's
// centre when rising and at its start when falling.
const PixelCase kPixelCases[] = {
    {"zero length is one pixel", 10.3, 20.3, 10.3, 20.3, {{10, 20}}},
    {"caps reach the centres half a pixel out",
     10.6,
     20.2,
     12.4,
     20.2,
     {{10, 20}, {11, 20}, {12, 20}}},
    {"rising", 10.2, 20.2, 14.7, 22.6, {{10, 20}, {11, 20}, {12, 21}, {13, 21}, {14, 22}}},
    {"rising, drawn backwards",
     14.7,
     22.6,
     10.2,
     20.2,
     {{10, 20}, {11, 20}, {12, 21}, {13, 21}, {14, 22}}},
    {"falling", 57.5391, 25.8691, 59.9593, 23.4462, {{57, 26}, {58, 25}, {59, 24}}},
    {"steep", 10.5, 20.3, 10.5, 23.6, {{10, 20}, {10, 21}, {10, 22}, {10, 23}}},
};

TEST(ThinLine, PixelRules) {
    for (const PixelCase& c : kPixelCases) {
        SCOPED_TRACE(c.name);
        Picture p(80, 40);
        ThinStroker s(p.canvas, kInk);
        s.Line(c.x1, c.y1, c.x2, c.y2, ThinStroker::kCapBegin | ThinStroker::kCapEnd);
        for (auto [x, y] : c.pixels) EXPECT_TRUE(p.At(x, y)) << x << "," << y;
        EXPECT_EQ(p.Count(), static_cast<int>(c.pixels.size()));
    }
}

// Arcs of 0.4 mm pieces, as the engine draws them, come out as one 8-connected chain.
TEST(ThinLine, ArcsOfShortPiecesLeaveNoGap) {
    for (double r : {3.0, 17.0, 120.0, 900.0}) {
        SCOPED_TRACE(r);
        Picture p(260, 260);
        std::vector<Pt> pts;
        const double step = 1.51 / r;
        for (double t = 0.3; t <= 0.3 + std::min(5.0, 200 / r); t += step)
            pts.push_back({130 + r * std::cos(t) - (r > 100 ? r * std::cos(0.3) - 60 : 0),
                           130 + r * std::sin(t) - (r > 100 ? r * std::sin(0.3) : 0)});
        ThinPolyline(p.canvas, kInk, pts.data(), pts.size(), 1, 1);
        // Walk from one set pixel over set neighbours: every set pixel is reached.
        std::vector<std::pair<int, int>> todo;
        for (std::size_t k = 0; k < p.pixels.size() && todo.empty(); ++k)
            if (p.pixels[k]) todo.push_back({static_cast<int>(k % 260), static_cast<int>(k / 260)});
        std::vector<bool> seen(p.pixels.size());
        int reached = 0;
        while (!todo.empty()) {
            auto [x, y] = todo.back();
            todo.pop_back();
            if (x < 0 || y < 0 || x >= 260 || y >= 260 || !p.At(x, y) || seen[y * 260 + x])
                continue;
            seen[y * 260 + x] = true;
            ++reached;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) todo.push_back({x + dx, y + dy});
        }
        EXPECT_GT(reached, 3);
        EXPECT_EQ(reached, p.Count());
    }
}

// Points of two floats (the surfaces' own) are taken to 1/64 pixel by vector code: every
// coordinate as Floor32 has it, ends just off a multiple of 1/64 and at the guard included,
// and a polyline through them sets the pixels that the same points held as doubles set.
TEST(ThinLine, FloatPointsAsDoublePointsHaveThem) {
    struct FloatPt {
        float x, y;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        std::string name;
        double sx, sy;
        std::vector<FloatPt> pts;
        bool inside;
    };
    const Case cases[] = {
        {"whole and negative positions",
         1,
         1,
         {{3, 4}, {-2.5f, 7}, {10, -0.015625f}, {0, 0}},
         true},
        {"just off 1/64 either way",
         3.7795275590551185,
         3.7795275590551185,
         {{2.0f, 3.0f}, {2.000001f, 2.999999f}, {-0.004134f, 1.9999999f}, {5.5f, 5.50001f}},
         true},
        {"scaled apart", 1.25, 2.5, {{1.1f, 2.2f}, {7.3f, 1.9f}, {12.9f, 4.4f}}, true},
        {"on the guard", 1, 1, {{4194304.0f, 2}, {3, -4194304.0f}, {5, 5}}, true},
        {"past the guard", 1, 1, {{2, 3}, {4194305.0f, 3}, {9, 9}}, false},
        {"past the guard by the scale", 4096, 1, {{0.001f, 3}, {1025, 3}, {0.002f, 9}}, false},
        {"no number", 1, 1, {{2, 3}, {nan, 3}, {9, 9}}, false},
        {"infinite", 1, 1, {{2, 3}, {4, -inf}, {9, 9}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::int32_t> fixed(2 * c.pts.size());
        EXPECT_EQ(ThinStroker::FixedPoints(&c.pts[0].x, c.pts.size(), c.sx, c.sy, fixed.data()),
                  c.inside);
        std::vector<Pt> doubles;
        for (std::size_t i = 0; i < c.pts.size(); ++i) {
            const double x = c.pts[i].x * c.sx, y = c.pts[i].y * c.sy;
            doubles.push_back({c.pts[i].x, c.pts[i].y});
            if (!c.inside) continue;
            EXPECT_EQ(fixed[2 * i], ThinStroker::Floor32(x)) << i;
            EXPECT_EQ(fixed[2 * i + 1], ThinStroker::Floor32(y)) << i;
        }
        Picture a(16, 12), b(16, 12);
        ThinPolyline(a.canvas, kInk, c.pts.data(), c.pts.size(), c.sx, c.sy);
        ThinPolyline(b.canvas, kInk, doubles.data(), doubles.size(), c.sx, c.sy);
        EXPECT_GT(b.Count(), 0);
        EXPECT_EQ(a.pixels, b.pixels);
    }
}

// A wide stroke covers the one-pixel stroke of the same path, so painting it in the
// background colour erases a mark and the line beneath it alike.
TEST(WideLine, CoversTheThinStroke) {
    Picture thin(120, 120), wide(120, 120);
    std::vector<Pt> pts;
    for (double t = 0; t < 4; t += 0.02)
        pts.push_back({60 + 40 * std::cos(t), 60 + 40 * std::sin(t)});
    ThinPolyline(thin.canvas, kInk, pts.data(), pts.size(), 1, 1);
    WidePolyline(wide.canvas, kInk, pts.data(), pts.size(), 1, 1, 3);
    for (std::size_t i = 0; i < thin.pixels.size(); ++i) {
        if (thin.pixels[i]) {
            EXPECT_TRUE(wide.pixels[i]) << i;
        }
    }
    Picture thinCircle(40, 40), wideCircle(40, 40);
    StrokeEllipse(thinCircle.canvas, kInk, 20.3, 19.7, 1.89, 1.89, 1);
    StrokeEllipse(wideCircle.canvas, kInk, 20.3, 19.7, 1.89, 1.89, 3);
    for (std::size_t i = 0; i < thinCircle.pixels.size(); ++i) {
        if (thinCircle.pixels[i]) {
            EXPECT_TRUE(wideCircle.pixels[i]) << i;
        }
    }
}

// Rings far larger than any window, as a damaged file could ask for, around the canvas:
// nothing of them lies on it.
TEST(Clipping, HugeRings) {
    for (double width : {1.0, 3.0}) {
        SCOPED_TRACE(width);
        Picture p(16, 12);
        StrokeEllipse(p.canvas, kInk, 8, 6, 1e300, 1e300, width);
        StrokeEllipse(p.canvas, kInk, -1e18, 6, 1e18 + 1e17, 1e18 + 1e17, width);
        StrokeEllipse(p.canvas, kInk, 8, 6, std::nan(""), 2, width);
        EXPECT_EQ(p.Count(), 0);
    }
}

TEST(Canvas, FillRectClipsAndKeepsTheRest) {
    Picture p(10, 8);
    FillRect(p.canvas, -5, 6, 3, 100, kInk);
    EXPECT_EQ(p.Count(), 3 * 2);
    EXPECT_TRUE(p.At(0, 7));
    EXPECT_TRUE(p.At(2, 6));
    EXPECT_FALSE(p.At(3, 6));
    FillRect(p.canvas, 4, 4, 2, 6, kInk);  // empty
    EXPECT_EQ(p.Count(), 6);
    EXPECT_EQ(OpaquePixel(RGB(0x12, 0x34, 0x56)), 0xFF123456u);
}

}  // namespace
}  // namespace horodisk::raster
