#include "sketch/tables.h"

#include <cmath>

namespace horodisk {

std::array<char, 2> SketchTables::LabelOf(int n) {
    if (n <= 26) return {static_cast<char>('A' + n - 1), ' '};
    if (n <= 52) return {static_cast<char>('a' + n - 27), ' '};
    // From slot 53 on: A2..Z2, A3..Z3, ... in rows of 26.
    const int row = (n - 53) / 26;
    const int letter = (n - 53) % 26;
    return {static_cast<char>('A' + letter), static_cast<char>('2' + row)};
}

void SketchTables::Reset() {
    for (int n = 1; n <= kSlots; ++n) {
        NextPoint[n] = static_cast<Slot>(n + 1);
        NextObject[n] = static_cast<Slot>(n + 1);
        PointLabel[n] = LabelOf(n);
    }
    FirstPoint = kNone;
    FreePoint = 1;
    NextPoint[kUsable] = kNone;
    FirstObject = kNone;
    FreeObject = 1;
    NextObject[kUsable] = kNone;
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
    if (FreePoint == kNone) return kNone;
    const Slot s = FreePoint;
    PointX[s] = x;
    PointY[s] = y;
    FreePoint = NextPoint[s];
    NextPoint[s] = FirstPoint;
    FirstPoint = s;
    return s;
}

bool SketchTables::HasEqualObject(Slot p1, Slot p2, ObjectKind kind) const {
    for (Slot i = FirstObject; i != kNone; i = NextObject[i]) {
        if (ObjKind[i] != kind) continue;
        if (kind == ObjectKind::Circle) {
            if (ObjP1[i] == p1 && ObjP2[i] == p2) return true;
        } else if ((ObjP1[i] == p1 && ObjP2[i] == p2) || (ObjP1[i] == p2 && ObjP2[i] == p1)) {
            return true;
        }
    }
    return false;
}

bool SketchTables::SaveObject(Slot p1, Slot p2, double rr, double xo, double yo, double alpha,
                              double beta, double length, ObjectKind kind) {
    if (FreeObject == kNone) return false;
    if (HasEqualObject(p1, p2, kind)) return false;
    const Slot s = FreeObject;
    ObjP1[s] = p1;
    ObjP2[s] = p2;
    ObjRR[s] = rr;
    ObjXo[s] = xo;
    ObjYo[s] = yo;
    ObjAlpha[s] = alpha;
    ObjBeta[s] = beta;
    ObjLength[s] = length;
    ObjKind[s] = kind;
    FreeObject = NextObject[s];
    NextObject[s] = FirstObject;
    FirstObject = s;
    return true;
}

namespace {
template <class Links>
void Unlink(Slot& head, Links& next, Slot s) {
    if (head == s) {
        head = next[s];
        return;
    }
    // The walk runs to the end of the list, recording the predecessor.
    Slot pred = kNone;
    for (Slot i = head; i != kNone; i = next[i])
        if (next[i] == s) pred = i;
    if (pred != kNone) next[pred] = next[s];
}
}  // namespace

void SketchTables::UnlinkPoint(Slot s) {
    Unlink(FirstPoint, NextPoint, s);
}
void SketchTables::UnlinkObject(Slot s) {
    Unlink(FirstObject, NextObject, s);
}

void SketchTables::PushFreePoint(Slot s) {
    NextPoint[s] = FreePoint;
    FreePoint = s;
}
void SketchTables::PushFreeObject(Slot s) {
    NextObject[s] = FreeObject;
    FreeObject = s;
}

Slot SketchTables::PopPoint() {
    const Slot s = FreePoint;
    if (s == kNone) return kNone;
    FreePoint = NextPoint[s];
    NextPoint[s] = FirstPoint;
    FirstPoint = s;
    return s;
}
Slot SketchTables::PopObject() {
    const Slot s = FreeObject;
    if (s == kNone) return kNone;
    FreeObject = NextObject[s];
    NextObject[s] = FirstObject;
    FirstObject = s;
    return s;
}

bool SketchTables::IsLivePoint(Slot s) const {
    for (Slot i = FirstPoint; i != kNone; i = NextPoint[i])
        if (i == s) return true;
    return false;
}
bool SketchTables::IsFreePoint(Slot s) const {
    for (Slot i = FreePoint; i != kNone; i = NextPoint[i])
        if (i == s) return true;
    return false;
}
bool SketchTables::IsFreeObject(Slot s) const {
    for (Slot i = FreeObject; i != kNone; i = NextObject[i])
        if (i == s) return true;
    return false;
}
int SketchTables::CountPoints() const {
    int n = 0;
    ForEachPoint([&](Slot) { ++n; });
    return n;
}
int SketchTables::CountObjects() const {
    int n = 0;
    ForEachObject([&](Slot) { ++n; });
    return n;
}

}  // namespace horodisk
