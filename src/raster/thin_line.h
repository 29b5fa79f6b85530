#pragma once
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "raster/canvas.h"

namespace horodisk::raster {

namespace detail {
// Where the last piece of a stroke ended, for the join of the next one.
struct ThinJoin {
    bool hasLast = false;
    std::int64_t lastX = 0, lastY = 0;  // the last pixel the previous piece set
    int lastDir = 0;
    bool lastAxisAligned = false;
};
}  // namespace detail

// One-pixel aliased lines and polylines in device pixels (pixel (i, j) covers
// [i, i+1) x [j, j+1)). Positions are taken to 1/64 pixel, and each piece sets one pixel
// per row or column along its major axis, the pixels where Qt's raster engine sets them:
// so the window's picture is the one the painter drew before, and the browser gets the
// same. Pieces of one polyline join without gaps or doubled pixels at the bends.
//
// Clipping is exact: the pixels set on the canvas are those that an endless canvas would
// get, for positions within kGuard pixels of the origin; farther ends are first cut back
// to that square in floating point. Pieces with a non-finite end are left out.
class ThinStroker {
  public:
    static constexpr double kGuard = 1 << 22;
    enum Caps { kNoCaps = 0, kCapBegin = 1, kCapEnd = 2 };

    ThinStroker(const Canvas& canvas, std::uint32_t pixel) : canvas_(canvas), pixel_(pixel) {}

    // Starts a new stroke: what follows does not join what was drawn before.
    void Begin() { join_ = {}; }
    // A cap stretches the piece by half a pixel beyond that end. True when the piece
    // covered any pixel (on the canvas or off it); a polyline whose piece covers none
    // goes on from that piece's start, so that runs of tiny pieces leave no gap.
    bool Line(double x1, double y1, double x2, double y2, int caps);
    // The same with ends in 1/64 pixel, within the guard square.
    bool Fixed(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, int caps);
    // The pieces through n points in 1/64 pixel (x, y pairs, all within the guard square),
    // with caps at the two ends: the same pixels as one Fixed call per piece.
    void FixedPolyline(const std::int32_t* xy, std::size_t n);
    // The box of a polyline's points in 1/64 pixel: [x0, x1] x [y0, y1].
    struct Box {
        std::int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    // The same with the box of the points known to the caller.
    void FixedPolyline(const std::int32_t* xy, std::size_t n, const Box& box);
    // Room for n points of FixedPolyline, reused by every stroke of the thread.
    static std::int32_t* Scratch(std::size_t n);
    // n points given as x, y pairs of floats, scaled by (sx, sy), in 1/64 pixel (Floor32 of
    // each) into out; false when any lies outside the guard square (its entry then means
    // nothing).
    static bool FixedPoints(const float* xy, std::size_t n, double sx, double sy,
                            std::int32_t* out);
    // The same, with the box of the points in 1/64 pixel (n > 0; it means nothing when the
    // answer is false).
    static bool FixedPoints(const float* xy, std::size_t n, double sx, double sy, std::int32_t* out,
                            Box& box);

    // Floor without a library call: this runs for every point of every arc.
    static std::int64_t Floor64(double v) {
        const double f = v * 64;
        const auto t = static_cast<std::int64_t>(f);
        return t > f ? t - 1 : t;
    }
    // The same for a position within the guard square, where it fits in 32 bits.
    static std::int32_t Floor32(double v) {
        const double f = v * 64;
        const auto t = static_cast<std::int32_t>(f);
        return t - (t > f);
    }
    // Within the guard square; false for no number too.
    static bool InGuard(double v) { return std::fabs(v) <= kGuard; }

  private:
    Canvas canvas_;
    std::uint32_t pixel_;
    detail::ThinJoin join_;
};

// A polyline through n points given in any units, scaled by (sx, sy) to device pixels,
// with half-pixel caps at its two ends.
template <class P>
void ThinPolyline(const Canvas& canvas, std::uint32_t pixel, const P* points, std::size_t n,
                  double sx, double sy) {
    if (n < 2) return;
    ThinStroker s(canvas, pixel);
    s.Begin();
    // Ends in the guard square (all of them, in practice) are taken to 1/64 pixel at once.
    std::int32_t* xy = ThinStroker::Scratch(n);
    bool inside = true;
    if constexpr (std::is_same_v<decltype(P::x), float> && std::is_same_v<decltype(P::y), float> &&
                  sizeof(P) == 2 * sizeof(float) && std::is_standard_layout_v<P> &&
                  offsetof(P, y) == sizeof(float)) {
        // Points of two floats (the surfaces' own) go through vector instructions, which
        // find their box on the way.
        ThinStroker::Box box;
        if (ThinStroker::FixedPoints(&points[0].x, n, sx, sy, xy, box))
            return s.FixedPolyline(xy, n, box);
        inside = false;
    } else {
        for (std::size_t i = 0; i < n; ++i) {
            const double x = points[i].x * sx, y = points[i].y * sy;
            const bool in = ThinStroker::InGuard(x) & ThinStroker::InGuard(y);
            inside = inside & in;
            xy[2 * i] = ThinStroker::Floor32(in ? x : 0);
            xy[2 * i + 1] = ThinStroker::Floor32(in ? y : 0);
        }
    }
    if (inside) return s.FixedPolyline(xy, n);
    double x = points[0].x * sx, y = points[0].y * sy;
    int caps = ThinStroker::kCapBegin;
    for (std::size_t i = 1; i < n; ++i) {
        if (i == n - 1) caps |= ThinStroker::kCapEnd;
        const double x2 = points[i].x * sx, y2 = points[i].y * sy;
        if (s.Line(x, y, x2, y2, caps)) x = x2, y = y2;
        caps = ThinStroker::kNoCaps;
    }
}

}  // namespace horodisk::raster
