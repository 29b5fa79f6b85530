// Where the window puts the disk and the log column at every size, through the engine's
// own entry points: the design size keeps the original rule to the bit, larger windows
// centre the disk in the room right of the column and widen the log with the rest.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "support/engine_fixture.h"

namespace horodisk::test {
namespace {

constexpr double kMmPerPx = 25.4 / 96;
constexpr double kPanelWidth = 2490 * 25.4 / 1440;
constexpr double kLogLeft = 30 * 25.4 / 1440, kLogWidth = 2505 * 25.4 / 1440;
// The offscreen and X menu bar of the window tests.
constexpr double kMenuBarPx = 21;

struct Size {
    const char* name;
    double width, height;  // client area, mm
};

class WindowLayoutTest : public EngineTest {
  protected:
    const DrawConstants& dc() const { return engine.view().dc; }
    const RectMm& log() const { return engine.layout().Info; }
    double LogRight() const { return log().Left + log().Width; }
    double DiskRight() const { return dc().DiskLeft + 2 * dc().DiskRadius; }
    double DiskBottom() const { return dc().DiskTop + 2 * dc().DiskRadius; }
};

TEST_F(WindowLayoutTest, DesignSizesKeepTheOriginalRuleToTheBit) {
    const Size sizes[] = {
        {"the engine tests' design", 151.3, 100.0},
        {"the offscreen window's design", 572 * kMmPerPx, 390 * kMmPerPx},
        {"a tall menu bar", 151.3, 97.0},
        {"a little wider", 155.0, 103.0},
    };
    for (const Size& s : sizes) {
        SCOPED_TRACE(s.name);
        engine.Form_Resize(s.width, s.height);
        const double r = s.height / 2 - 2.5;
        EXPECT_EQ(dc().DiskRadius, r);
        EXPECT_EQ(dc().DiskLeft, kPanelWidth + 3);
        EXPECT_EQ(dc().DiskTop, 1);
        EXPECT_EQ(dc().ArcStep, 0.4 / r);
        EXPECT_EQ(dc().FNyy(1), 1);
        EXPECT_EQ(dc().FNyscr(1), (r + 1 - 1) / r);
        EXPECT_EQ(log().Width, kLogWidth);
    }
}

TEST_F(WindowLayoutTest, LargeWindowsCentreTheDiskAndWidenTheLog) {
    const Size sizes[] = {
        {"1280 x 800", 1280 * kMmPerPx, (800 - kMenuBarPx) * kMmPerPx},
        {"1920 x 1080", 1920 * kMmPerPx, (1080 - kMenuBarPx) * kMmPerPx},
        {"3840 x 2160", 3840 * kMmPerPx, (2160 - kMenuBarPx) * kMmPerPx},
        {"a wide strip", 400, 110},
    };
    for (const Size& s : sizes) {
        SCOPED_TRACE(s.name);
        engine.Form_Resize(s.width, s.height);
        // As large as the height allows, as at the design size.
        EXPECT_DOUBLE_EQ(dc().DiskRadius, s.height / 2 - 2.5);
        EXPECT_EQ(dc().DiskTop, 1);
        // Inside the room right of the column, with equal gaps on both sides.
        const double leftGap = dc().DiskLeft - LogRight();
        const double rightGap = s.width - DiskRight();
        EXPECT_GE(leftGap, 3);
        EXPECT_NEAR(leftGap, rightGap, 1e-9);
        EXPECT_GE(dc().DiskLeft, kPanelWidth + 3);
        EXPECT_LE(DiskBottom(), s.height);
        // The log takes the rest of the width.
        EXPECT_GT(log().Width, kLogWidth + 20);
        EXPECT_EQ(log().Left, kLogLeft);
        EXPECT_NEAR(leftGap + 2 * dc().DiskRadius + rightGap + LogRight(), s.width, 1e-9);
    }
}

TEST_F(WindowLayoutTest, NarrowTallWindowsFitTheDiskInTheWidth) {
    const Size sizes[] = {
        {"taller than the design", 572 * kMmPerPx, 700 * kMmPerPx},
        {"portrait screen", 1080 * kMmPerPx, (1920 - kMenuBarPx) * kMmPerPx},
        {"narrower than the design", 110, 103},
    };
    for (const Size& s : sizes) {
        SCOPED_TRACE(s.name);
        engine.Form_Resize(s.width, s.height);
        EXPECT_DOUBLE_EQ(2 * dc().DiskRadius, s.width - (kPanelWidth + 3) - 3);
        EXPECT_LT(2 * dc().DiskRadius, s.height - 5);
        EXPECT_EQ(dc().DiskLeft, kPanelWidth + 3);
        EXPECT_LE(DiskRight(), s.width);
        // Centred in the height, with the design's 1 mm above and 4 mm below.
        EXPECT_NEAR(dc().DiskTop - 1, s.height - 4 - DiskBottom(), 1e-9);
        EXPECT_EQ(log().Width, kLogWidth);
    }
}

// From the design width to 4K the disk and the log move smoothly: no jump, never back,
// never overlapping.
TEST_F(WindowLayoutTest, GrowingWiderMovesEverythingSmoothly) {
    for (double height : {100.0, 200.0, 560.0}) {
        SCOPED_TRACE(height);
        double lastCentre = 0, lastLog = 0;
        for (double width = 151.3; width < 1020; width += 0.5) {
            engine.Form_Resize(width, height);
            const double centre = dc().DiskLeft + dc().DiskRadius;
            ASSERT_GE(dc().DiskLeft - LogRight(), 2) << "at " << width;
            ASSERT_LE(DiskRight(), width) << "at " << width;
            if (lastCentre > 0) {
                ASSERT_GE(centre, lastCentre) << "at " << width;
                ASSERT_LE(centre - lastCentre, 0.5 + 1e-9) << "at " << width;
                ASSERT_GE(log().Width, lastLog) << "at " << width;
                ASSERT_LE(log().Width - lastLog, 0.5 + 1e-9) << "at " << width;
            }
            lastCentre = centre;
            lastLog = log().Width;
        }
    }
}

// Show Both with another model lays its two squares out from the original place across
// the width; the one disk is centred again once it is gone.
TEST_F(WindowLayoutTest, ShowBothKeepsTheOriginalPlace) {
    engine.Form_Resize(400, 110);
    const double centred = dc().DiskLeft;
    ASSERT_GT(centred, kPanelWidth + 3);
    engine.MenuCommand("MenuModelKlein");
    EXPECT_EQ(dc().DiskLeft, centred) << "one Klein disk is centred as the Poincare one";
    engine.MenuCommand("MenuModelSideBySide");
    EXPECT_EQ(dc().DiskLeft, kPanelWidth + 3);
    EXPECT_EQ(dc().DiskRadius, 110.0 / 2 - 2.5);
    EXPECT_EQ(log().Width, kLogWidth);
    engine.MenuCommand("MenuModelSideBySide");
    EXPECT_EQ(dc().DiskLeft, centred);
    EXPECT_GT(log().Width, kLogWidth);
}

// The pointer's model position follows the disk wherever it is.
TEST_F(WindowLayoutTest, SurfaceAndModelStayInverse) {
    for (const Size& s : {Size{"wide", 500, 280}, Size{"tall", 150, 300}}) {
        SCOPED_TRACE(s.name);
        engine.Form_Resize(s.width, s.height);
        for (double v : {-1.0, -0.37, 0.0, 0.5, 0.999}) {
            EXPECT_NEAR(dc().FNxscr(dc().FNxx(v)), v, 1e-14);
            EXPECT_NEAR(dc().FNyscr(dc().FNyy(v)), v, 1e-14);
        }
        EXPECT_NEAR(dc().FNyy(1), dc().DiskTop, 1e-12);
        EXPECT_NEAR(dc().FNxx(-1), dc().DiskLeft, 1e-12);
    }
}

}  // namespace
}  // namespace horodisk::test
