#pragma once
#include <algorithm>

#include "raster/canvas.h"

namespace horodisk::raster {

// What a picture's drawing has painted since it was last shown, in device pixels: the union
// of the boxes the strokes and texts touched, [x0, x1) x [y0, y1).
struct DirtyBox {
    bool empty = true;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    // Adds a box, kept to the pixels `canvas` lets drawing change (the whole picture, or the
    // rectangle being repaired): nothing outside them changed.
    void Add(const Canvas& canvas, double ax0, double ay0, double ax1, double ay1) {
        ax0 = std::max<double>(ax0, canvas.left);
        ay0 = std::max<double>(ay0, canvas.top);
        ax1 = std::min<double>(ax1, canvas.width);
        ay1 = std::min<double>(ay1, canvas.height);
        if (ax1 <= ax0 || ay1 <= ay0) return;
        if (empty) {
            empty = false;
            x0 = ax0, y0 = ay0, x1 = ax1, y1 = ay1;
            return;
        }
        x0 = std::min(x0, ax0);
        y0 = std::min(y0, ay0);
        x1 = std::max(x1, ax1);
        y1 = std::max(y1, ay1);
    }
    // The whole of a picture of this size is pending: no further stroke can add to it.
    bool Covers(int width, int height) const {
        return !empty && x0 <= 0 && y0 <= 0 && x1 >= width && y1 >= height;
    }
    void Clear() { empty = true; }
};

}  // namespace horodisk::raster
