// File > Export Picture through the engine: the file dialog's answer, the picture's
// format and size, the drawing (the print's, at full size), and failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/paper.h"
#include "geometry/geodesic.h"
#include "support/engine_fixture.h"
#include "support/recording_printer.h"

namespace horodisk::test {
namespace {

using Op = RecordingSurface::Op;
using Call = RecordingSurface::Call;

// Points A, B, C with segment AB and the infinite line through B and C.
class ExportPictureTest : public EngineTest {
  protected:
    ExportPictureTest() {
        const XY p[] = {{-0.3, 0.1}, {0.4, 0.2}, {0.99, -0.05}};
        Slot s[3];
        for (int i = 0; i < 3; ++i) {
            double x = p[i].x, y = p[i].y;
            s[i] = EngineSeam::Ui(engine).PlotXY(x, y);
        }
        const Geodesic ab = FindLine(p[0], p[1]);
        const ArcAngles abArc = FindAlphaBeta(p[0], p[1], ab.xo, ab.yo);
        EngineSeam::Ui(engine).SaveObject(
            {s[0], s[1], ab.rr, ab.xo, ab.yo, abArc.alpha, abArc.beta, 1.2, ObjectKind::Segment});
        const Geodesic bc = FindLine(p[1], p[2]);
        const ArcAngles ends = FindAlphaBeta(bc.A, bc.B, bc.xo, bc.yo);
        EngineSeam::Ui(engine).SaveObject(
            {s[1], s[2], bc.rr, bc.xo, bc.yo, ends.alpha, ends.beta, 99, ObjectKind::InfiniteLine});
        surface.Reset();
        host.pointers.clear();
    }

    // Runs File > Export Picture with the dialog answering `answer`.
    void Export(const std::string& answer) {
        host.pictureAnswer = answer;
        host.nextPicture = &picture;
        engine.MenuCommand("MenuExport");
    }
    // The same sketch on an A4 printer.
    // The picture alone on paper, to compare with the exported picture without the log.
    PrintJob Printed(SizeMm printable = {200, 287}) {
        if (engine.MenuChecked("MenuPrintWithLog")) engine.MenuCommand("MenuPrintWithLog");
        PrintJob job;
        job.printable = printable;
        host.nextPrinter = std::make_unique<RecordingPrinter>(job);
        engine.MenuCommand("MenuPrint");
        host.messages.clear();
        host.pointers.clear();
        return job;
    }

