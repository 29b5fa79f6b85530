#pragma once
#include "geometry/moebius.h"
#include "platform/types.h"
#include "sketch/construction.h"
#include "sketch/tables.h"

namespace horodisk {

// Move the Plane while the button is down, and Bring Point to Centre while its point
// travels: the sketch as it was when the motion began, which every frame maps afresh (so
// frames do not pile up rounding), and where the motion stands.
struct PlaneState {
    bool held = false;      // Move the Plane: the button is down in the disk
    bool rotate = false;    // with Shift or the right button: about the centre
    XY pressed;             // where the button went down (model coordinates)
    Slot centring = kNone;  // Bring Point to Centre: the point on its way
    double startMs = -1;    // the animation's first frame, host milliseconds
    bool hasMoved = false;
    SketchTables tables;
    Construction recipes;
};

// The whole sketch moved by one isometry: every free point (typed ones become free where
// they land), every click a length was drawn towards, and the recipes rebuild the rest.
// False, leaving `tables` and `recipes` as they were, when a point would leave PlotXY's
// limit, a recipe fails or two points would merge, or an object has no recipe to rebuild
// it. `fixed`, when given, is put exactly at `fixedAt` (the centred point's own place).
bool MoveWholePlane(const SketchTables& fromTables, const Construction& fromRecipes,
                    const Isometry& f, SketchTables& tables, Construction& recipes,
                    Slot fixed = kNone, XY fixedAt = {});

}  // namespace horodisk
