#pragma once
#include <optional>
#include <span>

#include "geometry/coordinates.h"
#include "platform/types.h"
#include "sketch/construction.h"
#include "sketch/stored_object.h"

namespace horodisk {

struct SketchTables;

// PlotXY's rules for a new point at (x, y): nullopt beyond its limit; otherwise the place
// it stores, never exactly the centre.
std::optional<XY> PlotPlace(double x, double y);

// Where a point's recipe puts it over the tables as they are, with PlotXY's rules; nullopt
// when the recipe has no point there (objects that do not meet, a place beyond the limit,
// a typed value out of range, a perpendicular that no longer stands as it was built).
// Lines are taken on their true geodesics where `construction` keeps them.
std::optional<XY> PlacePoint(const Recipe& recipe, const SketchTables& tables,
                             const Construction& construction);
// The object a recipe makes in slot s over the tables as they are; nullopt as above.
std::optional<StoredObject> BuildObject(Slot s, const Recipe& recipe, const SketchTables& tables,
                                        const Construction& construction);

// Runs the recipes of `order` (construction order) over `tables`, each point and object
// taking its new value at once, so that those after it are built on it. False, leaving the
// tables part-way, when a recipe fails or a point of `moved` (the points that may have
// moved) comes within PlotXY's merge distance of another point: a sketch built afresh
// would have made another construction there.
bool RunRecipes(SketchTables& tables, const Construction& construction,
                std::span<const SlotRef> order, std::span<const Slot> moved);

}  // namespace horodisk
