// The true geodesic a line keeps after a motion, wherever the construction travels: the
// section after record 402 (version 2 only when some line keeps one, refused when its
// values are no geodesic or its line no line), the undo history's text, the page's kept
// session and links. Hand-drawn stand-ins write the bytes they always did.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/link_codec.h"
#include "sketch/construction_file.h"
#include "sketch/history_text.h"
#include "sketch/sketch_file.h"
#include "support/construction_fixture.h"
#include "support/construction_session.h"

namespace horodisk::test {
namespace {

namespace fs = std::filesystem;

// Reads in binary mode so that the records' "\r\n" reach the comparisons unchanged on every
// platform. A file that cannot be opened gives an empty string.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// ---- The section ------------------------------------------------------------------------

// The fixture with the segment AB on a circle and the line FG on a diameter.
Construction WithGeodesics() {
    // Find leads to the stored recipe and the two locals are copies of it, so nothing changes in c
    // until Replace puts each back under its own object.
    Construction c = FixtureConstruction();
    Recipe ab = *c.Find(Ob(AB)), fg = *c.Find(Ob(LineFG));
    // Both values have to be true geodesics or the reader refuses them. A circle meets the rim at
    // right angles when |centre|² = 1 + r², here 4 + 1 = 1 + 4; a diameter is given by a direction
    // of length 1, here .36 + .64, and its last field stays 0 and is not written.
    ab.geodesic = TrueGeodesic{false, 2, 1, 2};
    fg.geodesic = TrueGeodesic{true, .6, .8, 0};
    c.Replace(Ob(AB), ab);
    c.Replace(Ob(LineFG), fg);
    return c;
}

// The fixture's section (construction_file_test.cpp) with those two geodesics: version 2,
// each after its line's own fields, every other record as in version 1.
const char kGeodesicSection[] =
    "\"HORODISK-CONSTRUCTION\",2,13,3,2\r\n"
    "\"P\",1,\"FREE\",.1,.2\r\n"
    "\"P\",2,\"TYPED\",\"1.5\",\"30\"\r\n"
    "\"O\",1,\"SEGMENT\",1,2,\"GEODESIC\",2,1,2\r\n"
    "\"P\",3,\"MIDPOINT\",1,2\r\n"
    "\"O\",2,\"CIRCLE\",3,1\r\n"
    "\"P\",4,\"INTERSECTION\",1,2,1\r\n"
    "\"P\",5,\"FOOT\",3,1\r\n"
    "\"O\",3,\"PERPENDICULAR\",3,1\r\n"
    "\"P\",6,\"LENGTH-TO-POINT\",1,4,\"2\"\r\n"
    "\"P\",7,\"FREE\",-.3,.1\r\n"
    "\"O\",4,\"INFINITE-LINE\",6,7,\"DIAMETER\",.6,.8\r\n"
    "\"P\",8,\"PERPENDICULAR-POINT\",4,4,1\r\n"
    "\"O\",5,\"PERPENDICULAR\",4,4\r\n"
    "\"M\",1,\"DISTANCE\",1,2\r\n"
    "\"M\",2,\"ANGLE\",1,3,2\r\n"
    "\"M\",3,\"TRIANGLE\",1,2,6\r\n"
    "\"Plot A      r=0.45, a=63%C2%B0\"\r\n"
    "\"Say %22hi%22, 100%25\"\r\n";

// The log as the section's last two records carry it: there the degree sign is its UTF-8 bytes
// %C2%B0, the quote %22 and the percent sign itself %25, so a log line can neither end its quoted
// field early nor be mistaken for an escape.
const std::vector<std::string> kLog = {"Plot A      r=0.45, a=63\u00B0", "Say \"hi\", 100%"};

// Checks the writer against the literal text first and only then the reader, so a mistake that
// writer and reader share cannot cancel out.
TEST(TrueGeodesicSection, IsVersionTwoWithTheGeodesicAfterItsLinesFields) {
    const std::string bytes = WriteConstructionSection(WithGeodesics(), kLog);
    EXPECT_EQ(bytes, kGeodesicSection);
    const SectionRead r = ReadConstructionSection(bytes, FixtureTables());
    ASSERT_TRUE(r.section) << FaultName(r.fault);
    EXPECT_TRUE(r.section->construction.SameAs(WithGeodesics()));
    // Writing again what was read also covers the log, which SameAs on the construction does not
    // look at.
    EXPECT_EQ(WriteConstructionSection(r.section->construction, r.section->log), bytes);
    // Without them the same construction is version 1 again.
    EXPECT_TRUE(WriteConstructionSection(FixtureConstruction(), kLog)
                    .starts_with("\"HORODISK-CONSTRUCTION\",1,"));
}

// kGeodesicSection with the given records (0 is the header) replaced.
std::string GeodesicWith(const std::vector<std::pair<std::size_t, std::string>>& changes) {
    // Splits at each "\r\n" and drops the separator. The section ends with one, so its last record
    // is kept too; text after the last separator would be lost.
    std::vector<std::string> records;
    const std::string text = kGeodesicSection;
    for (std::size_t pos = 0, end; (end = text.find("\r\n", pos)) != std::string::npos;
         pos = end + 2)
        records.push_back(text.substr(pos, end - pos));
    // The index counts from the header: 3 is the segment O 1, 5 the circle O 2, 11 the line O 4
    // and 14 the first measurement. at() throws on an index past the end, so a wrong number in a
    // case fails the test instead of writing outside the vector.
    for (const auto& [i, record] : changes) records.at(i) = record;
    std::string out;
    for (const std::string& r : records) out += r + "\r\n";
    return out;
}
// The usual case of a single changed record.
std::string GeodesicWith(std::size_t i, const std::string& record) {
    return GeodesicWith({{i, record}});
}

TEST(TrueGeodesicSection, WhatNoWriterWritesIsRefusedWithItsFault) {
    // Only the version differs from the header of kGeodesicSection; the counts still match, so the
    // fault can come from nothing but the geodesics.
    const std::string v1 = "\"HORODISK-CONSTRUCTION\",1,13,3,2";
    struct Case {
        const char* name;
        std::string text;
        SectionFault fault;
    };
    // Syntax stands for a wrong form, Kind for a geodesic on a record that cannot have one, Value
    // for well-formed numbers that describe no geodesic. With centre (2, 1) the radius 1.5 fails
    // as 5 is not 1 + 2.25, and .6, .7 has the squared length .85. The radius -2 still satisfies 5
    // = 1 + 4, so that case needs a check of the sign by itself.
    const Case cases[] = {
        {"a geodesic in version 1", GeodesicWith(0, v1), SectionFault::Syntax},
        {"version 2 without a geodesic",
         GeodesicWith({{3, "\"O\",1,\"SEGMENT\",1,2"}, {11, "\"O\",4,\"INFINITE-LINE\",6,7"}}),
         SectionFault::Syntax},
        {"a geodesic on a point", GeodesicWith(1, "\"P\",1,\"FREE\",.1,.2,\"DIAMETER\",1,0"),
         SectionFault::Kind},
        {"a geodesic on a circle", GeodesicWith(5, "\"O\",2,\"CIRCLE\",3,1,\"GEODESIC\",2,1,2"),
         SectionFault::Kind},
        {"a geodesic on a measurement",
         GeodesicWith(14, "\"M\",1,\"DISTANCE\",1,2,\"DIAMETER\",1,0"), SectionFault::Kind},
        {"a circle not at right angles to the rim",
         GeodesicWith(3, "\"O\",1,\"SEGMENT\",1,2,\"GEODESIC\",2,1,1.5"), SectionFault::Value},
        {"a circle inside the disk",
         GeodesicWith(3, "\"O\",1,\"SEGMENT\",1,2,\"GEODESIC\",.1,.1,.5"), SectionFault::Value},
        {"a negative radius", GeodesicWith(3, "\"O\",1,\"SEGMENT\",1,2,\"GEODESIC\",2,1,-2"),
         SectionFault::Value},
        {"a direction of another length",
         GeodesicWith(11, "\"O\",4,\"INFINITE-LINE\",6,7,\"DIAMETER\",.6,.7"), SectionFault::Value},
        {"a circle without its radius", GeodesicWith(3, "\"O\",1,\"SEGMENT\",1,2,\"GEODESIC\",2,1"),
         SectionFault::Syntax},
        {"a diameter with a radius",
         GeodesicWith(11, "\"O\",4,\"INFINITE-LINE\",6,7,\"DIAMETER\",.6,.8,0"),
         SectionFault::Syntax},
        {"another mark", GeodesicWith(3, "\"O\",1,\"SEGMENT\",1,2,\"CIRCLE\",2,1,2"),
         SectionFault::Syntax},
        {"the mark unquoted", GeodesicWith(3, "\"O\",1,\"SEGMENT\",1,2,GEODESIC,2,1,2"),
         SectionFault::Syntax},
        {"a number quoted", GeodesicWith(3, "\"O\",1,\"SEGMENT\",1,2,\"GEODESIC\",\"2\",1,2"),
         SectionFault::Syntax},
        {"no number", GeodesicWith(3, "\"O\",1,\"SEGMENT\",1,2,\"GEODESIC\",inf,1,2"),
         SectionFault::Syntax},
    };
    const SketchTables t = FixtureTables();
    for (const Case& k : cases) {
        // The tables are the valid fixture's in each case, so a refusal is due to the changed
        // text.
        const SectionRead r = ReadConstructionSection(k.text, t);
        EXPECT_FALSE(r.section) << k.name;
        // Compared by name so that a failure prints readable faults.
        EXPECT_EQ(FaultName(r.fault), FaultName(k.fault)) << k.name;
    }
}

// ---- A moved sketch in the engine ------------------------------------------------------

// A segment and a line that meet, the segment carried through the centre.
class MovedSketchTest : public ::testing::Test {
  protected:
    // The steps below name points and objects by slot, so the order of plotting matters: the four
    // points are 1 to 4, the segment object 1, the line object 2, and their intersection point 5,
    // which the distance then uses.
    Session s;
    void SetUp() override {
        for (const XY p : {XY{0.2, 0.3}, XY{0.55, 0.35}, XY{0.1, 0.5}, XY{0.6, 0.1}}) {
            s.engine.MenuCommand("MenuPlotPointMouse");
            s.MoveTo(p);
            s.engine.Form_Click();
        }
        s.Run({Step::Segment, 1, 2});
        s.Run({Step::InfiniteLine, 3, 4});
        s.Run({Step::Intersection, 1, 2});
        s.Run({Step::Distance, 5, 3});
        // The motion runs on the frame times given here, not on a real clock. It has to be over by
        // the frame at 1000, since the checks below look at the final position.
        s.engine.MenuCommand("MenuCentrePoint");
        s.ClickOn(1);
        s.engine.Form_Frame(0);
        s.engine.Form_Frame(1000);
        s.engine.MenuCommand("MenuPlotPointMouse");
        ASSERT_EQ(s.At(1).x, 0.0001);
        ASSERT_TRUE(s.engine.construction().Find({Table::Object, 1})->geodesic)
            << "the segment keeps its geodesic";
    }
    // Goes through a real save and removes the file once read. The name keeps the files of
    // different calls apart.
    std::string Saved(Session& t, const std::string& name) {
        const fs::path path = fs::path(::testing::TempDir()) / ("true_geodesic_" + name + ".hdk");
        EXPECT_TRUE(t.engine.SaveSketch(path.string()));
        std::string bytes = ReadAll(path);
        fs::remove(path);
        return bytes;
    }
    // The host collects the links, and the newest is the last. With none copied an empty string
    // comes back, as back() on an empty vector is undefined.
    std::string CopyLink(Session& t) {
        EXPECT_TRUE(t.engine.MenuCommand("MenuCopyLink"));
        return t.host.links.empty() ? std::string() : t.host.links.back();
    }
};

TEST_F(MovedSketchTest, ItsFileIsVersionTwoAndItsLinkOpensToTheSameSketch) {
    const std::string bytes = Saved(s, "moved");
    EXPECT_NE(bytes.find("\"HORODISK-CONSTRUCTION\",2,"), std::string::npos);
    const std::string link = CopyLink(s);
    Session t;
    ASSERT_TRUE(t.engine.OpenLink(link));
    EXPECT_TRUE(t.host.messages.empty());
    // Equal bytes cover the tables and the log as well as the recipes, and the link copied again
    // shows that nothing drifts on a second trip.
    EXPECT_EQ(Saved(t, "opened"), bytes);
    EXPECT_TRUE(t.engine.construction().SameAs(s.engine.construction()));
    EXPECT_EQ(CopyLink(t), link);
}

// Undo back to the hand-drawn sketch: its link carries no geodesics and opens as it was.
TEST_F(MovedSketchTest, UndoneItsLinkAndFileAreTheHandDrawnOnes) {
    // One Undo has to reach the motion, so choosing the plot tool at the end of SetUp must not
    // count as a step.
    ASSERT_TRUE(s.engine.MenuCommand("MenuUndo"));
    const std::string bytes = Saved(s, "undone");
    EXPECT_NE(bytes.find("\"HORODISK-CONSTRUCTION\",1,"), std::string::npos);
    // Decoded without a second engine, so the recipes are seen just as the link carries them.
    const LinkRead r = DecodeLink(CopyLink(s));
    ASSERT_TRUE(r.sketch) << FaultName(r.fault);
    r.sketch->tables.ForEachObject([&](Slot o) {
        EXPECT_FALSE(r.sketch->construction.Find({Table::Object, o})->geodesic) << o;
    });
    EXPECT_TRUE(r.sketch->construction.SameAs(s.engine.construction()));
}

// The kept session and the undo history's text carry the geodesics: restored, the sketch
// is the same, and Undo and Redo still take the motion back and bring it again.
TEST_F(MovedSketchTest, TheKeptSessionAndTheHistoryCarryIt) {
    const std::string history = WriteHistoryText(s.engine.history());
    const auto back = ReadHistoryText(history);
    ASSERT_TRUE(back);
    EXPECT_EQ(WriteHistoryText(*back), history);
    // Either mark will do: a moved line may lie on a circle or on a diameter.
    EXPECT_TRUE(history.find("\"GEODESIC\"") != std::string::npos ||
                history.find("\"DIAMETER\"") != std::string::npos);

    const Construction moved = s.engine.construction();
    const std::string bytes = Saved(s, "kept");
    Session t;
    ASSERT_TRUE(t.engine.RestoreSession(s.engine.SessionText()));
    EXPECT_TRUE(t.engine.construction().SameAs(moved));
    EXPECT_EQ(Saved(t, "restored"), bytes);
    // Undo and Redo run in the restored engine, so they can only work from the history that came
    // with the session text.
    ASSERT_TRUE(t.engine.MenuCommand("MenuUndo"));
    EXPECT_FALSE(t.engine.construction().Find({Table::Object, 1})->geodesic);
    ASSERT_TRUE(t.engine.MenuCommand("MenuRedo"));
    EXPECT_TRUE(t.engine.construction().SameAs(moved));
    // SameAs compares the constructions; this compares the tables, so Redo must also bring back
    // the same stored positions.
    EXPECT_EQ(WriteSketchText(t.engine.tables()), WriteSketchText(s.engine.tables()));
}

}  // namespace
}  // namespace horodisk::test
