#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "raster/canvas.h"
#include "raster/dirty_box.h"
#include "raster/thin_line.h"
#include "raster/wide_line.h"

namespace horodisk::raster {

// A stroke of a picture: the polyline through n points in any units, scaled by (sx, sy) to
// device pixels, `width` pixels wide, with the box it touched added to `dirty`. A picture of
// width x height pixels that is wholly pending already (a full redraw) skips the bounds,
// which would change nothing.
template <class P>
void StrokePolyline(const Canvas& canvas, std::uint32_t pixel, const P* points, std::size_t n,
                    double sx, double sy, int width, DirtyBox& dirty, int pictureWidth,
                    int pictureHeight) {
    if (n == 0) return;
    if (width == 1)
        ThinPolyline(canvas, pixel, points, n, sx, sy);
    else
        WidePolyline(canvas, pixel, points, n, sx, sy, width);
    if (dirty.Covers(pictureWidth, pictureHeight)) return;
    auto x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
    for (std::size_t i = 1; i < n; ++i) {
        x0 = std::min(x0, points[i].x), x1 = std::max(x1, points[i].x);
        y0 = std::min(y0, points[i].y), y1 = std::max(y1, points[i].y);
    }
    dirty.Add(canvas, x0 * sx - width, y0 * sy - width, x1 * sx + width, y1 * sy + width);
}

}  // namespace horodisk::raster
