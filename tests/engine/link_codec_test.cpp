// File > Copy Link and opening a link: a sketch goes into a URL's fragment and comes back
// as the same sketch (the same bytes a save writes); anything else opens an empty sketch
// with one message.
#include "engine/link_codec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/base64url.h"
#include "engine/deflate.h"
#include "engine/menu_tree.h"
#include "sketch/construction_file.h"
#include "sketch/plain_construction.h"
#include "sketch/sketch_file.h"
#include "support/construction_session.h"

namespace horodisk::test {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// What File > Save As writes for the session's sketch.
std::string SavedBytes(Session& s, const std::string& name) {
    const fs::path path = fs::temp_directory_path() / ("link_test_" + name + ".hdk");
    EXPECT_TRUE(s.engine.SaveSketch(path.string()));
    std::string bytes = ReadAll(path);
    fs::remove(path);
    return bytes;
}

std::string CopyLink(Session& s) {
    const std::size_t before = s.host.links.size();
    EXPECT_TRUE(s.engine.MenuCommand("MenuCopyLink"));
    EXPECT_EQ(s.host.links.size(), before + 1);
    return s.host.links.empty() ? std::string() : s.host.links.back();
}

// The link of a sketch as File > Copy Link makes it, and its raw bytes.
std::string PayloadOf(const std::string& link) {
    return *Inflate(*Base64UrlDecode(link.substr(kLinkPrefix.size())), kMaxLinkPayload);
}
std::string LinkOfPayload(const std::string& payload) {
    return std::string(kLinkPrefix) + Base64UrlEncode(Deflate(payload));
}

// A random construction over every tool, with deletions and drags among its steps, so that
// free stacks, dragged points and orphaned recipes all travel.
void BuildRandom(Session& s, std::uint64_t seed, int steps) {
    StepMaker maker(seed);
    for (int i = 0; i < steps; ++i) {
        s.Run(maker.Next(s));
        const int extra = maker.Int(0, 9);
        const SketchTables& t = s.engine.tables();
        if (extra == 0 && t.CountPoints() > 3) {
            s.engine.MenuCommand("MenuDeletePoint");
            s.ClickOn(t.FirstPoint);
            s.engine.DialogBut_Click(0);
        } else if (extra == 1 && t.FirstPoint != kNone) {
            const XY at = s.At(t.FirstPoint);
            s.Drag(t.FirstPoint, {{s.Sx(at.x * 0.97), s.Sy(at.y * 0.97)}});
        }
    }
    s.engine.MenuCommand("MenuPlotPointMouse");  // ends the last tool
}

TEST(LinkCodecTest, RandomSketchesComeBackAsTheSameSavedBytes) {
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Session a;
        BuildRandom(a, seed, 10 + static_cast<int>(seed) * 4);
        const std::string link = CopyLink(a);
        ASSERT_TRUE(link.starts_with(kLinkPrefix));

        // Opened over another sketch, in the middle of a tool: nothing of it stays.
        Session b;
        BuildRandom(b, seed + 100, 6);
        b.engine.MenuCommand("MenuDrawCircle");
        b.ClickOn(b.engine.tables().FirstPoint);
        ASSERT_TRUE(b.engine.OpenLink(link));
        EXPECT_EQ(b.engine.ui().sel.ToolMode, Tool::None);
        EXPECT_TRUE(b.host.messages.empty());
        EXPECT_EQ(SavedBytes(b, "b"), SavedBytes(a, "a"));
        EXPECT_EQ(b.engine.log().Text(), a.engine.log().Text());
        EXPECT_TRUE(b.engine.construction().SameAs(a.engine.construction()));
        // Live slots hold the very bits, not only their 15 digits.
        a.engine.tables().ForEachPoint([&](Slot p) {
            EXPECT_EQ(b.engine.tables().PointAt(p).x, a.engine.tables().PointAt(p).x);
            EXPECT_EQ(b.engine.tables().PointAt(p).y, a.engine.tables().PointAt(p).y);
        });
        a.engine.tables().ForEachObject([&](Slot o) {
            EXPECT_EQ(b.engine.tables().Object(o), a.engine.tables().Object(o)) << "object " << o;
        });
        // The opened sketch's link is the same link.
        EXPECT_EQ(CopyLink(b), link);
    }
}

