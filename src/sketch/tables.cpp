/*
 * Fills and searches the point and object tables, whose columns share one slot index. A new entry
 * takes its slot from the free stack first and then writes its columns; SaveObject looks for an
 * equal live object before it takes anything.
 */
#include "sketch/tables.h"

#include <cmath>

namespace horodisk {

// Expects n from 1. Slot 200 gives row 5 and letter 17, so "R7"; the digit stays a single
// character over the whole table.
std::array<char, 2> SketchTables::LabelOf(int n) {
    if (n <= 26) return {static_cast<char>('A' + n - 1), ' '};
    if (n <= 52) return {static_cast<char>('a' + n - 27), ' '};
    // From slot 53 on: A2..Z2, A3..Z3, ... in rows of 26.
    const int row = (n - 53) / 26;
    const int letter = (n - 53) % 26;
    return {static_cast<char>('A' + letter), static_cast<char>('2' + row)};
}

void SketchTables::Reset() {
    for (int n = 1; n <= kSlots; ++n) PointLabel[n] = LabelOf(n);
    Points().Reset(kUsable);
    Objects().Reset(kUsable);
}

Slot SketchTables::FindPointAt(double x, double y) const {
    Slot found = kNone;
    // No early exit: of several matches the last in list order (the oldest) wins.
    ForEachPoint([&](Slot i) {
        if (std::fabs(x - PointX[i]) < 0.0005 && std::fabs(y - PointY[i]) < 0.0005) found = i;
    });
    return found;
}

Slot SketchTables::AppendPoint(double x, double y) {
    const Slot s = Points().Take();
    if (s == kNone) return kNone;
    PointX[s] = x;
    PointY[s] = y;
    return s;
}

bool SketchTables::HasEqualObject(Slot p1, Slot p2, ObjectKind kind) const {
    for (Slot i = FirstObject; i != kNone; i = NextObject[i]) {
        if (ObjKind[i] != kind) continue;
        // A circle's points have different roles, centre and through, so their order counts; a
        // line from A to B equals one from B to A.
        if (kind == ObjectKind::Circle) {
            if (ObjP1[i] == p1 && ObjP2[i] == p2) return true;
        } else if ((ObjP1[i] == p1 && ObjP2[i] == p2) || (ObjP1[i] == p2 && ObjP2[i] == p1)) {
            return true;
        }
    }
    return false;
}

bool SketchTables::SaveObject(const StoredObject& o) {
    // Both refusals come before Take, so a refused object leaves list, stack and columns as they
    // were.
    if (FreeObject == kNone) return false;
    if (HasEqualObject(o.p1, o.p2, o.kind)) return false;
    const Slot s = Objects().Take();
    ObjP1[s] = o.p1;
    ObjP2[s] = o.p2;
    ObjRR[s] = o.rr;
    ObjXo[s] = o.xo;
    ObjYo[s] = o.yo;
    ObjAlpha[s] = o.alpha;
    ObjBeta[s] = o.beta;
    ObjLength[s] = o.length;
    ObjKind[s] = o.kind;
    return true;
}

}  // namespace horodisk
