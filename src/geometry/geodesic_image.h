#pragma once
#include "geometry/carrier.h"

namespace horodisk {

struct Isometry;

// The geodesic with ideal endpoints a and b (unit vectors): its orthogonal circle, or the
// diameter once that circle's radius passes kMaxGeodesicRadius. A diameter's direction, which
// says on which side its stand-in's centre lies, is taken on the side of `like`'s centre.
Carrier GeodesicThrough(XY a, XY b, const Carrier& like);

// The image under f of the geodesic c, oriented as `like` (see GeodesicThrough).
Carrier MovedGeodesic(const Isometry& f, const Carrier& c, const Carrier& like);

// How far apart two geodesics are: the larger distance between their ideal endpoints, paired
// the nearer way.
double GeodesicGap(const Carrier& a, const Carrier& b);

}  // namespace horodisk
