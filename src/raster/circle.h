#pragma once
#include <cstdint>

#include "raster/canvas.h"

namespace horodisk::raster {

// The outline of the ellipse with centre (cx, cy) and radii rx, ry, in device pixels.
// One pixel wide: four cubic curves flattened into pieces as Qt's painter flattens them,
// drawn as one joined stroke. Wider: every pixel whose centre lies within width / 2 of
// the ellipse's curve (a ring, for a circle).
void StrokeEllipse(const Canvas& canvas, std::uint32_t pixel, double cx, double cy, double rx,
                   double ry, double width);

}  // namespace horodisk::raster
