/*
 * Prints small sketches to a recording printer and checks the result in three ways: the sequence
 * of printer calls, the strokes on the page, and the message and pointer shapes the host saw. The
 * fixture builds one object of each kind, and a print fills a PrintJob that the tests then read
 * back. Positions are compared in window millimetres through the view's own mapping; where the
 * drawing is scaled, the strokes are first carried over to page millimetres. Separate tests check
 * the fitting arithmetic on its own, and others stop the job part way to see how it ends. A test
 * that prints more than once starts each further print with an empty job.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/paper.h"
#include "geometry/distance.h"
#include "geometry/geodesic.h"
#include "sketch/construction_file.h"
#include "support/engine_fixture.h"
#include "support/recording_printer.h"

namespace horodisk::test {
namespace {

using Op = RecordingSurface::Op;
using Call = RecordingSurface::Call;

constexpr const char* kSuccess = "Sketch was successfully sent to your default printer.";
// The whole pointer history of one print, compared exactly. Failed and abandoned prints must give
// it too, so no way out of the print may leave the hourglass showing. Tests that do other work
// first clear host.pointers, or the history would hold more than the print.
const std::vector<Pointer> kHourglassThenDefault{Pointer::Hourglass, Pointer::Default};

// Distance between a recorded point and an expected position. The result is narrowed to float, so
// callers compare it against a tolerance and not for equality.
float Dist(PointF p, double x, double y) {
    return std::hypot(p.x - x, p.y - y);
}

// A segment AB (stored with its angles the wrong way round, as only a file can
// give them), an infinite line BC and a hyperbolic circle about C.
class PrintTest : public EngineTest {
  protected:
    // Saves the segment, the line and the circle in that order, which fixes the newest-first order
    // the page is checked for: circle, line, segment. The points are plotted A, B, C and so print
    // as C, B, A.
    PrintTest() {
        // These rows check the picture on the page; Print with Log (on from the start) adds
        // the log beside it, which its own tests check.
        if (engine.MenuChecked("MenuPrintWithLog")) engine.MenuCommand("MenuPrintWithLog");
        a = Plot(kA), b = Plot(kB), c = Plot(kC);

        seg = FindLine(kA, kB);
        const ArcAngles ab = FindAlphaBeta(kA, kB, seg.xo, seg.yo);
        // Sorted here so that the tests know which end has the lower angle, whichever way round
        // FindAlphaBeta returned them.
        segLo = std::min(ab.alpha, ab.beta);
        segHi = std::max(ab.alpha, ab.beta);
        // The larger angle goes in the alpha place and the smaller in beta. Printing has to cope
        // with this order without putting it right in the stored sketch.
        EngineSeam::Ui(engine).SaveObject({a, b, seg.rr, seg.xo, seg.yo, segHi, segLo,
                                           FindLength(kA, kB, seg.A, seg.B), ObjectKind::Segment});

        line = FindLine(kB, kC);
        // The angles belong to line.A and line.B, the ends of the whole geodesic, while the saved
        // slots name the points B and C that it passes through. With the angles of B and C the
        // printed line would stop at those points and not at the boundary.
        const ArcAngles ends = FindAlphaBeta(line.A, line.B, line.xo, line.yo);
        EngineSeam::Ui(engine).SaveObject(
            {b, c, line.rr, line.xo, line.yo, ends.alpha, ends.beta, 99, ObjectKind::InfiniteLine});

        circle = FindCircle(kC, 0.8);
        // The radius is the 0.8 given to FindCircle and does not come from the point in the second
        // slot.
        EngineSeam::Ui(engine).SaveObject(
            {c, a, circle.rr, circle.xo, circle.yo, 0, 0, 0.8, ObjectKind::Circle});

        // Drops what the setup itself drew and did to the pointer, so that whatever a test finds
        // there came from its own actions.
        surface.Reset();
        host.pointers.clear();
        // A colour other than black, so that a print that never sets its colour shows.
        job.page.fore = engine.view().colors.ColorWhite;
    }

    Slot Plot(XY p) { return EngineSeam::Ui(engine).PlotXY(p.x, p.y); }
    // Every call hands the host a new printer that records into the member job, so the record can
    // still be read once the print is over. The job is not emptied here: before printing again a
    // test assigns PrintJob{}, then sets the page size or failure it wants, and then calls this.
    void Print() {
        host.nextPrinter = std::make_unique<RecordingPrinter>(job);
        engine.MenuCommand("MenuPrint");
    }
    // X and Y take model coordinates, in which the disk has radius 1, to window millimetres. Y
    // turns the axis over: Y(1) is the top of the disk and Y(-1) the bottom. They read the current
    // view, so their values change after a resize.
    double X(double x) const { return engine.view().dc.FNxx(x); }
    double Y(double y) const { return engine.view().dc.FNyy(y); }
    double R() const { return engine.view().dc.DiskRadius; }

    static constexpr XY kA{-0.3, 0.1}, kB{0.4, 0.2}, kC{0.1, -0.5};
    Slot a, b, c;
    Geodesic seg, line;
    double segLo = 0, segHi = 0;
    EuclideanCircle circle;
    PrintJob job;
};

TEST_F(PrintTest, PrintsDiskObjectsAndPointsInBlack) {
    Print();

    ASSERT_GE(job.calls.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(job.calls.begin(), job.calls.begin() + 3),
              (std::vector<std::string>{"SetFont", "NewPage", "SetForeColor"}));
    EXPECT_EQ(job.calls.back(), "EndDoc");
    EXPECT_EQ(std::count(job.calls.begin(), job.calls.end(), "Abort"), 0);
    EXPECT_EQ(job.fontFamily, "Arial");
    EXPECT_EQ(job.fontSize, 8);

    // Boundary, then the objects newest first, then each point (newest first) and its label.
    const std::vector<Call>& ops = job.page.calls;
    std::vector<Op> kinds;
    for (const Call& call : ops) kinds.push_back(call.op);
    // The positions in this list are relied on below: 0 is the boundary, 1 the circle, 2 the
    // infinite line, 3 the segment, and from 4 on a dot and its label take turns.
    EXPECT_EQ(kinds,
              (std::vector<Op>{Op::Circle, Op::Circle, Op::Polyline, Op::Polyline, Op::Circle,
                               Op::Print, Op::Circle, Op::Print, Op::Circle, Op::Print}));
    ASSERT_EQ(ops.size(), kinds.size());
    // The fixture set the page's colour to white, so black on every call shows that the print
    // chose it before the first stroke.
    for (const Call& call : ops) EXPECT_EQ(call.color, engine.view().colors.ColorBlack);

    EXPECT_LT(Dist(ops[0].points[0], X(0), Y(0)), 1e-4);
    EXPECT_FLOAT_EQ(ops[0].radius, static_cast<float>(R()));

    EXPECT_LT(Dist(ops[1].points[0], X(circle.xo), Y(circle.yo)), 1e-4);
    EXPECT_FLOAT_EQ(ops[1].radius, static_cast<float>(R() * circle.rr));

    // The infinite line runs from boundary to boundary along its carrying circle.
    const std::vector<PointF>& inf = ops[2].points;
    ASSERT_GE(inf.size(), 20u);
    EXPECT_NEAR(Dist(inf.front(), X(0), Y(0)), R(), 0.01);
    EXPECT_NEAR(Dist(inf.back(), X(0), Y(0)), R(), 0.01);
    for (const PointF& p : inf) EXPECT_NEAR(Dist(p, X(line.xo), Y(line.yo)), R() * line.rr, 0.01);

    // The segment runs from A to B (in angle order) along its circle.
    const std::vector<PointF>& ab = ops[3].points;
    ASSERT_GE(ab.size(), 3u);
    // Index 0 is the end at the lower angle. The polyline must start there even though the stored
    // alpha is the higher one; drawn from alpha to beta as stored, it would begin at the other
    // end.
    const double ends[2][2] = {
        {seg.rr * std::cos(segLo) + seg.xo, seg.rr * std::sin(segLo) + seg.yo},
        {seg.rr * std::cos(segHi) + seg.xo, seg.rr * std::sin(segHi) + seg.yo}};
    EXPECT_LT(Dist(ab.front(), X(ends[0][0]), Y(ends[0][1])), 0.01);
    EXPECT_LT(Dist(ab.back(), X(ends[1][0]), Y(ends[1][1])), 0.01);
    // Which of A and B has the lower angle is left open here, so each is compared with both ends
    // of the polyline and the nearer one counts.
    const float toA =
        std::min(Dist(ab.front(), X(kA.x), Y(kA.y)), Dist(ab.back(), X(kA.x), Y(kA.y)));
    const float toB =
        std::min(Dist(ab.front(), X(kB.x), Y(kB.y)), Dist(ab.back(), X(kB.x), Y(kB.y)));
    EXPECT_LT(toA, 0.01);
    EXPECT_LT(toB, 0.01);
    for (const PointF& p : ab) EXPECT_NEAR(Dist(p, X(seg.xo), Y(seg.yo)), R() * seg.rr, 0.01);

    const struct {
        XY at;
        const char* label;
    } points[] = {{kC, "C "}, {kB, "B "}, {kA, "A "}};
    for (int i = 0; i < 3; ++i) {
        // For i = 1, point B, the dot is call 6 and its label call 7.
        const Call& dot = ops[4 + 2 * i];
        const Call& label = ops[5 + 2 * i];
        EXPECT_LT(Dist(dot.points[0], X(points[i].at.x), Y(points[i].at.y)), 1e-4);
        EXPECT_FLOAT_EQ(dot.radius, 0.5f);
        EXPECT_EQ(label.text, points[i].label);
        EXPECT_LT(Dist(label.points[0], X(points[i].at.x) + 0.7, Y(points[i].at.y) + 0.5), 1e-4);
    }

    EXPECT_EQ(host.messages, std::vector<std::string>{kSuccess});
    EXPECT_FALSE(host.lastCritical);
    EXPECT_EQ(host.pointers, kHourglassThenDefault);
    // The drawing fits the page: it keeps the window's millimetres.
    EXPECT_EQ(std::count(job.calls.begin(), job.calls.end(), "SetPageScale"), 0);
}

// What a page shows, in page millimetres: the smallest box around every stroke, with each
// label's text taken as two 8-point characters (at most 2 em = 5.7 mm wide, 1.2 em = 3.4 mm
// high) from its top-left corner.
BoxMm BoxOnPage(const PrintJob& job) {
    BoxMm box;
    for (const RecordingSurface::Call& call : job.page.calls) {
        if (call.op == Op::Circle) {
            const PointF c = job.OnPage(call.points[0]);
            const double r = call.radius * job.scale;
            // A circle's radius shrinks with the page scale. The text's size below is not
            // multiplied by it, because the font stays at 8 points whatever the scale.
            box.Add(c.x - r, c.y - r);
            box.Add(c.x + r, c.y + r);
        } else if (call.op == Op::Print) {
            const PointF at = job.OnPage(call.points[0]);
            box.Add(at.x, at.y);
            box.Add(at.x + 5.7, at.y + 3.4);
        } else {
            for (const PointF& p : call.points) {
                const PointF q = job.OnPage(p);
                box.Add(q.x, q.y);
            }
        }
    }
    return box;
}

// The label room is taken off the page before dividing, since text does not shrink with the
// drawing. The box is 101.2 mm each way, so a page 80 mm high gives (80 - 3.6) / 101.2, about
// 0.755. A page of 153.7 by 105.3 is exactly the box's far corner plus the text, 147.7 + 6 and
// 101.7 + 3.6, and needs no change. At 153.6 wide the drawing no longer fits where it stands, but
// 101.2 + 6 = 107.2 still fits the page, so it is moved at full size: identity is false and the
// scale 1.
TEST(FitToPageTest, KeepsAFittingDrawingAndScalesALargerOneDownIntoTheMiddle) {
    // A disk of radius 50 mm whose left edge is 47 mm from the page's left, as the window
    // puts it beside its instruction panel.
    const DrawingExtent disk{{46.5, 0.5, 147.7, 101.7}, {6, 3.6}};
    const struct {
        const char* name;
        DrawingExtent drawing;
        SizeMm page;
        bool identity;
        double scale;
    } cases[] = {
        {"A4 holds it", disk, {200, 287}, true, 1},
        {"just wide enough", disk, {153.7, 105.3}, true, 1},
        {"a hair too narrow", disk, {153.6, 287}, false, 1},
        {"too low", disk, {200, 80}, false, (80 - 3.6) / 101.2},
        {"too narrow", disk, {90, 287}, false, (90 - 6.0) / 101.2},
        {"no labels, too low", {{46.5, 0.5, 147.5, 101.5}, {0, 0}}, {200, 50}, false, 50 / 101.0},
    };
    for (const auto& k : cases) {
        const PageFit fit = FitToPage(k.drawing, k.page);
        EXPECT_TRUE(fit.fits) << k.name;
        EXPECT_EQ(fit.Identity(), k.identity) << k.name;
        EXPECT_NEAR(fit.scale, k.scale, 1e-9) << k.name;
        const BoxMm& b = k.drawing.box;
        const SizeMm& t = k.drawing.textReach;
        // Where the drawing's corners land: inside the page, with equal room either side.
        const double l = fit.dx + fit.scale * b.x0, r = fit.dx + fit.scale * b.x1 + t.width;
        const double u = fit.dy + fit.scale * b.y0, d = fit.dy + fit.scale * b.y1 + t.height;
        EXPECT_GE(l, -1e-9) << k.name;
        EXPECT_GE(u, -1e-9) << k.name;
        EXPECT_LE(r, k.page.width + 1e-9) << k.name;
        EXPECT_LE(d, k.page.height + 1e-9) << k.name;
        // A drawing left where it stands need not be centred. One that is moved must be: on the
        // page 153.6 wide, (153.6 - 107.2) / 2 leaves 23.2 mm on either side, the text counted as
        // part of the drawing.
        if (!k.identity) {
            EXPECT_NEAR(l, k.page.width - r, 1e-9) << k.name;
            EXPECT_NEAR(u, k.page.height - d, 1e-9) << k.name;
        }
    }
    // A page smaller than the labels' text holds no sketch at any scale.
    EXPECT_FALSE(FitToPage(disk, {5, 287}).fits);
    // The labels need 3.6 mm of height and the page has 3, so the room left for the disk is
    // negative and no positive scale could fit it.
    EXPECT_FALSE(FitToPage(disk, {200, 3}).fits);
}

TEST_F(PrintTest, ExtentHoldsTheDiskPointsAndLabels) {
    for (const bool labels : {true, false}) {
        const DrawingExtent e = ExtentOf(engine.view().dc, labels);
        // The 0.5 is the radius of a point's dot, which can stick out past the rim when the point
        // lies near it. On the right a label starts 0.7 from its point, further out than the dot,
        // so labels widen that side.
        EXPECT_LE(e.box.x0, X(-1) - 0.5) << labels;
        EXPECT_LE(e.box.y0, Y(1) - 0.5) << labels;
        EXPECT_GE(e.box.x1, X(1) + (labels ? 0.7 : 0.5)) << labels;
        EXPECT_GE(e.box.y1, Y(-1) + 0.5) << labels;
        EXPECT_LT(e.box.Width(), 2 * R() + 2) << labels;
        // Comparing with the flag tests both directions: with labels the reach covers two 8-point
        // ems, 2 x 8 / 72 inch or about 5.64 mm, and without them it must stay below that, so that
        // no room is wasted.
        EXPECT_EQ(e.textReach.width > 5.6, labels);
        EXPECT_EQ(e.textReach.height > 3.3, labels);
    }
}

TEST_F(PrintTest, AWindowLargerThanThePageIsScaledDownToFitIt) {
    // Points out at the disk's right and bottom edges, whose labels reach furthest.
    const double edge = 0.999;
    Plot({edge, 0}), Plot({0, -edge}), Plot({0.7, -0.7});
    const struct {
        const char* name;
        double windowHeight;
        SizeMm page;
        bool labels;
    } cases[] = {
        {"taller than A4", 400, {200, 287}, true},
        {"wider than A4 landscape", 250, {287, 200}, true},
        {"a postcard", 100, {90, 60}, true},
        {"a postcard, no labels", 100, {90, 60}, false},
    };
    for (const auto& k : cases) {
        engine.Form_Resize(kWidth + k.windowHeight, k.windowHeight);
        // The menu item toggles, so it is chosen only when its state differs from the one wanted;
        // the state carries over from the case before.
        if (engine.MenuChecked("MenuLabel") != k.labels) engine.MenuCommand("MenuLabel");
        job = PrintJob{};
        job.printable = k.page;
        host.messages.clear();
        Print();

        EXPECT_EQ(host.messages, std::vector<std::string>{kSuccess}) << k.name;
        ASSERT_EQ(std::count(job.calls.begin(), job.calls.end(), "SetPageScale"), 1) << k.name;
        EXPECT_LT(job.scale, 1) << k.name;
        // Set before anything is drawn.
        const auto scaleAt = std::find(job.calls.begin(), job.calls.end(), "SetPageScale");
        EXPECT_LT(scaleAt - job.calls.begin(),
                  std::find(job.calls.begin(), job.calls.end(), "Circle") - job.calls.begin())
            << k.name;

        const BoxMm box = BoxOnPage(job);
        EXPECT_GE(box.x0, 0) << k.name;
        EXPECT_GE(box.y0, 0) << k.name;
        EXPECT_LE(box.x1, k.page.width) << k.name;
        EXPECT_LE(box.y1, k.page.height) << k.name;
        // The disk fills the page's tighter direction, less the labels' room, and the
        // drawing lies in the middle of it.
        const double disk = 2 * R() * job.scale;
        // On the 90 by 60 postcard the disk must be more than 52 mm across. This catches a scale
        // that fits but is needlessly small.
        EXPECT_GT(disk, std::min(k.page.width, k.page.height) - 8) << k.name;
        // The box is measured from the strokes really drawn, which may fall a little short of the
        // room kept for dots and labels at the rim, hence a tolerance of 1 mm.
        EXPECT_NEAR(box.x0, k.page.width - box.x1, 1.0) << k.name;
        EXPECT_NEAR(box.y0, k.page.height - box.y1, 1.0) << k.name;
        // The text keeps its 8 points, and arcs are still drawn in pieces of at most 0.4 mm
        // on the page.
        EXPECT_EQ(job.fontSize, 8) << k.name;
        for (const Call* arc : job.page.Of(Op::Polyline)) {
            // Compares neighbours among the inner points; the first and last steps of the arc are
            // left out. The factor 1.001 allows for rounding in the recorded positions.
            for (std::size_t i = 2; i + 1 < arc->points.size(); ++i) {
                const PointF p = job.OnPage(arc->points[i - 1]), q = job.OnPage(arc->points[i]);
                EXPECT_LE(std::hypot(p.x - q.x, p.y - q.y), 0.4 * 1.001) << k.name;
            }
        }
    }
}

TEST_F(PrintTest, APageTooSmallForEvenTheLabelsIsAPrinterError) {
    // With labels on, the text alone reaches more than 5.6 mm across, so a page 4 mm wide cannot
    // be fitted. The job is then aborted before any stroke.
    job.printable = {4, 287};
    Print();
    EXPECT_EQ(host.messages, std::vector<std::string>{"Printer Error"});
    EXPECT_TRUE(host.lastCritical);
    EXPECT_EQ(job.calls.back(), "Abort");
    EXPECT_TRUE(job.page.calls.empty());
    EXPECT_EQ(host.pointers, kHourglassThenDefault);
}

TEST_F(PrintTest, LabelsFollowShowLabelsAndPointsAreAlwaysPrinted) {
    const struct {
        const char* name;
        bool labels, points;
        std::size_t prints;
    } cases[] = {{"labels and points", true, true, 3},
                 {"no labels", false, true, 0},
                 {"no points on screen", true, false, 3},
                 {"neither", false, false, 0}};
    for (const auto& k : cases) {
        if (engine.MenuChecked("MenuLabel") != k.labels) engine.MenuCommand("MenuLabel");
        if (engine.MenuChecked("MenuShowPoints") != k.points) engine.MenuCommand("MenuShowPoints");
        job = PrintJob{};
        Print();
        EXPECT_EQ(job.page.Of(Op::Print).size(), k.prints) << k.name;
        std::size_t dots = 0;
        // Dots are told from the boundary and the circle object by their radius of exactly 0.5,
        // and each match adds 1. Hiding the points on screen must leave the count at 3.
        for (const Call* circle : job.page.Of(Op::Circle)) dots += circle->radius == 0.5f;
        EXPECT_EQ(dots, 3u) << k.name;
    }
}

TEST_F(PrintTest, EmptySketchPrintsTheBoundaryAlone) {
    engine.MenuCommand("MenuNew");
    host.pointers.clear();
    Print();
    ASSERT_EQ(job.page.calls.size(), 1u);
    EXPECT_EQ(job.page.calls[0].op, Op::Circle);
    EXPECT_EQ(host.messages, std::vector<std::string>{kSuccess});
    EXPECT_EQ(host.pointers, kHourglassThenDefault);
}

TEST_F(PrintTest, PrintingChangesNothing) {
    // A copy of the tables, so the later comparison sees any write the print makes.
    const SketchTables before = engine.tables();
    const std::string log = engine.log().Text();
    const std::int16_t steps = engine.ui().sel.SelStep;
    const Tool mode = engine.ui().sel.ToolMode;
    // Makes sure the segment in slot 1 really has its angles the wrong way round. Otherwise a
    // print that sorted them in place would go unnoticed by the comparison.
    ASSERT_GT(engine.tables().ObjAlpha[1], engine.tables().ObjBeta[1]);

    Print();

    EXPECT_TRUE(engine.tables() == before) << "the sketch, angles included";
    EXPECT_EQ(engine.log().Text(), log);
    EXPECT_EQ(engine.ui().sel.SelStep, steps);
    EXPECT_EQ(engine.ui().sel.ToolMode, mode);
    EXPECT_TRUE(surface.calls.empty()) << "nothing drawn on the screen";
}

TEST_F(PrintTest, NoPrinterIsAPrinterError) {
    // The menu command is given directly, since the fixture's Print would supply a printer.
    host.nextPrinter = nullptr;
    engine.MenuCommand("MenuPrint");
    EXPECT_EQ(host.messages, std::vector<std::string>{"Printer Error"});
    EXPECT_TRUE(host.lastCritical);
    EXPECT_EQ(host.pointers, kHourglassThenDefault);
}

TEST_F(PrintTest, AnErrorStopsThePrintWithOneMessage) {
    // Where the printer starts to report an error: the n-th call of that name.
    const struct {
        // Occurrences count from 0 in drawing order. Circle 0 is the boundary, 1 the circle
        // object, 2 the dot of C and 3 the dot of B; Print 1 is the label of B. The last row names
        // no call: there all calls succeed and the end of the document reports failure.
        const char* name;
        const char* call;
        int occurrence;
        bool endDocResult;
    } cases[] = {{"font", "SetFont", 0, true},           {"new page", "NewPage", 0, true},
                 {"colour", "SetForeColor", 0, true},    {"boundary", "Circle", 0, true},
                 {"circle object", "Circle", 1, true},   {"arc", "Polyline", 0, true},
                 {"a point", "Circle", 3, true},         {"a label", "Print", 1, true},
                 {"end of document", "EndDoc", 0, true}, {"job refused", nullptr, 0, false}};

    Print();
    // Calls of an undisturbed print, used to turn a name and occurrence into an index. This works
    // because the sketch stays the same, so later prints make the same calls up to the failure.
    const std::vector<std::string> clean = job.calls;

    for (const auto& k : cases) {
        int failFrom = -1;
        // The count goes up only on a matching name, since && stops before seen++ otherwise. For
        // Circle with occurrence 1 the first match compares 0 and the second compares 1, which
        // sets the index. With no call named the loop does not run and failFrom stays -1.
        for (int i = 0, seen = 0; k.call && i < static_cast<int>(clean.size()); ++i)
            if (clean[i] == k.call && seen++ == k.occurrence) failFrom = i;
        ASSERT_TRUE(!k.call || failFrom >= 0) << k.name;

        job = PrintJob{};
        job.failFrom = failFrom;
        job.endDocResult = k.endDocResult;
        host.messages.clear();
        host.pointers.clear();
        Print();

        EXPECT_EQ(host.messages, std::vector<std::string>{"Printer Error"}) << k.name;
        EXPECT_TRUE(host.lastCritical) << k.name;
        EXPECT_EQ(host.pointers, kHourglassThenDefault) << k.name;
        if (failFrom >= 0) {
            // Nothing after the failing call but abandoning the job.
            for (std::size_t i = failFrom + 1; i < job.calls.size(); ++i)
                EXPECT_EQ(job.calls[i], "Abort") << k.name << ": call " << i;
        }
    }
}

// File > Print with Log is on from the start and stays on through File > New: the page
// carries the log beside the disk, every line once, none over the disk.
TEST_F(EngineTest, PrintsTheLogBesideTheDiskByDefault) {
    // Uses the plain engine fixture, because PrintTest switches this setting off in its
    // constructor.
    ASSERT_TRUE(engine.MenuChecked("MenuPrintWithLog"));
    engine.MenuCommand("MenuNew");
    ASSERT_TRUE(engine.MenuChecked("MenuPrintWithLog"));
    engine.MenuCommand("MenuPlotPointMouse");
    ClickAt(-0.4, 0.3);
    ClickAt(0.5, -0.2);
    const std::vector<std::string> lines = LogLines(engine.log().Text());
    ASSERT_EQ(lines.size(), 2u);

    PrintJob job;
    host.nextPrinter = std::make_unique<RecordingPrinter>(job);
    engine.MenuCommand("MenuPrint");
    EXPECT_EQ(host.messages, std::vector<std::string>{kSuccess});
    const DrawingExtent disk = ExtentOf(engine.view().dc, engine.view().settings.ShowLabels);
    std::vector<std::string> printed;
    for (const auto& call : job.page.calls) {
        // Point labels are a letter and a space, two characters, so longer texts are taken to be
        // log lines.
        if (call.op != RecordingSurface::Op::Print || call.text.size() <= 2) continue;
        printed.push_back(call.text);
        const PointF at = call.points.at(0);
        // The position is the text's top-left corner, so a line starting right of the disk's box
        // or below it cannot run over the disk.
        EXPECT_TRUE(at.x >= disk.box.x1 || at.y >= disk.box.y1) << call.text;
    }
    // Equality of the lists demands the log's own order as well, with no line missing, repeated or
    // broken in two.
    EXPECT_EQ(printed, lines);
}

TEST_F(PrintTest, WindowTooSmallForADiskAbandonsTheJob) {
    const struct {
        double height;
        bool prints;
    } cases[] = {{24.9, false}, {25.0, true}, {10.0, false}};
    // The sizes straddle the limit: 25.0 still prints and 24.9 does not. Going down to 10.0 after
    // a good print shows that the earlier success leaves nothing behind that would let a small
    // window through.
    for (const auto& k : cases) {
        engine.Form_Resize(kWidth, k.height);
        job = PrintJob{};
        host.messages.clear();
        host.pointers.clear();
        Print();
        EXPECT_EQ(host.pointers, kHourglassThenDefault) << k.height;
        if (k.prints) {
            EXPECT_EQ(host.messages, std::vector<std::string>{kSuccess}) << k.height;
            EXPECT_EQ(job.calls.back(), "EndDoc");
        } else {
            // Unlike a printer error, this way out is silent: the page has been started but
            // nothing drawn, the job is aborted, and the user gets no message.
            EXPECT_TRUE(host.messages.empty()) << k.height;
            EXPECT_EQ(job.calls,
                      (std::vector<std::string>{"SetFont", "NewPage", "SetForeColor", "Abort"}))
                << k.height;
            EXPECT_TRUE(job.page.calls.empty()) << k.height;
        }
    }
}

}  // namespace
}  // namespace horodisk::test
