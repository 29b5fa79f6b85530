#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/types.h"

namespace horodisk::raster {

// A 32-bit pixel buffer owned by someone else: `stride` pixels from one row to the next.
struct Canvas {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    std::ptrdiff_t stride = 0;

    std::uint32_t* Row(int y) const { return pixels + y * stride; }
    bool Contains(std::int64_t x, std::int64_t y) const {
        return x >= 0 && y >= 0 && x < width && y < height;
    }
};

// An opaque pixel as 0xAARRGGBB in one 32-bit word (Qt's ARGB32 and its premultiplied
// form alike, and the browser's canvas after a byte swap).
constexpr std::uint32_t OpaquePixel(Color c) {
    return 0xFF000000u | (static_cast<std::uint32_t>(RedOf(c)) << 16) |
           (static_cast<std::uint32_t>(GreenOf(c)) << 8) | static_cast<std::uint32_t>(BlueOf(c));
}

// Fills the part of the rectangle [x0, x1) x [y0, y1) that lies on the canvas.
void FillRect(const Canvas& canvas, std::int64_t x0, std::int64_t y0, std::int64_t x1,
              std::int64_t y1, std::uint32_t pixel);
inline void Fill(const Canvas& canvas, std::uint32_t pixel) {
    FillRect(canvas, 0, 0, canvas.width, canvas.height, pixel);
}

}  // namespace horodisk::raster
