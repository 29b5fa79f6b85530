/*
 * Converts between the two forms of a geodesic and prefers the one kept in a recipe over the
 * circle in the tables.
 */
#include "sketch/line_carrier.h"

#include "sketch/construction.h"
#include "sketch/recipe.h"
#include "sketch/tables.h"

namespace horodisk {

Carrier CarrierOf(const TrueGeodesic& g) {
    return g.diameter ? DiameterCarrier({g.x, g.y}) : OrthogonalCarrier(g.x, g.y, g.r);
}

TrueGeodesic TrueGeodesicOf(const Carrier& c) {
    // A diameter keeps its direction in x and y, with r 0.
    if (c.diameter) return {true, c.dir.x, c.dir.y, 0};
    return {false, c.xo, c.yo, c.rr};
}

Carrier LineCarrier(Slot s, const SketchTables& tables, const Construction& construction) {
    const Recipe* r = construction.Find({Table::Object, s});
    if (r && r->geodesic) return CarrierOf(*r->geodesic);
    return tables.CarrierOf(s);
}

}  // namespace horodisk
