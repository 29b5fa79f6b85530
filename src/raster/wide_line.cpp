/*
 * Sets each canvas pixel whose centre lies nearer to a straight piece than half the stroke's
 * width. Line cuts the piece's box to the canvas, then measures each centre in it against the
 * nearest point of the piece. Pieces share no state: the round ends of neighbours overlap to form
 * the joins.
 */
#include "raster/wide_line.h"

#include <algorithm>
#include <cmath>

namespace horodisk::raster {

void WideStroker::Line(double x1, double y1, double x2, double y2) {
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
        return;
    const double h = half_;
    // Pixels whose centre can be within reach, on the canvas.
    const double left = std::min(x1, x2) - h, right = std::max(x1, x2) + h;
    const double top = std::min(y1, y2) - h, bottom = std::max(y1, y2) + h;
    // Clamped while still a double: converting a value beyond int's range would be undefined.
    const auto clampTo = [](double v, int lo, int hi) {
        return static_cast<int>(std::clamp(v, static_cast<double>(lo), static_cast<double>(hi)));
    };
    const int i0 = clampTo(std::floor(left), canvas_.left, canvas_.width);
    const int i1 = clampTo(std::ceil(right) + 1, canvas_.left, canvas_.width);
    const int j0 = clampTo(std::floor(top), canvas_.top, canvas_.height);
    const int j1 = clampTo(std::ceil(bottom) + 1, canvas_.top, canvas_.height);
    if (i0 >= i1 || j0 >= j1) return;

    const double dx = x2 - x1, dy = y2 - y1;
    // Zero when both ends coincide; t then stays 0 and the piece becomes a round dot.
    const double len2 = dx * dx + dy * dy;
    const double h2 = h * h;
    for (int j = j0; j < j1; ++j) {
        const double py = j + 0.5 - y1;
        std::uint32_t* row = canvas_.Row(j);
        for (int i = i0; i < i1; ++i) {
            const double px = i + 0.5 - x1;
            // The nearest point of the piece, as a fraction of its length.
            double t = len2 > 0 ? (px * dx + py * dy) / len2 : 0;
            t = std::clamp(t, 0.0, 1.0);
            const double ex = px - t * dx, ey = py - t * dy;
            if (ex * ex + ey * ey < h2) row[i] = pixel_;
        }
    }
}

}  // namespace horodisk::raster
