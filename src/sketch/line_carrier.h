#pragma once
#include "geometry/carrier.h"
#include "platform/types.h"

namespace horodisk {

class Construction;
struct SketchTables;
struct TrueGeodesic;

// The carrier of a kept true geodesic, and the true geodesic of a carrier.
Carrier CarrierOf(const TrueGeodesic& g);
TrueGeodesic TrueGeodesicOf(const Carrier& c);

// The carrier what is built on object s stands on: its recipe's true geodesic where it has
// one, else the circle stored with it.
Carrier LineCarrier(Slot s, const SketchTables& tables, const Construction& construction);

}  // namespace horodisk
