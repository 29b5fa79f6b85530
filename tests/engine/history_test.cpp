// Edit > Undo and Redo: every step of a session undone and redone restores the tables and
// the construction to the bit, each with its one log line; the items grey as the history
// allows; the history's text reads back as it was.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/menu_tree.h"
#include "sketch/history_text.h"
#include "sketch/log.h"
#include "sketch/sketch_checks.h"
#include "support/history_session.h"

namespace horodisk::test {
namespace {

// The sketch at one moment, in two forms: the tables and construction for exact comparison, and
// the text a save would write. The log is left out because Undo and Redo add lines to it, so two
// equal sketches would otherwise differ.
struct Kept {
    SketchTables tables;
    Construction construction;
    std::string saved;  // without the log
};

// The fields are values, so what is kept does not change as the session goes on.
Kept Keep(HistorySession& s) {
    return {s.engine.tables(), s.engine.construction(), s.SavedWithoutLog()};
}

// Expectations and not assertions, so a mismatch in the tables still lets the other two
// comparisons report. The text in where tells which undo or redo failed.
void ExpectAt(HistorySession& s, const Kept& k, const std::string& where) {
    EXPECT_TRUE(s.engine.tables() == k.tables) << where;
    EXPECT_TRUE(s.engine.construction() == k.construction) << where;
    EXPECT_EQ(s.SavedWithoutLog(), k.saved) << where;
}

// One random step of a session: a construction, a drag, a deletion (sometimes with the
// panel's own Undo after it).
void RandomStep(HistorySession& s, StepMaker& maker) {
    const SketchTables& t = s.engine.tables();
    // Of the ten values 0 drags, 1 deletes a point, 2 deletes an object and the other seven
    // construct. When the sketch is too small for the chosen change, control falls through to the
    // construction at the end, so a young session grows first.
    const int what = maker.Int(0, 9);
    if (what == 0 && t.CountPoints() > 3) {
        std::vector<Slot> free;
        t.ForEachPoint([&](Slot p) {
            // Points made by a construction follow from others, so only those with a Free recipe
            // are picked for dragging. Find may give null, which is tested before the kind is
            // read.
            const Recipe* r = s.engine.construction().Find({Table::Point, p});
            if (r && r->kind == RecipeKind::Free) free.push_back(p);
        });
        if (!free.empty()) {
            const Slot p = free[maker.Int(0, static_cast<int>(free.size()) - 1)];
            // The position is copied before the drag moves the point. Both stops are offsets from
            // it: a point at (0.10, 0.30) passes (0.12, 0.30) and ends at (0.13, 0.28).
            const XY at = s.At(p);
            s.Drag(p, {{s.Sx(at.x + 0.02), s.Sy(at.y)}, {s.Sx(at.x + 0.03), s.Sy(at.y - 0.02)}});
            return;
        }
    }
    if (what == 1 && t.CountPoints() > 4) {
        // The slots are gathered first and the deletion comes after the walk, because deleting
        // changes the list being walked.
        std::vector<Slot> points;
        t.ForEachPoint([&](Slot p) { points.push_back(p); });
        // One time in three the flag is true and the panel's Undo follows the deletion, which puts
        // two steps in the history and not one.
        s.DeletePoint(points[maker.Int(0, static_cast<int>(points.size()) - 1)],
                      maker.Int(0, 2) == 0);
        return;
    }
    if (what == 2 && t.CountObjects() > 1) {
        std::vector<Slot> objects;
        t.ForEachObject([&](Slot o) { objects.push_back(o); });
        s.DeleteObject(objects[maker.Int(0, static_cast<int>(objects.size()) - 1)],
                       maker.Int(0, 2) == 0);
        return;
    }
    s.Run(maker.Next(s));
}

// The parameter is the seed of the StepMaker, so a failing session can be run again exactly.
class HistoryProperty : public ::testing::TestWithParam<std::uint64_t> {};

// Random sessions with undo and redo interleaved: wherever the history stands after an
// undo or a redo, the sketch is the one that stood there going forward; then undo to the
// start and redo to the end.
TEST_P(HistoryProperty, UndoAndRedoReturnToTheStatesOfTheSession) {
    HistorySession s;
    StepMaker maker(GetParam());
    // Positions may be absent from the map. A deletion with the panel's Undo takes the history
    // from 5 to 7, say, and then only 7 is kept, so lookups below use find and skip what is not
    // there.
    std::map<std::size_t, Kept> at;  // by history position
    at[0] = Keep(s);
    int undone = 0, checked = 0;
    for (int round = 0; round < 150; ++round) {
        // Values 0 and 1 undo and 2 and 3 redo, where possible. With nothing to undo, 0 and 1 may
        // redo instead, and when neither can be done the round makes a new step.
        const int what = maker.Int(0, 9);
        if (what < 2 && s.engine.history().Position() > 0) {
            // One to three undos in a row, ending early at the start of the history, so that redo
            // and new steps also begin from deeper positions.
            for (int k = maker.Int(1, 3); k > 0 && s.engine.history().Position() > 0; --k) {
                s.Undo();
                ++undone;
            }
        } else if (what < 4 && s.engine.history().Position() < s.engine.history().Steps().size()) {
            s.Redo();
        } else {
            // What could have been redone goes with the new steps.
            at.erase(at.upper_bound(s.engine.history().Position()), at.end());
            RandomStep(s, maker);
            // The position is read again after the step, since a step may have moved it by more
            // than one.
            const std::size_t pos = s.engine.history().Position();
            at[pos] = Keep(s);
            continue;
        }
        const std::size_t pos = s.engine.history().Position();
        if (const auto k = at.find(pos); k != at.end()) {
            ExpectAt(s, k->second, "round " + std::to_string(round));
            ++checked;
        }
        at.erase(at.upper_bound(s.engine.history().Steps().size()), at.end());
    }
    // Redo to the end first, so that the end of the whole session is what is kept last.
    while (s.engine.history().Position() < s.engine.history().Steps().size()) s.Redo();
    // With everything redone, this is the state the last Redo of the test must reach.
    const Kept end = Keep(s);
    const std::size_t steps = s.engine.history().Steps().size();
    // A short session would prove little, so the walk back is worth making only after more than
    // twenty steps.
    ASSERT_GT(steps, 20u);
    std::vector<Kept> back;  // the state at every position, from the end down
    while (s.engine.history().Position() > 0) {
        s.Undo();
        // The first entry is the state at position steps - 1 and each later one lies one position
        // lower. With 30 steps back[0] is position 29 and back[29] is position 0.
        back.push_back(Keep(s));
        const std::size_t pos = s.engine.history().Position();
        if (const auto k = at.find(pos); k != at.end()) ExpectAt(s, k->second, "undo to start");
    }
    // Entry 0 is there to compare with: the erasures above remove positions greater than the
    // current one or the number of steps, and neither is below 0.
    ExpectAt(s, at[0], "the start");
    EXPECT_FALSE(s.engine.MenuEnabled("MenuUndo"));
    for (std::size_t pos = 1; pos <= steps; ++pos) {
        s.Redo();
        // Position pos was kept as back[steps - pos - 1]: with 30 steps position 1 is back[28] and
        // position 29 is back[0]. Position 30 was not stored there, and is compared with end after
        // the loop.
        if (pos < steps) ExpectAt(s, back[steps - pos - 1], "redo " + std::to_string(pos));
    }
    ExpectAt(s, end, "the end");
    EXPECT_FALSE(s.engine.MenuEnabled("MenuRedo"));
    EXPECT_GT(undone + checked, 0);
    RecordProperty("steps", static_cast<int>(steps));
}

INSTANTIATE_TEST_SUITE_P(Seeds, HistoryProperty, ::testing::Values(1u, 7u, 42u, 2026u));

// ---- One step each: its caption, its log lines, the state before and after ----------------

struct StepCase {
    // One kind of step and what Undo must call it. Every case gets the same start, two free points
    // and the segment between them, and uses what it needs of it.
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture; whatever they need
    // comes in through the parameters.
    void (*run)(HistorySession& s, Slot a, Slot b, Slot segment);
    const char* caption;
};

// The captions are written out as the log shows them, without the menu's access key mark, so a
// changed menu text shows up here.
const StepCase kStepCases[] = {
    {"Midpoint",
     [](HistorySession& s, Slot a, Slot b, Slot) {
         s.Run({Step::Midpoint, a, b});
     },
     "Plot Midpoint"},
    {"Circle",
     [](HistorySession& s, Slot a, Slot b, Slot) {
         s.Run({Step::Circle, a, b});
     },
     "Draw Circle"},
    {"Distance",
     [](HistorySession& s, Slot a, Slot b, Slot) {
         s.Run({Step::Distance, a, b});
     },
     "Measure Distance Between Points"},
    {"Typed",
     [](HistorySession& s, Slot, Slot, Slot) {
         // The fields come in the order of the click steps: kind, three slots, pointer position,
         // then the two typed texts. The slots and the position stay empty because the input is
         // the text.
         s.Run({Step::Typed, {}, {}, {}, 0, 0, "1", "45"});
     },
     "Plot Point (by Coordinates)"},
    {"DeletePoint", [](HistorySession& s, Slot a, Slot, Slot) { s.DeletePoint(a); },
     "Delete Point"},
    {"DeleteObject", [](HistorySession& s, Slot, Slot, Slot o) { s.DeleteObject(o); },
     "Delete Line or Circle"},
    {"Drag",
     [](HistorySession& s, Slot a, Slot, Slot) {
         // Two stops in one drag still have to make one step, which Undo takes back whole.
         s.Drag(a, {{s.Sx(0.25), s.Sy(0.1)}, {s.Sx(0.2), s.Sy(0.2)}});
     },
     "Drag Point"},
};

class HistoryStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(HistoryStep, UndoNamesTheStepAndRedoWritesItsLinesAgain) {
    HistorySession s;
    s.Run({Step::FreeClick, kNone, kNone, kNone, s.Sx(0.3), s.Sy(0.0)});
    // The list of points begins with the newest, so reading FirstPoint straight after a click
    // gives the point just plotted. The same holds for the segment and FirstObject below.
    const Slot a = s.engine.tables().FirstPoint;
    s.Run({Step::FreeClick, kNone, kNone, kNone, s.Sx(-0.2), s.Sy(0.3)});
    const Slot b = s.engine.tables().FirstPoint;
    s.Run({Step::Segment, a, b});
    const Slot segment = s.engine.tables().FirstObject;
    s.engine.MenuCommand("MenuLabel");  // a View command is no step
    // Kept after the View command, so that its effect belongs to the state before and cannot be
    // mistaken for part of the step.
    const Kept before = Keep(s);
    const std::size_t steps = s.engine.history().Steps().size();
    ASSERT_EQ(steps, 3u);

