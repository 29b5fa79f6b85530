// The facade's composite entry points and the state the windows mirror: what both windows
// used to string together themselves now happens in the engine, once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sketch/log.h"
#include "support/engine_fixture.h"

namespace horodisk::test {
namespace {

using Op = RecordingSurface::Op;

// A window's log box that mirrors by version, as Form1's and the page's do.
struct MirroredLog {
    // The text and the version it belongs to go together. Mirror changes both or neither, so shown
    // is the log's text as it stood at version.
    std::string shown;
    std::uint64_t version = 0;
    void Mirror(const ConstructionLog& log) {
        if (log.Version() == version) return;
        // Appending is right only while the text shown is still a beginning of the log's. After a
        // Clear it is not, and the whole text has to replace it, or the cleared lines would stay
        // in view.
        if (log.Extends(version)) {
            shown += log.TextSince(version);
        } else {
            shown = log.Text();
        }
        version = log.Version();
    }
};

// One view mirrors after every change, the other after every second one. In "cleared between" the
// second view first looks after the Clear and so never holds the first "Plot A". It then takes
// "Plot A" and "Plot B" together at step four.
TEST(ConstructionLogVersion, AMirrorByVersionAlwaysShowsTheText) {
    const struct {
        const char* name;
        std::vector<const char*> lines;  // null: Clear
    } cases[] = {
        {"lines only", {"Plot A", "Plot B", "Length  AB = 1.00"}},
        {"cleared between", {"Plot A", nullptr, "Plot A", "Plot B"}},
        {"cleared twice", {"Plot A", nullptr, nullptr, "Plot C"}},
        {"cleared when empty", {nullptr, "Plot A"}},
    };
    for (const auto& k : cases) {
        ConstructionLog log;
        MirroredLog view;
        MirroredLog seesEveryOther;  // a window that misses changes still catches up
        int step = 0;
        for (const char* line : k.lines) {
            const std::uint64_t before = log.Version();
            line ? log.Line(line) : log.Clear();
            EXPECT_NE(log.Version(), before) << k.name << ": every change is a new version";
            view.Mirror(log);
            EXPECT_EQ(view.shown, log.Text()) << k.name << " after step " << step;
            if (++step % 2 == 0) seesEveryOther.Mirror(log);
        }
        // "lines only" has three changes, so the second view has not yet seen the last one. In the
        // cases of even length this call finds the version unchanged and returns at once.
        seesEveryOther.Mirror(log);
        EXPECT_EQ(seesEveryOther.shown, log.Text()) << k.name;
    }
}

TEST(ConstructionLogVersion, OnlyTheLinesSinceAVersionAreNew) {
    ConstructionLog log;
    log.Line("Plot A");
    // Taken between the first and second line, so that the text since v is the two later lines
    // without "Plot A".
    const std::uint64_t v = log.Version();
    log.Line("Plot B");
    log.Line("Plot C");
    EXPECT_EQ(log.TextSince(v), "Plot B\r\nPlot C\r\n");
    EXPECT_EQ(log.TextSince(log.Version()), "");
    log.Clear();
    EXPECT_FALSE(log.Extends(v)) << "the text shown at v is no beginning of the new one";
}

class FacadeTest : public EngineTest {};

TEST_F(FacadeTest, PointerMovesThatWriteNothingKeepTheLogVersion) {
    engine.MenuCommand("MenuDrawLineEndpoints");
    // Read after the menu command, so that anything choosing the tool may write is not counted
    // against the pointer moves.
    const std::uint64_t quiet = engine.log().Version();
    for (double x : {-0.5, -0.2, 0.1, 0.4}) MoveTo(x, 0.1);
    EXPECT_EQ(engine.log().Version(), quiet);

    ClickAt(-0.4, 0.2);
    ClickAt(0.3, -0.1);
    ASSERT_NE(engine.log().Version(), quiet);
    // TextSince means something only for a version the log still extends, so this is settled
    // before the added text is read.
    ASSERT_TRUE(engine.log().Extends(quiet));
    const std::string added(engine.log().TextSince(quiet));
    // The added text must be the very tail of the whole log, which is what lets a mirror append
    // it.
    EXPECT_EQ(engine.log().Text().substr(engine.log().Text().size() - added.size()), added);
    EXPECT_NE(added.find("Length  "), std::string::npos) << added;
}

TEST_F(FacadeTest, AboutOkHidesThePanelAndPaintsWhatItCovered) {
    ASSERT_TRUE(engine.layout().CopyrightVisible);
    surface.Reset();
    engine.CopyrigntBut_Click(0);
    EXPECT_FALSE(engine.layout().CopyrightVisible);
    EXPECT_FALSE(surface.Of(Op::Clear).empty()) << "the drawing under the panel is painted";

    // Cleared again, so that the second click is judged by its own calls and not by the painting
    // of the first.
    surface.Reset();
    engine.CopyrigntBut_Click(0);
    EXPECT_TRUE(surface.calls.empty()) << "a hidden panel's OK paints nothing";

    engine.MenuCommand("MenuAbout");
    EXPECT_TRUE(engine.layout().CopyrightVisible);
}

TEST_F(FacadeTest, ResizeAndPaintIsTheResizeThenThePaint) {
    // Declared before the engine that uses them, so they are destroyed after it.
    RecordingSurface otherSurface;
    FakeHost otherHost;
    Engine other(otherSurface, otherHost);
    other.Form_Load(kWidth, kHeight);
    // Both recordings start empty here, so that the painting done while loading does not enter the
    // comparison.
    surface.Reset();
    otherSurface.Reset();

    engine.Form_ResizeAndPaint(120, 80);
    other.Form_Resize(120, 80);
    other.Form_Paint();
    EXPECT_EQ(engine.view().dc.DiskRadius, other.view().dc.DiskRadius);
    EXPECT_EQ(engine.layout().CopyrightFrame.Left, other.layout().CopyrightFrame.Left);
    // The counts must agree before the loop indexes both lists. The loop compares the kinds of
    // call in order, not their coordinates.
    ASSERT_EQ(surface.calls.size(), otherSurface.calls.size());
    for (std::size_t i = 0; i < surface.calls.size(); ++i)
        EXPECT_EQ(surface.calls[i].op, otherSurface.calls[i].op) << i;
    // Two empty recordings would also be equal, so something must have been painted.
    EXPECT_FALSE(surface.calls.empty());
}

TEST_F(FacadeTest, ExportAsksAndWritesWhenTheDialogAnswers) {
    // A dialog that stays open, as the page's does until its OK.
    host.engine = nullptr;
    PictureJob picture;
    // The host gives this picture up when one is begun, so the pointer still being set shows that
    // no export has started.
    host.nextPicture = &picture;
    engine.MenuCommand("MenuExport");
    EXPECT_EQ(host.pictureAsked, 1);
    EXPECT_EQ(host.nextPicture, &picture) << "nothing is written before the answer";

    // The second half of the export: the path arrives later, and format, drawing and finish follow
    // from this one call.
    engine.ExportPicture("/tmp/x/sketch.svg");
    EXPECT_EQ(picture.path, "/tmp/x/sketch.svg");
    EXPECT_EQ(picture.format, PictureFormat::Svg);
    EXPECT_TRUE(picture.finished);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(FacadeTest, TheFileWindowIsShownInTheMenuCommandsMode) {
    engine.MenuCommand("MenuSave");
    // The mode is checked twice, as the host was told it and as the engine keeps it, since the two
    // must not drift apart.
    EXPECT_EQ(host.fileWindowMode, FileMode::Save);
    EXPECT_EQ(engine.fileMode(), FileMode::Save);
    engine.MenuCommand("MenuOpen");
    EXPECT_EQ(host.fileWindowMode, FileMode::Open);
    EXPECT_EQ(engine.fileMode(), FileMode::Open);
    EXPECT_EQ(host.fileWindowShown, 2);
}

// The rules the about panel's children follow in a frame the client area shortens.
TEST(AboutPanelPlaces, OkStaysInViewAndTheNoticeGivesUpTheHeight) {
    const AboutPanel about;
    const AboutPlaces design = about.PlacesFor(about.FrameHeight);
    EXPECT_EQ(about.PlacesFor(about.FrameHeight + 600), design) << "a taller frame: the design";
    // The distances are measured from the design itself, so a changed design moves the
    // expectations with it. Only the rules for shorter frames are fixed here.
    const int okFromBottom = about.FrameHeight - design.Ok.Top;
    const int noticeToOk = design.Ok.Top - (design.Notice.Top + design.Notice.Height);
    const int versionBottom = about.VersionRect.Top + about.VersionRect.Height;
    for (int h = about.ShortestFrame; h < about.FrameHeight; h += 15) {
        const AboutPlaces p = about.PlacesFor(h);
        EXPECT_EQ(p.Ok.Top + okFromBottom, h) << h;
        EXPECT_EQ(p.Ok.Height, design.Ok.Height) << h;
        // The notice may move up to gain room, but it has to stay below the version line.
        EXPECT_LE(p.Notice.Top, design.Notice.Top) << h;
        EXPECT_GT(p.Notice.Top, versionBottom) << h;
        // Once the notice has no height left, its distance from OK is no longer held to the
        // design.
        if (p.Notice.Height > 0) {
            EXPECT_EQ(p.Notice.Top + p.Notice.Height + noticeToOk, p.Ok.Top) << h;
        }
        EXPECT_EQ(p.NoticeShown, p.Notice.Height >= 300) << h;
        // Shorter never gives the notice more room.
        EXPECT_LE(p.Notice.Height, about.PlacesFor(h + 15).Notice.Height) << h;
    }
}

}  // namespace
}  // namespace horodisk::test
