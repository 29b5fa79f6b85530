// Printing and Export Picture in another model: the page and the picture carry the strokes
// the window shows, each model's images, with room for Show Both's second square.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/engine_fixture.h"
#include "support/recording_printer.h"
#include "view/model_layout.h"

namespace horodisk::test {
namespace {

using Op = RecordingSurface::Op;
using Call = RecordingSurface::Call;

class ModelPaperTest : public EngineTest {
  protected:
    ModelPaperTest() {
        StartTool(engine, Tool::DrawLineEndpoints);
        ClickAt(-0.4, -0.1);
        ClickAt(0.5, 0.3);
        StartTool(engine, Tool::DrawCircle);
        ClickAt(0.1, 0.5);
        ClickAt(0.3, 0.55);
        StartTool(engine, Tool::DrawInfiniteLine);
        ClickAt(-0.4, -0.1);
        ClickAt(0.2, -0.7);
    }

    // The strokes of the window's whole picture (polylines and circles), in millimetres.
    std::vector<Call> ScreenStrokes() const {
        RecordingSurface screen;
        engine.view().DrawWholePicture(screen);
        return Strokes(screen);
    }
    static std::vector<Call> Strokes(const RecordingSurface& s) {
        std::vector<Call> out;
        for (const Call& c : s.calls)
            if (c.op == Op::Polyline || c.op == Op::Circle) out.push_back(c);
        return out;
    }
    // The strokes match, the second set moved left by dx.
    static void ExpectSameStrokes(const std::vector<Call>& screen, const std::vector<Call>& paper,
                                  double dx) {
        ASSERT_EQ(paper.size(), screen.size());
        for (std::size_t i = 0; i < screen.size(); ++i) {
            EXPECT_EQ(paper[i].op, screen[i].op) << i;
            EXPECT_NEAR(paper[i].radius, screen[i].radius, 1e-3) << i;
            ASSERT_EQ(paper[i].points.size(), screen[i].points.size()) << i;
            for (std::size_t k = 0; k < screen[i].points.size(); ++k) {
                EXPECT_NEAR(paper[i].points[k].x, screen[i].points[k].x - dx, 2e-3) << i;
                EXPECT_NEAR(paper[i].points[k].y, screen[i].points[k].y, 2e-3) << i;
            }
        }
    }
};

struct PaperCase {
    const char* name;
    const char* model;
    bool both;
};

const PaperCase kPaperCases[] = {
    {"Klein", "MenuModelKlein", false},
    {"HalfPlane", "MenuModelHalfPlane", false},
    {"BothKlein", "MenuModelKlein", true},
    {"BothHalfPlane", "MenuModelHalfPlane", true},
};

TEST_F(ModelPaperTest, PrintAndExportDrawWhatTheWindowShows) {
    const std::vector<Call> poincare = ScreenStrokes();
    for (const PaperCase& c : kPaperCases) {
        SCOPED_TRACE(c.name);
        engine.MenuCommand(c.model);
        if (c.both != engine.MenuChecked("MenuModelSideBySide"))
            engine.MenuCommand("MenuModelSideBySide");
        const std::vector<Call> screen = ScreenStrokes();
        ASSERT_NE(screen.size(), 0u);
        // Another model's strokes are not the disk's.
        bool differs = screen.size() != poincare.size();
        for (std::size_t i = 0; !differs && i < screen.size(); ++i)
            differs = screen[i].points.size() != poincare[i].points.size();
        EXPECT_TRUE(differs);

        PrintJob job;
        host.nextPrinter = std::make_unique<RecordingPrinter>(job);
        engine.MenuCommand("MenuPrint");
        EXPECT_EQ(job.scale, 1);  // the window fits on the page as it is
        ExpectSameStrokes(screen, Strokes(job.page), 0);

        PictureJob picture;
        host.pictureAnswer = "/tmp/x/sketch.svg";
        host.nextPicture = &picture;
        engine.MenuCommand("MenuExport");
        ASSERT_TRUE(picture.finished);
        const double dx = engine.view().dc.FNxx(-1) - 0.5;  // from the disk's left edge
        ExpectSameStrokes(screen, Strokes(picture.page), dx);
        // Wide enough for every square the window shows.
        const BoxMm all = engine.view().layout().Bounds();
        EXPECT_GE(picture.size.width, all.x1 - dx);
        EXPECT_LT(picture.size.width, all.x1 - dx + 8);
        host.messages.clear();
    }
}

}  // namespace
}  // namespace horodisk::test
