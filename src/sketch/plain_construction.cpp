/*
 * Derives a construction from a sketch's tables alone: live points and then live objects are
 * gathered through callbacks and walked in reverse, and each accepted entry gets one recipe, keyed
 * by its table and slot.
 */
#include "sketch/plain_construction.h"

#include <vector>

#include "sketch/tables.h"

namespace horodisk {

Construction PlainConstruction(const SketchTables& t) {
    std::vector<Slot> points, objects;
    t.ForEachPoint([&](Slot s) { points.push_back(s); });
    t.ForEachObject([&](Slot s) { objects.push_back(s); });
    Construction c;
    // The live lists are newest first; the recipes go oldest first.
    for (auto it = points.rbegin(); it != points.rend(); ++it) {
        const XY p = t.PointAt(*it);
        // The test is strict: (0.6, 0) gives 0.36 and gets a recipe, (1, 0) gives exactly 1 and
        // gets none, and a NaN coordinate fails it too.
        if (p.x * p.x + p.y * p.y < 1) c.Set({Table::Point, *it}, Recipe::Free(p.x, p.y));
    }
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        const Slot s = *it;
        switch (t.ObjKind[s]) {
            case ObjectKind::Segment:
                c.Set({Table::Object, s}, Recipe::Segment(t.ObjP1[s], t.ObjP2[s]));
                break;
            case ObjectKind::InfiniteLine:
                c.Set({Table::Object, s}, Recipe::InfiniteLine(t.ObjP1[s], t.ObjP2[s]));
                break;
            case ObjectKind::Circle:
                c.Set({Table::Object, s}, Recipe::Circle(t.ObjP1[s], t.ObjP2[s]));
                break;
            default:
                break;
        }
    }
    return c;
}

}  // namespace horodisk
