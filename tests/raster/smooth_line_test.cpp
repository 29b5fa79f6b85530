// The presentation view's anti-aliased strokes: as much ink across a stroke as its width,
// joins not blended twice, and every pixel inside a repaired box the one the whole stroke
// sets, whatever the box.
#include "raster/smooth_line.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace horodisk::raster {
namespace {

constexpr std::uint32_t kGround = 0xFF000000u, kInk = 0xFFFFFFFFu;

struct Picture {
    int w, h;
    std::vector<std::uint32_t> px;
    Picture(int w_, int h_) : w(w_), h(h_), px(static_cast<std::size_t>(w_) * h_, kGround) {}
    Canvas canvas() { return {px.data(), w, h, w}; }
    // The ink a column or row holds, in pixels of full coverage.
    double Ink(int x0, int y0, int dx, int dy, int n) const {
        double sum = 0;
        for (int k = 0; k < n; ++k) sum += (px[(y0 + k * dy) * w + x0 + k * dx] & 0xFF) / 255.0;
        return sum;
    }
};

struct WidthCase {
    const char* name;
    double width;
};
constexpr WidthCase kWidths[] = {
    {"hairline", 1}, {"one and a half", 1.5}, {"three", 3}, {"mark of a large disk", 7.2}};

class SmoothWidth : public ::testing::TestWithParam<WidthCase> {};

TEST_P(SmoothWidth, InkAcrossAStrokeIsItsWidth) {
    const double w = GetParam().width;
    Picture pic(120, 120);
    SmoothStroker s;
    // A slanted polyline of short pieces, as an arc is drawn.
    std::vector<PointF> line;
    for (int k = 0; k <= 40; ++k) line.push_back({10.f + 2.5f * k, 20.f + 1.25f * k});
    s.Polyline(pic.canvas(), kInk, line.data(), line.size(), 1, 1, w);
    // Across a vertical column the stroke of slope 1/2 is wider by sqrt(1 + 1/4).
    EXPECT_NEAR(pic.Ink(60, 0, 0, 1, 120), w * std::sqrt(1.25), 0.08 * w + 0.05);
    // Soft edges: some pixels are partly covered.
    int partial = 0;
    for (std::uint32_t p : pic.px) partial += (p & 0xFF) != 0 && (p & 0xFF) != 0xFF;
    EXPECT_GT(partial, 0);

    Picture ring(120, 120);
    s.Ring(ring.canvas(), kInk, 60, 60, 40, 40, w);
    EXPECT_NEAR(ring.Ink(60, 0, 0, 1, 60), w, 0.08 * w + 0.05);  // across the top
    EXPECT_NEAR(ring.Ink(0, 60, 1, 0, 60), w, 0.08 * w + 0.05);  // across the left
    EXPECT_EQ(ring.px[60 * 120 + 60], kGround);                  // nothing in the middle
}

INSTANTIATE_TEST_SUITE_P(Widths, SmoothWidth, ::testing::ValuesIn(kWidths), [](const auto& info) {
    std::string n = info.param.name;
    for (char& c : n)
        if (c == ' ') c = '_';
    return n;
});

// A join is one shape with its pieces: a sharp bend is no brighter where they overlap than
// a straight stroke is at its middle.
TEST(SmoothStroker, JoinsAreNotBlendedTwice) {
    Picture pic(80, 80);
    SmoothStroker s;
    const PointF bend[] = {{10, 40}, {40, 40}, {12, 42}};
    s.Polyline(pic.canvas(), 0xFF808080u, bend, 3, 1, 1, 4);
    for (std::uint32_t p : pic.px) EXPECT_LE(p & 0xFF, 0x80u);
}

// A repair draws the stroke again on a clipped canvas over a cleared box: inside the box
// every pixel must be the one the whole stroke set, and outside nothing may change.
TEST(SmoothStroker, ARepairedBoxEqualsTheWholeStroke) {
    const PointF arc[] = {{5, 50}, {20, 30}, {40, 22}, {60, 25}, {75, 40}, {80, 70}};
    Picture whole(90, 90);
    SmoothStroker s;
    s.Polyline(whole.canvas(), 0xFF40C0FFu, arc, std::size(arc), 1, 1, 3.4);
    s.Ring(whole.canvas(), 0xFFFFC040u, 45, 45, 30, 24, 2.2);
    const struct {
        int x0, y0, x1, y1;
    } boxes[] = {{0, 0, 90, 90}, {18, 20, 43, 31}, {71, 35, 90, 90}, {44, 15, 47, 80}};
    for (const auto& b : boxes) {
        Picture part = whole;
        const Canvas clip = part.canvas().Clipped(b.x0, b.y0, b.x1, b.y1);
        Fill(clip, kGround);
        s.Polyline(clip, 0xFF40C0FFu, arc, std::size(arc), 1, 1, 3.4);
        s.Ring(clip, 0xFFFFC040u, 45, 45, 30, 24, 2.2);
        EXPECT_EQ(part.px, whole.px) << "box " << b.x0 << "," << b.y0;
    }
}

TEST(SmoothStroker, NoNumbersDrawNothing) {
    Picture pic(20, 20);
    SmoothStroker s;
    const PointF bad[] = {{NAN, 3}, {5, INFINITY}};
    s.Polyline(pic.canvas(), kInk, bad, 2, 1, 1, 3);
    s.Ring(pic.canvas(), kInk, NAN, 5, 3, 3, 2);
    s.Ring(pic.canvas(), kInk, 5, 5, 1e300, 1e300, 2);
    for (std::uint32_t p : pic.px) EXPECT_EQ(p, kGround);
}

}  // namespace
}  // namespace horodisk::raster
