#pragma once
#include "geometry/coordinates.h"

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

}  // namespace horodisk::bench
