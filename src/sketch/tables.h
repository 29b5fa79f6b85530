#pragma once
#include <array>
#include <string>

#include "geometry/carrier.h"
#include "geometry/coordinates.h"
#include "platform/types.h"

namespace horodisk {

// What an object is; the sketch file stores the character.
enum class ObjectKind : char { None = '\0', Segment = 'L', InfiniteLine = 'I', Circle = 'C' };

// The point and object tables: slots 1..200 (index 0 unused), each on a live list
// (newest first) or a free stack (last in, first out) through its link field.
// Slot 200 is labelled but never handed out.
struct SketchTables {
    static constexpr int kSlots = 200;
    static constexpr int kUsable = 199;
    template <class T>
    using Column = std::array<T, kSlots + 1>;

    Column<double> PointX{}, PointY{};
    Column<Slot> NextPoint{};
    Column<std::array<char, 2>> PointLabel{};

    Column<Slot> ObjP1{}, ObjP2{};
    Column<double> ObjRR{}, ObjXo{}, ObjYo{}, ObjAlpha{}, ObjBeta{}, ObjLength{};
    Column<ObjectKind> ObjKind{};
    Column<Slot> NextObject{};

    Slot FirstPoint = kNone, FreePoint = 1;
    Slot FirstObject = kNone, FreeObject = 1;

    bool operator==(const SketchTables&) const = default;

    // Links 1 -> 2 -> ... -> 199, empty live lists, labels; point and object fields kept.
    void Reset();

    static std::array<char, 2> LabelOf(int slot);
    std::string Label(Slot s) const { return {PointLabel[s][0], PointLabel[s][1]}; }
    XY PointAt(Slot s) const { return {PointX[s], PointY[s]}; }
    // The circle stored with an object, as the geometry reads it.
    Carrier CarrierOf(Slot object) const {
        return horodisk::CarrierOf(ObjXo[object], ObjYo[object], ObjRR[object]);
    }

    // The existing point within 0.0005 of (x, y) in both coordinates (the oldest of
    // several), or kNone.
    Slot FindPointAt(double x, double y) const;
    // Takes the top of the free point stack for (x, y) and puts it at the head of
    // the live list; kNone when the table is full.
    Slot AppendPoint(double x, double y);
    // Appends an object unless an equal one is live or the table is full; true when kept.
    bool SaveObject(Slot p1, Slot p2, double rr, double xo, double yo, double alpha, double beta,
                    double length, ObjectKind kind);
    // A live object equal to the one described (kind and points as SaveObject compares them).
    bool HasEqualObject(Slot p1, Slot p2, ObjectKind kind) const;
    // Whether a new object would be kept: room in the table, or an equal one live already.
    bool CanKeepObject(Slot p1, Slot p2, ObjectKind kind) const {
        return FreeObject != kNone || HasEqualObject(p1, p2, kind);
    }

    // Deletion and undo. A removed slot goes from its live list to the top of its free
    // stack, so that popping the stack restores the most recently removed first.
    void RemovePoint(Slot s) {
        UnlinkPoint(s);
        PushFreePoint(s);
    }
    void RemoveObject(Slot s) {
        UnlinkObject(s);
        PushFreeObject(s);
    }
    void UnlinkPoint(Slot s);
    void UnlinkObject(Slot s);
    void PushFreePoint(Slot s);
    void PushFreeObject(Slot s);
    Slot PopPoint();
    Slot PopObject();

    bool IsLivePoint(Slot s) const;
    bool IsFreePoint(Slot s) const;
    bool IsFreeObject(Slot s) const;
    bool IsCircle(Slot object) const { return ObjKind[object] == ObjectKind::Circle; }
    int CountPoints() const;
    int CountObjects() const;

    template <class F>
    void ForEachPoint(F&& f) const {
        for (Slot i = FirstPoint; i != kNone; i = NextPoint[i]) f(i);
    }
    template <class F>
    void ForEachObject(F&& f) const {
        for (Slot i = FirstObject; i != kNone; i = NextObject[i]) f(i);
    }
};

}  // namespace horodisk
