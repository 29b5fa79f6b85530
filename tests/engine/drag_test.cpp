// Drag Point: a dragged sketch equals the same steps built afresh with the free point at its
// new place, to the bit; a drag that would break the construction stops at the last place
// where all of it exists.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sketch/construction_file.h"
#include "sketch/log.h"
#include "sketch/sketch_file.h"
#include "support/construction_session.h"
#include "tools/recompute.h"

namespace horodisk::test {
namespace {

bool IsFreeStep(const Step& s) {
    return s.kind == Step::FreeClick || s.kind == Step::Typed;
}

// Every click of the step finds what it is meant to, and nothing else, as the replay
// must too.
bool PicksOnlyMeant(Session& s, const Step& st) {
    Interaction& ui = EngineSeam::Ui(s.engine);
    const bool objects = st.kind == Step::Intersection;
    const bool perpendicular = st.kind == Step::Perpendicular;
    for (const Slot o : {objects ? st.a : kNone, objects || perpendicular ? st.b : kNone}) {
        if (o == kNone) continue;
        s.MoveTo(s.OnObject(o));
        if (ui.SelectObject() != o || ui.PointUnderPointer() != kNone) return false;
    }
    if (st.kind == Step::FreeClick || st.kind == Step::Typed || objects) return true;
    for (const Slot p : {st.a, perpendicular ? kNone : st.b, st.c}) {
        if (p == kNone || !s.engine.tables().IsLivePoint(p)) continue;
        s.MoveTo(s.At(p));
        if (ui.PointUnderPointer() != p) return false;
    }
    return true;
}

struct Built {
    std::vector<Step> steps;
    std::vector<std::string> logged;  // what each step wrote
};

Built Build(Session& s, std::uint64_t seed, int count) {
    StepMaker maker(seed);
    Built b;
    while (static_cast<int>(b.steps.size()) < count) {
        const Step st = maker.Next(s);
        if (!PicksOnlyMeant(s, st)) continue;
        b.logged.push_back(s.Run(st));
        b.steps.push_back(st);
    }
    return b;
}

std::vector<std::string> Lines(const std::string& text) {
    return LogLines(text);
}

TEST(DragProperty, ADraggedSketchEqualsTheSameStepsBuiltWithThePointThere) {
    int compared = 0, stopped = 0;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Session a;
        Built built = Build(a, seed, 30);

        // The free point to drag: one made by a free step, found by replaying up to it.
        StepMaker dice(seed * 7919);
        std::vector<std::size_t> freeSteps;
        for (std::size_t k = 0; k < built.steps.size(); ++k)
            if (IsFreeStep(built.steps[k])) freeSteps.push_back(k);
        ASSERT_FALSE(freeSteps.empty());
        const std::size_t k = freeSteps[dice.Int(0, static_cast<int>(freeSteps.size()) - 1)];
        Slot p = kNone;
        {
            // The point the free step made; none when it was merged into another.
            Session probe;
            for (std::size_t i = 0; i < k; ++i) probe.Run(built.steps[i]);
            const int count = probe.engine.tables().CountPoints();
            probe.Run(built.steps[k]);
            if (probe.engine.tables().CountPoints() != count) p = probe.engine.tables().FirstPoint;
        }
        if (p == kNone) continue;
        if (a.engine.construction().Find({Table::Point, p}) == nullptr ||
            !a.engine.tables().IsLivePoint(p))
            continue;  // deleted or merged: nothing to drag

        // The points that follow p, and the measurements on any of them.
        std::vector<Slot> moved{p};
        for (SlotRef r : a.engine.construction().Dependants({Table::Point, p}))
            if (r.table == Table::Point) moved.push_back(r.slot);

        const XY from = a.At(p);
        const double dx = dice.Uniform(-0.25, 0.25), dy = dice.Uniform(-0.25, 0.25);
        std::vector<std::pair<double, double>> moves;
        for (int m = 1; m <= 6; ++m)
            moves.push_back({a.Sx(from.x + dx * m / 6), a.Sy(from.y + dy * m / 6)});
        const std::size_t logBefore = a.engine.log().Text().size();
        a.Drag(p, moves);
        const XY to = a.At(p);
        const std::vector<std::string> after = Lines(a.engine.log().Text().substr(logBefore));
        if (to.x == from.x && to.y == from.y) {
            EXPECT_TRUE(after.empty()) << "a drag that never moved logs nothing";
            continue;
        }

        // Where the point stopped is one of the places the pointer passed.
        int at = -1;
        for (int m = 0; m < static_cast<int>(moves.size()); ++m) {
            const auto place = PlotPlace(a.engine.view().dc.FNxscr(moves[m].first),
                                         a.engine.view().dc.FNyscr(moves[m].second));
            if (place && place->x == to.x && place->y == to.y) at = m;
        }
        ASSERT_GE(at, 0);
        stopped += at != static_cast<int>(moves.size()) - 1;

        // The same steps, the free point clicked where the drag left it.
        Session b;
        Built fresh;
        bool replayable = true;
        for (std::size_t i = 0; i < built.steps.size(); ++i) {
            Step st = built.steps[i];
            if (i == k) {
                st.kind = Step::FreeClick;
                st.mmX = moves[at].first;
                st.mmY = moves[at].second;
            }
            replayable = replayable && PicksOnlyMeant(b, st);
            fresh.logged.push_back(b.Run(st));
        }
        // An object that moved under another one's click cannot be picked the same way.
        if (!replayable) continue;
        ASSERT_TRUE(a.engine.construction().SameAs(b.engine.construction()))
            << "the replay picked otherwise\n"
            << WriteConstructionSection(a.engine.construction(), {}) << "\n----\n"
            << WriteConstructionSection(b.engine.construction(), {}) << "dragged " << p << "\n"
            << b.engine.log().Text();
        EXPECT_EQ(WriteSketchText(a.engine.tables()), WriteSketchText(b.engine.tables()));
        ++compared;

        // The Move line, then each measurement on a moved point as a fresh one logs it.
        std::vector<std::string> want = {"Move " + a.engine.tables().Label(p) + "     r="};
        for (std::size_t i = 0; i < built.steps.size(); ++i) {
            const Step& st = built.steps[i];
            if (st.kind != Step::Distance && st.kind != Step::Angle && st.kind != Step::Triangle)
                continue;
            const bool uses = std::any_of(moved.begin(), moved.end(), [&](Slot m) {
                return m == st.a || m == st.b || (st.kind != Step::Distance && m == st.c);
            });
            if (!uses) continue;
            for (const std::string& line : Lines(fresh.logged[i])) want.push_back(line);
        }
        ASSERT_EQ(after.size(), want.size());
        EXPECT_EQ(after[0].substr(0, want[0].size()), want[0]);
        for (std::size_t i = 1; i < want.size(); ++i) EXPECT_EQ(after[i], want[i]);
    }
    // The property was tested, not skipped.
    EXPECT_GE(compared, 20);
    RecordProperty("stopped", stopped);
    RecordProperty("compared", compared);
}

class DragTest : public ::testing::Test {
  protected:
    Session s;
    Slot Plot(double x, double y) {
        s.Run({Step::FreeClick, kNone, kNone, kNone, s.Sx(x), s.Sy(y)});
        return s.engine.tables().FirstPoint;
    }
};

TEST_F(DragTest, TheMoveLineIsWrittenAsAPlotLineIs) {
    const Slot a = Plot(0.3, 0.0);
    const Slot b = Plot(-0.2, 0.1);
    s.Run({Step::Distance, a, b});
    const std::size_t from = s.engine.log().Text().size();
    s.Drag(a, {{s.Sx(0.35), s.Sy(0.0)}, {s.Sx(0.4621171572600098), s.Sy(0.0)}});
    const std::vector<std::string> lines = LogLines(s.engine.log().Text().substr(from));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Move A      r=1.00, a=0\u00B0");
    EXPECT_EQ(lines[1].substr(0, 14), "Length   A B  ");
}

TEST_F(DragTest, ADerivedPointCannotBeDragged) {
    const Slot a = Plot(0.3, 0.0);
    const Slot b = Plot(-0.2, 0.1);
    s.Run({Step::Midpoint, a, b});
    const Slot m = s.engine.tables().FirstPoint;
    const std::string records = WriteSketchText(s.engine.tables());
    const std::string log = s.engine.log().Text();
    s.Drag(m, {{s.Sx(0.1), s.Sy(0.5)}});
    EXPECT_EQ(WriteSketchText(s.engine.tables()), records);
    EXPECT_EQ(s.engine.log().Text(), log);
    EXPECT_EQ(s.engine.ui().panel.DialogLab[1].Text, "C is built from other points.");
}

TEST_F(DragTest, ADragStopsWhereTheConstructionWouldBreak) {
    // Two circles that meet; the point on one dragged towards its centre until they would
    // not.
    const Slot c1 = Plot(-0.2, 0.0), t1 = Plot(0.2, 0.0);
    const Slot c2 = Plot(0.3, 0.0), t2 = Plot(0.3, 0.15);
    s.Run({Step::Circle, c1, t1});
    const Slot o1 = s.engine.tables().FirstObject;
    s.Run({Step::Circle, c2, t2});
    const Slot o2 = s.engine.tables().FirstObject;
    s.Run({Step::Intersection, o1, o2});
    ASSERT_EQ(s.engine.tables().CountPoints(), 6);
    std::vector<std::pair<double, double>> moves;
    for (int k = 1; k <= 13; ++k) moves.push_back({s.Sx(0.3), s.Sy(0.15 - 0.01 * k)});
    s.Drag(t2, moves);
    const XY stop = s.At(t2);
    EXPECT_LT(stop.y, 0.15);
    EXPECT_GT(stop.y, 0.15 - 0.01 * 13) << "the circles stop meeting before the last move";
    // Where it stopped, the whole construction exists and is as fresh recipes make it.
    SketchTables again = s.engine.tables();
    const auto order = s.engine.construction().Order();
    const std::vector<Slot> none;
    EXPECT_TRUE(RunRecipes(again, s.engine.construction(), order, none));
    EXPECT_EQ(WriteSketchText(again), WriteSketchText(s.engine.tables()));
}

TEST_F(DragTest, AFreePointStopsShortOfAnotherPoint) {
    // A click within the merge distance of a point is that point: the drag cannot go there.
    const Slot a = Plot(0.3, 0.0);
    const Slot c = Plot(0.1, 0.0);
    s.Run({Step::Segment, a, c});
    const double mmY = s.Sy(0.0);
    std::vector<std::pair<double, double>> moves;
    for (int k = 0; k <= 20; ++k) moves.push_back({s.Sx(0.1 + 0.01 * (20 - k) / 20), mmY});
    s.Drag(a, moves);
    EXPECT_GE(s.At(a).x - s.At(c).x, 0.0005);
    EXPECT_LT(s.At(a).x, 0.1 + 0.002) << "it got as near as it may";
    EXPECT_EQ(s.engine.tables().CountPoints(), 2);
}

TEST_F(DragTest, UndoOfADeleteBringsTheRecipesBack) {
    const Slot a = Plot(0.3, 0.0), b = Plot(-0.2, 0.1), c = Plot(0.0, 0.4);
    s.Run({Step::Midpoint, a, b});
    s.Run({Step::Segment, a, c});
    s.Run({Step::Triangle, a, b, c});
    const Construction before = s.engine.construction();
    s.engine.MenuCommand("MenuDeletePoint");
    s.ClickOn(a);
    EXPECT_EQ(s.engine.construction().Measurements().size(), 0u);
    const Recipe* m = s.engine.construction().Find({Table::Point, 4});
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->kind, RecipeKind::Free) << "a point whose parent went is free";
    s.engine.DialogBut_Click(0);
    EXPECT_TRUE(s.engine.construction() == before);
}

TEST_F(DragTest, OtherToolsIgnoreThePressAndTheRelease) {
    const Slot a = Plot(0.3, 0.0);
    s.engine.MenuCommand("MenuDrawLineEndpoints");
    s.MoveTo(s.At(a));
    s.engine.Form_MouseDown();
    s.engine.Form_MouseUp();
    s.engine.Form_Click();
    s.MoveTo({-0.3, 0.2});
    s.engine.Form_MouseDown();
    s.engine.Form_MouseUp();
    s.engine.Form_Click();
    EXPECT_EQ(s.engine.tables().CountObjects(), 1);
    EXPECT_EQ(s.engine.tables().CountPoints(), 2);
}

}  // namespace
}  // namespace horodisk::test
