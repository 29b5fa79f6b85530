#pragma once
#include "geometry/coordinates.h"

namespace horodisk {

// What the circle stored with an object (ObjXo, ObjYo, ObjRR) stands for: a Euclidean
// circle (a geodesic's orthogonal circle or a hyperbolic circle), or, for the radius-1000
// stand-in centred 1000 from the disk centre, the diameter it replaces. The stand-in's
// fields stay as they are stored; only the numbers computed from them use the diameter.
struct Carrier {
    bool diameter = false;
    double xo = 0, yo = 0, rr = 0;  // as stored
    XY dir;                         // a diameter's unit direction
};

Carrier CarrierOf(double xo, double yo, double rr);

// A geodesic known exactly rather than read from stored fields: the diameter along the unit
// direction dir (its fields those of the stand-in for it), or the orthogonal circle about
// (xo, yo) of radius rr.
Carrier DiameterCarrier(XY dir);
Carrier OrthogonalCarrier(double xo, double yo, double rr);
// Past this radius a geodesic is held as its diameter: the two differ by less than the
// circle's own rounding near the centre would.
inline constexpr double kMaxGeodesicRadius = 5e7;

// The two ideal endpoints of a geodesic's carrier, on the unit circle.
struct IdealEnds {
    XY a, b;
};
IdealEnds IdealEndsOf(const Carrier& c);

}  // namespace horodisk
