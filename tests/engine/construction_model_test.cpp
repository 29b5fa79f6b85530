// The construction beside the tables: the order recipes run in, what is built on what,
// what a deletion does to the recipes and how its undo puts them back, and the checks
// that refuse a construction that does not fit its tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "sketch/construction.h"
#include "sketch/tables.h"
#include "support/construction_fixture.h"

namespace horodisk::test {
namespace {

// Readable text for a failed comparison: the object in slot 2 becomes "object 2".
std::string Name(SlotRef r) {
    return (r.table == Table::Point ? "point " : "object ") + std::to_string(r.slot);
}

// Joins the names in the order given, so comparing two of these texts checks order, number and
// duplicates at once. An empty list gives an empty text.
std::string Names(const std::vector<SlotRef>& refs) {
    std::string out;
    for (SlotRef r : refs) out += Name(r) + "; ";
    return out;
}

TEST(ConstructionModel, RunsParentsFirstAndOtherwiseInCreationOrder) {
    Construction c = FixtureConstruction();
    // The fixture's creation order already puts every parent before what is built on it, so Order
    // has nothing to move.
    const std::vector<SlotRef> made = {Pt(A),      Pt(B), Ob(AB),     Pt(C), Ob(CircleCA),
                                       Pt(D),      Pt(E), Ob(PerpCE), Pt(F), Pt(G),
                                       Ob(LineFG), Pt(H), Ob(PerpAtD)};
    EXPECT_EQ(Names(c.Order()), Names(made));
    // Eight points and five objects; the fixture's measurements are not counted.
    EXPECT_EQ(c.Count(), 13);
    EXPECT_EQ(c.Validate(FixtureTables()), ConstructionFault::None);

    // A newer recipe for A (it was moved to a typed place) makes A the newest slot: the
    // slots that need no A keep their places before it, those built on it follow it.
    c.Set(Pt(A), Recipe::Typed("0.5", "10"));
    // G moves from tenth place to second although its own recipe is unchanged, because all that
    // stood between B and G is built on A, directly or through other slots.
    const std::vector<SlotRef> after = {Pt(B),        Pt(G), Pt(A),      Ob(AB),     Pt(C),
                                        Ob(CircleCA), Pt(D), Pt(E),      Ob(PerpCE), Pt(F),
                                        Ob(LineFG),   Pt(H), Ob(PerpAtD)};
    EXPECT_EQ(Names(c.Order()), Names(after));
}

TEST(ConstructionModel, NamesParentsAndEveryDependantInOrder) {
    const Construction c = FixtureConstruction();
    // Parents come in the order in which the recipe names them, here the two objects that D is the
    // intersection of.
    EXPECT_EQ(Names(c.Parents(Pt(D))), Names({Ob(AB), Ob(CircleCA)}));
    // E, where the perpendicular ends, is not a parent: the recipe names only the point it starts
    // from and the line it meets.
    EXPECT_EQ(Names(c.Parents(Ob(PerpCE))), Names({Pt(C), Ob(AB)}));
    EXPECT_EQ(Names(c.Parents(Pt(G))), "");

    struct Case {
        const char* name;
        SlotRef of;
        std::vector<SlotRef> dependants;
    };
    // The expected lists hold direct and indirect dependants in running order, without the slot
    // itself. For A that is ten of the thirteen slots: all but A, B and G.
    const Case cases[] = {
        {"everything but B and G hangs on A",
         Pt(A),
         {Ob(AB), Pt(C), Ob(CircleCA), Pt(D), Pt(E), Ob(PerpCE), Pt(F), Ob(LineFG), Pt(H),
          Ob(PerpAtD)}},
        {"the circle carries D and what is built on D",
         Ob(CircleCA),
         {Pt(D), Pt(F), Ob(LineFG), Pt(H), Ob(PerpAtD)}},
        {"the line FG carries its perpendicular and that one's point",
         Ob(LineFG),
         {Pt(H), Ob(PerpAtD)}},
        {"G, free, carries the line through it", Pt(G), {Ob(LineFG), Pt(H), Ob(PerpAtD)}},
        {"nothing is built on the last perpendicular", Ob(PerpAtD), {}},
    };
    for (const Case& k : cases) EXPECT_EQ(Names(c.Dependants(k.of)), Names(k.dependants)) << k.name;
}

TEST(ConstructionModel, ASlotWithoutRecipeIsAFixedParent) {
    // An older file's points have no recipes: the recipes built on them still run.
    Construction c;
    // A and B get no recipe here. They count as given, so Order lists neither of them and does not
    // wait for them.
    c.Set(Pt(C), Recipe::Midpoint(A, B));
    c.Set(Ob(CircleCA), Recipe::Circle(C, A));
    EXPECT_EQ(Names(c.Order()), Names({Pt(C), Ob(CircleCA)}));
    // Asking for dependants works for a slot that has no recipe itself. The circle hangs on A
    // twice, directly and through C, yet is named once.
    EXPECT_EQ(Names(c.Dependants(Pt(A))), Names({Pt(C), Ob(CircleCA)}));

    SketchTables t = FixtureTables();
    // The tables hold thirteen live slots and only two have recipes: a missing recipe is no fault,
    // while a recipe without its slot is one.
    EXPECT_EQ(c.Validate(t), ConstructionFault::None);
}

// ---- Deletion and its undo ----------------------------------------------------------------

// What a delete step does to the tables: a point with every object on it, or one object.
struct Deleted {
    std::vector<Slot> points, objects;
};
// Takes either a point or an object, with kNone for the other; a given point wins. The result
// lists the slots taken out, which Construction::Remove needs and which tell the undo how many
// entries to pop.
Deleted DeleteInTables(SketchTables& t, Slot point, Slot object) {
    Deleted d;
    if (point != kNone) {
        std::vector<Slot> on;
        t.ForEachObject([&](Slot o) {
            // Collected first and removed after the walk, so that the list does not change while
            // it is being followed.
            if (t.ObjP1[o] == point || t.ObjP2[o] == point) on.push_back(o);
        });
        // The objects go before their point, so no object is left naming an empty slot at any
        // moment.
        for (Slot o : on) t.RemoveObject(o);
        t.RemovePoint(point);
        d.points = {point};
        d.objects = on;
    } else {
        t.RemoveObject(object);
        d.objects = {object};
    }
    return d;
}

TEST(ConstructionModel, DeletionFreesChildrenWhereTheyAreAndUndoRestoresEveryBit) {
    struct Case {
        const char* name;
        Slot point, object;
        std::vector<SlotRef> gone;                          // recipes removed with their slots
        std::vector<Slot> freed;                            // points now free where they are
        std::vector<std::pair<Slot, Recipe>> plainObjects;  // objects left with their points
        std::size_t measurementsLeft;
    };
    // A freed point is still a parent. Deleting C frees D, but F, which is built on D, keeps its
    // recipe; deleting A frees F too, because F also uses A. An object that loses a parent but
    // keeps both end points becomes a plain segment or infinite line through them.
    const Case cases[] = {
        {"point C takes the circle and the perpendicular from it; D and E lose a parent",
         C,
         kNone,
         {Pt(C), Ob(CircleCA), Ob(PerpCE)},
         {D, E},
         {},
         2},
        {"the segment AB alone: the perpendicular to it keeps its own points",
         kNone,
         AB,
         {Ob(AB)},
         {D, E},
         {{PerpCE, Recipe::Segment(C, E)}},
         3},
        {"point G takes the line FG; the perpendicular at D stays a whole line",
         G,
         kNone,
         {Pt(G), Ob(LineFG)},
         {H},
         {{PerpAtD, Recipe::InfiniteLine(D, H)}},
         3},
        {"point A: every measurement uses it, and the perpendicular loses its line",
         A,
         kNone,
         {Pt(A), Ob(AB), Ob(CircleCA)},
         {C, D, E, F},
         {{PerpCE, Recipe::Segment(C, E)}},
         0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SketchTables t = FixtureTables();
        Construction c = FixtureConstruction();
        // A copy to compare with, both for the slots that must not change and for the state after
        // the undo.
        const Construction before = c;
        const std::vector<SlotRef> orderBefore = c.Order();

        const Deleted d = DeleteInTables(t, k.point, k.object);
        // The tables are changed first and handed over in that state; the points that stay on have
        // their positions there, and the free recipes expected below carry exactly those.
        const Construction::Removed removed = c.Remove(d.points, d.objects, t);

        for (SlotRef r : k.gone) EXPECT_EQ(c.Find(r), nullptr) << Name(r);
        for (Slot s : k.freed) {
            ASSERT_NE(c.Find(Pt(s)), nullptr) << s;
            EXPECT_EQ(*c.Find(Pt(s)), Recipe::Free(t.PointX[s], t.PointY[s])) << s;
            // A freed point keeps its old sequence number. With a new one it would count as the
            // newest slot and move in the order, as A does when it is typed anew.
            EXPECT_EQ(c.SequenceOf(Pt(s)), before.SequenceOf(Pt(s))) << "keeps its place";
        }
        for (const auto& [s, plain] : k.plainObjects) {
            ASSERT_NE(c.Find(Ob(s)), nullptr) << s;
            EXPECT_EQ(*c.Find(Ob(s)), plain) << s;
        }
        // Everything else is as it was.
        int untouched = 0;
        // Walks the slots that had recipes before and skips the gone, freed and plain ones;
        // whatever remains must have exactly the recipe it had.
        for (SlotRef r : orderBefore) {
            bool changed = std::find(k.gone.begin(), k.gone.end(), r) != k.gone.end();
            for (Slot s : k.freed) changed = changed || r == Pt(s);
            for (const auto& p : k.plainObjects) changed = changed || r == Ob(p.first);
            if (changed) continue;
            ++untouched;
            ASSERT_NE(c.Find(r), nullptr) << Name(r);
            EXPECT_EQ(*c.Find(r), *before.Find(r)) << Name(r);
        }
        // Finds stray recipes that the lookups above would not notice. Deleting C: 13 recipes less
        // 3 gone leaves 10, made up of 8 untouched and 2 freed.
        EXPECT_EQ(c.Count(), untouched + static_cast<int>(k.freed.size() + k.plainObjects.size()));
        EXPECT_EQ(c.Measurements().size(), k.measurementsLeft);
        EXPECT_EQ(c.Validate(t), ConstructionFault::None);

        // Undo: the tables pop their entries back, the recipes come back to the bit.
        for (std::size_t i = 0; i < d.objects.size(); ++i) t.PopObject();
        // One pop for each entry taken out. The tables are whole again only after both loops, so
        // the validation has to wait until here.
        for (std::size_t i = 0; i < d.points.size(); ++i) t.PopPoint();
        c.Restore(removed);
        EXPECT_EQ(c, before);
        EXPECT_EQ(c.Validate(t), ConstructionFault::None);
    }
}

TEST(ConstructionModel, RestoreReturnsMeasurementsToTheirPlaces) {
    // Measurements of the deleted point are spread among others: each goes back where it was.
    SketchTables t = FixtureTables();
    Construction c;
    c.AddMeasurement(Recipe::Distance(A, G));
    c.AddMeasurement(Recipe::Distance(A, B));
    c.AddMeasurement(Recipe::Angle(G, A, B));
    c.AddMeasurement(Recipe::Triangle(B, C, D));
    // The measurements of G are the first, the middle and the last, so the restore has to insert
    // at both ends as well as between others.
    c.AddMeasurement(Recipe::Distance(B, G));
    const Construction before = c;

    const Deleted d = DeleteInTables(t, G, kNone);
    const Construction::Removed removed = c.Remove(d.points, d.objects, t);
    // Places 0, 2 and 4 use G and go; those at 1 and 3 close up to 0 and 1 in their old order.
    ASSERT_EQ(c.Measurements().size(), 2u);
    EXPECT_EQ(c.Measurements()[0], Recipe::Distance(A, B));
    EXPECT_EQ(c.Measurements()[1], Recipe::Triangle(B, C, D));
    c.Restore(removed);
    EXPECT_EQ(c, before);
}

TEST(ConstructionModel, KeepsAtMostTheStatedNumberOfMeasurements) {
    Construction c;
    // The same distance again and again: equal measurements are not merged, and the limit counts
    // entries.
    for (std::size_t i = 0; i < Construction::kMaxMeasurements; ++i)
        ASSERT_TRUE(c.AddMeasurement(Recipe::Distance(A, B)));
    // The refused measurement is reported by the return value and leaves the list at its full
    // length.
    EXPECT_FALSE(c.AddMeasurement(Recipe::Distance(A, B)));
    EXPECT_EQ(c.Measurements().size(), Construction::kMaxMeasurements);
}

TEST(ConstructionModel, SetAndClearStayInsideTheTables) {
    Construction c;
    // Slots run from 1 to 200 in both tables. 0, 201 and -1 are refused without a trace, which the
    // null lookup and the count of zero confirm.
    EXPECT_FALSE(c.Set(Pt(0), Recipe::Free(0, 0)));
    EXPECT_FALSE(c.Set(Pt(201), Recipe::Free(0, 0)));
    EXPECT_FALSE(c.Set(Ob(-1), Recipe::Segment(A, B)));
    EXPECT_EQ(c.Find(Pt(201)), nullptr);
    EXPECT_EQ(c.Count(), 0);
    // Set checks only the range of the slot, not whether the tables use it; that is left to
    // Validate, which reports a recipe for an unused slot 200 as EmptySlot.
    EXPECT_TRUE(c.Set(Pt(200), Recipe::Free(0, 0)));
    c.Clear(Pt(200));
    // Clearing a slot out of range does nothing.
    c.Clear(Pt(201));
    EXPECT_EQ(c.Count(), 0);
}

// ---- Validation ---------------------------------------------------------------------------

TEST(ConstructionModel, ValidateRefusesWhatDoesNotFitTheTables) {
    struct Case {
        const char* name;
        // Gets both sides, since a misfit can come from a changed recipe or from a table entry
        // that has gone away beneath it.
        std::function<void(Construction&, SketchTables&)> change;
        ConstructionFault fault;
    };
    // Each case breaks one thing in a fixture that is valid otherwise. The free point at (0.8,
    // 0.8) is outside because 0.64 + 0.64 = 1.28 is more than 1. The intersection with object 6
    // shows that references are looked up in the table their kind calls for: a live point of that
    // number does not help.
    const Case cases[] = {
        {"a recipe for an empty point slot",
         [](Construction& c, SketchTables&) { c.Set(Pt(9), Recipe::Free(0, 0)); },
         ConstructionFault::EmptySlot},
        {"a recipe for slot 200, never handed out",
         [](Construction& c, SketchTables&) { c.Set(Ob(200), Recipe::Segment(A, B)); },
         ConstructionFault::EmptySlot},
        {"a recipe for a deleted point",
         [](Construction&, SketchTables& t) {
             // The line goes first because it rests on G. The recipes of both stay behind in the
             // construction and now describe empty slots.
             t.RemoveObject(LineFG);
             t.RemovePoint(G);
         },
         ConstructionFault::EmptySlot},
        {"a midpoint recorded for an object",
         [](Construction& c, SketchTables&) { c.Set(Ob(AB), Recipe::Midpoint(A, B)); },
         ConstructionFault::WrongSlot},
        {"a measurement recorded for a point",
         [](Construction& c, SketchTables&) { c.Set(Pt(G), Recipe::Distance(A, B)); },
         ConstructionFault::WrongSlot},
        {"a segment recorded among the measurements",
         [](Construction& c, SketchTables&) { c.AddMeasurement(Recipe::Segment(A, B)); },
         ConstructionFault::WrongSlot},
        {"a midpoint of a deleted point",
         [](Construction& c, SketchTables& t) {
             // The fixture's points end at slot 8, so the appended one gets 9 and is deleted at
             // once. The midpoint then names a slot that was in use but is no longer live.
             t.RemovePoint(t.AppendPoint(0.6, 0.1));
             c.Set(Pt(F), Recipe::Midpoint(A, 9));
         },
         ConstructionFault::Reference},
        {"an intersection of a point (no object 6, though point 6 is live)",
         [](Construction& c, SketchTables&) { c.Set(Pt(D), Recipe::Intersection(AB, 6, 1)); },
         ConstructionFault::Reference},
        {"a parent in slot 201",
         [](Construction& c, SketchTables&) { c.Set(Pt(C), Recipe::Midpoint(A, 201)); },
         ConstructionFault::Reference},
        {"a measurement of an empty slot",
         [](Construction& c, SketchTables&) { c.AddMeasurement(Recipe::Angle(A, B, 12)); },
         ConstructionFault::Reference},
        {"a foot on a circle",
         [](Construction& c, SketchTables&) { c.Set(Pt(E), Recipe::Foot(C, CircleCA)); },
         ConstructionFault::Kind},
        {"a segment's recipe for a circle",
         [](Construction& c, SketchTables&) { c.Set(Ob(CircleCA), Recipe::Segment(C, A)); },
         ConstructionFault::Kind},
        {"a perpendicular's recipe for a circle",
         [](Construction& c, SketchTables&) { c.Set(Ob(CircleCA), Recipe::Perpendicular(C, AB)); },
         ConstructionFault::Kind},
        {"a segment naming its points the other way round",
         [](Construction& c, SketchTables&) { c.Set(Ob(AB), Recipe::Segment(B, A)); },
         ConstructionFault::Mismatch},
        {"a perpendicular segment that does not start at its point",
         [](Construction& c, SketchTables&) { c.Set(Ob(PerpCE), Recipe::Perpendicular(A, AB)); },
         ConstructionFault::Mismatch},
        {"a third solution of an intersection",
         [](Construction& c, SketchTables&) {
             // The last argument picks the solution. A line and a circle meet in two points at
             // most, so there is no third to name.
             c.Set(Pt(D), Recipe::Intersection(AB, CircleCA, 3));
         },
         ConstructionFault::Value},
        {"a midpoint of one point twice",
         [](Construction& c, SketchTables&) { c.Set(Pt(C), Recipe::Midpoint(A, A)); },
         ConstructionFault::Value},
        {"a free point outside the disk",
         [](Construction& c, SketchTables&) { c.Set(Pt(G), Recipe::Free(0.8, 0.8)); },
         ConstructionFault::Value},
        {"a typed text longer than a panel box keeps",
         [](Construction& c, SketchTables&) {
             // One byte over the limit, the shortest text that has to be refused for its length.
             c.Set(Pt(B), Recipe::Typed(std::string(Construction::kMaxTextBytes + 1, '1'), "0"));
         },
         ConstructionFault::Value},
        {"a field its kind does not use",
         [](Construction& c, SketchTables&) {
             // Midpoint leaves the texts empty, so the stray one has to be put in by hand.
             Recipe r = Recipe::Midpoint(A, B);
             r.text1 = "2";
             c.Set(Pt(C), r);
         },
         ConstructionFault::Value},
        {"a two-slot cycle: A made from C, which is made from A",
         [](Construction& c, SketchTables&) { c.Set(Pt(A), Recipe::Midpoint(C, B)); },
         ConstructionFault::Cycle},
        {"a point made from itself",
         [](Construction& c, SketchTables&) { c.Set(Pt(G), Recipe::Midpoint(G, A)); },
         ConstructionFault::Cycle},
    };
    // Fresh tables and a fresh construction for each case, so that no change reaches the next one.
    for (const Case& k : cases) {
        SketchTables t = FixtureTables();
        Construction c = FixtureConstruction();
        k.change(c, t);
        // Compared by name, so that a failure prints the two faults as words.
        EXPECT_EQ(FaultName(c.Validate(t)), FaultName(k.fault)) << k.name;
    }
}

TEST(ConstructionModel, ACycleHasNoPlaceInTheOrderButItsDependantsAreNamed) {
    Construction c = FixtureConstruction();
    // Set accepts the cycle: A needs C, and C is the midpoint of A and B. Finding it is left to
    // Validate and Order.
    c.Set(Pt(A), Recipe::Midpoint(C, B));
    const std::vector<SlotRef> order = c.Order();
    // B and G need neither A nor C. The other eleven slots wait for the cycle, directly or through
    // a parent, and are left out.
    EXPECT_EQ(Names(order), Names({Pt(B), Pt(G)}));
    // Dependants still ends: A's cycle is walked once.
    const std::vector<SlotRef> onB = c.Dependants(Pt(B));
    // Thirteen slots less B itself and G. A is among the eleven, since its new recipe names B.
    EXPECT_EQ(onB.size(), 11u) << Names(onB);
}

}  // namespace
}  // namespace horodisk::test
