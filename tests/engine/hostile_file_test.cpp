// Sketch files the program could never have written are refused whole; the files it
// writes, whatever was constructed, load again; and whatever the tables hold, one
// redraw draws a bounded number of line points.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "geometry/distance.h"
#include "geometry/geodesic.h"
#include "sketch/sketch_checks.h"
#include "sketch/sketch_file.h"
#include "support/engine_fixture.h"
#include "view/arc.h"

namespace horodisk::test {
namespace {

namespace fs = std::filesystem;

// ---- Sketches and their records -------------------------------------------------------

// 199 points on a spiral, and 199 objects on them: segments, infinite lines (some on the
// stand-in for a diameter) and circles, each as the tools compute it.
SketchTables FullSketch() {
    // Built through the same calls the tools use: FindLine gives the circle, FindAlphaBeta the
    // angles, FindLength the length, and SaveObject stores the result. The expectations here stop
    // nothing, so the caller asserts that SketchFault finds no fault before relying on the tables.
    SketchTables t;
    t.Reset();
    // One entry more than there are slots, so that a slot number indexes its point directly and
    // entry 0 stays unused.
    std::vector<XY> p(SketchTables::kSlots + 1);
    for (int i = 1; i <= SketchTables::kUsable; ++i) {
        const double r = 0.05 + 0.9 * i / 199.0, a = i * 2.399963;
        p[i] = {r * std::cos(a), r * std::sin(a)};
        // The slot must equal i, because the objects below name their points by loop index.
        EXPECT_EQ(t.AppendPoint(p[i].x, p[i].y), i);
    }
    for (int i = 1; i <= SketchTables::kUsable; ++i) {
        // The next point, wrapping round: 198 gives 199, and 199 gives 1.
        const int j = i % 199 + 1;
        XY q = p[j];
        // q is then no stored point, though the object still names slot j as its second point.
        // With i = 7 this makes a segment, with 14 an infinite line and with 21 a circle, so each
        // kind meets the case.
        if (i % 7 == 0) q = {-p[i].x * 0.5, -p[i].y * 0.5};  // through the centre: the stand-in
        const Geodesic g = FindLine(p[i], q);
        const Slot a1 = static_cast<Slot>(i), a2 = static_cast<Slot>(j);
        bool kept = false;
        // The remainder picks the kind: 66 circles, 67 segments and 66 infinite lines.
        if (i % 3 == 0) {
            const double r = FindLength(p[i], q, g.A, g.B);
            const EuclideanCircle c = FindCircle(p[i], r);
            kept = t.SaveObject({a1, a2, c.rr, c.xo, c.yo, 0, 0, r, ObjectKind::Circle});
        } else if (i % 3 == 1) {
            const ArcAngles a = FindAlphaBeta(p[i], q, g.xo, g.yo);
            // The smaller angle is stored first, whichever end FindAlphaBeta measured it from.
            kept = t.SaveObject({a1, a2, g.rr, g.xo, g.yo, std::fmin(a.alpha, a.beta),
                                 std::fmax(a.alpha, a.beta), FindLength(p[i], q, g.A, g.B),
                                 ObjectKind::Segment});
        } else {
            // An infinite line runs between g.A and g.B instead of the two points, and carries 99
            // where a segment carries its measured length.
            const ArcAngles a = FindAlphaBeta(g.A, g.B, g.xo, g.yo);
            kept = t.SaveObject({a1, a2, g.rr, g.xo, g.yo, std::fmin(a.alpha, a.beta),
                                 std::fmax(a.alpha, a.beta), 99, ObjectKind::InfiniteLine});
        }
        EXPECT_TRUE(kept) << i;
    }
    return t;
}

// Three points, a segment, an infinite line and a circle: free stacks that are long.
SketchTables SmallSketch() {
    // The numbers are set by hand, so that the cases can edit slots 1 to 3 with known results.
    // Slots 4 to 199 stay free in both tables.
    SketchTables t;
    t.Reset();
    const XY p[] = {{0.5, 0}, {-0.25, 0.5}, {1.5e-7, 0.75}};
    for (const XY& q : p) t.AppendPoint(q.x, q.y);
    // This circle meets the unit circle at right angles: the squared distance of its centre is
    // 0.0625 + 2.06640625 = 2.12890625, which is the squared radius 1.12890625 plus 1. Its end
    // points need not lie on it: point 1 is about 1.62 from the centre, and the checks still find
    // no fault.
    t.SaveObject({1, 2, 1.0625, -0.25, 1.4375, 4.5, 5.25, 0.125, ObjectKind::Segment});
    t.SaveObject({1, 3, 1000, 0, 1000, 4.7114, 4.7133, 99, ObjectKind::InfiniteLine});
    t.SaveObject({2, 3, 0.125, -0.25, 0.5, 0, 0, 2e16, ObjectKind::Circle});
    return t;
}

// A sketch file as records of fields; record 0 holds the point heads, record i the
// point slot i, record 201 the object heads and record 201 + i the object slot i.
using Records = std::vector<std::vector<std::string>>;
// Record 0 and the 200 point records come first, so slot 1 of the objects is record 202 and slot
// 200 is record 401, the last of 402.
constexpr int kObjectHeads = 201;
constexpr int Obj(int slot) {
    return 201 + slot;
}
// Fields of an object record.
enum ObjField { kP1, kP2, kNext, kLength, kKind, kRR, kXo, kYo, kAlpha, kBeta };

// Undoes Join. Each record must end in \r\n, the last one too, since the search for the next
// record starts two characters after the end found. Empty fields are kept, so field positions
// never shift.
Records Split(const std::string& text) {
    Records r;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find("\r\n", at);
        const std::string line = text.substr(at, end - at);
        std::vector<std::string> fields;
        std::size_t f = 0;
        for (;;) {
            const std::size_t comma = line.find(',', f);
            // After the last comma the count is huge, and substr cuts it down to the rest of the
            // line.
            fields.push_back(line.substr(f, comma - f));
            if (comma == std::string::npos) break;
            f = comma + 1;
        }
        r.push_back(fields);
        at = end + 2;
    }
    return r;
}

// Puts a comma before each field but the first and closes each record with \r\n, so records that
// were not changed come back byte for byte.
std::string Join(const Records& r) {
    std::string text;
    for (const auto& fields : r) {
        for (std::size_t k = 0; k < fields.size(); ++k) text += (k ? "," : "") + fields[k];
        text += "\r\n";
    }
    return text;
}

// The first live object of a kind in the full sketch.
int FirstOf(const SketchTables& t, char kind) {
    for (Slot i = t.FirstObject; i != kNone; i = t.NextObject[i])
        if (static_cast<char>(t.ObjKind[i]) == kind && (kind != 'I' || t.ObjRR[i] != 1000))
            return i;
    return -1;
}

struct Hostile {
    const char* name;
    bool full;             // a change of the full sketch, else of the small one
    const char* expected;  // part of the reason the checks give
    // Edits the split records in place. The tables are those the records were written from, so a
    // case can look up a slot instead of fixing its number.
    std::function<void(Records&, const SketchTables&)> change;
};

// Each case spoils one thing and leaves the rest sound, so that the expected words can be matched
// to that fault. Changing a radius alone, for example, leaves the centre where it was, and the
// right angle with the unit circle is lost.
const Hostile kHostile[] = {
    // Numbers that are not those of their kind.
    {"segment of radius 1000000", true, "right angles",
     [](Records& r, const SketchTables& t) { r[Obj(FirstOf(t, 'L'))][kRR] = "1000000"; }},
    {"segment of radius 1E+300", true, "right angles",
     [](Records& r, const SketchTables& t) { r[Obj(FirstOf(t, 'L'))][kRR] = "1E+300"; }},
    {"infinite line of radius 1000000", true, "right angles",
     [](Records& r, const SketchTables& t) { r[Obj(FirstOf(t, 'I'))][kRR] = "1000000"; }},
    // Far out the rounding of 15 digits is wide, but no save makes a geodesic that big.
    {"segment of radius 1E+13 with its centre .9 off", false, "right angles",
     [](Records& r, const SketchTables&) {
         // A right angle would need a radius only about 5e-14 short of the centre's distance, and
         // this one is 0.9 short. Both angles are pi, which puts the arc at x = 10000000000000 -
         // 9999999999999.1 = 0.9, inside the disk, so its place is not what is wrong.
         r[Obj(1)][kXo] = "10000000000000";
         r[Obj(1)][kYo] = "0";
         r[Obj(1)][kRR] = "9999999999999.1";
         r[Obj(1)][kAlpha] = "3.14159265358979";
         r[Obj(1)][kBeta] = "3.14159265358979";
     }},
    {"segment of length -1E+300", false, "length negative",
     [](Records& r, const SketchTables&) { r[Obj(1)][kLength] = "-1E+300"; }},
    {"circle of a negative hyperbolic radius", false, "length negative",
     [](Records& r, const SketchTables&) { r[Obj(3)][kLength] = "-.125"; }},
    {"arc from -1E+300 to 1E+300", true, "few turns",
     [](Records& r, const SketchTables& t) {
         r[Obj(FirstOf(t, 'L'))][kAlpha] = "-1E+300";
         r[Obj(FirstOf(t, 'L'))][kBeta] = "1E+300";
     }},
    // Inside the disk as read, on its boundary once saved with 15 digits.
    {"point inside until saved", false, "not inside the disk",
     [](Records& r, const SketchTables& t) {
         r[t.FirstPoint][0] = "0.99999999999999995";
         r[t.FirstPoint][1] = "0";
     }},
    {"arc three turns on", false, "few turns",
     [](Records& r, const SketchTables&) {
         // Both angles move by the same 6 pi, so the arc covers the same points and still sweeps
         // 0.75; only the count of turns is out of range.
         r[Obj(1)][kAlpha] = "23.3495559215";  // 4.5 + 6 pi
         r[Obj(1)][kBeta] = "24.0995559215";
     }},
    {"arc the long way round its circle", false, "half its circle",
     [](Records& r, const SketchTables&) {
         // The ends are the same two points, but the sweep is 2 pi - 0.75, about 5.53, which is
         // more than pi.
         r[Obj(1)][kAlpha] = "5.25";
         r[Obj(1)][kBeta] = "10.7831853072";  // 4.5 + 2 pi
     }},
    {"arc on the part of its circle outside the disk", false, "outside the disk",
     [](Records& r, const SketchTables&) {
         // The sweep of 0.5 is short enough, but at angle 1 the height is 1.4375 + 1.0625 *
         // sin(1), about 2.33, well above the disk.
         r[Obj(1)][kAlpha] = "1";
         r[Obj(1)][kBeta] = "1.5";
     }},
    {"circle a little off a right angle", false, "right angles",
     [](Records& r, const SketchTables&) { r[Obj(1)][kRR] = "1.07"; }},
    {"stand-in radius about another centre", false, "right angles",
     [](Records& r, const SketchTables&) { r[Obj(2)][kYo] = "999"; }},
    {"hyperbolic circle reaching out of the disk", false, "not inside the disk",
     [](Records& r, const SketchTables&) {
         // The centre is inside the disk, but the circle reaches x = .6 + .5 = 1.1.
         r[Obj(3)][kXo] = ".6";
         r[Obj(3)][kYo] = "0";
         r[Obj(3)][kRR] = ".5";
     }},
    {"hyperbolic circle of radius 1E+300", true, "not inside the disk",
     [](Records& r, const SketchTables& t) { r[Obj(FirstOf(t, 'C'))][kRR] = "1E+300"; }},
    // Tables that break the invariants.
    {"all list heads -1", true, "on no list",
     [](Records& r, const SketchTables&) {
         // With no list to start from, no slot can be reached, although the records themselves are
         // untouched.
         r[0] = {"-1", "-1"};
         r[kObjectHeads] = {"-1", "-1"};
     }},
    {"object list heads -1 only", true, "object slot",
     [](Records& r, const SketchTables&) {
         // The point lists stay whole, so the fault has to name an object slot.
         r[kObjectHeads] = {"-1", "-1"};
     }},
    {"free point stack stops after slot 10", false, "point slot 11 is on no list",
     [](Records& r, const SketchTables&) { r[10][2] = "-1"; }},
    {"free object stack stops after slot 10", false, "object slot 11 is on no list",
     [](Records& r, const SketchTables&) { r[Obj(10)][kNext] = "-1"; }},
    {"free point stack hands out slot 200", false, "holds slot 200",
     [](Records& r, const SketchTables&) {
         // Slot 200 has a record in the file, but only slots 1 to 199 may be on a list. The stack
         // is made one longer and properly ended, so that slot 200 is the sole fault.
         r[199][2] = "200";
         r[200][2] = "-1";
     }},
    {"free object stack hands out slot 200", false, "holds slot 200",
     [](Records& r, const SketchTables&) {
         r[Obj(199)][kNext] = "200";
         r[Obj(200)][kNext] = "-1";
     }},
    {"live point list starts at slot 200", false, "holds slot 200",
     [](Records& r, const SketchTables&) {
         // Slot 200 is put in front of the live points and leads on to slot 3.
         r[0][0] = "200";
         r[200][2] = "3";
     }},
    {"slot 150 skipped by the free stack", false, "point slot 150 is on no list",
     [](Records& r, const SketchTables&) { r[149][2] = "151"; }},
    {"live list and free stack sharing a tail", false, "again",
     [](Records& r, const SketchTables&) { r[1][2] = "4"; }},
};

// Checks each case twice: the reader must refuse the text, and SketchFault must give the expected
// reason for the same numbers. The second check is needed because a refusal alone could come from
// some other fault.
TEST(HostileFileTest, FilesThatCouldNeverHaveBeenWrittenAreRefused) {
    const SketchTables full = FullSketch(), small = SmallSketch();
    // Both sketches must be sound to begin with, or a refusal below would prove nothing about the
    // change.
    ASSERT_EQ(SketchFault(full), "");
    ASSERT_EQ(SketchFault(small), "");
    for (const Hostile& c : kHostile) {
        const SketchTables& base = c.full ? full : small;
        Records r = Split(WriteSketchText(base));
        // The cases index records by fixed numbers, up to Obj(200) = 401, so the layout is checked
        // before they run.
        ASSERT_EQ(r.size(), 402u);
        c.change(r, base);
        const std::string text = Join(r);
        EXPECT_FALSE(ReadSketchText(text)) << c.name;

        // The reason, from the tables as they were read: each case fails for its own fault.
        SketchTables read = base;
        // The kinds and the objects' points are not copied below. They stay as in the base, which
        // is right as long as no case changes those fields.
        const Records back = Split(text);
        // Slot 200 is included, because some cases link it into a list. Fields must be numbers
        // that fit a double, since stod and stoi throw on others.
        for (int i = 1; i <= 200; ++i) {
            read.PointX[i] = std::stod(back[i][0]);
            read.PointY[i] = std::stod(back[i][1]);
            read.NextPoint[i] = static_cast<Slot>(std::stoi(back[i][2]));
            read.NextObject[i] = static_cast<Slot>(std::stoi(back[Obj(i)][kNext]));
            read.ObjLength[i] = std::stod(back[Obj(i)][kLength]);
            read.ObjRR[i] = std::stod(back[Obj(i)][kRR]);
            read.ObjXo[i] = std::stod(back[Obj(i)][kXo]);
            read.ObjYo[i] = std::stod(back[Obj(i)][kYo]);
            read.ObjAlpha[i] = std::stod(back[Obj(i)][kAlpha]);
            read.ObjBeta[i] = std::stod(back[Obj(i)][kBeta]);
        }
        read.FirstPoint = static_cast<Slot>(std::stoi(back[0][0]));
        read.FreePoint = static_cast<Slot>(std::stoi(back[0][1]));
        read.FirstObject = static_cast<Slot>(std::stoi(back[kObjectHeads][0]));
        read.FreeObject = static_cast<Slot>(std::stoi(back[kObjectHeads][1]));
        const std::string fault = SketchFault(read);
        EXPECT_NE(fault.find(c.expected), std::string::npos)
            << c.name << ": \"" << fault << "\", wanted \"" << c.expected << "\"";
    }
}

TEST(HostileFileTest, TheProgramsOwnShapesAreAccepted) {
    // Near the limits of what the tools make: a diameter's stand-in both ways round, a
    // circle through points far out, a point on the verge of the boundary.
    const double far = std::tanh(7.4);  // hyperbolic distance 14.8 from the centre
    // Each pair is built into a segment, an infinite line and, where possible, a circle, with the
    // same functions as in FullSketch.
    const struct {
        const char* name;
        XY p, q;
    } pairs[] = {
        {"diameter", {0.5, 0}, {-0.25, 0}},
        {"nearly a diameter", {0.5, 1e-9}, {-0.25, 0}},
        {"through the centre's neighbourhood", {0.0001, 0}, {0.3, 0.0002}},
        {"far out", {far, 0}, {0, far}},
        {"short and far out", {far, 0}, {far * std::cos(1e-4), far * std::sin(1e-4)}},
        {"vertical", {0.2, 0.5}, {0.2, -0.5}},
    };
    for (const auto& c : pairs) {
        SketchTables t;
        t.Reset();
        t.AppendPoint(c.p.x, c.p.y);
        t.AppendPoint(c.q.x, c.q.y);
        const Geodesic g = FindLine(c.p, c.q);
        // s holds the angles of the two points themselves, l those of the ends g.A and g.B of the
        // whole line.
        ArcAngles s = FindAlphaBeta(c.p, c.q, g.xo, g.yo), l = FindAlphaBeta(g.A, g.B, g.xo, g.yo);
        t.SaveObject({1, 2, g.rr, g.xo, g.yo, s.alpha, s.beta, 1, ObjectKind::Segment});
        t.SaveObject({2, 1, g.rr, g.xo, g.yo, l.alpha, l.beta, 99, ObjectKind::InfiniteLine});
        const double r = FindLength(c.p, c.q, g.A, g.B);
        const EuclideanCircle circle = FindCircle(c.p, r);
        // Nothing is stored if the Euclidean radius does not come out above zero; the pair is then
        // tested with its two lines alone.
        if (circle.rr > 0)
            t.SaveObject({1, 2, circle.rr, circle.xo, circle.yo, 0, 0, r, ObjectKind::Circle});
        EXPECT_EQ(SketchFault(t), "") << c.name;
        EXPECT_TRUE(ReadSketchText(WriteSketchText(t))) << c.name;
    }
}

// ---- Through the engine ---------------------------------------------------------------

class HostileLoadTest : public EngineTest {
  protected:
    HostileLoadTest() {
        // mkdtemp writes the unique name over the XXXXXX in place, so it needs a buffer it may
        // change. Each test gets a directory of its own, removed with its contents by the
        // destructor.
        std::string templ = (fs::temp_directory_path() / "horodisk-hostile-XXXXXX").string();
        dir = mkdtemp(templ.data());
    }
    ~HostileLoadTest() override { fs::remove_all(dir); }

