#pragma once
#include <algorithm>

#include "platform/types.h"
#include "view/presentation.h"

namespace horodisk {

struct DrawConstants;
struct SketchTables;

// A rectangle of the surface in millimetres; empty until something is added.
struct BoxMm {
    double x0 = 1, y0 = 1, x1 = 0, y1 = 0;

    bool Empty() const { return x1 < x0 || y1 < y0; }
    double Width() const { return x1 - x0; }
    double Height() const { return y1 - y0; }
    void Add(double x, double y) {
        if (Empty()) {
            x0 = x1 = x;
            y0 = y1 = y;
            return;
        }
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
    void Add(const BoxMm& b) {
        if (b.Empty()) return;
        Add(b.x0, b.y0);
        Add(b.x1, b.y1);
    }
    BoxMm Grown(double m) const { return Empty() ? *this : BoxMm{x0 - m, y0 - m, x1 + m, y1 + m}; }
    bool Intersects(const BoxMm& b) const {
        return !Empty() && !b.Empty() && x0 <= b.x1 && b.x0 <= x1 && y0 <= b.y1 && b.y0 <= y1;
    }
};

// What each stroke can touch on the surface, wide marks and bold labels included.
// `sizes` are the marks' and labels' (the presentation view's are larger).
BoxMm BoundaryBox(const DrawConstants& dc, const MarkSizes& sizes = {});
BoxMm ObjectBox(const DrawConstants& dc, const SketchTables& tables, Slot object,
                const MarkSizes& sizes = {});
BoxMm ArcBox(const DrawConstants& dc, double xo, double yo, double rr, double alpha, double beta,
             const MarkSizes& sizes = {});
BoxMm CircleBox(const DrawConstants& dc, double xo, double yo, double rr,
                const MarkSizes& sizes = {});
BoxMm PointBox(const DrawConstants& dc, const SketchTables& tables, Slot point,
               const MarkSizes& sizes = {});  // with label

}  // namespace horodisk