// A sketch opened from its file holds each number to 15 digits, where its recipes give every
// bit: its link still opens to the bytes its file saves.
TEST(LinkCodecTest, ASketchOpenedFromAFileComesBackAsItsFile) {
    for (std::uint64_t seed = 21; seed <= 26; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Session a;
        BuildRandom(a, seed, 30);
        const fs::path path =
            fs::temp_directory_path() / ("link_test_file_" + std::to_string(seed) + ".hdk");
        ASSERT_TRUE(a.engine.SaveSketch(path.string()));
        Session b;
        ASSERT_TRUE(b.engine.LoadSketch(path.string()));
        fs::remove(path);
        const std::string link = CopyLink(b);
        // The recipes still give the numbers: the link is as short as the sketch's own.
        EXPECT_LE(link.size(), CopyLink(a).size() + 16);
        Session c;
        ASSERT_TRUE(c.engine.OpenLink(link));
        EXPECT_EQ(SavedBytes(c, "file_c"), SavedBytes(b, "file_b"));
        EXPECT_EQ(SavedBytes(c, "file_c"), SavedBytes(a, "file_a"));
    }
}

TEST(LinkCodecTest, WithoutTheLogTheSketchAloneTravels) {
    Session a;
    BuildRandom(a, 99, 30);
    const std::vector<std::string> lines = LogLines(a.engine.log().Text());
    const std::string withLog = EncodeLink(a.engine.tables(), a.engine.construction(), &lines);
    const std::string without = EncodeLink(a.engine.tables(), a.engine.construction(), nullptr);
    EXPECT_LT(without.size(), withLog.size());
    const LinkRead read = DecodeLink(without);
    ASSERT_TRUE(read.sketch) << FaultName(read.fault);
    EXPECT_FALSE(read.sketch->withLog);
    EXPECT_TRUE(read.sketch->log.empty());
    EXPECT_EQ(WriteSketchText(read.sketch->tables), WriteSketchText(a.engine.tables()));
    EXPECT_TRUE(read.sketch->construction.SameAs(a.engine.construction()));
}

// Builds the full sketch through the menus and the mouse: 199 points clicked, and 199
// infinite lines through pairs of them.
void BuildFull(Session& s) {
    constexpr int kCount = SketchTables::kUsable, kStride = 61;
    constexpr double kGoldenAngle = 2.399963229728653;
    s.engine.MenuCommand("MenuPlotPointMouse");
    for (int i = 0; i < kCount; ++i) {
        const double r = 0.1 + 0.8 * std::sqrt((i + 0.5) / kCount);
        s.ClickMm(s.Sx(r * std::cos(i * kGoldenAngle)), s.Sy(r * std::sin(i * kGoldenAngle)));
    }
    std::vector<Slot> points;
    s.engine.tables().ForEachPoint([&](Slot p) { points.push_back(p); });
    s.engine.MenuCommand("MenuDrawInfiniteLine");
    for (int i = 0; i < kCount; ++i) {
        s.ClickOn(points[i]);
        s.ClickOn(points[(i + kStride) % kCount]);
    }
}

TEST(LinkCodecTest, AFullSketchsLinkStaysBelowEightKilobytes) {
    Session a;
    BuildFull(a);
    ASSERT_EQ(a.engine.tables().CountPoints(), 199);
    ASSERT_EQ(a.engine.tables().CountObjects(), 199);
    ASSERT_EQ(a.engine.construction().Count(), 2 * 199);
    const std::string link = CopyLink(a);
    const std::string bare = EncodeLink(a.engine.tables(), a.engine.construction(), nullptr);
    std::cout << "full sketch: saved file " << SavedBytes(a, "full").size() << " bytes, link "
              << link.size() << " characters with the log (" << a.engine.log().Text().size()
              << " bytes of it), " << bare.size() << " without\n";
    EXPECT_LT(link.size(), 8192u);
    EXPECT_LT(bare.size(), 8192u);
    Session b;
    ASSERT_TRUE(b.engine.OpenLink(link));
    EXPECT_EQ(SavedBytes(b, "fullb"), SavedBytes(a, "fulla"));
}

