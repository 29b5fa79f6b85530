#pragma once
#include "geometry/coordinates.h"

namespace horodisk {

// Intersection points of two Euclidean circles inside the open unit disk: ok of
// them (0, 1 or 2); with ok = 1 the inside point is A. A and B are meaningless when ok = 0.
struct CircleIntersection {
    XY A, B;
    int ok = 0;
};

CircleIntersection FindIntersectPoint(double Nxo, double Nyo, double Nrr, double Uxo, double Uyo,
                                      double Urr);
void SortDoubles(double& X, double& Y);

}  // namespace horodisk
