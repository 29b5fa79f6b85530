#pragma once
#include <string>

#include "geometry/coordinates.h"
#include "platform/types.h"

namespace horodisk {
class Engine;
}

namespace horodisk::bench {

// Fills the engine's tables to the brim through its own entry points: 199 labelled points
// spread over the disk and 199 infinite lines through pairs of them, each an arc from
// boundary to boundary. False when the tables did not take them all.
bool BuildFullSketch(Engine& engine);

// A model point farther than the hover reach from every point of the sketch, on no object,
// so that the mouse there picks nothing.
XY EmptySpot(Engine& engine);

// Where a hover move goes, in surface millimetres: onto the newest point of the sketch (which
// marks it) and onto an empty spot (which lets it go).
struct HoverSpots {
    Slot point = kNone;
    double pointX = 0, pointY = 0, emptyX = 0, emptyY = 0;
};
HoverSpots FindHoverSpots(Engine& engine);

// Into a fresh engine, through its menus and the mouse as a user would: point A and, built on
// it through Draw Line Segment (One Endpoint + Length), 198 points at given lengths from it
// with their segments, and a circle about it: 199 points, 199 objects, each one recomputed
// when A moves. Where the drag of A goes, in surface millimetres; error says what went wrong.
struct DragSketch {
    Slot point = kNone;
    double ax = 0, ay = 0, bx = 0, by = 0;  // A, and the place the drag goes to and back
    std::string error;
};
DragSketch BuildDragSketch(Engine& engine);

}  // namespace horodisk::bench