// A sketch with one of everything the codec writes: a dragged point, a deleted one on the free
// stack, a measurement and typed texts.
std::string SmallLink() {
    Session a;
    BuildRandom(a, 5, 24);
    return CopyLink(a);
}

// The same bytes with one changed, for hostile payloads.
std::string WithByte(std::string bytes, std::size_t at, char value) {
    bytes[at] = value;
    return bytes;
}

SketchTables TwoPoints() {
    SketchTables t;
    t.Reset();
    t.AppendPoint(0.1, 0.2);
    t.AppendPoint(-0.3, 0.4);
    t.AppendPoint(0.5, -0.1);
    return t;
}

TEST(LinkCodecTest, HostileLinksAreRefused) {
    const std::string good = SmallLink();
    const std::string payload = PayloadOf(good);
    ASSERT_TRUE(DecodeLink(good).sketch);

    // A construction in which two midpoints are made from each other.
    SketchTables cyc = TwoPoints();
    Construction cycle;
    cycle.Set({Table::Point, 1}, Recipe::Midpoint(2, 3));
    cycle.Set({Table::Point, 2}, Recipe::Midpoint(1, 3));
    cycle.Set({Table::Point, 3}, Recipe::Free(0.5, -0.1));
    // A point outside the disk, sent as it is.
    SketchTables outside = TwoPoints();
    outside.PointX[2] = 1.5;
    // A log that claims one line more than it holds.
    SketchTables plain = TwoPoints();
    const std::vector<std::string> oneLine = {"Plot A"};
    std::string longerLog = PayloadOf(EncodeLink(plain, PlainConstruction(plain), &oneLine));
    ASSERT_EQ(longerLog[longerLog.size() - 8], '\x01');
    longerLog[longerLog.size() - 8] = '\x02';

    const struct {
        const char* name;
        std::string link;
        LinkFault fault;
    } cases[] = {
        {"empty", "", LinkFault::NotALink},
        {"no version", good.substr(kLinkPrefix.size()), LinkFault::NotALink},
        {"markup for a link", "<script>alert(1)</script>", LinkFault::NotALink},
        {"a later version", "v2." + good.substr(kLinkPrefix.size()), LinkFault::OtherVersion},
        {"version zero", "v0." + good.substr(kLinkPrefix.size()), LinkFault::OtherVersion},
        {"huge", std::string(kLinkPrefix) + std::string(kMaxLinkChars, 'A'), LinkFault::TooLong},
        {"markup after the version", "v1.<script>alert(1)</script>", LinkFault::Encoding},
        {"bad base64", "v1." + good.substr(kLinkPrefix.size(), 20) + "*=", LinkFault::Encoding},
        {"cut in the base64", good.substr(0, kLinkPrefix.size() + (good.size() - 8) / 4 * 4),
         LinkFault::Compression},
        {"base64 of no deflate", "v1." + Base64UrlEncode("not deflate at all"),
         LinkFault::Compression},
        {"a bomb", "v1." + Base64UrlEncode(Deflate(std::string(kMaxLinkPayload + 1, '\0'))),
         LinkFault::Compression},
        {"payload cut short", LinkOfPayload(payload.substr(0, payload.size() / 2)),
         LinkFault::Truncated},
        {"payload with a byte more", LinkOfPayload(payload + 'x'), LinkFault::Syntax},
        {"unknown flag", LinkOfPayload(WithByte(payload, 0, '\x41')), LinkFault::Syntax},
        {"a slot beyond the table", LinkOfPayload(WithByte(payload, 2, '\x38')), LinkFault::Syntax},
        {"cycle in the construction", EncodeLink(cyc, cycle, nullptr), LinkFault::Construction},
        {"point outside the disk", EncodeLink(outside, PlainConstruction(outside), nullptr),
         LinkFault::Tables},
        {"a log line more than it holds", LinkOfPayload(longerLog), LinkFault::Truncated},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LinkRead read = DecodeLink(c.link);
        EXPECT_FALSE(read.sketch);
        EXPECT_EQ(FaultName(read.fault), FaultName(c.fault));

        // The page opens it: an empty sketch and one message, whatever was open before.
        Session s;
        BuildRandom(s, 3, 8);
        EXPECT_FALSE(s.engine.OpenLink(c.link));
        ASSERT_EQ(s.host.messages.size(), 1u);
        EXPECT_EQ(s.engine.tables().CountPoints(), 0);
        EXPECT_EQ(s.engine.tables().CountObjects(), 0);
        EXPECT_EQ(s.engine.log().Text(), "");
        EXPECT_EQ(s.engine.construction().Count(), 0);
    }
}

