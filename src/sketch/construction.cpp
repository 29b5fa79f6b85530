/*
 * Keeps the recipes that points and objects were made from, and derives from the recipes' parents
 * what must be built before what. GraphOf turns them into parent-to-child links, and Order walks
 * these to give the construction order on which Set, Dependants, Validate and SameAs rest.
 * Validate first copies the sketch tables into a TablesView, checks the recipes against it one by
 * one, and only then looks for cycles. Remove rewrites recipes that lose a parent and hands back
 * the old entries, from which Restore undoes the change. The graph is built anew for each query,
 * so no links need upkeep.
 */
#include "sketch/construction.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <queue>

#include "sketch/tables.h"

namespace horodisk {

namespace {

constexpr int kSlots = Construction::kSlots;
// Graph nodes: point slot s is node s, object slot s is node kSlots + s.
constexpr int kNodes = 2 * kSlots + 1;

bool InRange(Slot s) {
    return s >= 1 && s <= kSlots;
}

// The slot must be in range: object slot 0 would land on the node of point kSlots. Callers test
// InRange first.
int NodeOf(SlotRef r) {
    return r.table == Table::Point ? r.slot : kSlots + r.slot;
}
SlotRef RefOf(int node) {
    if (node <= kSlots) return {Table::Point, static_cast<Slot>(node)};
    return {Table::Object, static_cast<Slot>(node - kSlots)};
}

SlotRef ParentRef(const Recipe& r, int k) {
    const Role role = ShapeOf(r.kind).roles[k];
    return {role == Role::Point ? Table::Point : Table::Object, r.parents[k]};
}

// All the construction reads of the tables, gathered in one place.
struct TablesView {
    // Indexed by slot number; entry 0 is never filled, and a slot the tables do not list stays not
    // live.
    std::array<bool, kSlots + 1> livePoint{}, liveObject{};
    std::array<ObjectKind, kSlots + 1> kind{};
    std::array<Slot, kSlots + 1> p1{}, p2{};
    std::array<XY, kSlots + 1> at{};