    // The length of the log marks where the step's own lines begin. They are cut out afterwards
    // and must come back word for word on Redo.
    const std::size_t from = s.engine.log().Text().size();
    GetParam().run(s, a, b, segment);
    const std::string lines = s.engine.log().Text().substr(from);
    ASSERT_EQ(s.engine.history().Steps().size(), steps + 1) << "one step";
    const Kept after = Keep(s);
    // If the step changed nothing, the comparisons after Undo and Redo would pass without proving
    // anything.
    ASSERT_NE(after.saved, before.saved);

    const std::string caption = GetParam().caption;
    // Undo gives back what it added to the log: one line with the caption, and none of the step's
    // own lines.
    EXPECT_EQ(s.Undo(), "Undo " + caption + "\r\n");
    ExpectAt(s, before, "after Undo");
    EXPECT_EQ(s.engine.ui().sel.ToolMode, Tool::None);
    // Redo adds its own line first and then the step's lines again, as when the step was first
    // made.
    EXPECT_EQ(s.Redo(), "Redo " + caption + "\r\n" + lines);
    ExpectAt(s, after, "after Redo");
    EXPECT_EQ(s.engine.history().Position(), steps + 1);
}

INSTANTIATE_TEST_SUITE_P(Steps, HistoryStep, ::testing::ValuesIn(kStepCases),
                         [](const auto& info) { return std::string(info.param.name); });

class HistoryTest : public ::testing::Test {
  protected:
    HistorySession s;
    bool CanUndo() const { return s.engine.MenuEnabled("MenuUndo"); }
    bool CanRedo() const { return s.engine.MenuEnabled("MenuRedo"); }
    // Takes disk coordinates, which Sx and Sy turn into the position of the click. One call makes
    // one step.
    void Plot(double x, double y) {
        s.Run({Step::FreeClick, kNone, kNone, kNone, s.Sx(x), s.Sy(y)});
    }
};

TEST_F(HistoryTest, TheItemsAreGreyedWithNothingToUndoOrRedo) {
    EXPECT_FALSE(CanUndo());
    EXPECT_FALSE(CanRedo());
    // A greyed item does nothing, not even end the running tool.
    s.engine.MenuCommand("MenuDrawCircle");
    // The empty text means that the refused Undo wrote nothing to the log either.
    EXPECT_EQ(s.Undo(), "");
    EXPECT_EQ(s.engine.ui().sel.ToolMode, Tool::DrawCircle);
    Plot(0.2, 0.1);
    EXPECT_TRUE(CanUndo());
    EXPECT_FALSE(CanRedo());
    s.Undo();
    EXPECT_FALSE(CanUndo());
    EXPECT_TRUE(CanRedo());
    // Redo and Undo bring the history back to one redoable step, so the next Plot has something to
    // discard.
    s.Redo();
    s.Undo();
    Plot(-0.3, 0.1);  // a new step: what could be redone is gone
    EXPECT_FALSE(CanRedo());
    // The discarded step must not come back through the command either. The new step is the one
    // that can be undone.
    EXPECT_EQ(s.Redo(), "");
    EXPECT_TRUE(CanUndo());
    s.engine.MenuCommand("MenuNew");
    EXPECT_FALSE(CanUndo());
    EXPECT_FALSE(CanRedo());
}

TEST_F(HistoryTest, OpenStartsAFreshHistory) {
    Plot(0.2, 0.1);
    Plot(-0.3, 0.1);
    // Saved with two points. The third point and the Undo after it leave the running session at
    // position 2 of 3, with something to undo and something to redo, so opening the file has both
    // to drop.
    const std::string saved = s.Saved();
    Plot(0.1, -0.4);
    s.Undo();
    const auto path = std::filesystem::temp_directory_path() / "history_open_test.hdk";
    WriteAll(path, saved);
    ASSERT_TRUE(s.engine.LoadSketch(path.string()));
    std::filesystem::remove(path);
    EXPECT_FALSE(CanUndo());
    EXPECT_FALSE(CanRedo());
    EXPECT_EQ(s.engine.history().Steps().size(), 0u);
}

TEST_F(HistoryTest, UndoEndsTheRunningToolAndUndoesItsHalfMadeStep) {
    Plot(0.2, 0.1);
    // A copy, not a reference, so it still holds one point after the tool has plotted its
    // endpoint.
    const SketchTables onePoint = s.engine.tables();
    s.engine.MenuCommand("MenuDrawLineEndpoints");
    s.ClickMm(s.Sx(-0.3), s.Sy(0.2));  // the first endpoint, plotted
    ASSERT_EQ(s.engine.tables().CountPoints(), 2);
    // The segment is not finished, yet the endpoint already stands in the tables. Undo names the
    // tool that made it and removes it, which brings back the single point exactly.
    EXPECT_EQ(s.Undo(), "Undo Draw Line Segment (Specify Two Endpoints)\r\n");
    EXPECT_EQ(s.engine.ui().sel.ToolMode, Tool::None);
    EXPECT_FALSE(s.engine.ui().panel.DialogBut[1].Visible);
    EXPECT_TRUE(s.engine.tables() == onePoint);
}

TEST_F(HistoryTest, ThePanelsOwnUndoKeepsWorkingAndIsAStepItself) {
    Plot(0.2, 0.1);
    Plot(-0.3, 0.1);
    // FirstPoint is the newer of the two points and the one after it in the list is the older, so
    // this joins the two just plotted.
    s.Run({Step::Segment, s.engine.tables().FirstPoint,
           s.engine.tables().NextPoint[s.engine.tables().FirstPoint]});
    const Kept built = Keep(s);
    s.DeletePoint(s.engine.tables().FirstPoint);
    const Kept deleted = Keep(s);
    EXPECT_TRUE(s.engine.ui().panel.DialogBut[0].Enabled);
    s.engine.DialogBut_Click(0);  // the delete panel's Undo
    ExpectAt(s, built, "panel Undo");
    // The panel's Undo works once for a deletion, and its button is disabled after that.
    EXPECT_FALSE(s.engine.ui().panel.DialogBut[0].Enabled);
    // Edit > Undo takes back the panel's Undo, then the delete.
    EXPECT_EQ(s.Undo(), "Undo Delete Point\r\n");
    ExpectAt(s, deleted, "Edit Undo of the panel's Undo");
    // The history now holds two plots, the segment, the deletion and the panel's Undo. The first
    // Edit Undo goes from position 5 to 4, where the point is deleted, and this one to 3, where it
    // is back. Both steps bear the deletion's caption.
    EXPECT_EQ(s.Undo(), "Undo Delete Point\r\n");
    ExpectAt(s, built, "Edit Undo of the delete");
}

TEST_F(HistoryTest, AThousandStepsAreKeptAndUndone) {
    Plot(0.2, 0.1);
    Plot(-0.3, 0.1);
    s.Run({Step::Segment, s.engine.tables().FirstPoint,
           s.engine.tables().NextPoint[s.engine.tables().FirstPoint]});
    const Kept start = Keep(s);
    const Slot a = s.engine.tables().FirstPoint;
    for (int k = 0; k < 1100; ++k) {
        // Neighbouring values of k give different places, so each drag has somewhere to go. x runs
        // from 0.2 to 0.249 and y from 0.1 to 0.121, well inside the disk.
        const double x = 0.2 + 0.001 * (k % 50), y = 0.1 + 0.0007 * (k % 31);
        s.Drag(a, {{s.Sx(x), s.Sy(y)}});
    }
    const std::size_t steps = s.engine.history().Steps().size();
    // The three building steps and at least a thousand drags. Fewer would mean that old steps had
    // been dropped or that many drags had not been recorded.
    ASSERT_GE(steps, 1003u);
    std::printf("%zu drag steps of a one-segment sketch: %zu bytes\n", steps - 3,
                s.engine.history().Bytes());
    // The first three steps built the sketch and stay. Undoing the rest reaches start only if no
    // step was lost on the way.
    for (std::size_t k = 3; k < steps; ++k) s.Undo();
    ExpectAt(s, start, "a thousand undos later");
}

// The memory of 1,000 steps of a full sketch: every point and object slot in use, each
// step a drag that moves the whole construction.
TEST_F(HistoryTest, AThousandFullSketchStepsTakeLittleMemory) {
    Plot(0.0001, 0.0001);
    const Slot hub = s.engine.tables().FirstPoint;
    // The points lie on a spiral: each is 0.0317 radians further round and 0.004 further out. The
    // last possible one, k = 197, has radius 0.838, still inside the disk. The loop also ends when
    // the point slots run out.
    for (int k = 0; s.engine.tables().FreePoint != kNone && k < 198; ++k) {
        const double a = k * 0.0317, r = 0.05 + 0.004 * k;
        s.Run({Step::FreeClick, kNone, kNone, kNone, s.Sx(r * std::cos(a)), s.Sy(r * std::sin(a))});
        // A segment needs a free object slot and a second point. If the hub is still the newest
        // point, there is nothing to join it to.
        if (s.engine.tables().FreeObject != kNone && s.engine.tables().FirstPoint != hub)
            s.Run({Step::Segment, hub, s.engine.tables().FirstPoint});
    }
    // The figures below describe a full sketch only if the clicks really filled it, so nearly all
    // the points and segments must be there.
    ASSERT_GE(s.engine.tables().CountPoints(), 190);
    ASSERT_GE(s.engine.tables().CountObjects(), 190);
    const std::size_t before = s.engine.history().Steps().size();
    // Taken before the drags, so that the steps which built the sketch do not count in the
    // measured bytes.
    const std::size_t bytesBefore = s.engine.history().Bytes();
    for (int k = 0; k < 1000; ++k)
        s.Drag(hub, {{s.Sx(0.0001 + 0.0002 * (1 + k % 40)), s.Sy(0.0001)}});
    // Exactly a thousand more: the targets run from 0.0003 to 0.0081 and no two in a row are
    // equal, so every drag counts, and no step has been dropped from the front.
    ASSERT_EQ(s.engine.history().Steps().size(), before + 1000);
    const std::size_t bytes = s.engine.history().Bytes() - bytesBefore;
    RecordProperty("bytes_per_1000_full_sketch_drags", static_cast<int>(bytes));
    std::printf("1000 full-sketch drag steps: %zu bytes (a full snapshot: %zu bytes)\n", bytes,
                sizeof(SketchState));
    // Only what changed is kept: below half of a thousand full snapshots, though every
    // object moved.
    EXPECT_LT(bytes, 1000 * sizeof(SketchState) / 2);
}

// The oldest steps go beyond kMaxSteps, and beyond kMaxBytes while more than kKeptSteps
// remain; the newest are always kept and the position follows them.
TEST(HistoryLimits, TheOldestStepsGoFirst) {
    // With small steps the 50 oldest go. The large steps are each a little over kMaxBytes /
    // kKeptSteps, so even kKeptSteps of them exceed the byte limit and still stay. The five last
    // ones hold a quarter of the limit each, one and a quarter in all, and none goes.
    const struct {
        const char* name;
        std::size_t steps, lineBytes, kept;
    } kCases[] = {
        {"small steps", History::kMaxSteps + 50, 0, History::kMaxSteps},
        {"large steps", History::kKeptSteps + 100, (History::kMaxBytes / History::kKeptSteps) + 1,
         History::kKeptSteps},
        {"few large steps", 5, History::kMaxBytes / 4, 5},
    };
    for (const auto& c : kCases) {
        History h;
        for (std::size_t k = 0; k < c.steps; ++k) {
            History::Step step;
            // The caption is the step's number in order of pushing, which shows below which steps
            // are left.
            step.caption = std::to_string(k);
            if (c.lineBytes) step.lines.push_back(std::string(c.lineBytes, 'x'));
            h.Push(std::move(step));
        }
        ASSERT_EQ(h.Steps().size(), c.kept) << c.name;
        EXPECT_EQ(h.Position(), c.kept) << c.name;
        EXPECT_EQ(h.Steps().back().caption, std::to_string(c.steps - 1)) << c.name;
        // If 50 steps were dropped, the first one left is number 50. Together with the last
        // caption and the count this shows that the steps went from the front.
        EXPECT_EQ(h.Steps().front().caption, std::to_string(c.steps - c.kept)) << c.name;
        // A lower bound, because a step takes some memory besides its lines.
        EXPECT_GE(h.Bytes(), c.kept * c.lineBytes) << c.name;
    }
}

// ---- The history as text ----------------------------------------------------------------

TEST(HistoryText, AHistoryReadsBackAsItWasAndFitsItsSketch) {
    HistorySession s;
    StepMaker maker(5);
    for (int k = 0; k < 40; ++k) RandomStep(s, maker);
    // Two undos leave the history standing before its end, so the text has to carry the position
    // and the steps that can still be redone.
    s.Undo();
    s.Undo();
    const History& h = s.engine.history();
    const std::string text = WriteHistoryText(h);
    const std::optional<History> back = ReadHistoryText(text);
    ASSERT_TRUE(back);
    EXPECT_TRUE(*back == h);
    // Writing the history again gives the same text, so reading loses nothing that equality might
    // overlook.
    EXPECT_EQ(WriteHistoryText(*back), text);
    const SketchState now{s.engine.tables(), s.engine.construction()};
    EXPECT_TRUE(back->FitsState(now));
    // Another sketch is not where this history stands.
    SketchState other = now;
    // One coordinate of one point is enough to make it another sketch.
    other.tables.PointX[other.tables.FirstPoint] += 0.01;
    EXPECT_FALSE(back->FitsState(other));
    // Walked through, the read history gives the session's states.
    History walk = *back;
    // Undo and Redo change the state they are given and report whether they could. The walk uses
    // copies, so the history read back and the session's sketch stay as they are.
    SketchState state = now;
    while (walk.CanUndo()) ASSERT_TRUE(walk.Undo(state));
    while (walk.CanRedo()) ASSERT_TRUE(walk.Redo(state));
    // After redoing to the end there must be something to undo, which an empty history would not
    // have.
    EXPECT_TRUE(walk.CanUndo());
}

// A history that fits its sketch byte for byte yet would undo it into tables no save could
// have made (a live list that runs in a circle, a recipe of an empty slot) is refused.
TEST(HistoryText, AHistoryThatWouldBreakTheSketchDoesNotFit) {
    HistorySession s;
    s.Run({Step::FreeClick, kNone, kNone, kNone, s.Sx(0.3), s.Sy(0.1)});
    s.Run({Step::FreeClick, kNone, kNone, kNone, s.Sx(-0.3), s.Sy(0.2)});
    const SketchState now{s.engine.tables(), s.engine.construction()};
    const Slot p = now.tables.FirstPoint;
    // Each case spoils the state before the step and leaves the state after it alone. The history
    // therefore matches the sketch where it stands, and the fault shows only when the step is
    // taken back.
    const struct {
        const char* name;
        void (*spoil)(SketchState& before, Slot p);
    } kCases[] = {
        {"a circular list", [](SketchState& b, Slot q) { b.tables.NextPoint[q] = q; }},
        {"a recipe of an empty slot",
         [](SketchState& b, Slot) {
             // The sketch has two points and no objects, so this recipe describes an object that
             // does not exist.
             b.construction.Set({Table::Object, 7}, Recipe::Segment(1, 2));
         }},
    };
    // Unspoilt, the same step from a new sketch fits.
    const HistorySession fresh;
    History fine;
    fine.Push(History::MakeStep("Plot Point (by Mouse)", {},
                                SketchState{fresh.engine.tables(), fresh.engine.construction()},
                                now));
    // Shows that a sound step is accepted, so the refusals below come from the spoiled state and
    // not from the way the step is made.
    EXPECT_TRUE(fine.FitsState(now));
    for (const auto& c : kCases) {
        SketchState before = now;
        c.spoil(before, p);
        History h;
        h.Push(History::MakeStep("Plot Point (by Mouse)", {}, before, now));
        EXPECT_FALSE(h.FitsState(now)) << c.name;
    }
}

TEST(HistoryText, OnlyWhatTheWriterWritesIsRead) {
    HistorySession s;
    s.Run({Step::FreeClick, kNone, kNone, kNone, s.Sx(0.3), s.Sy(0.1)});
    // The typed text holds a percent sign and a quote, the characters the writer must escape. The
    // quote becomes %22, which a case below turns back into a bare quote.
    s.Run({Step::Typed, {}, {}, {}, 0, 0, "1", "4%5\""});
    const std::string text = WriteHistoryText(s.engine.history());
    ASSERT_TRUE(ReadHistoryText(text));
    // Changes the first place where from occurs. A pattern that is not found is reported by name,
    // so a change in the writer's format does not pass for a reader's mistake.
    auto replaced = [&](std::string_view from, std::string_view to) {
        std::string t = text;
        const std::size_t at = t.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? t : t.replace(at, from.size(), to);
    };
    // The header's numbers are the version 1, then 2 steps and position 2. The cases alter one
    // detail each, and the reader must refuse the whole text and not return part of a history.
    const struct {
        const char* name;
        std::string text;
    } kCases[] = {
        {"empty", ""},
        {"cut short", text.substr(0, text.size() - 3)},
        {"cut at a record", text.substr(0, text.find("\r\n\"T\"") + 2)},
        {"more after the end", text + "\"L\",\"x\"\r\n"},
        {"a later version", replaced("\"HORODISK-HISTORY\",1,", "\"HORODISK-HISTORY\",2,")},
        {"position past the steps",
         replaced("\"HORODISK-HISTORY\",1,2,2", "\"HORODISK-HISTORY\",1,2,3")},
        {"a field past the tables", replaced("\"T\",", "\"T\",99")},
        {"a line end inside", replaced("\"L\",\"", "\"L\",\"\n")},
        {"a leading zero", replaced("\"HORODISK-HISTORY\",1,2", "\"HORODISK-HISTORY\",1,02")},
        {"an unescaped quote", replaced("%22", "\"")},
        {"no such recipe", replaced("\"TYPED\"", "\"TYPO\"")},
    };
    for (const auto& c : kCases) EXPECT_FALSE(ReadHistoryText(c.text)) << c.name;
}

TEST(PlainCaption, TheAccessKeyMarkGoes) {
    // A single & marks the access key and goes, while && stands for one real ampersand. "Salt &&
    // &Pepper" has both and becomes "Salt & Pepper".
    const struct {
        const char* in;
        const char* out;
    } kCases[] = {{"Plot &Midpoint", "Plot Midpoint"},
                  {"&Drag Point", "Drag Point"},
                  {"Draw Line Segment (Specify One Endpoint + &Length)",
                   "Draw Line Segment (Specify One Endpoint + Length)"},
                  {"Salt && &Pepper", "Salt & Pepper"},
                  {"No mark", "No mark"}};
    for (const auto& c : kCases) EXPECT_EQ(PlainCaption(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace horodisk::test

namespace horodisk::test {
namespace {

// Edit's items: the two delete tools, a separator, then Undo and Redo with their keys, and
// the plane's two tools.
TEST(HistoryMenu, UndoAndRedoFollowTheDeleteItemsWithTheirKeys) {
    const auto tree = MenuTree();
    // The pointers lead into tree, which therefore has to live as long as they are used.
    std::vector<const MenuEntry*> edit;
    bool inEdit = false;
    // The tree is a flat list. An entry of depth 0 opens a menu and the deeper ones after it
    // belong to that menu until the next depth 0.
    for (const MenuEntry& e : tree) {
        if (e.depth == 0)
            inEdit = std::string_view(e.name) == "MenuEdit";
        else if (inEdit)
            edit.push_back(&e);
    }
    // The count comes first because the checks below index the list directly.
    ASSERT_EQ(edit.size(), 7u);
    EXPECT_STREQ(edit[5]->name, "MenuMovePlane");
    EXPECT_STREQ(edit[6]->name, "MenuCentrePoint");
    EXPECT_STREQ(edit[0]->name, "MenuDeletePoint");
    EXPECT_STREQ(edit[1]->name, "MenuDeleteObject");
    EXPECT_EQ(edit[2]->kind, MenuEntry::Separator);
    const struct {
        const MenuEntry* e;
        const char *name, *caption, *key, *otherKey;
    } kItems[] = {{edit[3], "MenuUndo", "&Undo", "Ctrl+Z", nullptr},
                  {edit[4], "MenuRedo", "&Redo", "Ctrl+Shift+Z", "Ctrl+Y"}};
    for (const auto& k : kItems) {
        EXPECT_STREQ(k.e->name, k.name);
        EXPECT_STREQ(k.e->caption, k.caption);
        EXPECT_STREQ(k.e->shortcut, k.key);
        // The second shortcut may be null, and a std::string must not be made from null, so both
        // sides turn it into an empty string first.
        EXPECT_EQ(k.e->otherShortcut ? std::string(k.e->otherShortcut) : "",
                  k.otherKey ? std::string(k.otherKey) : "");
        EXPECT_TRUE(k.e->mayGrey);
    }
    // Only they grey; every other item can always be chosen.
    HistorySession s;
    // In a new session there is nothing to undo or redo, so the items that may grey are grey and
    // the others are enabled. Separators and menus are passed over because they are not commands.
    for (const MenuEntry& e : tree) {
        if (e.kind == MenuEntry::Separator || e.kind == MenuEntry::Menu) continue;
        EXPECT_EQ(s.engine.MenuEnabled(e.name), !e.mayGrey) << e.name;
        EXPECT_EQ(e.mayGrey,
                  std::string_view(e.name) == "MenuUndo" || std::string_view(e.name) == "MenuRedo")
            << e.name;
    }
    // An unknown name counts as not enabled.
    EXPECT_FALSE(s.engine.MenuEnabled("NoSuchItem"));
}

}  // namespace
}  // namespace horodisk::test
