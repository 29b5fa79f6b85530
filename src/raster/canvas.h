#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/types.h"

namespace horodisk::raster {

// A 32-bit pixel buffer owned by someone else: `stride` pixels from one row to the next.
// Drawing changes only the pixels of [left, width) x [top, height): the whole buffer, or
// a rectangle of it that is being repaired (Clipped).
struct Canvas {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    std::ptrdiff_t stride = 0;
    int left = 0;
    int top = 0;

    std::uint32_t* Row(int y) const { return pixels + y * stride; }
    bool Contains(std::int64_t x, std::int64_t y) const {
        return x >= left && y >= top && x < width && y < height;
    }
    // The same pixels, with drawing confined to [x0, x1) x [y0, y1) of what is allowed now.
    Canvas Clipped(int x0, int y0, int x1, int y1) const {
        Canvas c = *this;
        c.left = x0 > left ? x0 : left;
        c.top = y0 > top ? y0 : top;
        c.width = x1 < width ? x1 : width;
        c.height = y1 < height ? y1 : height;
        if (c.width < c.left) c.width = c.left;
        if (c.height < c.top) c.height = c.top;
        return c;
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
    FillRect(canvas, canvas.left, canvas.top, canvas.width, canvas.height, pixel);
}

}  // namespace horodisk::raster
