#pragma once
#include <cstddef>
#include <cstdint>

#include "raster/canvas.h"

namespace horodisk::raster {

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
    void Begin() {
        hasLast_ = false;
        lastDir_ = 0;
    }
    // A cap stretches the piece by half a pixel beyond that end. True when the piece
    // covered any pixel (on the canvas or off it); a polyline whose piece covers none
    // goes on from that piece's start, so that runs of tiny pieces leave no gap.
    bool Line(double x1, double y1, double x2, double y2, int caps);
    // The same with ends in 1/64 pixel, within the guard square.
    bool Fixed(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, int caps);
    // A position in 1/64 pixel (rounded down), false when it is not within the guard square.
    static bool ToFixed(double x, double y, std::int64_t& fx, std::int64_t& fy);

  private:
    template <bool Vertical>
    bool Run(std::int64_t major1, std::int64_t minor1, std::int64_t major2, std::int64_t minor2,
             int caps);
    template <bool Vertical>
    void Plot(std::int64_t m, std::int64_t ms, std::int64_t minor, std::int64_t inc);
    // The same without looking at the canvas's edges.
    template <bool Vertical>
    void Set(std::int64_t m, std::int64_t ms, std::int64_t minor, std::int64_t inc);

    Canvas canvas_;
    std::uint32_t pixel_;
    bool hasLast_ = false;
    std::int64_t lastX_ = 0, lastY_ = 0;  // the last pixel the previous piece set
    int lastDir_ = 0;
    bool lastAxisAligned_ = false;
};

// A polyline through n points given in any units, scaled by (sx, sy) to device pixels,
// with half-pixel caps at its two ends.
template <class P>
void ThinPolyline(const Canvas& canvas, std::uint32_t pixel, const P* points, std::size_t n,
                  double sx, double sy) {
    if (n < 2) return;
    ThinStroker s(canvas, pixel);
    s.Begin();
    double x = points[0].x * sx, y = points[0].y * sy;
    std::int64_t fx = 0, fy = 0;
    bool fixed = ThinStroker::ToFixed(x, y, fx, fy);
    int caps = ThinStroker::kCapBegin;
    for (std::size_t i = 1; i < n; ++i) {
        if (i == n - 1) caps |= ThinStroker::kCapEnd;
        const double x2 = points[i].x * sx, y2 = points[i].y * sy;
        std::int64_t fx2, fy2;
        // Ends in the guard square (all of them, in practice) are taken to 1/64 pixel once.
        const bool fixed2 = ThinStroker::ToFixed(x2, y2, fx2, fy2);
        if (fixed && fixed2 ? s.Fixed(fx, fy, fx2, fy2, caps) : s.Line(x, y, x2, y2, caps)) {
            x = x2, y = y2, fx = fx2, fy = fy2, fixed = fixed2;
        }
        caps = ThinStroker::kNoCaps;
    }
}

}  // namespace horodisk::raster
