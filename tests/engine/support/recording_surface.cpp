/*
 * Turns each drawing call into a Call holding the colour, width and boldness of that moment.
 * Record files it under repairCalls between BeginRepair and EndRepair, otherwise under calls.
 */
#include "support/recording_surface.h"

namespace horodisk::test {

void RecordingSurface::Clear() {
    Record({Op::Clear, back, width, bold, {}, 0, {}});
}

void RecordingSurface::PSet(float x, float y) {
    Record({Op::PSet, fore, width, bold, {{x, y}}, 0, {}});
    current = {x, y};
}

void RecordingSurface::LineTo(float x, float y) {
    // Both ends are stored, since the start depends on the calls before.
    Record({Op::LineTo, fore, width, bold, {current, {x, y}}, 0, {}});
    current = {x, y};
}

void RecordingSurface::Polyline(const PointF* points, std::size_t count) {
    // An empty polyline leaves no record and keeps the position; points[count - 1] needs at least
    // one point.
    if (count == 0) return;
    Record({Op::Polyline, fore, width, bold, {points, points + count}, 0, {}});
    current = points[count - 1];
}

void RecordingSurface::Circle(float cx, float cy, float radius) {
    Record({Op::Circle, fore, width, bold, {{cx, cy}}, radius, {}});
}

void RecordingSurface::Print(std::string_view text) {
    Record({Op::Print, fore, width, bold, {current}, 0, std::string(text)});
}

void RecordingSurface::BeginRepair(float x0, float y0, float x1, float y1) {
    repairs.push_back({x0, y0, x1, y1});
    repairing = true;
}

std::vector<const RecordingSurface::Call*> RecordingSurface::Of(Op op) const {
    std::vector<const Call*> out;
    // The pointers reach into calls, so further recording or Reset can invalidate them.
    for (const Call& c : calls)
        if (c.op == op) out.push_back(&c);
    return out;
}

}  // namespace horodisk::test
