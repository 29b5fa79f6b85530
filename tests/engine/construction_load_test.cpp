// The construction and the log after record 402: saved, loaded back, and refused whole
// (the tables kept, as a plain drawing, with one message) when they cannot be read.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "sketch/construction_file.h"
#include "sketch/plain_construction.h"
#include "sketch/sketch_file.h"
#include "support/construction_session.h"
#include "support/files.h"

namespace horodisk::test {
namespace {

namespace fs = std::filesystem;

// Compared with the host's message character for character, so a change of the engine's wording
// has to be made here too.
constexpr const char* kPlain =
    "This sketch's construction could not be read; it opens as a plain drawing.";

// Starts each test with the same small sketch in a session of its own. Slots are handed out from 1
// in the order of the steps, and the tests rely on it: the plotted points are 1 to 3, the typed
// point 4 and the midpoint 5; the segment is object 1 and the circle object 2. A step put in
// between renumbers the later ones, and the replacements in the hostile cases then no longer fit.
class ConstructionLoadTest : public ::testing::Test {
  protected:
    // A folder of each test's own: ctest runs the tests side by side.
    ConstructionLoadTest()
        : dir(fs::path(::testing::TempDir()) /
              ("construction_load_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()))) {
        fs::create_directories(dir);
        // A little of everything: free, typed and derived points, objects, measurements.
        Plot(0.3, 0.0);
        Plot(-0.2, 0.1);
        Plot(0.0, 0.4);
        s.Run({Step::Typed, kNone, kNone, kNone, 0, 0, "1.20", "200"});
        s.Run({Step::Midpoint, 1, 2});
        s.Run({Step::Segment, 1, 3});
        s.Run({Step::Circle, 2, 4});
        // The numbers here are object slots, the segment and the circle, not points.
        s.Run({Step::Intersection, 1, 2});
        s.Run({Step::Triangle, 1, 2, 3});
        s.Run({Step::Distance, 1, 4});
    }
    ~ConstructionLoadTest() override { fs::remove_all(dir); }

    void Plot(double x, double y) {
        s.Run({Step::FreeClick, kNone, kNone, kNone, s.Sx(x), s.Sy(y)});
    }
    std::string Saved() {
        const fs::path p = dir / "saved.hdk";
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(s.engine.SaveSketch(p.string()));
        return ReadAll(p);
    }
    // Passes on the engine's answer, which stays true when only the construction is refused; the
    // tests tell the two outcomes apart by the host's messages.
    bool Load(const std::string& bytes) {
        const fs::path p = dir / "load.hdk";
        WriteAll(p, bytes);
        return s.engine.LoadSketch(p.string());
    }

    Session s;
    fs::path dir;
};

TEST_F(ConstructionLoadTest, ASavedSketchLoadsItsConstructionAndItsLog) {
    const std::string bytes = Saved();
    // A copy, since the new sketch started below replaces the engine's own construction.
    const Construction construction = s.engine.construction();
    const std::string log = s.engine.log().Text();
    // Three plotted points, the typed one, the midpoint and the two objects make seven recipes, so
    // eight or more means that the intersection made a point as well.
    ASSERT_GE(construction.Count(), 8);
    // The triangle and the distance: measurements are held apart from the recipes that Count adds
    // up.
    ASSERT_EQ(construction.Measurements().size(), 2u);
    s.engine.MenuCommand("MenuNew");
    ASSERT_TRUE(Load(bytes));
    EXPECT_TRUE(s.engine.construction().SameAs(construction));
    EXPECT_EQ(s.engine.log().Text(), log);
    EXPECT_TRUE(s.host.messages.empty());
    EXPECT_EQ(Saved(), bytes) << "loaded and saved again, the same bytes";
}

TEST_F(ConstructionLoadTest, AFileWithoutTheSectionIsAPlainDrawingAndKeepsItsRecords) {
    const std::string records = RecordsOf(Saved());
    const std::string log = s.engine.log().Text();
    // The file now holds the table records alone, so the construction has to be worked out from
    // the tables.
    ASSERT_TRUE(Load(records));
    EXPECT_TRUE(s.host.messages.empty());
    EXPECT_EQ(s.engine.log().Text(), log) << "a file without a log leaves the log alone";
    EXPECT_TRUE(s.engine.construction().SameAs(PlainConstruction(s.engine.tables())));
    EXPECT_TRUE(s.engine.construction().Measurements().empty());
    EXPECT_EQ(RecordsOf(Saved()), records);

    // The seed files of the fuzzer were saved before the section existed.
    for (const char* name : {"fresh_sketch.hdk", "sketch_with_gap.hdk"}) {
        const std::string old = ReadAll(fs::path(HORODISK_TEST_DATA) / name);
        ASSERT_TRUE(Load(old)) << name;
        EXPECT_EQ(RecordsOf(Saved()), old) << name;
    }
    EXPECT_TRUE(s.host.messages.empty());
}

TEST_F(ConstructionLoadTest, APlainDrawingFollowsItsPointsWhenDragged) {
    const std::string records = RecordsOf(Saved());
    ASSERT_TRUE(Load(records));
    // Point A carries a segment; dragged, the segment follows it.
    const StoredObject before = s.engine.tables().Object(1);
    s.Drag(1, {{s.Sx(0.35), s.Sy(0.05)}});
    // The expected x goes through the view's own conversion of the pointer position, so the
    // comparison can be exact; 0.35 itself could differ by rounding.
    EXPECT_EQ(s.At(1).x, s.engine.view().dc.FNxscr(s.Sx(0.35)));
    EXPECT_NE(s.engine.tables().Object(1), before);
    // The object in slot 1 was recomputed in place and still starts at point 1.
    EXPECT_EQ(s.engine.tables().Object(1).p1, 1);
}

TEST_F(ConstructionLoadTest, AHostileSectionOpensAsAPlainDrawingWithOneMessage) {
    const std::string bytes = Saved();
    const std::string records = RecordsOf(bytes);
    // The records are the leading part of the saved bytes, so their length is the offset at which
    // the section begins.
    const std::string section = bytes.substr(records.size());
    const std::string head = section.substr(0, section.find("\r\n") + 2);
    const std::string body = section.substr(head.size());
    // Changes the first occurrence only. A text that is not found fails the test, so a change of
    // the file format cannot quietly turn a hostile case into a valid file.
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string t = section;
        const std::size_t at = t.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? t : t.replace(at, from.size(), to);
    };
    // Slots 150 and 160 are within the tables but empty in this sketch, while 201 is past the last
    // slot. The huge count is inserted after the version, which pushes the fields behind it along
    // by one.
    const struct {
        const char* name;
        std::string section;
    } cases[] = {
        {"truncated", section.substr(0, section.size() / 2)},
        {"cut inside its first record", section.substr(0, 28)},
        {"a later version",
         replaced("\"HORODISK-CONSTRUCTION\",1,", "\"HORODISK-CONSTRUCTION\",2,")},
        {"version 0", replaced("\"HORODISK-CONSTRUCTION\",1,", "\"HORODISK-CONSTRUCTION\",0,")},
        {"a recipe for a free slot", replaced("\"P\",1,\"FREE\"", "\"P\",150,\"FREE\"")},
        {"a parent in a free slot", replaced("\"MIDPOINT\",1,2", "\"MIDPOINT\",1,150")},
        {"a slot out of range", replaced("\"P\",1,\"FREE\"", "\"P\",201,\"FREE\"")},
        {"a point built from itself", replaced("\"MIDPOINT\",1,2", "\"MIDPOINT\",5,2")},
        {"huge counts",
         replaced("\"HORODISK-CONSTRUCTION\",1,", "\"HORODISK-CONSTRUCTION\",1,99999999999,")},
        {"more records than counted", section + "\"extra\"\r\n"},
        {"a measurement of a free slot", replaced("\"DISTANCE\",1,4", "\"DISTANCE\",1,160")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so that the count of one below belongs to this load alone.
        s.host.messages.clear();
        s.engine.MenuCommand("MenuNew");
        // Read after the new sketch is started: a refused section must leave this text standing,
        // even where its own log part is intact.
        const std::string log = s.engine.log().Text();
        ASSERT_TRUE(Load(records + c.section));
        ASSERT_EQ(s.host.messages.size(), 1u);
        EXPECT_EQ(s.host.messages[0], kPlain);
        EXPECT_EQ(RecordsOf(Saved()), records) << "the tables are all there";
        EXPECT_TRUE(s.engine.construction().SameAs(PlainConstruction(s.engine.tables())));
        EXPECT_EQ(s.engine.log().Text(), log);
    }
}

}  // namespace
}  // namespace horodisk::test