    bool LoadText(const std::string& text) {
        const fs::path p = dir / "x.hdk";
        // Binary mode keeps each \r\n as it is. The stream is a temporary, so it is flushed and
        // closed at the end of this statement, before LoadSketch opens the file.
        std::ofstream(p, std::ios::binary) << text;
        return engine.LoadSketch(p);
    }
    std::string SaveText() {
        const fs::path p = dir / "saved.hdk";
        if (!engine.SaveSketch(p)) return "";
        std::ifstream in(p, std::ios::binary);
        // Reads raw bytes, white space and line ends included, so that two saves can be compared
        // exactly. An empty string stands for a failed save.
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Adds up the points of the polylines recorded on the surface. Callers reset the surface
    // first, so that a single redraw is counted.
    std::size_t LinePoints() const {
        std::size_t n = 0;
        for (const auto* c : surface.Of(RecordingSurface::Op::Polyline)) n += c->points.size();
        return n;
    }
    // The most a redraw may draw: every object an arc of the longest kind.
    std::size_t RedrawBound() const {
        return SketchTables::kUsable * ArcPointBound(engine.view().dc);
    }

    fs::path dir;
};

// Gives the engine a point, a log and a tool in use, so that a refused load that cleared or half
// replaced any of them would show.
TEST_F(HostileLoadTest, RefusedFilesLeaveSketchLogAndToolAlone) {
    double x = 0.1, y = 0.2;
    EngineSeam::Ui(engine).PlotXY(x, y);
    test::StartTool(engine, Tool::DrawLineEndpoints);
    const SketchTables before = engine.tables();
    const std::string log = engine.log().Text();
    const SketchTables full = FullSketch(), small = SmallSketch();
    for (const Hostile& c : kHostile) {
        // Cleared for each case, so the comparison below demands exactly one message from this
        // load.
        host.messages.clear();
        const SketchTables& base = c.full ? full : small;
        Records r = Split(WriteSketchText(base));
        c.change(r, base);
        EXPECT_FALSE(LoadText(Join(r))) << c.name;
        EXPECT_EQ(host.messages, std::vector<std::string>{"File Error"}) << c.name;
        EXPECT_TRUE(engine.tables() == before) << c.name;
        EXPECT_EQ(engine.log().Text(), log) << c.name;
        EXPECT_EQ(engine.ui().sel.ToolMode, Tool::DrawLineEndpoints) << c.name;
    }
}

TEST_F(HostileLoadTest, WhateverTheToolsBuildSavesAndLoadsAgain) {
    // Random constructions with every tool that stores an object, deletions among them;
    // each saved sketch must load back to the same bytes.
    std::uint32_t v = 2024;
    // Unsigned arithmetic wraps at 2^32 by definition, and the start value is fixed, so each run
    // builds the same sketches. The shift drops the low bits, which repeat soonest in a generator
    // of this form.
    const auto next = [&v] { return (v = v * 1664525u + 1013904223u) >> 8; };
    const auto coord = [&](double reach) {
        // The square root spreads the points evenly over the area of the disk; without it they
        // would crowd round the centre. The fraction stays below 1, so r stays below reach.
        const double r = reach * std::sqrt((next() % 10000) / 10000.0);
        const double a = (next() % 62832) / 10000.0;
        return XY{r * std::cos(a), r * std::sin(a)};
    };
    int saves = 0;
    for (int round = 0; round < 400; ++round) {
        // Segments, infinite lines and circles are listed twice, which makes each twice as likely
        // as the other tools and lets the sketch grow despite the deletions.
        static constexpr Tool kTools[] = {
            Tool::DrawLineEndpoints, Tool::DrawInfiniteLine,  Tool::DrawPerpendicular,
            Tool::DrawCircle,        Tool::DrawLineEndpoints, Tool::DrawInfiniteLine,
            Tool::DrawCircle,        Tool::DeletePoint,       Tool::DeleteObject};
        const Tool tool = kTools[next() % std::size(kTools)];
        test::StartTool(engine, tool);
        // Points near each other, on a line through the centre, or far out.
        const XY a = coord(next() % 4 == 0 ? 0.99999 : 0.9);
        XY b = coord(0.9);
        if (next() % 5 == 0) b = {-a.x * 0.4, -a.y * 0.4};
        if (next() % 7 == 0) b = {a.x + 0.0006, a.y};
        ClickAt(a.x, a.y);
        ClickAt(b.x, b.y);
        // This tool is given a third click, halfway between the centre and b.
        if (tool == Tool::DrawPerpendicular) ClickAt(b.x * 0.5, b.y * 0.5);
        // True in rounds 19, 39 and so on to 399, which gives the 20 saves expected at the end.
        if (round % 20 == 19) {
            const std::string text = SaveText();
            ASSERT_FALSE(text.empty()) << round;
            EXPECT_EQ(SketchFault(engine.tables()), "") << "round " << round;
            // The loaded sketch replaces the one in the engine, so later rounds build on tables
            // that came from a file.
            ASSERT_TRUE(LoadText(text)) << "round " << round;
            EXPECT_EQ(SaveText(), text) << round;
            ++saves;
        }
        // Starts afresh well before the 199 usable point slots run out.
        if (engine.tables().CountPoints() > 150) engine.MenuCommand("MenuNew");
    }
    EXPECT_EQ(saves, 20);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(HostileLoadTest, ResetAndSeedFilesLoad) {
    engine.MenuCommand("MenuNew");
    const std::string fresh = SaveText();
    EXPECT_TRUE(LoadText(fresh));
    // Tries each .hdk file directly in the data directory; folders below it are not searched. The
    // final check on messages covers these loads too.
    for (const auto& e : fs::directory_iterator(HORODISK_TEST_DATA)) {
        if (e.path().extension() != ".hdk") continue;
        std::ifstream in(e.path(), std::ios::binary);
        EXPECT_TRUE(LoadText({std::istreambuf_iterator<char>(in), {}})) << e.path();
    }
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(HostileLoadTest, RedrawIsBoundedWhateverTheTablesHold) {
    // The full sketch as it loads, then with every object's numbers damaged in the ways
    // that froze the window, put into the tables without the reader.
    ASSERT_TRUE(LoadText(WriteSketchText(FullSketch())));
    // Drops whatever loading drew, so that only the redraw below is counted.
    surface.Reset();
    EngineSeam::View(engine).ReDrawEverything();
    const std::size_t sound = LinePoints();
    // A lower limit as well, since a redraw that drew nothing would meet the bound without testing
    // it.
    EXPECT_GT(sound, 5000u);
    EXPECT_LE(sound, RedrawBound());

    // -1 leaves a field as it was loaded: a radius is written only if positive, the angles only if
    // alpha is not -1. 628.3 is about a hundred times 2 pi.
    const struct {
        const char* name;
        double rr, alpha, beta;
    } damage[] = {
        {"radius 1000000", 1e6, -1, -1},
        {"radius 1E+300", 1e300, -1, -1},
        {"angles -1E+300 to 1E+300", -1, -1e300, 1e300},
        {"a hundred turns", -1, 0, 628.3},
        {"radius 1000000 and a hundred turns", 1e6, 0, 628.3},
        {"tiny radius", 1e-300, 0, 6},
    };
    for (const auto& d : damage) {
        const SketchTables sound_tables = engine.tables();
        // Circles, stored with both angles 0, become segments too, so the damage reaches each
        // object as an arc. The links are left alone, so the walk over the list is not disturbed.
        engine.tables().ForEachObject([&](Slot i) {
            EngineSeam::Tables(engine).ObjKind[i] = ObjectKind::Segment;
            if (d.rr > 0) EngineSeam::Tables(engine).ObjRR[i] = d.rr;
            if (d.alpha != -1) {
                EngineSeam::Tables(engine).ObjAlpha[i] = d.alpha;
                EngineSeam::Tables(engine).ObjBeta[i] = d.beta;
            }
        });
        surface.Reset();
        EngineSeam::View(engine).ReDrawEverything();
        EXPECT_LE(LinePoints(), RedrawBound()) << d.name;
        // Puts the sound tables back, so that each kind of damage is tried by itself and not on
        // top of the last.
        EngineSeam::Tables(engine) = sound_tables;
    }
}

}  // namespace
}  // namespace horodisk::test
