// Move the Plane and Bring Point to Centre: the sketch moves by one isometry, so every
// measurement stays what it was, the tables are what the construction makes from the moved
// free points, and a motion and its reverse bring every point back.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "geometry/distance.h"
#include "geometry/geodesic_image.h"
#include "geometry/tangent.h"
#include "sketch/construction_file.h"
#include "sketch/line_carrier.h"
#include "sketch/log.h"
#include "sketch/sketch_file.h"
#include "support/construction_session.h"
#include "tools/construct.h"
#include "tools/recompute.h"

namespace horodisk::test {
namespace {

void BuildSketch(Session& s, std::uint64_t seed, int count) {
    StepMaker maker(seed);
    for (int i = 0; i < count; ++i) s.Run(maker.Next(s));
}

// A measurement's values: lengths first, then angles in degrees (a triangle's area last).
struct Values {
    std::vector<double> lengths, degrees;
};
double AngleAt(XY p, XY v, XY q) {
    return AngleBetween(FindTangentsAtEndpoints(v, p).theta_1,
                        FindTangentsAtEndpoints(v, q).theta_1);
}
Values ValuesOf(const Recipe& m, const SketchTables& t) {
    const XY a = t.PointAt(m.parents[0]), b = t.PointAt(m.parents[1]);
    Values v;
    if (m.kind == RecipeKind::Distance) {
        v.lengths = {FindDistance(a, b)};
    } else if (m.kind == RecipeKind::Angle) {
        v.degrees = {AngleAt(a, b, t.PointAt(m.parents[2]))};
    } else {
        const XY c = t.PointAt(m.parents[2]);
        v.lengths = {FindDistance(a, b), FindDistance(a, c), FindDistance(b, c)};
        v.degrees = {AngleAt(b, a, c), AngleAt(a, b, c), AngleAt(a, c, b)};
        v.degrees.push_back(180 - (v.degrees[0] + v.degrees[1] + v.degrees[2]));
    }
    return v;
}

int StandIns(const SketchTables& t) {
    int n = 0;
    t.ForEachObject([&](Slot o) { n += t.CarrierOf(o).diameter ? 1 : 0; });
    return n;
}
// Whether some point is the intersection of two lines that are one geodesic to rounding
// (segments along one line, one of them through a point built at a length along the
// other): rounding alone made them cross, and a motion's rounding puts the crossing
// anywhere along them.
bool CrossesItsOwnLine(const Engine& e) {
    bool found = false;
    e.tables().ForEachPoint([&](Slot p) {
        const Recipe* r = e.construction().Find({Table::Point, p});
        if (!r || r->kind != RecipeKind::Intersection) return;
        const Slot a = r->parents[0], b = r->parents[1];
        if (e.tables().IsCircle(a) || e.tables().IsCircle(b)) return;
        const Carrier ca = LineCarrier(a, e.tables(), e.construction());
        const Carrier cb = LineCarrier(b, e.tables(), e.construction());
        found = found || GeodesicGap(ca, cb) < 1e-6;
    });
    return found;
}
int TrueGeodesics(const Engine& e) {
    int n = 0;
    e.tables().ForEachObject([&](Slot o) {
        const Recipe* r = e.construction().Find({Table::Object, o});
        n += r && r->geodesic ? 1 : 0;
    });
    return n;
}

struct Snapshot {
    std::vector<std::string> lines;
    std::vector<Values> values;
};
Snapshot Measure(const Engine& e) {
    Snapshot s;
    for (const Recipe& m : e.construction().Measurements()) {
        for (const std::string& line : MeasurementLines(m, e.tables())) s.lines.push_back(line);
        s.values.push_back(ValuesOf(m, e.tables()));
    }
    return s;
}

void Press(Session& s, XY at, bool rotate) {
    s.MoveTo(at);
    s.engine.Form_MouseDown(rotate);
}
void Release(Session& s) {
    s.engine.Form_MouseUp();
    s.engine.Form_Click();  // the release on the surface is a click, as in the windows
}
// Move the Plane from one model point to another, in a few moves.
void MovePlane(Session& s, XY from, XY to, bool rotate) {
    s.engine.MenuCommand("MenuMovePlane");
    Press(s, from, rotate);
    for (int m = 1; m <= 4; ++m)
        s.MoveTo({from.x + (to.x - from.x) * m / 4, from.y + (to.y - from.y) * m / 4});
    Release(s);
}
void Centre(Session& s, Slot p) {
    s.engine.MenuCommand("MenuCentrePoint");
    s.ClickOn(p);
    s.engine.Form_Frame(1000);
    s.engine.Form_Frame(1250);
    s.engine.Form_Frame(3000);
}

XY Random(StepMaker& dice, double far) {
    const double r = std::tanh(dice.Uniform(0, far) / 2), a = dice.Uniform(0, 6.283);
    return {r * std::cos(a), r * std::sin(a)};
}

TEST(PlaneProperty, EveryMeasurementStaysAndTheTablesAreTheConstructions) {
    constexpr int kSeeds = 800;
    int moved = 0, compared = 0, standInsCrossed = 0, kept = 0, stoppedShort = 0, oneLine = 0;
    for (std::uint64_t seed = 1; seed <= kSeeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Session s;
        BuildSketch(s, seed, 25);
        StepMaker dice(seed * 104729);
        const Snapshot before = Measure(s.engine);
        const bool crossesItsOwnLine = CrossesItsOwnLine(s.engine);
        const std::size_t logBefore = s.engine.log().Text().size();
        const std::string tablesBefore = WriteSketchText(s.engine.tables());
        const int kind = static_cast<int>(seed % 4);
        std::string expectLine = "Move the plane";
        int motions = 1;
        Slot centred = kNone;
        const int standInsBefore = StandIns(s.engine.tables());
        switch (kind) {
            case 0:
                MovePlane(s, Random(dice, 1.5), Random(dice, 1.5), false);
                break;
            case 1:
                MovePlane(s, Random(dice, 1.5), Random(dice, 1.5), true);
                break;
            case 2: {
                const Slot p = s.engine.tables().FirstPoint;
                expectLine = "Centre on " + s.engine.tables().Label(p);
                while (!expectLine.empty() && expectLine.back() == ' ') expectLine.pop_back();
                Centre(s, p);
                centred = p;
                break;
            }
            default:
                MovePlane(s, Random(dice, 1.5), Random(dice, 1.5), false);
                MovePlane(s, Random(dice, 1.5), Random(dice, 1.5), true);
                motions = 2;
                break;
        }
        if (WriteSketchText(s.engine.tables()) == tablesBefore) continue;  // stopped at once
        ++moved;
        // One line per motion, and nothing else.
        const std::vector<std::string> logged = LogLines(s.engine.log().Text().substr(logBefore));
        ASSERT_LE(logged.size(), static_cast<std::size_t>(motions));
        ASSERT_GE(logged.size(), 1u);
        EXPECT_EQ(logged.back(), kind == 3 && logged.size() == 1 ? "Move the plane" : expectLine);

        // The tables are what the construction makes from the free points where they are.
        SketchTables replayed = s.engine.tables();
        std::vector<Slot> points;
        replayed.ForEachPoint([&](Slot p) { points.push_back(p); });
        const std::vector<SlotRef> order = s.engine.construction().Order();
        ASSERT_TRUE(RunRecipes(replayed, s.engine.construction(), order, points));
        EXPECT_EQ(WriteSketchText(replayed), WriteSketchText(s.engine.tables()));

        // A line carried to or from the centre keeps its true geodesic beside the stand-in,
        // so these sketches are held to the same measure as every other.
        standInsCrossed += StandIns(s.engine.tables()) != standInsBefore ? 1 : 0;
        kept += TrueGeodesics(s.engine) > 0 ? 1 : 0;
        if (crossesItsOwnLine) {
            ++oneLine;
            continue;
        }
        const XY at = centred != kNone ? s.At(centred) : XY{};
        if (centred != kNone && std::hypot(at.x - 0.0001, at.y) > 1e-6) {
            ++stoppedShort;  // where a perpendicular's point would turn over
        } else if (centred != kNone) {
            const Recipe* r = s.engine.construction().Find({Table::Point, centred});
            // A free point lands exactly; a built one where its recipe puts it, to the
            // rounding of the circles it is built on: one of radius R holds its points to
            // a few times R times the rounding of a double.
            double radius = 0;
            for (int k = 0; r && k < ShapeOf(r->kind).parentCount; ++k) {
                if (ShapeOf(r->kind).roles[k] == Role::Point) continue;
                const Carrier c =
                    LineCarrier(r->parents[k], s.engine.tables(), s.engine.construction());
                if (!c.diameter) radius = std::fmax(radius, c.rr);
            }
            const double tolerance =
                r && r->kind == RecipeKind::Free ? 0 : std::fmax(1e-12, 1e-15 * radius);
            EXPECT_NEAR(s.At(centred).x, 0.0001, tolerance);
            EXPECT_NEAR(s.At(centred).y, 0, tolerance);
        }
        const Snapshot after = Measure(s.engine);
        ASSERT_EQ(after.lines.size(), before.lines.size());
        for (std::size_t i = 0; i < before.lines.size(); ++i)
            EXPECT_EQ(after.lines[i], before.lines[i]);
        for (std::size_t i = 0; i < before.values.size(); ++i) {
            for (std::size_t k = 0; k < before.values[i].lengths.size(); ++k)
                EXPECT_NEAR(after.values[i].lengths[k], before.values[i].lengths[k], 1e-9);
            for (std::size_t k = 0; k < before.values[i].degrees.size(); ++k)
                EXPECT_NEAR(after.values[i].degrees[k], before.values[i].degrees[k], 1e-7);
        }
        ++compared;
    }
    EXPECT_GE(moved, kSeeds * 4 / 5);
    EXPECT_GE(compared, moved - stoppedShort - oneLine);
    EXPECT_LE(oneLine, moved / 50);
    RecordProperty("moved", moved);
    RecordProperty("standInsCrossed", standInsCrossed);
    RecordProperty("keptTrueGeodesic", kept);
    RecordProperty("stoppedShort", stoppedShort);
    RecordProperty("oneLine", oneLine);
    EXPECT_GT(kept, 0) << "the seeds carry some line through the centre";
    EXPECT_LE(stoppedShort, moved / 10);
}

TEST(PlaneProperty, AHundredMotionsAndTheirReversesBringEveryPointBack) {
    Session s;
    BuildSketch(s, 77, 25);
    StepMaker dice(99);
    const SketchTables start = s.engine.tables();
    int motions = 0;
    for (int i = 0; i < 100; ++i) {
        const bool rotate = i % 3 == 2;
        const XY a = Random(dice, 1.2), b = Random(dice, 1.2);
        const std::string before = WriteSketchText(s.engine.tables());
        MovePlane(s, a, b, rotate);
        if (WriteSketchText(s.engine.tables()) == before) continue;
        // Back along the same pointer positions, reversed.
        s.engine.MenuCommand("MenuMovePlane");
        Press(s, b, rotate);
        s.MoveTo(a);
        Release(s);
        ++motions;
    }
    EXPECT_GE(motions, 80);
    double worst = 0;
    start.ForEachPoint([&](Slot p) {
        const XY now = s.At(p), was = start.PointAt(p);
        worst = std::fmax(worst, std::hypot(now.x - was.x, now.y - was.y));
    });
    EXPECT_LE(worst, 1e-9);
}

class PlaneTest : public ::testing::Test {
  protected:
    Session s;
    Slot Plot(double x, double y) {
        s.engine.MenuCommand("MenuPlotPointMouse");
        s.MoveTo({x, y});
        s.engine.Form_Click();
        return s.engine.tables().FirstPoint;
    }
};

// The journey takes frames the host is asked for, is part way after a quarter second and
// ends exactly at the centre's place with one line; the sketch then saves and loads.
TEST_F(PlaneTest, BringPointToCentreAnimatesAndArrivesExactly) {
    const Slot a = Plot(0.5, 0.3);
    const Slot b = Plot(-0.2, 0.4);
    const double ab = FindDistance(s.At(a), s.At(b));
    const std::size_t logBefore = s.engine.log().Text().size();
    s.engine.MenuCommand("MenuCentrePoint");
    s.ClickOn(b);
    EXPECT_EQ(s.host.framesAsked, 1);
    const XY start = s.At(b);
    s.engine.Form_Frame(100);
    s.engine.Form_Frame(350);
    const XY mid = s.At(b);
    EXPECT_NEAR(FindDistance(start, mid), FindDistance(start, {0.0001, 0}) / 2, 1e-9);
    EXPECT_EQ(s.engine.log().Text().size(), logBefore) << "nothing is logged on the way";
    s.engine.Form_Frame(600);
    EXPECT_EQ(s.At(b).x, 0.0001);
    EXPECT_EQ(s.At(b).y, 0);
    EXPECT_NEAR(FindDistance(s.At(a), s.At(b)), ab, 1e-12);
    EXPECT_EQ(LogLines(s.engine.log().Text().substr(logBefore)),
              std::vector<std::string>{"Centre on B"});
    const int asked = s.host.framesAsked;
    s.engine.Form_Frame(700);
    EXPECT_EQ(s.host.framesAsked, asked) << "no frames after the arrival";

    const std::string path = ::testing::TempDir() + "/centred.hdk";
    ASSERT_TRUE(s.engine.SaveSketch(path));
    Session t;
    ASSERT_TRUE(t.engine.LoadSketch(path));
    EXPECT_EQ(WriteSketchText(t.engine.tables()), WriteSketchText(s.engine.tables()));
    EXPECT_TRUE(t.engine.construction().SameAs(s.engine.construction()));
}

// A move that would carry a point beyond PlotXY's limit stops where the sketch still fits;
// a press outside the disk moves nothing; a typed point becomes free where it lands.
TEST_F(PlaneTest, AMoveStopsAtTheLimitAndTypedPointsBecomeFree) {
    const Slot near = Plot(0.9, 0);
    s.engine.MenuCommand("MenuPlotPointCoord");
    s.engine.DialogText_Change(0, "1.00");
    s.engine.DialogText_Change(2, "90");
    s.engine.DialogBut_Click(0);
    const Slot typed = s.engine.tables().FirstPoint;
    s.engine.MenuCommand("MenuMovePlane");
    Press(s, {0, 0.0}, false);
    s.MoveTo({0.3, 0});
    const XY reached = s.At(near);
    // Pushing the near point out: past the limit it stops.
    s.MoveTo({0.999, 0});
    s.MoveTo({0.99999, 0});
    EXPECT_LE(ConvertToPolor(s.At(near).x, s.At(near).y).dist, 15);
    EXPECT_GE(s.At(near).x, reached.x);
    Release(s);
    EXPECT_EQ(s.engine.construction().Find({Table::Point, typed})->kind, RecipeKind::Free);
    EXPECT_EQ(LogLines(s.engine.log().Text()).back(), "Move the plane");
}

// Each motion is one step: Undo puts back the tables and recipes of before it, to the byte,
// and Redo the moved ones; the journey's frames are no steps of their own.
TEST_F(PlaneTest, UndoAndRedoTakeAMotionAsOneStep) {
    Plot(0.5, 0.3);
    const Slot b = Plot(-0.2, 0.4);
    s.engine.MenuCommand("MenuMidpoint");
    s.ClickOn(1);
    s.ClickOn(b);
    const std::string built = WriteSketchText(s.engine.tables());
    const Construction recipes = s.engine.construction();
    struct Motion {
        const char* name;
        std::string caption;
    };
    for (const Motion& m :
         {Motion{"move", "Move the Plane"}, Motion{"centre", "Bring Point to Centre"}}) {
        SCOPED_TRACE(m.name);
        if (std::string(m.name) == "move") {
            MovePlane(s, {0.1, 0.1}, {0.3, -0.2}, false);
        } else {
            s.engine.MenuCommand("MenuCentrePoint");
            s.ClickOn(b);
            for (double ms = 0; ms <= 600; ms += 16) s.engine.Form_Frame(ms);
        }
        const std::string moved = WriteSketchText(s.engine.tables());
        ASSERT_NE(moved, built);
        ASSERT_TRUE(s.engine.MenuCommand("MenuUndo"));
        EXPECT_EQ(WriteSketchText(s.engine.tables()), built) << "one Undo takes the whole motion";
        EXPECT_TRUE(s.engine.construction().SameAs(recipes));
        EXPECT_EQ(LogLines(s.engine.log().Text()).back(), "Undo " + m.caption);
        ASSERT_TRUE(s.engine.MenuCommand("MenuRedo"));
        EXPECT_EQ(WriteSketchText(s.engine.tables()), moved);
        ASSERT_TRUE(s.engine.MenuCommand("MenuUndo"));
        EXPECT_EQ(WriteSketchText(s.engine.tables()), built);
    }
}

// A segment and a line carried through the centre, with what is built on them: they keep
// the geodesics the motions take them to, so every point lands where the isometry takes
// it and every measurement reads as before, through saving, reopening, Undo and Redo.
class ThroughTheCentreTest : public PlaneTest {
  protected:
    enum : Slot { A = 1, B, C, D, E };
    Slot AB = kNone, CD = kNone, X = kNone, H = kNone, F = kNone;

