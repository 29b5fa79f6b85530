/*
 * Rasterises soft-edged polylines and ellipse outlines in two passes: distances become 8-bit
 * coverage in a scratch buffer, then that buffer is blended onto the canvas. Polyline and Ring
 * both call Begin, feed pixels through Cover, and end with Finish. The buffer and row spans
 * persist between strokes, so Finish must run after each Begin to leave them empty for the next
 * stroke.
 */
#include "raster/smooth_line.h"

#include <algorithm>
#include <cmath>

namespace horodisk::raster {

namespace {

// A pixel's coverage by a stroke whose edge lies `inside` pixels beyond its centre.
std::uint8_t CoverageOf(double inside) {
    // The ramp is one pixel wide and centred on the edge: inside = -0.5 gives 0, 0 gives 128 and
    // 0.5 gives 255.
    const double c = std::clamp(inside + 0.5, 0.0, 1.0);
    return static_cast<std::uint8_t>(std::lround(c * 255));
}

int Clamp(double v, int lo, int hi) {
    // Limiting before the cast matters, as converting an out-of-range double to int is undefined.
    // Callers pass floored or ceiled values, so the cast drops no fraction.
    if (!(v >= lo)) return lo;  // also no number
    if (v > hi) return hi;
    return static_cast<int>(v);
}

bool Finite(double a, double b) {
    return std::isfinite(a) && std::isfinite(b);
}

}  // namespace

void SmoothStroker::Begin(const Canvas& canvas) {
    const std::size_t need = static_cast<std::size_t>(canvas.stride) * canvas.height;
    // The buffer only grows. It is all zero between strokes, so a canvas with another stride can
    // reuse it without clearing.
    if (coverage_.size() < need) coverage_.assign(need, 0);
    if (static_cast<int>(rowLo_.size()) < canvas.height) {
        rowLo_.assign(canvas.height, 0);
        rowHi_.assign(canvas.height, -1);
    }
    width_ = static_cast<int>(canvas.stride);
    height_ = canvas.height;
    top_ = canvas.height;
    bottom_ = -1;
}

// Does no bounds check: callers must clip x and y to the canvas first.
void SmoothStroker::Cover(int x, int y, std::uint8_t a) {
    if (a == 0) return;
    std::uint8_t& c = coverage_[static_cast<std::size_t>(y) * width_ + x];
    // Keeping the maximum makes overlapping pieces, or a pixel visited twice, count once.
    if (a <= c) return;
    c = a;
    // Rows outside the stroke so far are empty (Finish leaves them so).
    top_ = std::min(top_, y);
    bottom_ = std::max(bottom_, y);
    if (rowHi_[y] < rowLo_[y]) {
        rowLo_[y] = rowHi_[y] = x;
    } else {
        rowLo_[y] = std::min(rowLo_[y], x);
        rowHi_[y] = std::max(rowHi_[y], x);
    }
}

void SmoothStroker::Finish(const Canvas& canvas, std::uint32_t pixel) {
    for (int y = top_; y <= bottom_; ++y) {
        if (rowHi_[y] < rowLo_[y]) continue;
        std::uint32_t* row = canvas.Row(y);
        std::uint8_t* cov = &coverage_[static_cast<std::size_t>(y) * width_];
        for (int x = rowLo_[y]; x <= rowHi_[y]; ++x) {
            // A span may hold uncovered pixels, such as the hole of a ring, and these keep their
            // colour.
            if (cov[x]) row[x] = Blend(row[x], pixel, cov[x]);
            cov[x] = 0;
        }
        rowLo_[y] = 0, rowHi_[y] = -1;
    }
    top_ = height_;
    bottom_ = -1;
}

void SmoothStroker::Polyline(const Canvas& canvas, std::uint32_t pixel, const PointF* points,
                             std::size_t n, double sx, double sy, double width) {
    if (n == 0 || canvas.width <= canvas.left || canvas.height <= canvas.top) return;
    Begin(canvas);
    const double h = width / 2, reach = h + 0.5;
    const auto piece = [&](double x1, double y1, double x2, double y2) {
        // A point that is not finite drops the pieces on both sides of it; the rest of the line is
        // still drawn.
        if (!Finite(x1, y1) || !Finite(x2, y2)) return;
        const int i0 = Clamp(std::floor(std::min(x1, x2) - reach), canvas.left, canvas.width);
        const int i1 = Clamp(std::ceil(std::max(x1, x2) + reach) + 1, canvas.left, canvas.width);
        const int j0 = Clamp(std::floor(std::min(y1, y2) - reach), canvas.top, canvas.height);
        const int j1 = Clamp(std::ceil(std::max(y1, y2) + reach) + 1, canvas.top, canvas.height);
        const double dx = x2 - x1, dy = y2 - y1;
        const double len2 = dx * dx + dy * dy;
        for (int j = j0; j < j1; ++j) {
            const double py = j + 0.5 - y1;
            for (int i = i0; i < i1; ++i) {
                const double px = i + 0.5 - x1;
                // The nearest point of the piece, as a fraction of its length; the clamp to its
                // ends makes them round. From (0, 0) to (10, 0) with width 4, pixel (11, 0) has t
                // = 1, distance about 1.58 and coverage 234. A piece of no length keeps t = 0 and
                // becomes a dot.
                const double t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0, 1.0) : 0;
                const double ex = px - t * dx, ey = py - t * dy;
                Cover(i, j, CoverageOf(h - std::sqrt(ex * ex + ey * ey)));
            }
        }
    };
    double x = points[0].x * sx, y = points[0].y * sy;
    if (n == 1) piece(x, y, x, y);
    for (std::size_t k = 1; k < n; ++k) {
        const double x2 = points[k].x * sx, y2 = points[k].y * sy;
        piece(x, y, x2, y2);
        x = x2, y = y2;
    }
    Finish(canvas, pixel);
}

