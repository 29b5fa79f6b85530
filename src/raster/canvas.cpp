/*
 * Clips a solid rectangle once, in 64-bit coordinates, then writes row spans without per-pixel
 * tests.
 */
#include "raster/canvas.h"

#include <algorithm>

namespace horodisk::raster {

void FillRect(const Canvas& canvas, std::int64_t x0, std::int64_t y0, std::int64_t x1,
              std::int64_t y1, std::uint32_t pixel) {
    x0 = std::max<std::int64_t>(x0, canvas.left);
    y0 = std::max<std::int64_t>(y0, canvas.top);
    x1 = std::min<std::int64_t>(x1, canvas.width);
    y1 = std::min<std::int64_t>(y1, canvas.height);
    // A reversed x range would break std::fill; an empty y range simply skips the loop.
    if (x0 >= x1) return;
    for (std::int64_t y = y0; y < y1; ++y) {
        std::uint32_t* row = canvas.Row(static_cast<int>(y));
        std::fill(row + x0, row + x1, pixel);
    }
}

}  // namespace horodisk::raster
