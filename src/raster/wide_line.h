#pragma once
#include <cstddef>
#include <cstdint>

#include "raster/canvas.h"

namespace horodisk::raster {

// A stroke of `width` device pixels with round ends and joins: every pixel whose centre
// lies within width / 2 of the path. Clipping is exact (only what lies on the canvas
// is visited); pieces with a non-finite end are left out.
class WideStroker {
  public:
    WideStroker(const Canvas& canvas, std::uint32_t pixel, double width)
        : canvas_(canvas), pixel_(pixel), half_(width / 2) {}
    void Line(double x1, double y1, double x2, double y2);

  private:
    Canvas canvas_;
    std::uint32_t pixel_;
    double half_;
};

template <class P>
void WidePolyline(const Canvas& canvas, std::uint32_t pixel, const P* points, std::size_t n,
                  double sx, double sy, double width) {
    if (n == 0) return;
    WideStroker s(canvas, pixel, width);
    double x = points[0].x * sx, y = points[0].y * sy;
    if (n == 1) s.Line(x, y, x, y);
    for (std::size_t i = 1; i < n; ++i) {
        const double x2 = points[i].x * sx, y2 = points[i].y * sy;
        s.Line(x, y, x2, y2);
        x = x2;
        y = y2;
    }
}

}  // namespace horodisk::raster