    void SetUp() override {
        Plot(0.2, 0.3);
        Plot(0.55, 0.35);
        Plot(0.1, 0.5);
        Plot(0.6, 0.1);
        Plot(0.45, -0.1);
        s.Run({Step::Segment, A, B});
        AB = s.engine.tables().FirstObject;
        s.Run({Step::InfiniteLine, C, D});
        CD = s.engine.tables().FirstObject;
        s.Run({Step::Intersection, AB, CD});
        X = s.engine.tables().FirstPoint;
        s.Run({Step::Perpendicular, X, AB});  // at X, a point of the segment
        H = s.engine.tables().FirstPoint;
        s.Run({Step::Perpendicular, E, AB});  // from E, off the line, to its foot
        F = s.engine.tables().FirstPoint;
        s.Run({Step::Triangle, X, H, F});
        s.Run({Step::Distance, E, X});
        s.Run({Step::Angle, A, X, C});
        s.engine.MenuCommand("MenuPlotPointMouse");
        ASSERT_EQ(s.engine.construction().Find({Table::Point, X})->kind, RecipeKind::Intersection);
        ASSERT_EQ(s.engine.construction().Find({Table::Point, H})->kind,
                  RecipeKind::PerpendicularPoint);
        ASSERT_EQ(s.engine.construction().Find({Table::Point, F})->kind, RecipeKind::Foot);
        ASSERT_EQ(s.engine.construction().Measurements().size(), 3u);
    }
    // Brings p to the centre and checks every point against the isometry of the journey.
    void CentreAndCheck(Slot p) {
        const SketchTables before = s.engine.tables();
        const Isometry f = Isometry::Translation(before.PointAt(p), {0.0001, 0});
        Centre(s, p);
        ASSERT_EQ(s.At(p).x, 0.0001);
        before.ForEachPoint([&](Slot q) {
            const XY want = f(before.PointAt(q)), got = s.At(q);
            EXPECT_LE(std::hypot(got.x - want.x, got.y - want.y), 1e-9)
                << "point " << q << " centring " << p;
        });
    }
};

TEST_F(ThroughTheCentreTest, PointsFollowTheIsometryAndMeasurementsStay) {
    const Snapshot start = Measure(s.engine);
    const std::string built = WriteSketchText(s.engine.tables());
    const Construction recipes = s.engine.construction();
    ASSERT_EQ(StandIns(s.engine.tables()), 0) << "drawn away from the centre";
    // A is on the segment, C on the line: each centring carries one through the
    // centre and the other away. (None carries the perpendicular at X through the centre,
    // where its second point would turn over and the plane stops short.)
    const Slot journey[] = {C, A, C, A};
    std::vector<std::string> steps;
    int kept = 0;
    for (const Slot p : journey) {
        SCOPED_TRACE("centring " + std::to_string(p));
        CentreAndCheck(p);
        ASSERT_EQ(s.At(p).x, 0.0001) << "arrived";
        const Snapshot now = Measure(s.engine);
        EXPECT_EQ(now.lines, start.lines);
        for (std::size_t i = 0; i < now.values.size(); ++i)
            for (std::size_t k = 0; k < now.values[i].lengths.size(); ++k)
                EXPECT_NEAR(now.values[i].lengths[k], start.values[i].lengths[k], 1e-9);
        kept = std::max(kept, TrueGeodesics(s.engine));
        steps.push_back(WriteSketchText(s.engine.tables()));
        // The tables are what the construction makes, the true geodesics included.
        SketchTables replayed = s.engine.tables();
        std::vector<Slot> points;
        replayed.ForEachPoint([&](Slot q) { points.push_back(q); });
        ASSERT_TRUE(
            RunRecipes(replayed, s.engine.construction(), s.engine.construction().Order(), points));
        EXPECT_EQ(WriteSketchText(replayed), steps.back());
    }
    EXPECT_GE(kept, 2) << "the lines through the centre keep their geodesics";
    const Construction moved = s.engine.construction();

    // Saved and reopened: the same tables and construction, geodesics and all.
    const std::string path = ::testing::TempDir() + "/through_centre.hdk";
    ASSERT_TRUE(s.engine.SaveSketch(path));
    Session t;
    ASSERT_TRUE(t.engine.LoadSketch(path));
    EXPECT_TRUE(t.host.messages.empty());
    EXPECT_EQ(WriteSketchText(t.engine.tables()), steps.back());
    EXPECT_TRUE(t.engine.construction().SameAs(moved));
    EXPECT_EQ(Measure(t.engine).lines, start.lines);

    // Undo takes each motion back to the bytes and recipes before it; Redo brings them again.
    for (std::size_t k = steps.size(); k-- > 0;) {
        ASSERT_TRUE(s.engine.MenuCommand("MenuUndo"));
        EXPECT_EQ(WriteSketchText(s.engine.tables()), k == 0 ? built : steps[k - 1]);
    }
    EXPECT_TRUE(s.engine.construction().SameAs(recipes));
    for (std::size_t k = 0; k < steps.size(); ++k) {
        ASSERT_TRUE(s.engine.MenuCommand("MenuRedo"));
        EXPECT_EQ(WriteSketchText(s.engine.tables()), steps[k]);
    }
    EXPECT_TRUE(s.engine.construction().SameAs(moved));
    EXPECT_EQ(Measure(s.engine).lines, start.lines);
}

// Dragging a point of a kept line gives it back to the rule; a line whose points stay keeps
// its geodesic.
TEST_F(ThroughTheCentreTest, ADragOfItsPointDropsTheGeodesicOfThatLineAlone) {
    Centre(s, A);
    const auto geodesic = [&](Slot o) {
        return s.engine.construction().Find({Table::Object, o})->geodesic.has_value();
    };
    ASSERT_TRUE(geodesic(AB));
    const auto drag = [&](Slot p) {
        const XY at = s.At(p);
        s.Drag(p, {{s.Sx(at.x * 0.98), s.Sy(at.y * 0.98)}});
        ASSERT_NE(s.At(p).x, at.x) << "point " << p << " moved";
        SketchTables replayed = s.engine.tables();
        ASSERT_TRUE(
            RunRecipes(replayed, s.engine.construction(), s.engine.construction().Order(), {}));
        EXPECT_EQ(WriteSketchText(replayed), WriteSketchText(s.engine.tables()));
    };
    drag(D);
    EXPECT_FALSE(geodesic(CD));
    EXPECT_TRUE(geodesic(AB)) << "its points stayed";
    drag(B);
    EXPECT_FALSE(geodesic(AB));
}

}  // namespace
}  // namespace horodisk::test
