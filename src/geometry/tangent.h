#pragma once
#include "geometry/coordinates.h"

namespace horodisk {

struct Tangents {
    double theta_1 = 0;  // direction at P towards Q
    double theta_2 = 0;  // direction at Q towards P
};

double FindTangentAtPoint(double X, double Y, double x1, double y1, double xo, double yo);
// The directions of the arc construction where they agree with the exact directions of the
// geodesic to within kDirectionAgreement radians, the exact ones elsewhere: on diameters
// (the stand-in tilts by up to 0.0005), huge nearly straight circles and tangents that the
// arc construction snaps to vertical.
Tangents FindTangentsAtEndpoints(XY p, XY q);
// Two offsets of the old pi (4.1e-10 each) and rounding.
inline constexpr double kDirectionAgreement = 1e-9;

// The angle between two directions in degrees, folded into 0..180.
double AngleBetween(double theta, double phi);

}  // namespace horodisk