TEST(LinkCodecTest, EveryCutOfALinkIsRefusedAndNeverReadsOutside) {
    const std::string good = SmallLink();
    const std::string payload = PayloadOf(good);
    for (std::size_t n = 0; n < good.size(); n += 7)
        EXPECT_FALSE(DecodeLink(good.substr(0, n)).sketch) << "link cut to " << n;
    for (std::size_t n = 0; n < payload.size(); ++n)
        EXPECT_FALSE(DecodeLink(LinkOfPayload(payload.substr(0, n))).sketch)
            << "payload cut to " << n;
    // A changed byte anywhere either fails a check or gives a sketch that passes them all.
    for (std::size_t i = 0; i < payload.size(); ++i) {
        for (char v : {'\0', '\x01', '\x7f', '\xc8', '\xff'}) {
            const LinkRead read = DecodeLink(LinkOfPayload(WithByte(payload, i, v)));
            if (read.sketch) {
                EXPECT_EQ(FaultName(read.fault), FaultName(LinkFault::None));
            }
        }
    }
}

// A link is a new sketch: unsaved and untitled, and it asks before it replaces changes.
TEST(LinkCodecTest, ALinkOpensAsANewUnsavedSketchAfterTheQuestion) {
    const std::string link = SmallLink();
    const struct {
        const char* name;
        std::optional<SaveAnswer> answer;
        bool opens;
    } cases[] = {{"No", SaveAnswer::No, true},
                 {"Cancel", SaveAnswer::Cancel, false},
                 {"not answered yet", std::nullopt, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        BuildRandom(s, 4, 6);
        ASSERT_TRUE(s.engine.Changed());
        // (Not through a save: that would settle the changes.)
        const std::string before = WriteSketchText(s.engine.tables()) + s.engine.log().Text();
        s.host.saveAnswer = c.answer;
        EXPECT_TRUE(s.engine.OpenLink(link));
        EXPECT_EQ(s.host.saveAsked, 1);
        Session fresh;
        ASSERT_TRUE(fresh.engine.OpenLink(link));
        const std::string after = WriteSketchText(s.engine.tables()) + s.engine.log().Text();
        EXPECT_EQ(after == WriteSketchText(fresh.engine.tables()) + fresh.engine.log().Text(),
                  c.opens);
        EXPECT_EQ(after == before, !c.opens);
    }
    // A fresh page asks nothing, and the link's sketch has no name and counts as changed.
    Session s;
    ASSERT_TRUE(s.engine.OpenLink(link));
    EXPECT_EQ(s.host.saveAsked, 0);
    EXPECT_TRUE(s.engine.Changed());
    EXPECT_EQ(s.engine.TitleName(), "Untitled");
    // A broken one leaves the empty sketch, unchanged, as New does.
    Session t;
    EXPECT_FALSE(t.engine.OpenLink("v1.broken"));
    EXPECT_FALSE(t.engine.Changed());
    EXPECT_EQ(t.engine.TitleName(), "");
}

TEST(LinkCodecTest, OnlyThePageShowsCopyLink) {
    int found = 0;
    for (const MenuEntry& e : MenuTree()) {
        if (std::string(e.name) != "MenuCopyLink") {
            EXPECT_FALSE(e.pageOnly) << e.name;
            continue;
        }
        ++found;
        EXPECT_TRUE(e.pageOnly);
        EXPECT_EQ(std::string(e.caption), "Copy &Link");
        EXPECT_EQ(e.kind, MenuEntry::Item);
    }
    EXPECT_EQ(found, 1);
}

}  // namespace
}  // namespace horodisk::test
