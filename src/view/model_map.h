#pragma once
#include <cstdint>

#include "geometry/coordinates.h"

namespace horodisk {

// The models the View menu shows the sketch in. The tables always stay in the Poincaré disk;
// the others are its images under these maps.
enum class Model : std::uint8_t { Poincare, Klein, HalfPlane };

// Klein: k = 2z / (1 + |z|^2), and back z = k / (1 + sqrt(1 - |k|^2)).
XY KleinFromDisk(XY z);
XY DiskFromKlein(XY k);

// The upper half-plane by the Cayley map w = i (1 + z) / (1 - z): the disk's centre goes to
// i, its boundary to the real axis (the bottom of the view) and the ideal point 1 to
// infinity. Back: z = (w - i) / (w + i).
XY HalfPlaneFromDisk(XY z);
XY DiskFromHalfPlane(XY w);

XY ModelFromDisk(Model model, XY z);
XY DiskFromModel(Model model, XY m);

}  // namespace horodisk
