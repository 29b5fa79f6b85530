/*
 * Checks that the live and free lists together cover every usable slot once, that labels match
 * their slots and that live objects refer to live points. The result lists the breaches found, and
 * is empty when there are none.
 */
#include "table_invariants.h"

#include <array>
#include <sstream>

namespace horodisk::test {

namespace {
// Marks each slot reached: 1 for live, 2 for free, 0 for not reached. The live and free walks
// share one array, so a slot on both lists shows up as a revisit. A chain 1, 2, 1 stops at the
// second 1.
template <class Links>
void Walk(const char* name, Slot head, const Links& next, std::array<int, 202>& seen, int mark,
          std::ostringstream& err) {
    int steps = 0;
    for (Slot i = head; i != kNone; i = next[i]) {
        if (i < 1 || i > SketchTables::kUsable) {
            err << name << " reaches slot " << i << "; ";
            return;
        }
        if (seen[i] != 0) {
            err << name << " revisits slot " << i << "; ";
            return;
        }
        seen[i] = mark;
        if (++steps > 200) return;
    }
}
}  // namespace

std::string CheckTableInvariants(const SketchTables& t) {
    std::ostringstream err;
    std::array<int, 202> points{}, objects{};
    Walk("live points", t.FirstPoint, t.NextPoint, points, 1, err);
    Walk("free points", t.FreePoint, t.NextPoint, points, 2, err);
    Walk("live objects", t.FirstObject, t.NextObject, objects, 1, err);
    Walk("free objects", t.FreeObject, t.NextObject, objects, 2, err);
    for (int i = 1; i <= SketchTables::kUsable; ++i) {
        // A walk that stopped early leaves the slots behind the break unmarked, so one bad link
        // can add many of these messages.
        if (points[i] == 0) err << "point slot " << i << " on no list; ";
        if (objects[i] == 0) err << "object slot " << i << " on no list; ";
    }
    for (int i = 1; i <= SketchTables::kSlots; ++i)
        if (t.PointLabel[i] != SketchTables::LabelOf(i)) err << "label of slot " << i << "; ";
    // Bounded, so that a cycle the walks above reported cannot hang this one.
    int steps = 0;
    for (Slot i = t.FirstObject; i != kNone && i >= 1 && i <= 199 && steps < 200;
         i = t.NextObject[i], ++steps) {
        for (Slot p : {t.ObjP1[i], t.ObjP2[i]})
            if (p < 1 || p > 200 || points[p] != 1)
                err << "object " << i << " refers to point " << p << " that is not live; ";
        if (objects[i] != 1) break;
    }
    return err.str();
}

}  // namespace horodisk::test
