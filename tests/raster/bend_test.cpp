// A one-pixel stroke stays one 8-connected chain through every bend: where two pieces
// meet at an angle, the pixel that joins them is set (random polylines and named bends).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "raster/canvas.h"
#include "raster/dirty_box.h"
#include "raster/polyline.h"
#include "raster/thin_line.h"

namespace horodisk::raster {
namespace {

constexpr std::uint32_t kInk = 0xFFFFFFFF;
constexpr int kSize = 72;
// Pieces nearer 45 degrees than this (minor over major step) are left out: there the
// painter's own rule may put a piece's end pixel two columns from the bend's.
constexpr double kSteepest = 0.75;

struct Pt {
    double x, y;
};

struct Picture {
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(kSize * kSize);
    Canvas canvas{pixels.data(), kSize, kSize, kSize};
    bool At(int x, int y) const {
        return x >= 0 && y >= 0 && x < kSize && y < kSize && pixels[y * kSize + x] != 0;
    }
};

// How many 8-connected pieces the set pixels make (0 for none).
int Pieces(const Picture& p) {
    std::vector<bool> seen(p.pixels.size());
    int pieces = 0;
    for (int start = 0; start < kSize * kSize; ++start) {
        if (!p.pixels[start] || seen[start]) continue;
        ++pieces;
        std::vector<int> todo{start};
        seen[start] = true;
        while (!todo.empty()) {
            const int k = todo.back();
            todo.pop_back();
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int x = k % kSize + dx, y = k / kSize + dy;
                    if (!p.At(x, y) || seen[y * kSize + x]) continue;
                    seen[y * kSize + x] = true;
                    todo.push_back(y * kSize + x);
                }
        }
    }
    return pieces;
}

// The stroke as the renderer draws it: one pixel wide, through StrokePolyline.
Picture Stroke(const std::vector<Pt>& pts) {
    Picture p;
    DirtyBox dirty;
    StrokePolyline(p.canvas, kInk, pts.data(), pts.size(), 1, 1, 1, dirty, kSize, kSize);
    return p;
}

std::string Describe(const std::vector<Pt>& pts) {
    std::string s;
    for (const Pt& q : pts) s += "(" + std::to_string(q.x) + ", " + std::to_string(q.y) + ") ";
    return s;
}

TEST(ThinBend, NamedBendsAreJoined) {
    const struct {
        const char* name;
        std::vector<Pt> pts;
    } cases[] = {
        {"right angle, horizontal then vertical", {{10.5, 10.5}, {40.5, 10.5}, {40.5, 40.5}}},
        {"steep then shallow", {{10.2, 10.7}, {14.9, 40.3}, {50.6, 47.1}}},
        {"shallow then steep", {{10.2, 10.7}, {45.9, 16.3}, {52.6, 55.1}}},
        {"sharp turn back", {{10.3, 30.6}, {55.8, 34.2}, {12.1, 40.9}}},
        {"zig-zag", {{8.5, 8.5}, {30.2, 20.7}, {12.4, 33.1}, {40.6, 45.3}, {20.3, 60.2}}},
        {"quarter turns round a box", {{20.5, 20.5}, {50.5, 20.5}, {50.5, 50.5}, {20.5, 50.5}}},
    };
    for (const auto& c : cases) EXPECT_EQ(Pieces(Stroke(c.pts)), 1) << c.name;
}

// The longer axis of a piece, as the stroker tells pieces apart: from its ends in 1/64
// pixel.
bool Axis(const Pt& a, const Pt& b) {
    const auto dx = ThinStroker::Floor64(b.x) - ThinStroker::Floor64(a.x);
    const auto dy = ThinStroker::Floor64(b.y) - ThinStroker::Floor64(a.y);
    return std::llabs(dx) < std::llabs(dy);
}

// Pieces of a few pixels at random angles, each turning from the axis the one before ran
// along to the other, as a zig-zag or an arc does where it passes 45 degrees: the pixel
// that closes each bend must be there, whatever the angle and the ends' fractions.
// (Pieces along the same axis keep the painter's own pixels, which may step by two where
// the stroke turns back on itself.)
TEST(ThinBend, RandomPolylinesAreOneChain) {
    std::mt19937 rng(20261221);
    std::uniform_real_distribution<double> at(8, kSize - 8), step(-6, 6);
    int broken = 0, polylines = 0;
    std::string first;
    while (polylines < 40000) {
        std::vector<Pt> pts{{at(rng), at(rng)}};
        const int n = 3 + polylines % 4;
        for (int tries = 0; static_cast<int>(pts.size()) < n && tries < 100; ++tries) {
            const Pt q{pts.back().x + step(rng), pts.back().y + step(rng)};
            if (q.x < 4 || q.y < 4 || q.x > kSize - 4 || q.y > kSize - 4) continue;
            // Long enough to cover pixels of its own, and a bend at its start.
            const double major =
                std::fmax(std::abs(q.x - pts.back().x), std::abs(q.y - pts.back().y));
            const double minor =
                std::fmin(std::abs(q.x - pts.back().x), std::abs(q.y - pts.back().y));
            if (major < 2 || minor > kSteepest * major) continue;
            if (pts.size() >= 2 && Axis(pts[pts.size() - 2], pts.back()) == Axis(pts.back(), q))
                continue;
            pts.push_back(q);
        }
        if (static_cast<int>(pts.size()) < n) continue;
        ++polylines;
        if (Pieces(Stroke(pts)) != 1 && broken++ == 0) first = Describe(pts);
    }
    EXPECT_EQ(broken, 0) << "polylines in more than one piece; the first: " << first;
}

}  // namespace
}  // namespace horodisk::raster
