#pragma once
#include <functional>

#include "platform/types.h"
#include "view/presentation.h"

namespace horodisk {

class Surface;
struct BoxMm;
struct DrawConstants;
struct SketchTables;

// The one walk over the sketch that the screen, the printer and exported pictures share:
// it decides what is drawn and in which order (the boundary, the objects, then the
// points with their labels); the target decides colours, widths and units.
struct WalkStyle {
    Color boundary = 0;
    std::function<Color(double length)> objectColor;
    bool points = true;
    Color pointColor = 0;
    bool labels = true;
    MarkSizes sizes;  // of point marks and labels
};

// Draws the whole sketch, or with a clip box what of it reaches the box (a repair of the
// picture); false as soon as the surface reports a failure.
bool DrawSketch(Surface& surface, const DrawConstants& dc, const SketchTables& tables,
                const WalkStyle& style, const BoxMm* clip = nullptr);

// The pieces of the walk, for the marks and incremental drawing that reuse them.
void DrawBoundary(Surface& surface, const DrawConstants& dc);
// An object's own stroke (full circle or arc) in the surface's colour and width; with a
// clip box, an arc may leave out what lies far from it.
void DrawObjectStroke(Surface& surface, const DrawConstants& dc, const SketchTables& tables,
                      Slot object, const BoxMm* clip = nullptr);
// A point's mark: its small circle.
void DrawPointMark(Surface& surface, const DrawConstants& dc, const SketchTables& tables,
                   Slot point, const MarkSizes& sizes = {});
void DrawLabel(Surface& surface, const DrawConstants& dc, const SketchTables& tables, Slot point,
               const MarkSizes& sizes = {});

}  // namespace horodisk
