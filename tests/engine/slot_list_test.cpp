// The slot list both tables keep their slots on, and the stored object's own rules.
#include "sketch/slot_list.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "geometry/distance.h"
#include "geometry/geodesic.h"
#include "sketch/stored_object.h"

namespace horodisk::test {
namespace {

// Links has one entry more than kSize so that slots can index it from 1. Slot 6 exists but lies
// beyond the usable ones.
constexpr int kSize = 6, kUsable = 5;
using Links = std::array<Slot, kSize + 1>;

// Gives the live slots in list order, most recently taken first.
std::vector<Slot> Live(const SlotList<Links>& list) {
    std::vector<Slot> out;
    list.ForEach([&](Slot s) { out.push_back(s); });
    return out;
}

// Removing a, b, c and taking three back returns c, b, a: undo restores the most
// recently removed first, and new slots come from the free stack's top.
TEST(SlotList, FreeStackIsLastInFirstOut) {
    struct Case {
        const char* name;
        std::vector<Slot> removed;
        std::vector<Slot> takenBack;
        std::vector<Slot> liveAfter;
    };
    // In the third case 3, 2, 1 are live; removing 1, 3, 2 leaves 2 on top of the free stack, then
    // 3, then 1. Each one taken goes to the front of the live list, which ends as 1, 3, 2.
    const Case cases[] = {
        {"nothing removed: the next fresh slot", {}, {4}, {4, 3, 2, 1}},
        {"one removed comes back first", {2}, {2, 4}, {4, 2, 3, 1}},
        {"three removed come back newest first", {1, 3, 2}, {2, 3, 1}, {1, 3, 2}},
        {"the head removed and back", {3}, {3}, {3, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Links next{};
        // Neither start value names a slot, so Reset has to set both heads itself.
        Slot first = 99, free = 99;
        SlotList<Links> list(first, free, next);
        list.Reset(kUsable);
        for (Slot want = 1; want <= 3; ++want) ASSERT_EQ(list.Take(), want);
        for (Slot s : c.removed) list.Remove(s);
        for (Slot s : c.removed) EXPECT_TRUE(list.IsFree(s)) << s;
        std::vector<Slot> taken;
        // Takes as many as the case expects, so a case with nothing removed still shows that slot
        // 4 follows the first three.
        for (std::size_t k = 0; k < c.takenBack.size(); ++k) taken.push_back(list.Take());
        EXPECT_EQ(taken, c.takenBack);
        EXPECT_EQ(Live(list), c.liveAfter);
        EXPECT_EQ(list.Count(), static_cast<int>(c.liveAfter.size()));
    }
}

TEST(SlotList, TheUsableSlotsRunOutAndTheLastIsNeverHandedOut) {
    Links next{};
    Slot first = kNone, free = kNone;
    SlotList<Links> list(first, free, next);
    list.Reset(kUsable);
    for (Slot want = 1; want <= kUsable; ++want) EXPECT_EQ(list.Take(), want);
    EXPECT_EQ(list.Take(), kNone);
    EXPECT_FALSE(list.IsLive(kSize));
    // With the list used up, slot 1 becomes the only free one: the next Take returns it and the
    // one after finds nothing again.
    list.Remove(1);
    EXPECT_FALSE(list.IsLive(1));
    EXPECT_EQ(list.Take(), 1);
    EXPECT_EQ(list.Take(), kNone);
}

TEST(StoredObject, ArcAnglesAreHeldInOrder) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        double alpha, beta;
        double wantAlpha, wantBeta;
    };
    // Angles are swapped when out of order but never reduced to one turn: 7.0 is more than 2 pi
    // and stays 7.0, since wrapping it would put it before 5.5.
    const Case cases[] = {
        {"in order", 1.25, 2.5, 1.25, 2.5},
        {"reversed", 2.5, 1.25, 1.25, 2.5},
        {"equal", 0.75, 0.75, 0.75, 0.75},
        {"past a full turn", 7.0, 5.5, 5.5, 7.0},
        {"negative and positive", 0.5, -0.5, -0.5, 0.5},
    };
    // These numbers are exact in binary and the arc only carries them over, so plain equality is
    // enough below.
    const Geodesic g{0.25, 1.5, 1.125, {}, {}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (ObjectKind kind : {ObjectKind::Segment, ObjectKind::InfiniteLine}) {
            const StoredObject o = StoredObject::Arc(kind, 3, 7, g, {c.alpha, c.beta}, 1.5);
            EXPECT_EQ(o.alpha, c.wantAlpha);
            EXPECT_EQ(o.beta, c.wantBeta);
            // Everything else as given, the circle's fields as the file keeps them.
            EXPECT_EQ(o.kind, kind);
            EXPECT_EQ(o.p1, 3);
            EXPECT_EQ(o.p2, 7);
            EXPECT_EQ(o.xo, g.xo);
            EXPECT_EQ(o.yo, g.yo);
            EXPECT_EQ(o.rr, g.rr);
            EXPECT_EQ(o.length, 1.5);
        }
    }
    // An angle that is no number is left where it was: nothing to order by.
    const StoredObject o = StoredObject::Arc(ObjectKind::Segment, 1, 2, g, {nan, 1.0}, 1);
    // Comparisons with NaN are false, so no swap happens. NaN is not equal to itself either, which
    // is why this needs isnan and not EXPECT_EQ.
    EXPECT_TRUE(std::isnan(o.alpha));
    EXPECT_EQ(o.beta, 1.0);
}

TEST(StoredObject, ACircleHasNoArcAndItsRadiusAsLength) {
    const StoredObject o = StoredObject::Circle(4, 9, EuclideanCircle{0.5, -0.25, 0.125}, 0.75);
    // The radius 0.125 is stored ahead of the centre, while length takes the separately given
    // 0.75; both angles are zero.
    const StoredObject want{4, 9, 0.125, 0.5, -0.25, 0, 0, 0.75, ObjectKind::Circle};
    EXPECT_EQ(o, want);
    EXPECT_TRUE(o.IsCircle());
}

}  // namespace
}  // namespace horodisk::test
