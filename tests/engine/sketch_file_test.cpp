/*
 * Checks the text form of a sketch by saving and loading through the engine and comparing bytes,
 * tables and messages. Expected texts are built as 402 records: a header and 200 slots for points,
 * then the same for objects, with a single record swapped to make a damaged or oddly spelled file.
 * The tests share a fixture that owns a temporary directory, and the refusal tests start from a
 * sketch with a tool and an Undo in progress, so that a half-applied load would show. The rest
 * covers saves that fail and the name and path handling behind the file window's OK.
 */
#include "sketch/sketch_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/engine_fixture.h"
#include "support/files.h"

namespace horodisk::test {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

constexpr const char* kFileError = "File Error";
constexpr const char* kBadName = "File name must by 8 or less Alpha-numeric characters.";

// Index in a record list: record 1 is index 0, point slot i is index i, record 202 is
// index 201 and object slot i is index 201 + i.
constexpr int kObjectHeads = 201;
constexpr int ObjectRecord(int slot) {
    return 201 + slot;
}

// The link a slot holds after a reset. Slots 1 to 198 chain to the next one and 199 ends the chain
// with -1, so the free stack has 199 entries. Slot 200 is on no list and keeps 201, a value that
// is refused as a link in a slot that is on one.
int FreshLink(int slot) {
    return slot < 199 ? slot + 1 : slot == 199 ? -1 : 201;
}

// The records of a sketch fresh from a reset, built from the format's rules.
std::vector<std::string> FreshRecords() {
    std::vector<std::string> r{"-1,1"};
    for (int i = 1; i <= 200; ++i) r.push_back("0,0," + std::to_string(FreshLink(i)));
    r.push_back("-1,1");
    for (int i = 1; i <= 200; ++i) {
        // Slot 200's kind is a zero byte where the other free slots have a blank. It has to be
        // built as a one-character std::string, because a plain literal would end at the zero byte
        // and leave the quotes empty.
        const std::string kind = i == 200 ? std::string(1, '\0') : " ";
        r.push_back("0,0," + std::to_string(FreshLink(i)) + ",0,\"" + kind + "\",0,0,0,0,0");
    }
    return r;
}

// Puts the line end after the last record too, so the joined text matches a saved file to its
// final byte. Passing "\n" makes the variant with bare line feeds.
std::string JoinRecords(const std::vector<std::string>& records, const std::string& end = "\r\n") {
    std::string text;
    for (const std::string& r : records) text += r + end;
    return text;
}

// A segment, an infinite line (on the stand-in for a diameter) and a circle on three
// points, with floats in every form; each object has the shape of its kind.
void BuildSmallSketch(Engine& e) {
    double x[] = {0.5, -0.25, 1.5e-7}, y[] = {0, 0.5, 0.75};
    for (int k = 0; k < 3; ++k) ASSERT_EQ(EngineSeam::Ui(e).PlotXY(x[k], y[k]), k + 1);
    EngineSeam::Ui(e).SaveObject(
        {1, 2, 1.0625, -0.25, 1.4375, 4.5, 5.25, 0.125, ObjectKind::Segment});
    EngineSeam::Ui(e).SaveObject(
        {1, 3, 1000, 0, 1000, 4.7114, 4.7133, 99, ObjectKind::InfiniteLine});
    EngineSeam::Ui(e).SaveObject({2, 3, 0.125, -0.25, 0.5, 0, 0, 2e16, ObjectKind::Circle});
}

std::vector<std::string> SmallSketchRecords() {
    std::vector<std::string> r = FreshRecords();
    // New slots go to the front of the used list, so after three points the head is 3 and the
    // links run 3, 2, 1, -1. The free stack then starts at 4. The object header at index 201 reads
    // the same for the same reason.
    r[0] = "3,4";
    r[1] = ".5,0,-1";
    r[2] = "-.25,.5,1";
    r[3] = "1.5E-07,.75,2";
    r[kObjectHeads] = "3,4";
    // The field order differs from the one given to SaveObject: the two points, the link, then the
    // value passed eighth (.125 here), the kind in quotes, and last the five values passed third
    // to seventh.
    r[ObjectRecord(1)] = "1,2,-1,.125,\"L\",1.0625,-.25,1.4375,4.5,5.25";
    r[ObjectRecord(2)] = "1,3,1,99,\"I\",1000,0,1000,4.7114,4.7133";
    r[ObjectRecord(3)] = "2,3,2,2E+16,\"C\",.125,-.25,.5,0,0";
    return r;
}

class SketchFileTest : public EngineTest {
  protected:
    SketchFileTest() {
        // mkdtemp overwrites the six X characters in place, so the template must be a writable
        // string and not a temporary or a literal. Each test gets its own directory, which the
        // destructor removes with its contents.
        std::string templ = (fs::temp_directory_path() / "horodisk-file-XXXXXX").string();
        dir = mkdtemp(templ.data());
    }
    ~SketchFileTest() override { fs::remove_all(dir); }