    explicit TablesView(const SketchTables& t) {
        t.ForEachPoint([&](Slot s) {
            if (!InRange(s)) return;
            livePoint[s] = true;
            at[s] = t.PointAt(s);
        });
        t.ForEachObject([&](Slot s) {
            if (!InRange(s)) return;
            liveObject[s] = true;
            kind[s] = t.ObjKind[s];
            p1[s] = t.ObjP1[s];
            p2[s] = t.ObjP2[s];
        });
    }
};

// -0.0 == 0 holds, so the sign bit is tested as well: an unused coordinate must be +0.0.
bool IsPlainZero(double v) {
    return v == 0 && !std::signbit(v);
}

ConstructionFault CheckParents(const Recipe& r, const TablesView& v) {
    const RecipeShape& shape = ShapeOf(r.kind);
    for (int k = 0; k < 3; ++k) {
        const Slot p = r.parents[k];
        if (k >= shape.parentCount) {
            // A parent beyond the recipe's count must be kNone, so equal recipes have equal parent
            // fields.
            if (p != kNone) return ConstructionFault::Value;
            continue;
        }
        // The range test comes before p is used as an index into the view's arrays.
        if (!InRange(p)) return ConstructionFault::Reference;
        if (shape.roles[k] == Role::Point) {
            if (!v.livePoint[p]) return ConstructionFault::Reference;
        } else {
            if (!v.liveObject[p]) return ConstructionFault::Reference;
            // A line role takes an object of any kind except a circle.
            if (shape.roles[k] == Role::Line && v.kind[p] == ObjectKind::Circle)
                return ConstructionFault::Kind;
        }
        // No tool takes the same point or object twice.
        for (int j = 0; j < k; ++j)
            if (ParentRef(r, j) == ParentRef(r, k)) return ConstructionFault::Value;
    }
    return ConstructionFault::None;
}

// Unused fields keep their defaults, so that a recipe is one value however it was made.
ConstructionFault CheckValues(const Recipe& r) {
    const RecipeShape& shape = ShapeOf(r.kind);
    // A recipe that chooses between two results must say 1 or 2; the others must hold 0.
    if (shape.which ? (r.which != 1 && r.which != 2) : r.which != 0)
        return ConstructionFault::Value;
    // The rim is not inside: (0.6, 0.6) gives 0.72 and passes, (1, 0) gives 1 and fails.
    if (shape.at) {
        // Clicks and kept points lie inside the disk.
        if (!std::isfinite(r.x) || !std::isfinite(r.y) || !(r.x * r.x + r.y * r.y < 1))
            return ConstructionFault::Value;
    } else if (!IsPlainZero(r.x) || !IsPlainZero(r.y)) {
        return ConstructionFault::Value;
    }
    const auto text = [&](const std::string& s, bool used) {
        // The limit counts bytes, not characters; a text the recipe has no use for must be empty.
        return used ? s.size() <= Construction::kMaxTextBytes : s.empty();
    };
    if (!text(r.text1, shape.texts >= 1) || !text(r.text2, shape.texts >= 2))
        return ConstructionFault::Value;
    // Only a geodesic keeps a true geodesic, and only a geodesic's values.
    if (r.geodesic && !CanHaveGeodesic(r.kind)) return ConstructionFault::Kind;
    if (r.geodesic && !IsTrueGeodesic(*r.geodesic)) return ConstructionFault::Value;
    return ConstructionFault::None;
}

// An object's recipe is of the object's kind and names the object's own points.
ConstructionFault CheckObject(Slot s, const Recipe& r, const TablesView& v) {
    ObjectKind want = ObjectKind::Segment;
    switch (r.kind) {
        case RecipeKind::Segment:
        case RecipeKind::LengthSegment:
            want = ObjectKind::Segment;
            break;
        case RecipeKind::InfiniteLine:
            want = ObjectKind::InfiniteLine;
            break;
        case RecipeKind::Circle:
            want = ObjectKind::Circle;
            break;
        case RecipeKind::Perpendicular:
            // From a point off the line a segment from the point; at a point of the line
            // a whole line through the foot.
            if (v.kind[s] == ObjectKind::Segment)
                return v.p1[s] == r.parents[0] ? ConstructionFault::None
                                               : ConstructionFault::Mismatch;
            // For a whole line the object's own points are not compared with the parents; only the
            // kind has to fit.
            return v.kind[s] == ObjectKind::InfiniteLine ? ConstructionFault::None
                                                         : ConstructionFault::Kind;
        default:
            return ConstructionFault::WrongSlot;
    }
    if (v.kind[s] != want) return ConstructionFault::Kind;
    // The order matters: a segment stored as points 3, 5 does not match a recipe with parents 5,
    // 3.
    if (v.p1[s] != r.parents[0] || v.p2[s] != r.parents[1]) return ConstructionFault::Mismatch;
    return ConstructionFault::None;
}

ConstructionFault CheckRecipe(SlotKind slotKind, Slot s, const Recipe& r, const TablesView& v) {
    // These tests build on each other: the kind must be known before ShapeOf is asked about it,
    // and CheckObject compares parents that CheckParents has already found live.
    if (static_cast<int>(r.kind) >= kRecipeKinds) return ConstructionFault::Value;
    if (ShapeOf(r.kind).slotKind != slotKind) return ConstructionFault::WrongSlot;
    if (const auto f = CheckParents(r, v); f != ConstructionFault::None) return f;
    if (const auto f = CheckValues(r); f != ConstructionFault::None) return f;
    if (slotKind == SlotKind::Object) return CheckObject(s, r, v);
    return ConstructionFault::None;
}

// The plain recipe of an object from its own points, for an object that lost a parent.
std::optional<Recipe> PlainObject(Slot s, const TablesView& v) {
    switch (v.kind[s]) {
        case ObjectKind::Segment:
            return Recipe::Segment(v.p1[s], v.p2[s]);
        case ObjectKind::InfiniteLine:
            return Recipe::InfiniteLine(v.p1[s], v.p2[s]);
        case ObjectKind::Circle:
            return Recipe::Circle(v.p1[s], v.p2[s]);
        default:
            return std::nullopt;
    }
}

// Parent-to-child links of the slots with recipes. A parent without a recipe is fixed: its
// children wait for nothing, yet they are built on it.
struct Graph {
    // Whether the node has a recipe; a node without one can still have children.
    std::array<bool, kNodes> has{};
    std::array<int, kNodes> waiting{};  // parents with recipes, each use counted
    std::array<std::vector<int>, kNodes> children;
};

Graph GraphOf(const Construction& c) {
    Graph g;
    // Filled for every node before the links are made, since a parent may have a higher node
    // number than its child.
    for (int n = 1; n < kNodes; ++n) g.has[n] = c.Find(RefOf(n)) != nullptr;
    for (int n = 1; n < kNodes; ++n) {
        if (!g.has[n]) continue;
        for (SlotRef p : c.ParentsOf(RefOf(n))) {
            if (!InRange(p.slot)) continue;
            // A parent used twice is listed twice and counted twice, so Order's countdown for the
            // child still ends at 0.
            g.children[NodeOf(p)].push_back(n);
            // Adds 1 for a parent with a recipe and 0 for a fixed one.
            g.waiting[n] += g.has[NodeOf(p)];
        }
    }
    return g;
}

}  // namespace

std::string_view FaultName(ConstructionFault fault) {
    switch (fault) {
        case ConstructionFault::None:
            return "none";
        case ConstructionFault::EmptySlot:
            return "a recipe for an empty slot";
        case ConstructionFault::WrongSlot:
            return "a recipe of the other table";
        case ConstructionFault::Reference:
            return "a parent that is not live";
        case ConstructionFault::Kind:
            return "a parent or object of the wrong kind";
        case ConstructionFault::Mismatch:
            return "a recipe naming other points than its object";
        case ConstructionFault::Value:
            return "a value out of range";
        case ConstructionFault::Cycle:
            return "a cycle";
    }
    // Reached only by a number that is none of the listed faults.
    return "unknown";
}

// No range test here: callers check the slot first, or take it from RefOf over the node numbers.
std::optional<Construction::Entry>& Construction::At(SlotRef at) {
    return at.table == Table::Point ? points_[at.slot] : objects_[at.slot];
}
// Null means a slot out of range; a slot in range without a recipe gives a pointer to an empty
// optional. Callers test both.
const std::optional<Construction::Entry>* Construction::Get(SlotRef at) const {
    if (!InRange(at.slot)) return nullptr;
    return at.table == Table::Point ? &points_[at.slot] : &objects_[at.slot];
}

// Setting a filled slot gives it a new number, so it counts as the youngest; Replace changes the
// recipe and keeps the number.
bool Construction::Set(SlotRef at, Recipe recipe) {
    if (!InRange(at.slot)) return false;
    if (next_ == std::numeric_limits<std::uint32_t>::max()) {
        // Renumber in construction order: the order stays, the numbers start again.
        std::uint32_t n = 0;
        // Numbers 7, 20 and 90 in construction order become 1, 2 and 3, and next_ becomes 4.
        // Order() returns a finished list, so changing the numbers during the loop does not
        // disturb it.
        for (SlotRef r : Order()) At(r)->seq = ++n;
        next_ = n + 1;
    }
    At(at) = Entry{std::move(recipe), next_++};
    return true;
}

bool Construction::Replace(SlotRef at, Recipe recipe) {
    if (!InRange(at.slot) || !At(at)) return false;
    At(at)->recipe = std::move(recipe);
    return true;
}

// Children keep their recipes and from then on treat this slot as a fixed parent. Remove is the
// call that rewrites them.
void Construction::Clear(SlotRef at) {
    if (InRange(at.slot)) At(at).reset();
}

// The pointer leads into the slot's own entry, so it must not be used after the slot is cleared.
const Recipe* Construction::Find(SlotRef at) const {
    const auto* e = Get(at);
    return e && *e ? &(*e)->recipe : nullptr;
}

std::uint32_t Construction::SequenceOf(SlotRef at) const {
    const auto* e = Get(at);
    return e && *e ? (*e)->seq : 0;
}

int Construction::Count() const {
    int n = 0;
    for (int s = 1; s <= kSlots; ++s) n += points_[s].has_value() + objects_[s].has_value();
    return n;
}

// A full list is left as it was. The recipe is not checked here but in ValidateRecipes.
bool Construction::AddMeasurement(Recipe recipe) {
    if (measurements_.size() >= kMaxMeasurements) return false;
    measurements_.push_back(std::move(recipe));
    return true;
}

Construction::ParentList Construction::ParentsOf(SlotRef at) const {
    ParentList out;
    const Recipe* r = Find(at);
    // A kind out of range has no shape to read, so such a recipe counts as having no parents. The
    // slots returned are not range-checked; callers do that.
    if (!r || static_cast<int>(r->kind) >= kRecipeKinds) return out;
    for (int k = 0; k < ShapeOf(r->kind).parentCount; ++k) out.refs[out.count++] = ParentRef(*r, k);
    return out;
}

std::vector<SlotRef> Construction::Parents(SlotRef at) const {
    const ParentList parents = ParentsOf(at);
    return {parents.begin(), parents.end()};
}

std::vector<SlotRef> Construction::Order() const {
    // Kahn's order over the slots with recipes, always taking the oldest slot that is ready.
    const Graph g = GraphOf(*this);
    std::array<int, kNodes> waiting = g.waiting;
    using Ready = std::pair<std::uint32_t, int>;  // (seq, node)
    // std::greater puts the smallest number on top. If numbers 1, 2 and 3 exist and 2 is built on
    // 3, then 1 and 3 start ready and the order is 1, 3, 2.
    std::priority_queue<Ready, std::vector<Ready>, std::greater<>> ready;
    for (int n = 1; n < kNodes; ++n)
        if (g.has[n] && waiting[n] == 0) ready.push({SequenceOf(RefOf(n)), n});
    std::vector<SlotRef> out;
    while (!ready.empty()) {
        const int n = ready.top().second;
        ready.pop();
        out.push_back(RefOf(n));
        for (int c : g.children[n])
            if (--waiting[c] == 0) ready.push({SequenceOf(RefOf(c)), c});
    }
    // Slots on a cycle, and those built on one, never count down to 0 and are missing here.
    // Validate relies on that.
    return out;
}

// Finds direct and indirect children, also of a slot without a recipe. The slot itself is in the
// answer only if it lies on a cycle.
std::vector<SlotRef> Construction::Dependants(SlotRef at) const {
    if (!InRange(at.slot)) return {};
    const Graph g = GraphOf(*this);
    std::array<bool, kNodes> built{};
    std::vector<int> todo{NodeOf(at)};
    while (!todo.empty()) {
        const int n = todo.back();
        todo.pop_back();
        for (int c : g.children[n])
            if (!built[c]) {
                // Marked when queued, so a slot reached by two paths is walked once and a cycle
                // comes to an end.
                built[c] = true;
                todo.push_back(c);
            }
    }
    std::vector<SlotRef> out;
    // Taking them from Order() puts each one after the parents it is built on.
    for (SlotRef r : Order())
        if (built[NodeOf(r)]) out.push_back(r);
    // Slots on a cycle have no place in the order; they come last, by slot.
    for (int n = 1; n < kNodes; ++n)
        if (built[n] && std::find(out.begin(), out.end(), RefOf(n)) == out.end())
            out.push_back(RefOf(n));
    return out;
}

ConstructionFault Construction::Validate(const SketchTables& tables) const {
    if (const auto f = ValidateRecipes(tables); f != ConstructionFault::None) return f;
    // Two recipes naming each other among ten, with nothing built on them, leave an order of 8
    // against a count of 10.
    if (static_cast<int>(Order().size()) != Count()) return ConstructionFault::Cycle;
    return ConstructionFault::None;
}

// Returns the first fault found: slot by slot, the point before the object, then the measurements.
// Cycles are not looked for here.
ConstructionFault Construction::ValidateRecipes(const SketchTables& tables) const {
    const TablesView v(tables);
    for (int s = 1; s <= kSlots; ++s) {
        for (const Table table : {Table::Point, Table::Object}) {
            const auto& e = table == Table::Point ? points_[s] : objects_[s];
            if (!e) continue;
            const bool live = table == Table::Point ? v.livePoint[s] : v.liveObject[s];
            // Must come before CheckRecipe, which for an object reads its kind and points from the
            // view.
            if (!live) return ConstructionFault::EmptySlot;
            const SlotKind kind = table == Table::Point ? SlotKind::Point : SlotKind::Object;
            if (const auto f = CheckRecipe(kind, static_cast<Slot>(s), e->recipe, v);
                f != ConstructionFault::None)
                return f;
        }
    }
    for (const Recipe& m : measurements_)
        if (const auto f = CheckRecipe(SlotKind::Measurement, kNone, m, v);
            f != ConstructionFault::None)
            return f;
    return ConstructionFault::None;
}

// Children of a removed slot are not removed with it; they get a recipe without the lost parent.
// The tables must still hold those survivors, whose positions and points are read here. An object
// whose own point goes must be in the list too, because its plain recipe would name that point
// again.
Construction::Removed Construction::Remove(std::span<const Slot> points,
                                           std::span<const Slot> objects,
                                           const SketchTables& tables) {
    std::array<bool, kNodes> gone{};
    for (Slot s : points)
        if (InRange(s)) gone[NodeOf({Table::Point, s})] = true;
    for (Slot s : objects)
        if (InRange(s)) gone[NodeOf({Table::Object, s})] = true;

    Removed removed;
    for (int n = 1; n < kNodes; ++n) {
        const SlotRef at = RefOf(n);
        auto& e = At(at);
        if (gone[n]) {
            if (!e) continue;
            // The whole entry is copied, number included, before the slot is emptied.
            removed.entries.emplace_back(at, e);
            e.reset();
        }
    }
    // Emptied slots are skipped in this second pass, so no slot is saved twice.
    const TablesView v(tables);
    for (int n = 1; n < kNodes; ++n) {
        const SlotRef at = RefOf(n);
        auto& e = At(at);
        if (!e) continue;
        bool orphan = false;
        for (SlotRef p : ParentsOf(at)) orphan = orphan || (InRange(p.slot) && gone[NodeOf(p)]);
        if (!orphan) continue;
        removed.entries.emplace_back(at, e);
        // It keeps its place in creation order: only what it is made from changes.
        if (at.table == Table::Point) {
            // The point becomes free at the position the tables hold for it now, so it does not
            // move.
            e->recipe = Recipe::Free(v.at[at.slot].x, v.at[at.slot].y);
        } else if (auto plain = PlainObject(at.slot, v)) {
            // What was built on it stays on the geodesic it stood on.
            if (CanHaveGeodesic(plain->kind)) plain->geodesic = e->recipe.geodesic;
            e->recipe = *plain;
        } else {
            // An object of any other kind has no plain recipe and is left without one, as a fixed
            // parent for its children.
            e.reset();
        }
    }
    std::vector<Recipe> kept;
    // i is the place in the list before anything is taken out, as Restore expects. Removing B and
    // D from A, B, C, D saves places 1 and 3.
    for (std::size_t i = 0; i < measurements_.size(); ++i) {
        bool uses = false;
        for (Slot p : measurements_[i].parents)
            uses = uses || (InRange(p) && gone[NodeOf({Table::Point, p})]);
        if (uses)
            removed.measurements.emplace_back(i, std::move(measurements_[i]));
        else
            kept.push_back(std::move(measurements_[i]));
    }
    measurements_ = std::move(kept);
    return removed;
}

// Overwrites whatever the saved slots hold now and brings back their old sequence numbers, and
// with them their place in the order.
void Construction::Restore(const Removed& removed) {
    for (auto it = removed.entries.rbegin(); it != removed.entries.rend(); ++it)
        if (InRange(it->first.slot)) At(it->first) = it->second;
    // Ascending places: each goes back where it was among those before it.
    for (const auto& [place, m] : removed.measurements) {
        // With A and C left, B goes in at 1 and then D at 3, giving A, B, C, D. A place beyond the
        // end of a list that has since shrunk means the end.
        const std::size_t i = std::min(place, measurements_.size());
        measurements_.insert(measurements_.begin() + static_cast<std::ptrdiff_t>(i), m);
    }
}

// Sequence numbers may differ as long as they lead to the same order: 3 and 9 match 1 and 2.
bool Construction::SameAs(const Construction& other) const {
    for (int s = 1; s <= kSlots; ++s) {
        for (const Table table : {Table::Point, Table::Object}) {
            const Recipe* a = Find({table, static_cast<Slot>(s)});
            const Recipe* b = other.Find({table, static_cast<Slot>(s)});
            if ((a == nullptr) != (b == nullptr) || (a && !(*a == *b))) return false;
        }
    }
    return measurements_ == other.measurements_ && Order() == other.Order();
}

}  // namespace horodisk
