#pragma once
#include <array>
#include <string>

#include "geometry/carrier.h"
#include "geometry/coordinates.h"
#include "platform/types.h"
#include "sketch/slot_list.h"
#include "sketch/stored_object.h"

namespace horodisk {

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
    // Appends an object, its fields as given, unless an equal one is live or the table
    // is full; true when kept.
    bool SaveObject(const StoredObject& o);
    // The object in slot s, its fields as stored.
    StoredObject Object(Slot s) const {
        return {ObjP1[s],    ObjP2[s],   ObjRR[s],     ObjXo[s],  ObjYo[s],
                ObjAlpha[s], ObjBeta[s], ObjLength[s], ObjKind[s]};
    }
    // A live object equal to the one described (kind and points as SaveObject compares them).
    bool HasEqualObject(Slot p1, Slot p2, ObjectKind kind) const;
    // Whether a new object would be kept: room in the table, or an equal one live already.
    bool CanKeepObject(Slot p1, Slot p2, ObjectKind kind) const {
        return FreeObject != kNone || HasEqualObject(p1, p2, kind);
    }

    // Deletion and undo. A removed slot goes from its live list to the top of its free
    // stack, so that popping the stack restores the most recently removed first.
    void RemovePoint(Slot s) { Points().Remove(s); }
    void RemoveObject(Slot s) { Objects().Remove(s); }
    void UnlinkPoint(Slot s) { Points().Unlink(s); }
    void UnlinkObject(Slot s) { Objects().Unlink(s); }
    void PushFreePoint(Slot s) { Points().PushFree(s); }
    void PushFreeObject(Slot s) { Objects().PushFree(s); }
    Slot PopPoint() { return Points().Take(); }
    Slot PopObject() { return Objects().Take(); }

    bool IsLivePoint(Slot s) const { return Points().IsLive(s); }
    bool IsFreePoint(Slot s) const { return Points().IsFree(s); }
    bool IsFreeObject(Slot s) const { return Objects().IsFree(s); }
    bool IsCircle(Slot object) const { return ObjKind[object] == ObjectKind::Circle; }
    int CountPoints() const { return Points().Count(); }
    int CountObjects() const { return Objects().Count(); }

    template <class F>
    void ForEachPoint(F&& f) const {
        Points().ForEach(f);
    }
    template <class F>
    void ForEachObject(F&& f) const {
        Objects().ForEach(f);
    }

    // The two tables' slot lists over their link fields.
    SlotList<Column<Slot>> Points() { return {FirstPoint, FreePoint, NextPoint}; }
    SlotList<Column<Slot>> Objects() { return {FirstObject, FreeObject, NextObject}; }
    SlotList<const Column<Slot>> Points() const { return {FirstPoint, FreePoint, NextPoint}; }
    SlotList<const Column<Slot>> Objects() const { return {FirstObject, FreeObject, NextObject}; }
};

}  // namespace horodisk