    // Saves through the engine and returns the bytes written.
    std::string Saved() {
        const fs::path p = dir / "saved.hdk";
        EXPECT_TRUE(engine.SaveSketch(p));
        // The records; the construction after them has its own tests.
        std::string text = RecordsOf(ReadAll(p));
        // Removed at once, so that a later listing of the directory shows only what the test
        // itself put there.
        fs::remove(p);
        return text;
    }

    // Writes the bytes as they are, zero bytes and foreign line ends included, and loads them
    // through the engine. The result is the engine's own answer; any message it raised is left in
    // host.messages for the test to look at.
    bool Load(const std::string& bytes) {
        const fs::path p = dir / "in.hdk";
        WriteAll(p, bytes);
        return engine.LoadSketch(p);
    }

    fs::path dir;
};

TEST_F(SketchFileTest, FreshSketchWritesTheResetRecords) {
    const std::string fresh = JoinRecords(FreshRecords());
    EXPECT_EQ(Saved(), fresh) << "after start-up";

    // Slots freed by New keep their old values in memory but are written as zeros.
    double x = 0.3, y = -0.2;
    EngineSeam::Ui(engine).PlotXY(x, y);
    EngineSeam::Ui(engine).SaveObject({1, 1, 0.5, 0.1, 0.2, 0, 0, 1, ObjectKind::Circle});
    engine.MenuCommand("MenuNew");
    EXPECT_EQ(Saved(), fresh) << "after File > New";
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(SketchFileTest, SmallSketchWritesEveryFloatForm) {
    BuildSmallSketch(engine);
    EXPECT_EQ(Saved(), JoinRecords(SmallSketchRecords()));
}

TEST_F(SketchFileTest, LoadThenSaveGivesTheSameBytes) {
    for (const std::string& text :
         {JoinRecords(FreshRecords()), JoinRecords(SmallSketchRecords())}) {
        double x = -0.6, y = 0.1;  // something else in memory before the load
        EngineSeam::Ui(engine).PlotXY(x, y);
        ASSERT_TRUE(Load(text));
        EXPECT_EQ(Saved(), text);
        EXPECT_EQ(CheckTableInvariants(engine.tables()), "");
    }
    // The text loaded last already has points at these three places, so PlotXY is expected to
    // answer with slots 1 to 3 again and take nothing from the free stack. That is why FreePoint
    // is still 4 afterwards.
    BuildSmallSketch(engine);  // the loaded sketch keeps growing from its free stacks
    EXPECT_EQ(engine.tables().FreePoint, 4);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(SketchFileTest, DeletedPointIsWrittenAsZerosAndItsSlotIsReused) {
    double x[] = {0.5, -0.25, 0.125}, y[] = {0, 0.5, -0.75};
    for (int k = 0; k < 3; ++k) EngineSeam::Ui(engine).PlotXY(x[k], y[k]);
    test::StartTool(engine, Tool::DeletePoint);  // Delete Point
    ClickAt(-0.25, 0.5);
    ASSERT_EQ(engine.tables().FreePoint, 2);

    // Point 2 has left the middle of the list: 3 now links straight to 1, and the free head is 2,
    // whose own link leads on to 4, the former head. Its coordinates are written as zeros although
    // memory still has them.
    std::vector<std::string> r = FreshRecords();
    r[0] = "3,2";
    r[1] = ".5,0,-1";
    r[2] = "0,0,4";
    r[3] = ".125,-.75,1";
    const std::string text = JoinRecords(r);
    EXPECT_EQ(Saved(), text);

    // Saving leaves memory alone: Undo brings the point back with its own coordinates.
    engine.DialogBut_Click(0);
    // The point comes back at the front of the list, not in its old place between 3 and 1, so the
    // head is 2.
    EXPECT_EQ(engine.tables().FirstPoint, 2);
    EXPECT_EQ(engine.tables().PointX[2], -0.25);

    // Loading the text saved before the Undo restores the gap. This time the old coordinates are
    // gone, because the file held zeros for the free slot, and the next point plotted takes slot 2
    // and with it the label B.
    ASSERT_TRUE(Load(text));
    EXPECT_EQ(engine.tables().FreePoint, 2);
    EXPECT_EQ(engine.tables().PointX[2], 0);
    double nx = 0.1, ny = 0.1;
    EXPECT_EQ(EngineSeam::Ui(engine).PlotXY(nx, ny), 2);
    EXPECT_EQ(engine.tables().Label(2), "B ");
}

TEST_F(SketchFileTest, SeedFilesLoadAndSaveUnchanged) {
    // The files the fuzzer starts from: a fresh sketch, and one where point B was
    // deleted together with its segment.
    const fs::path data = HORODISK_TEST_DATA;
    const std::string fresh = ReadAll(data / "fresh_sketch.hdk");
    EXPECT_EQ(fresh, JoinRecords(FreshRecords()));

    const std::string gap = ReadAll(data / "sketch_with_gap.hdk");
    ASSERT_TRUE(Load(gap));
    EXPECT_EQ(CheckTableInvariants(engine.tables()), "");
    EXPECT_EQ(engine.tables().CountPoints(), 3);
    EXPECT_EQ(engine.tables().CountObjects(), 3);
    // Compared before anything is plotted: the gap in the slots must survive a load and a save,
    // not be closed up by renumbering. The steps after it show that both free stacks hand out the
    // gap, slot 2, first.
    EXPECT_EQ(Saved(), gap);
    double x = 0.1, y = 0.1;
    EXPECT_EQ(EngineSeam::Ui(engine).PlotXY(x, y), 2);
    EXPECT_EQ(engine.tables().Label(2), "B ");
    EngineSeam::Ui(engine).SaveObject({1, 2, 1, 0, 1, 0, 1, 0.5, ObjectKind::Segment});
    EXPECT_EQ(engine.tables().FirstObject, 2) << "the freed object slot is reused too";
}

TEST_F(SketchFileTest, LoadEndsTheToolAndForgetsUndo) {
    double x[] = {0.5, -0.25}, y[] = {0, 0.5};
    for (int k = 0; k < 2; ++k) EngineSeam::Ui(engine).PlotXY(x[k], y[k]);
    test::StartTool(engine, Tool::DeletePoint);
    ClickAt(0.5, 0);
    ASSERT_EQ(engine.ui().sel.UndoPoints, 1);

    ASSERT_TRUE(Load(JoinRecords(SmallSketchRecords())));
    EXPECT_EQ(engine.ui().sel.ToolMode, Tool::None);
    EXPECT_EQ(engine.ui().sel.UndoPoints, 0);
    EXPECT_EQ(engine.ui().sel.UndoObjects, 0);
    EXPECT_EQ(engine.ui().sel.HoverPoint, kNone);
    // A full copy of the tables, taken after the load. Undo is then called directly, and an equal
    // comparison shows that it found nothing left to restore from the sketch before the load.
    const SketchTables loaded = engine.tables();
    EngineSeam::Ui(engine).Undo();
    EXPECT_TRUE(engine.tables() == loaded) << "nothing of the old sketch comes back";
}

// ---- Files that are refused ----------------------------------------------------------

struct BadRecord {
    const char* name;
    int record;  // index as in ObjectRecord
    std::string text;
};

// Each entry replaces one record of the small sketch, which loads well without the change, so the
// refusal is due to that record alone. With links 3, 2, 1, giving point 1 the link 3 closes a
// cycle and the link 4 runs into the free stack. The point -.8,.8 is outside as .64 + .64 = 1.28.
// The x of 0.99999999999999994 reads as 1 - 2^-53, inside the disk, but is 1 when rounded to 15
// digits. The s suffix on the kind of code 0 keeps the text after its zero byte.
const BadRecord kBadRecords[] = {
    {"head above 16 bits", 0, "32768,4"},
    {"head below 16 bits", 0, "-32769,4"},
    {"free link above 16 bits", 50, "0,0,40000"},
    {"point head beyond the table", 0, "201,4"},
    {"object head zero", kObjectHeads, "0,4"},
    {"free head minus two", 0, "3,-2"},
    {"live point linking to slot zero", 1, ".5,0,0"},
    {"free point linking beyond the table", 199, "0,0,201"},
    {"live points in a cycle", 1, ".5,0,3"},
    {"free stack in a cycle", 150, "0,0,100"},
    {"live points running into the free stack", 1, ".5,0,4"},
    {"live objects running into the free stack", ObjectRecord(1),
     "1,2,4,.125,\"L\",1.0625,-.25,1.4375,4.5,5.25"},
    {"object on a free point", ObjectRecord(1), "5,2,-1,.125,\"L\",1.0625,-.25,1.4375,4.5,5.25"},
    {"object on point zero", ObjectRecord(1), "1,0,-1,.125,\"L\",1.0625,-.25,1.4375,4.5,5.25"},
    {"object on point 201", ObjectRecord(1), "1,201,-1,.125,\"L\",1.0625,-.25,1.4375,4.5,5.25"},
    {"object on point 200 (on no list)", ObjectRecord(1),
     "200,2,-1,.125,\"L\",1.0625,-.25,1.4375,4.5,5.25"},
    {"object kind X", ObjectRecord(1), "1,2,-1,.5,\"X\",2,-.25,1.5,.125,3"},
    {"object kind blank", ObjectRecord(1), "1,2,-1,.5,\" \",2,-.25,1.5,.125,3"},
    {"object kind empty", ObjectRecord(1), "1,2,-1,.5,\"\",2,-.25,1.5,.125,3"},
    {"object kind code 0", ObjectRecord(3), "2,3,2,2E+16,\"\0\",.125,-.25,.5,0,0"s},
    {"object radius zero", ObjectRecord(2), "1,3,1,99,\"I\",0,0,1000,4.7114,4.7133"},
    {"object radius negative", ObjectRecord(3), "2,3,2,2E+16,\"C\",-.125,-.25,.5,0,0"},
    {"object radius nan", ObjectRecord(3), "2,3,2,2E+16,\"C\",nan,-.25,.5,0,0"},
    {"point x is text", 1, "abc,0,-1"},
    {"point y is nan", 2, "-.25,nan,1"},
    {"point x is inf", 3, "inf,.75,2"},
    {"point y is -inf", 3, "1.5E-07,-inf,2"},
    {"float overflowing to infinity", ObjectRecord(1),
     "1,2,-1,1E+999,\"L\",1.0625,-.25,1.4375,4.5,5.25"},
    {"empty number field", 1, ",0,-1"},
    {"quoted number", 1, "\".5\",0,-1"},
    {"link with a fraction", 40, "0,0,41.5"},
    {"free slot number is text", 100, "0,x,101"},
    {"slot 200 number is nan", 200, "0,nan,201"},
    {"object angle is text", ObjectRecord(60), "0,0,61,0,\" \",0,0,0,0,beta"},
    {"live point on the boundary", 1, "1,0,-1"},
    {"live point outside", 2, "-.8,.8,1"},
    {"live point rounding onto the boundary when saved", 1, "0.99999999999999994,0,-1"},
    {"text after a quoted kind", ObjectRecord(1), "1,2,-1,.125,\"L\"x,1.0625,-.25,1.4375,4.5,5.25"},
};

// Takes a view with its length, so a record with a zero byte inside arrives whole. The index
// counts from 0 as in ObjectRecord, and the other 401 records stay valid.
std::string WithRecord(int index, std::string_view text) {
    std::vector<std::string> r = SmallSketchRecords();
    r[index] = std::string(text);
    return JoinRecords(r);
}

// Bytes from a linear congruential generator with a fixed start, the same in each run. The top
// byte of the 32-bit state is used because the low bits of such a generator repeat after short
// periods. The unsigned arithmetic wraps by definition.
std::string Garbage(std::size_t n) {
    std::string s(n, '\0');
    std::uint32_t v = 12345;
    for (char& c : s) c = static_cast<char>((v = v * 1103515245u + 12345u) >> 24);
    return s;
}

// Keeps whole records with their line ends, so the text ends cleanly between two records.
// CutAfter(402) is the complete file.
std::string CutAfter(int records) {
    std::vector<std::string> r = SmallSketchRecords();
    r.resize(records);
    return JoinRecords(r);
}

class RefusedFileTest : public SketchFileTest {
  protected:
    // A sketch with a tool in progress and an Undo pending, which no refused file may touch.
    void SetUp() override {
        double x[] = {0.1, 0.3, -0.4}, y[] = {0.2, -0.4, 0.4};
        for (int k = 0; k < 3; ++k) EngineSeam::Ui(engine).PlotXY(x[k], y[k]);
        EngineSeam::Ui(engine).SaveObject(
            {1, 2, 0.5, 0.1, 0.2, 0.3, 0.4, 1.5, ObjectKind::Segment});
        // The deleted point 3 is not an end of the segment between 1 and 2, so the pending Undo
        // holds one point and no object. The copy in before is taken after the deletion: it is the
        // state a refused load must leave.
        test::StartTool(engine, Tool::DeletePoint);
        ClickAt(-0.4, 0.4);
        ASSERT_EQ(engine.ui().sel.UndoPoints, 1);
        before = engine.tables();
        host.messages.clear();
    }

    // The message list is cleared first, so the comparison demands exactly one message for this
    // file. Tables, tool, selection step and both Undo counts are compared as well, because a
    // reader that filled the tables while still parsing could fail with the right message and yet
    // have changed the sketch.
    void ExpectRefused(const std::string& path, const std::string& name) {
        host.messages.clear();
        EXPECT_FALSE(engine.LoadSketch(path)) << name;
        EXPECT_EQ(host.messages, std::vector<std::string>{kFileError}) << name;
        EXPECT_TRUE(engine.tables() == before) << name;
        EXPECT_EQ(engine.ui().sel.ToolMode, Tool::DeletePoint) << name;
        EXPECT_EQ(engine.ui().sel.SelStep, 1) << name;
        EXPECT_EQ(engine.ui().sel.UndoPoints, 1) << name;
        EXPECT_EQ(engine.ui().sel.UndoObjects, 0) << name;
    }
    void ExpectRefusedBytes(const std::string& bytes, const std::string& name) {
        const fs::path p = dir / "bad.hdk";
        WriteAll(p, bytes);
        ExpectRefused(p, name);
    }

    SketchTables before;
};

TEST_F(RefusedFileTest, DamagedRecordsAreRefused) {
    ASSERT_TRUE(ReadSketchText(JoinRecords(SmallSketchRecords()))) << "the base file is good";
    for (const BadRecord& c : kBadRecords) ExpectRefusedBytes(WithRecord(c.record, c.text), c.name);
}

TEST_F(RefusedFileTest, CutShortAndForeignFilesAreRefused) {
    std::string cutInLast = JoinRecords(SmallSketchRecords());
    // Leaves nine of the ten fields of an object record, with no line end after them.
    cutInLast.resize(cutInLast.rfind(','));  // record 402 without its last field
    std::string openQuote = JoinRecords(SmallSketchRecords());
    // Cuts from the closing quote on, so the text ends inside the quoted field of the last record.
    openQuote.resize(openQuote.rfind('"'));  // kind of slot 200 never closed
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty file", ""},
        {"only line ends", std::string(900, '\n')},
        {"cut after record 300", CutAfter(300)},
        {"cut after record 401", CutAfter(401)},
        {"cut inside record 402", cutInLast},
        {"unclosed quote", openQuote},
        {"binary garbage", Garbage(20000)},
        {"blanks beyond any sketch's size", std::string(5 << 20, ' ') + CutAfter(402)},
    };
    // The case with 5 MiB of blanks ends in a complete, valid sketch, so only the amount of text
    // before it can cause the refusal. A long tail after record 402 is accepted in a later test,
    // as the sketch is complete by then.
    for (const auto& c : cases) ExpectRefusedBytes(c.bytes, c.name);

    // Files that cannot be read as a sketch at all.
    ExpectRefused(dir, "a directory");
    ExpectRefused(dir / "missing.hdk", "a missing file");
    ExpectRefused(dir / "missing" / "x.hdk", "a dangling path");
    ExpectRefused("", "an empty path");
    // Opening this file succeeds, but reading from its start fails, as address 0 is not mapped. It
    // therefore reaches the read error and not the open error that the missing files give.
    if (fs::exists("/proc/self/mem")) ExpectRefused("/proc/self/mem", "an unreadable file");
    // Root may read a file whatever its permission bits say, so the case would load well there and
    // is left out.
    if (geteuid() != 0) {
        const fs::path locked = dir / "locked.hdk";
        WriteAll(locked, JoinRecords(SmallSketchRecords()));
        fs::permissions(locked, fs::perms::none);
        ExpectRefused(locked, "a file without read permission");
    }
}

TEST_F(RefusedFileTest, UndoStillWorksAfterARefusedFile) {
    ExpectRefusedBytes(CutAfter(300), "cut");
    engine.DialogBut_Click(0);
    EXPECT_EQ(engine.tables().FirstPoint, 3) << "the deleted point comes back";
}

// ---- Files that are accepted in other forms ---------------------------------------------

TEST_F(SketchFileTest, ReaderAcceptsOtherSpellingsOfTheSameSketch) {
    const std::vector<std::string> base = SmallSketchRecords();
    const std::string canonical = JoinRecords(base);

    // A blank and a tab go before each record and two blanks after each comma, hence before the
    // opening quote of the kind. No blank lands inside the quotes, since no kind contains a comma.
    auto blanks = base;
    for (std::string& r : blanks) {
        std::string spaced = " \t";
        for (char c : r) spaced += c == ',' ? std::string(",  ") : std::string(1, c);
        r = spaced;
    }
    auto zeros = base;
    zeros[1] = "0.5,0.0,-1";
    zeros[2] = "-0.25,0.50,1";
    zeros[3] = "0.00000015,7.5e-1,2";
    // The last field is -0 and must be saved as plain 0, like the 0.0 before it.
    zeros[ObjectRecord(3)] = "2,3,2,2e16,\"C\",0.125,-0.25,5E-01,0.0,-0";
    std::string noFinalLineEnd = canonical.substr(0, canonical.size() - 2);

    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"LF line ends", JoinRecords(base, "\n")},
        {"blanks before fields", JoinRecords(blanks)},
        {"leading zeros and exponents", JoinRecords(zeros)},
        {"no line end after record 402", noFinalLineEnd},
        {"records after 402", canonical + "garbage,\"\r\n1,2,3\r\n"},
        {"a huge tail after 402", canonical + std::string(6 << 20, 'x')},
    };
    for (const auto& c : cases) {
        // Starts from an empty sketch each time. Otherwise a load that changed nothing could pass,
        // with the sketch of the case before still in memory.
        engine.MenuCommand("MenuNew");
        EXPECT_TRUE(Load(c.bytes)) << c.name;
        EXPECT_EQ(Saved(), canonical) << c.name;
    }
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(SketchFileTest, FieldsAcrossReadBoundariesAreReadWhole) {
    // Blanks push the last fields of the file across the places where a reader that takes
    // the file in pieces might stop: a number or a CRLF split there must still read whole.
    std::vector<std::string> base = SmallSketchRecords();
    base.back() = "0,0,201,0,\"\0\",0,0,0,0,1234.5"s;  // slot 200 is written as it is
    const std::string canonical = JoinRecords(base);
    // The position just after the last comma, where 1234.5 begins. The search for the line end
    // starts before the final CRLF and so finds the one that closes record 401.
    const std::size_t lastField = canonical.rfind(',') + 1;
    const std::size_t lastCrLf = canonical.rfind("\r\n", canonical.size() - 3);
    for (std::size_t boundary : {std::size_t{1} << 16, std::size_t{1} << 17}) {
        // The character at index cut is moved to index boundary by inserting boundary - cut blanks
        // somewhere before it. The three cuts split 1234.5 as 12|34.5 and 1234.|5, and a CRLF
        // between its two characters. For the CRLF the blanks must go right before it, as blanks
        // before the last field would come too late to move it.
        for (std::size_t cut : {lastField + 2, lastField + 5, lastCrLf + 1}) {
            std::string text = canonical;
            const std::size_t at = cut == lastCrLf + 1 ? lastCrLf : lastField;
            text.insert(at, boundary - cut, ' ');
            engine.MenuCommand("MenuNew");
            EXPECT_TRUE(Load(text)) << boundary << " " << cut;
            EXPECT_EQ(Saved(), canonical) << boundary << " " << cut;
        }
    }
}

// ---- Saving that fails ---------------------------------------------------------------

TEST_F(SketchFileTest, FailedSaveReportsOnceAndLeavesNoTrace) {
    BuildSmallSketch(engine);
    const fs::path occupied = dir / "occupied.hdk";  // a directory where the file should go
    // The directory inside makes the target non-empty, so a save that tried to clear the way by
    // removing it would be noticed by the check that it is still there.
    fs::create_directories(occupied / "inside");
    const struct {
        const char* name;
        fs::path target;
    } cases[] = {
        {"missing directory", dir / "missing" / "x.hdk"},
        {"target is a directory", occupied},
        {"directory that takes no files", "/proc/horodisk-test.hdk"},
        {"empty path", ""},
    };
    for (const auto& c : cases) {
        host.messages.clear();
        EXPECT_FALSE(engine.SaveSketch(c.target)) << c.name;
        EXPECT_EQ(host.messages, std::vector<std::string>{kFileError}) << c.name;
    }
    // Lists the directory after all four failures together, so a temporary file left by any save
    // that got as far as making one here would show up.
    EXPECT_EQ(Entries(dir), std::vector<std::string>{"occupied.hdk"}) << "no temporary file left";
    EXPECT_TRUE(fs::is_directory(occupied / "inside"));
    EXPECT_FALSE(fs::exists("/proc/horodisk-test.hdk"));
}

TEST_F(SketchFileTest, SaveThatFailsPartWayKeepsTheOldFile) {
    const fs::path target = dir / "old.hdk";
    const std::string old = JoinRecords(FreshRecords());
    // Written before the limit is set, since the old sketch is itself larger than 1 KB.
    WriteAll(target, old);
    BuildSmallSketch(engine);

    // Files may grow to 1 KB only: the write of the new sketch fails after its first records.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays as it was, which lets the process raise
    // the soft one again without privileges.
    small.rlim_cur = 1024;
    // Writing past the limit raises SIGXFSZ, whose default action ends the process. With the
    // signal ignored, the write returns an error instead, which is the failure wanted here. Limit
    // and handler are put back before the first expectation, so that the test's own output is not
    // held to 1 KB.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool ok = engine.SaveSketch(target);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(ok);
    EXPECT_EQ(host.messages, std::vector<std::string>{kFileError});
    EXPECT_EQ(ReadAll(target), old);
    EXPECT_EQ(Entries(dir), std::vector<std::string>{"old.hdk"});

    // Without the limit the same save replaces the file.
    EXPECT_TRUE(engine.SaveSketch(target));
    EXPECT_EQ(RecordsOf(ReadAll(target)), JoinRecords(SmallSketchRecords()));
    EXPECT_EQ(Entries(dir), std::vector<std::string>{"old.hdk"});
}

TEST_F(SketchFileTest, SaveKeepsThePermissionsOfTheReplacedFile) {
    const fs::path target = dir / "shared.hdk";
    WriteAll(target, "old");
    // Write permission for the group is the telling bit: the common umask 022 takes it from new
    // files, so it survives only if the save carries the old file's permissions over.
    const auto perms = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                       fs::perms::others_read | fs::perms::group_write;
    fs::permissions(target, perms);
    ASSERT_TRUE(engine.SaveSketch(target));
    EXPECT_EQ(fs::status(target).permissions(), perms);
}

// ---- The file window's OK -------------------------------------------------------------

TEST_F(SketchFileTest, SaveNameRule) {
    BuildSmallSketch(engine);
    const std::string expected = WriteSketchText(engine.tables());
    // The name is cut at its first dot, and what is left must be one to eight ASCII letters or
    // digits: a.b.c gives a, while .hdk leaves nothing and is refused. The signs / : @ [ ` { are
    // the direct neighbours of the ranges 0-9, A-Z and a-z, so a comparison off by one at an end
    // of a range would let one of them through.
    const struct {
        const char* typed;
        const char* written;  // null: refused
    } cases[] = {
        {"test", "test.hdk"},
        {"test.dat", "test.hdk"},
        {"ABC12345", "ABC12345.hdk"},
        {"circle.txt", "circle.hdk"},
        {"a.b.c", "a.hdk"},
        {"Zz09.hdk", "Zz09.hdk"},
        {"12345678.", "12345678.hdk"},
        {"toolongname", nullptr},
        {"abc123456", nullptr},
        {"abc123456.hdk", nullptr},
        {"my file", nullptr},
        {"a-b", nullptr},
        {"", nullptr},
        {".hdk", nullptr},
        {"a/b", nullptr},
        {"a:", nullptr},
        {"a@", nullptr},
        {"a[", nullptr},
        {"a`", nullptr},
        {"a{", nullptr},
        {"t\xC3\xA9st", nullptr},
    };
    engine.MenuCommand("MenuSave");
    for (const auto& c : cases) {
        host.messages.clear();
        // The third argument is the file selected in the list, which a save must not use; a file
        // named ignored.hdk would show up in the listing below.
        const bool closes = engine.ButOk_Click(dir, c.typed, "ignored.hdk");
        if (c.written) {
            EXPECT_TRUE(closes) << c.typed;
            EXPECT_TRUE(host.messages.empty()) << c.typed;
            EXPECT_EQ(Entries(dir), std::vector<std::string>{c.written}) << c.typed;
            EXPECT_EQ(RecordsOf(ReadAll(dir / c.written)), expected) << c.typed;
        } else {
            EXPECT_FALSE(closes) << c.typed;
            EXPECT_EQ(host.messages, std::vector<std::string>{kBadName}) << c.typed;
            EXPECT_TRUE(Entries(dir).empty()) << c.typed;
        }
        // Empties the directory, so the next case's listing holds its own file or nothing.
        for (const auto& e : fs::directory_iterator(dir)) fs::remove(e.path());
    }
}

TEST_F(SketchFileTest, SaveOverAnExistingFileAndBesideASeparator) {
    BuildSmallSketch(engine);
    engine.MenuCommand("MenuSave");
    WriteAll(dir / "test.hdk", "old");
    // The directory comes with a separator at its end here and without one in the test above; both
    // must lead to the same file.
    EXPECT_TRUE(engine.ButOk_Click(dir.string() + "/", "test", ""));
    EXPECT_EQ(RecordsOf(ReadAll(dir / "test.hdk")), JoinRecords(SmallSketchRecords()));
    EXPECT_EQ(Entries(dir), std::vector<std::string>{"test.hdk"});

    host.messages.clear();
    // The name is valid but the directory is missing, so the message is the file error and not the
    // one about names, and the window stays open.
    EXPECT_FALSE(engine.ButOk_Click((dir / "missing").string(), "test", ""));
    EXPECT_EQ(host.messages, std::vector<std::string>{kFileError});
}

TEST_F(SketchFileTest, OpenLoadsTheSelectedFileAndRepaints) {
    BuildSmallSketch(engine);
    ASSERT_TRUE(engine.SaveSketch(dir / "test.hdk"));
    engine.MenuCommand("MenuNew");
    engine.MenuCommand("MenuOpen");

    EXPECT_FALSE(engine.ButOk_Click(dir, "", "")) << "no file selected names the directory";
    EXPECT_EQ(host.messages, std::vector<std::string>{kFileError});
    EXPECT_EQ(engine.tables().FirstPoint, kNone);

    host.messages.clear();
    // Forgets the drawing done so far, so that the calls checked below come from the load alone.
    surface.Reset();
    EXPECT_TRUE(engine.ButOk_Click(dir, "typed names do not count", "test.hdk"));
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(engine.tables().CountPoints(), 3);
    EXPECT_EQ(engine.tables().CountObjects(), 3);
    ASSERT_FALSE(surface.calls.empty());
    EXPECT_EQ(surface.calls.front().op, RecordingSurface::Op::Clear) << "a full repaint";
    EXPECT_EQ(surface.Of(RecordingSurface::Op::Circle).size(), 1u + 1u + 3u)
        << "boundary, the circle object and three points";
}

}  // namespace
}  // namespace horodisk::test
