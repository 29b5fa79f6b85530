#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "sketch/recipe.h"

namespace horodisk {

struct SketchTables;

// A slot of the point table or of the object table.
enum class Table : std::uint8_t { Point, Object };
struct SlotRef {
    Table table = Table::Point;
    Slot slot = kNone;
    bool operator==(const SlotRef&) const = default;
};

// Why a construction does not fit its tables, or None.
enum class ConstructionFault : std::uint8_t {
    None,
    EmptySlot,  // a recipe for a slot that holds no live point or object
    WrongSlot,  // a recipe of another table (a midpoint for an object slot)
    Reference,  // a parent that is no live point or object
    Kind,       // a line that is a circle; a recipe not of its object's kind
    Mismatch,   // an object's recipe names other points than the object has
    Value,      // a field out of range, unused or repeated parents, an overlong text
    Cycle,      // a slot built, through its parents, from itself
};
std::string_view FaultName(ConstructionFault fault);

// The construction beside the tables: one recipe per point or object slot (a slot without
// one is a fixed point or object, as every slot of an older file is) and the measurements
// in the order they were taken. Each recipe carries a sequence number, so that the order in
// which recipes run keeps the order of creation wherever the parents allow.
class Construction {
  public:
    static constexpr int kSlots = 200;
    static constexpr std::size_t kMaxMeasurements = 10000;
    // The panel's boxes hold one line; a tool cuts longer texts before recording them.
    static constexpr std::size_t kMaxTextBytes = 255;

    struct Entry {
        Recipe recipe;
        std::uint32_t seq = 0;
        bool operator==(const Entry&) const = default;
    };

    // What a deletion took away, to be put back by Restore: every slot whose recipe it
    // changed, with the entry it had, and the measurements it dropped with their places.
    struct Removed {
        std::vector<std::pair<SlotRef, std::optional<Entry>>> entries;  // not "slots": a Qt keyword
        std::vector<std::pair<std::size_t, Recipe>> measurements;
        bool operator==(const Removed&) const = default;
    };

    // A new recipe, the newest in creation order; false for a slot outside 1..200.
    bool Set(SlotRef at, Recipe recipe);
    // Another recipe in the same place of creation order (a dragged point's new place);
    // false for a slot without one.
    bool Replace(SlotRef at, Recipe recipe);
    void Clear(SlotRef at);
    const Recipe* Find(SlotRef at) const;
    std::uint32_t SequenceOf(SlotRef at) const;  // 0 without a recipe
    int Count() const;

    // False once kMaxMeasurements are kept.
    bool AddMeasurement(Recipe recipe);
    const std::vector<Recipe>& Measurements() const { return measurements_; }

    // The slots a recipe is made from, in the recipe's order, held in place: the reader and
    // the order ask for every recipe's parents, and a vector each would cost an allocation.
    struct ParentList {
        std::array<SlotRef, 3> refs{};
        int count = 0;
        const SlotRef* begin() const { return refs.data(); }
        const SlotRef* end() const { return refs.data() + count; }
    };
    ParentList ParentsOf(SlotRef at) const;
    // The same, as a vector.
    std::vector<SlotRef> Parents(SlotRef at) const;
    // Every slot built on `at`, directly or through others, in construction order.
    std::vector<SlotRef> Dependants(SlotRef at) const;
    // Every slot with a recipe, parents before children, and otherwise in creation order.
    // Slots on a cycle, and those built on them, are left out.
    std::vector<SlotRef> Order() const;

    ConstructionFault Validate(const SketchTables& tables) const;
    // Validate's checks of each recipe against the tables, without the search for cycles,
    // for a reader that has seen every recipe come after the recipes of its parents.
    ConstructionFault ValidateRecipes(const SketchTables& tables) const;

    // The tables have just removed `points` and `objects` (a point with the objects on it,
    // or one object). Their recipes go, and so do the measurements of removed points. A
    // point made from a removed slot becomes free where it is; an object made from one
    // (a perpendicular whose line went) keeps only its own points, as a plain segment,
    // line or circle. `tables` is the state after the removal.
    Removed Remove(std::span<const Slot> points, std::span<const Slot> objects,
                   const SketchTables& tables);
    // Undoes Remove, to the bit, when nothing changed in between.
    void Restore(const Removed& removed);

    // The same recipes and measurements, run in the same order; sequence numbers may differ.
    bool SameAs(const Construction& other) const;
    bool operator==(const Construction&) const = default;

  private:
    friend struct ConstructionChange;  // the history's steps (history.h)
    std::optional<Entry>& At(SlotRef at);
    const std::optional<Entry>* Get(SlotRef at) const;

    std::array<std::optional<Entry>, kSlots + 1> points_{}, objects_{};
    std::vector<Recipe> measurements_;
    std::uint32_t next_ = 1;
};

}  // namespace horodisk
