#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/surface.h"
#include "raster/canvas.h"

namespace horodisk::raster {

// Anti-aliased strokes for the presentation view: a pixel is covered by how far its centre
// lies inside the stroke's edge (clamped to one pixel of soft edge), and blended over what
// is there. A polyline is one shape, its coverage the nearest piece's, so joins are not
// blended twice; and a pixel's value depends only on the stroke, never on the clip, so a
// repair of any box draws the pixels the whole stroke draws. Clipping is exact.
class SmoothStroker {
  public:
    // The polyline through n points (units scaled by sx, sy to device pixels), `width`
    // device pixels wide with round ends and joins; one point is a dot.
    void Polyline(const Canvas& canvas, std::uint32_t pixel, const PointF* points, std::size_t n,
                  double sx, double sy, double width);
    // The outline of the ellipse (cx, cy, rx, ry) in device pixels, `width` pixels wide.
    void Ring(const Canvas& canvas, std::uint32_t pixel, double cx, double cy, double rx, double ry,
              double width);

  private:
    void Begin(const Canvas& canvas);
    void Cover(int x, int y, std::uint8_t a);
    void Finish(const Canvas& canvas, std::uint32_t pixel);

    // Coverage of the canvas's pixels for the stroke being drawn, and the span of each row
    // it touched, so that only those are blended and reset.
    std::vector<std::uint8_t> coverage_;
    std::vector<int> rowLo_, rowHi_;
    int width_ = 0, height_ = 0;
    int top_ = 0, bottom_ = -1;
};

// `over` blended onto `under` by a (0-255), byte by byte: the pixel formats hold the same
// channels in other orders, and opaque pixels stay opaque.
constexpr std::uint32_t Blend(std::uint32_t under, std::uint32_t over, unsigned a) {
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const unsigned u = (under >> shift) & 0xFFu, o = (over >> shift) & 0xFFu;
        out |= static_cast<std::uint32_t>((o * a + u * (255 - a) + 127) / 255) << shift;
    }
    return out;
}

}  // namespace horodisk::raster
