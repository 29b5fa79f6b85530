#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/coordinates.h"
#include "platform/types.h"
#include "sketch/stored_object.h"

namespace horodisk {

struct Perpendicular;
struct Recipe;
struct SketchTables;

// What each tool computes, as functions of its inputs alone. The tools call them when the
// user builds, and the recompute (recompute.cpp) calls them when a dragged point moves
// what was built on it: the same calls on the same inputs give the same bits.

// Points, before PlotXY's rules (the limit, the centre, the merge) apply.
XY MidpointOf(XY P, XY Q);
// The point at `length` from P towards `towards`.
XY LengthAlong(XY P, XY towards, double length);
// The typed length of Draw Line Segment (Specify One Endpoint + Length), nullopt outside
// the tool's range.
std::optional<double> TypedLength(std::string_view text);
// Plot Point (by Coordinates): nullopt outside the tool's range.
std::optional<XY> TypedPoint(std::string_view radius, std::string_view angle);

// A typed text as a recipe keeps it: cut to what the construction holds.
std::string RecipeText(std::string_view typed);

// Objects from their points' positions.
StoredObject SegmentObject(Slot p1, Slot p2, XY P, XY Q);
// A segment whose length is the typed one, not the one between its points.
StoredObject LengthSegmentObject(Slot p1, Slot p2, XY P, XY T, double length);
StoredObject InfiniteLineObject(Slot p1, Slot p2, XY P, XY Q);
// nullopt when the radius is no positive number.
std::optional<StoredObject> CircleObject(Slot centre, Slot through, XY C, XY T);
// From a point off the line: the segment from the point (at P) to the foot as plotted (A).
StoredObject PerpendicularSegment(Slot point, Slot foot, const Perpendicular& perp, XY P, XY A);
// At a point of the line: the whole perpendicular through the foot, with point q on it.
StoredObject PerpendicularLine(Slot foot, Slot q, const Perpendicular& perp);

// The log lines of a measurement (Distance, Angle, Triangle) over the tables as they are.
std::vector<std::string> MeasurementLines(const Recipe& measurement, const SketchTables& tables);

}  // namespace horodisk
