/*
 * Scales the unit disk to the drawing surface and converts its points between Cartesian and
 * hyperbolic polar form.
 */
#include "geometry/coordinates.h"

#include <cmath>

#include "platform/portable_math.h"
#include "platform/types.h"

namespace horodisk {

DrawConstants ComputeDrawConstants(double scaleHeight, double dialogWidth) {
    DrawConstants dc;
    dc.DiskRadius = scaleHeight / 2 - 2.5;
    dc.DiskLeft = dialogWidth + 3;
    dc.ArcStep = 0.4 / dc.DiskRadius;
    return dc;
}

Polar ConvertToPolor(double X, double Y) {
    Polar p;
    const double r = std::sqrt(X * X + Y * Y);
    // At r = 0.5 this is |ln(0.5 / 1.5)| = ln 3, about 1.0986; ConvertPolorToXY turns that back
    // into 0.5.
    p.dist = r < 1 ? std::fabs(pmath::log((1 - r) / (1 + r))) : -1;
    if (X == 0) {
        p.angle = Y >= 0 ? kPi / 2 : 3 * kPi / 2;
    } else {
        p.angle = pmath::atan(Y / X);
        // atan covers only the right half-plane: (-1, -1) gives pi/4, moved here to 5pi/4.
        if (X < 0) p.angle = kPi + p.angle;
        if (p.angle < 0) p.angle = 2 * kPi + p.angle;
    }
    return p;
}

XY ConvertPolorToXY(double dist, double angle) {
    const double r = std::fabs((1 - pmath::exp(dist)) / (1 + pmath::exp(dist)));
    return {r * pmath::cos(angle), r * pmath::sin(angle)};
}

}  // namespace horodisk