void SmoothStroker::Ring(const Canvas& canvas, std::uint32_t pixel, double cx, double cy, double rx,
                         double ry, double width) {
    if (!Finite(cx, cy) || !Finite(rx, ry) || canvas.width <= canvas.left ||
        canvas.height <= canvas.top)
        return;
    rx = std::abs(rx), ry = std::abs(ry);
    Begin(canvas);
    const double h = width / 2, reach = h + 1;
    const double ox = rx + reach, oy = ry + reach;  // beyond this ellipse nothing is covered
    const double ix = rx - reach, iy = ry - reach;  // nor within this one
    const int j0 = Clamp(std::floor(cy - oy), canvas.top, canvas.height);
    const int j1 = Clamp(std::ceil(cy + oy) + 1, canvas.top, canvas.height);
    const auto span = [&](int j, int i0, int i1) {
        const double py = j + 0.5 - cy;
        for (int i = std::max(i0, canvas.left); i < std::min(i1, canvas.width); ++i) {
            const double px = i + 0.5 - cx;
            double d;
            if (rx == ry) {
                d = std::abs(std::sqrt(px * px + py * py) - rx);
            } else if (rx > 0 && ry > 0) {
                // The distance to the curve to first order: the level's value over its slope.
                const double qx = px / rx, qy = py / ry;
                const double q = std::sqrt(qx * qx + qy * qy);
                const double gx = px / (rx * rx), gy = py / (ry * ry);
                const double slope = std::sqrt(gx * gx + gy * gy);
                // With rx = 10, ry = 5 and an offset of (12, 0), q is 1.2 and slope 0.12, so d =
                // 2. At the exact centre both are 0, and the shorter radius is the distance.
                d = q > 0 && slope > 0 ? std::abs(q - 1) * q / slope : std::min(rx, ry);
            } else {
                // One radius is zero here, so the ellipse is flattened to a segment along the
                // other axis.
                d = rx > 0 ? std::abs(py) + std::max(0.0, std::abs(px) - rx)
                           : std::abs(px) + std::max(0.0, std::abs(py) - ry);
            }
            Cover(i, j, CoverageOf(h - d));
        }
    };
    for (int j = j0; j < j1; ++j) {
        const double py = j + 0.5 - cy;
        const double fo = 1 - (py / oy) * (py / oy);
        if (fo < 0) continue;
        const double so = ox * std::sqrt(fo);
        const int a0 = Clamp(std::floor(cx - so), canvas.left, canvas.width);
        const int a1 = Clamp(std::ceil(cx + so) + 1, canvas.left, canvas.width);
        double si = -1;
        // Both inner radii must be positive, since squaring would hide a negative one and cut a
        // false hole in a thick ring.
        if (ix > 0 && iy > 0 && std::abs(py) < iy) si = ix * std::sqrt(1 - (py / iy) * (py / iy));
        if (si <= 1) {
            span(j, a0, a1);
            continue;
        }
        // Two spans: left and right of the hole the ring leaves.
        const int b0 = Clamp(std::ceil(cx - si), canvas.left, canvas.width);
        // Rounding inward skips only pixels whose centres lie in the hole: cx = 50 and si = 20.3
        // skip 30 to 69.
        const int b1 = Clamp(std::floor(cx + si), canvas.left, canvas.width);
        span(j, a0, std::max(a0, b0));
        span(j, std::min(a1, std::max(b1, b0)), a1);
    }
    Finish(canvas, pixel);
}

}  // namespace horodisk::raster