    PictureJob picture;
};

TEST_F(ExportPictureTest, TheExtensionChoosesTheFormat) {
    const struct {
        const char* path;
        PictureFormat format;
    } cases[] = {{"/tmp/a/sketch.svg", PictureFormat::Svg},
                 {"/tmp/a/sketch.PDF", PictureFormat::Pdf},
                 {"/tmp/a.b/sketch.pNg", PictureFormat::Png},
                 {"/tmp/a/sketch.hdk.svg", PictureFormat::Svg}};
    for (const auto& k : cases) {
        picture = PictureJob{};
        host.messages.clear();
        Export(k.path);
        EXPECT_EQ(picture.path, k.path);
        EXPECT_EQ(picture.format, k.format) << k.path;
        EXPECT_TRUE(picture.finished) << k.path;
        EXPECT_TRUE(host.messages.empty()) << k.path;
    }
    EXPECT_EQ(host.pictureAsked, 4);
    EXPECT_FALSE(PictureFormatOf("/tmp/a.svg/sketch"));
    EXPECT_FALSE(PictureFormatOf("sketch.svgz"));
    EXPECT_FALSE(PictureFormatOf("svg"));
}

TEST_F(ExportPictureTest, CancellingTheDialogWritesNothing) {
    Export("");
    EXPECT_EQ(host.pictureAsked, 1);
    EXPECT_EQ(host.nextPicture, &picture) << "no picture was begun";
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(surface.calls.empty());
}

// The picture is the printed page's drawing at the window's size, moved so that it
// starts at the disk's left edge; the screen is not touched.
TEST_F(ExportPictureTest, DrawsWhatPrintPutsOnPaperAtFullSize) {
    for (const bool labels : {true, false}) {
        if (engine.MenuChecked("MenuLabel") != labels) engine.MenuCommand("MenuLabel");
        // On screen the points are hidden: paper and pictures show them all the same.
        if (engine.MenuChecked("MenuShowPoints")) engine.MenuCommand("MenuShowPoints");
        surface.Reset();
        const PrintJob paper = Printed();
        picture = PictureJob{};
        Export("/tmp/x/sketch.svg");

        EXPECT_EQ(picture.fontFamily, "Arial");
        EXPECT_EQ(picture.fontSize, 8);
        EXPECT_EQ(picture.calls.back(), "Finish");
        ASSERT_EQ(picture.page.calls.size(), paper.page.calls.size()) << labels;
        const double shift = engine.view().dc.FNxx(-1) - 0.5;
        for (std::size_t i = 0; i < paper.page.calls.size(); ++i) {
            const Call& p = paper.page.calls[i];
            const Call& q = picture.page.calls[i];
            EXPECT_EQ(q.op, p.op) << i;
            EXPECT_EQ(q.color, engine.view().colors.ColorBlack) << i;
            EXPECT_EQ(q.radius, p.radius) << i;
            EXPECT_EQ(q.text, p.text) << i;
            ASSERT_EQ(q.points.size(), p.points.size()) << i;
            for (std::size_t k = 0; k < p.points.size(); ++k) {
                EXPECT_NEAR(q.points[k].x, p.points[k].x - shift, 1e-3) << i;
                EXPECT_NEAR(q.points[k].y, p.points[k].y, 1e-3) << i;
            }
        }
        EXPECT_EQ(picture.page.Of(Op::Print).size(), labels ? 3u : 0u);

        // Its size: the disk with room for the labels of points on its edge.
        const double d = 2 * engine.view().dc.DiskRadius;
        EXPECT_NEAR(picture.size.width, d + (labels ? 0.5 + 0.7 + 6 : 1), 0.01) << labels;
        EXPECT_NEAR(picture.size.height, 1 + d + (labels ? 0.5 + 3.6 : 0.5), 0.01) << labels;
        const Call& boundary = picture.page.calls[0];
        EXPECT_NEAR(boundary.points[0].x, 0.5 + d / 2, 1e-3);
        EXPECT_TRUE(surface.calls.empty()) << "nothing drawn on the screen";
        EXPECT_EQ(host.pointers, (std::vector<Pointer>{Pointer::Hourglass, Pointer::Default}));
        host.pointers.clear();
    }
}

TEST_F(ExportPictureTest, AWindowLargerThanAnyPageIsExportedUnscaled) {
    engine.Form_Resize(600, 450);
    const PrintJob paper = Printed();
    ASSERT_LT(paper.scale, 1);
    Export("/tmp/x/big.png");
    ASSERT_FALSE(picture.page.calls.empty());
    EXPECT_EQ(picture.page.calls[0].radius, static_cast<float>(engine.view().dc.DiskRadius));
    EXPECT_GT(picture.size.height, 2 * engine.view().dc.DiskRadius);
}

TEST_F(ExportPictureTest, AFailedWriteSaysFileError) {
    const struct {
        const char* name;
        const char* path;
        bool begun;     // the host could begin the picture
        int failFrom;   // the picture fails from this call on (-1: never)
        bool finishes;  // Finish succeeds
        bool finishCalled;
    } cases[] = {
        {"not an SVG, PDF or PNG name", "/tmp/x/sketch.txt", false, -1, true, false},
        {"cannot be begun", "/no/such/folder/sketch.svg", false, -1, true, false},
        {"fails at the boundary", "/tmp/x/sketch.pdf", true, 2, true, false},
        {"fails when written", "/tmp/x/sketch.png", true, -1, false, true},
    };
    for (const auto& k : cases) {
        picture = PictureJob{};
        picture.failFrom = k.failFrom;
        picture.finishResult = k.finishes;
        host.messages.clear();
        host.pictureAnswer = k.path;
        host.nextPicture = k.begun ? &picture : nullptr;
        engine.MenuCommand("MenuExport");
        EXPECT_EQ(host.messages, std::vector<std::string>{"File Error"}) << k.name;
        EXPECT_FALSE(host.lastCritical) << k.name;
        EXPECT_EQ(std::count(picture.calls.begin(), picture.calls.end(), "Finish"),
                  k.finishCalled ? 1 : 0)
            << k.name;
        if (k.failFrom >= 0) {
            EXPECT_EQ(picture.calls.size(), static_cast<std::size_t>(k.failFrom + 1)) << k.name;
        }
    }
}

TEST_F(ExportPictureTest, AWindowTooSmallForADiskExportsNothing) {
    engine.Form_Resize(kWidth, 24);
    Export("/tmp/x/sketch.svg");
    EXPECT_TRUE(picture.calls.empty());
    EXPECT_EQ(host.nextPicture, &picture);
    EXPECT_TRUE(host.messages.empty());
}

}  // namespace
}  // namespace horodisk::test
