// The construction section after record 402: its exact bytes, round trips of random
// constructions to the same values and the same bytes, the writer's bounds, and hostile
// sections, each refused whole with the one fault that names it.
#include "sketch/construction_file.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/number_text.h"
#include "sketch/log.h"
#include "sketch/section_text.h"
#include "sketch/tables.h"
#include "support/construction_fixture.h"

namespace horodisk::test {
namespace {

// Compares doubles by their bits, because == calls 0.0 and -0.0 equal and would miss a lost sign.
// memcpy is the defined way to read the bits; a pointer cast would break the aliasing rules.
std::uint64_t Bits(double v) {
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// The two lines bring the cases that quoting must handle: the degree sign is two bytes and becomes
// %C2%B0 in the section, the quotes become %22 and the percent sign %25, while the comma stays as
// it is.
const std::vector<std::string> kFixtureLog = {"Plot A      r=0.45, a=63\u00B0", "Say \"hi\", 100%"};

// The fixture's section, as the grammar spells it out.
const char kFixtureSection[] =
    "\"HORODISK-CONSTRUCTION\",1,13,3,2\r\n"
    "\"P\",1,\"FREE\",.1,.2\r\n"
    "\"P\",2,\"TYPED\",\"1.5\",\"30\"\r\n"
    "\"O\",1,\"SEGMENT\",1,2\r\n"
    "\"P\",3,\"MIDPOINT\",1,2\r\n"
    "\"O\",2,\"CIRCLE\",3,1\r\n"
    "\"P\",4,\"INTERSECTION\",1,2,1\r\n"
    "\"P\",5,\"FOOT\",3,1\r\n"
    "\"O\",3,\"PERPENDICULAR\",3,1\r\n"
    "\"P\",6,\"LENGTH-TO-POINT\",1,4,\"2\"\r\n"
    "\"P\",7,\"FREE\",-.3,.1\r\n"
    "\"O\",4,\"INFINITE-LINE\",6,7\r\n"
    "\"P\",8,\"PERPENDICULAR-POINT\",4,4,1\r\n"
    "\"O\",5,\"PERPENDICULAR\",4,4\r\n"
    "\"M\",1,\"DISTANCE\",1,2\r\n"
    "\"M\",2,\"ANGLE\",1,3,2\r\n"
    "\"M\",3,\"TRIANGLE\",1,2,6\r\n"
    "\"Plot A      r=0.45, a=63%C2%B0\"\r\n"
    "\"Say %22hi%22, 100%25\"\r\n";

TEST(ConstructionFile, WritesTheFixtureAsTheGrammarSpellsIt) {
    const std::string bytes = WriteConstructionSection(FixtureConstruction(), kFixtureLog);
    EXPECT_EQ(bytes, kFixtureSection);

    // Reading takes the sketch's tables as well as the bytes, since each recipe is checked against
    // the slots it names.
    const SectionRead r = ReadConstructionSection(bytes, FixtureTables());
    ASSERT_TRUE(r.section) << FaultName(r.fault);
    EXPECT_EQ(r.fault, SectionFault::None);
    EXPECT_TRUE(r.section->construction.SameAs(FixtureConstruction()));
    EXPECT_EQ(r.section->log, kFixtureLog);
}

// An absent section and a refused one both come back without a value, so a caller has to look at
// the fault to tell them apart.
TEST(ConstructionFile, NoSectionIsNoFault) {
    const SectionRead r = ReadConstructionSection("", FixtureTables());
    EXPECT_FALSE(r.section);
    EXPECT_EQ(r.fault, SectionFault::None);
}

TEST(ConstructionFile, AnEmptyConstructionStillHasItsHeader) {
    // The header's numbers are the version, then the counts of recipes, measurements and log
    // lines. The fixture has 13, 3 and 2; here all three counts are zero.
    const std::string bytes = WriteConstructionSection(Construction(), {});
    EXPECT_EQ(bytes, "\"HORODISK-CONSTRUCTION\",1,0,0,0\r\n");
    const SectionRead r = ReadConstructionSection(bytes, SketchTables());
    ASSERT_TRUE(r.section) << FaultName(r.fault);
    EXPECT_EQ(r.section->construction, Construction());
    EXPECT_TRUE(r.section->log.empty());
}

// ---- Random constructions --------------------------------------------------------------

struct Built {
    // The construction is valid only against these tables, so the two must travel together to the
    // reader.
    SketchTables tables;
    Construction construction;
    std::vector<std::string> log;
};

// Builds a random sketch with its construction by adding one point or object at a time, each
// recipe naming only slots that already exist. That rules out cycles by design. A seed repeats its
// sketch within one build, but the standard does not fix what the distributions return, so another
// standard library may give a different one.
class Maker {
  public:
    explicit Maker(std::uint64_t seed) : rng_(seed) {}

    // Both ends are included, so an index is drawn with size - 1 as the upper end. lo must not
    // exceed hi: an empty list would ask for Int(0, -1), which is undefined, hence the callers'
    // checks for emptiness.
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool Chance(double p) { return std::bernoulli_distribution(p)(rng_); }

    // Anywhere inside the disk, with all the digits a click can have; now and then -0.
    double Coordinate() {
        if (Chance(0.05)) return -0.0;
        // At the farthest corner, 0.7 * 0.7 + 0.7 * 0.7 = 0.98, still less than 1, so x and y can
        // be drawn apart without leaving the unit disk.
        return std::uniform_real_distribution<double>(-0.7, 0.7)(rng_);
    }

    // Any bytes, the ones the quoting has to take care of most often.
    std::string Bytes(int maxLength) {
        // A plain array and not a string literal, so the NUL is an entry like the others and no
        // terminator is added: sizeof gives 9 and the index runs from 0 to 8.
        static const char kTricky[] = {'"', '%', ',', '\r', '\n', '\0', '\xC2', '\xB0', ' '};
        std::string s(static_cast<std::size_t>(Int(0, maxLength)), ' ');
        for (char& ch : s)
            ch = Chance(0.3) ? kTricky[Int(0, sizeof kTricky - 1)] : static_cast<char>(Int(0, 255));
        return s;
    }

    // Works in three stages: the slots with their recipes, then some free points set again, then
    // the measurements and the log. The later stages need the list of points the first one fills.
    Built Make() {
        Built b;
        b.tables.Reset();
        // `lines` holds the objects that are not circles. Feet and perpendiculars take their
        // object from it, because a foot on a circle is refused with the fault Kind.
        std::vector<Slot> points, objects, lines;
        // At most 60 slots are used, well below the 200 a table holds, so a full table does not
        // cut the run short.
        const int steps = Int(1, 60);
        for (int step = 0; step < steps; ++step) {
            // An object needs two different points, so the first two steps make points whatever
            // the chance says.
            if (points.size() >= 2 && Chance(0.4))
                MakeObject(b, points, objects, lines);
            else
                MakePoint(b, points, objects, lines);
        }
        // A few free points placed again later: newer than what is built on them.
        for (int i = Int(0, 3); i > 0 && !points.empty(); --i) {
            const Slot s = points[static_cast<std::size_t>(Int(0, int(points.size()) - 1))];
            // A point may have no recipe at all, in which case Find gives null. Only free recipes
            // are replaced, and by free ones: they have no parents, so setting them again cannot
            // close a cycle, yet the order must still put them before what is built on them.
            const Recipe* r = b.construction.Find(Pt(s));
            if (r && r->kind == RecipeKind::Free)
                b.construction.Set(Pt(s), Recipe::Free(Coordinate(), Coordinate()));
        }
        for (int i = Int(0, 12); i > 0 && points.size() >= 3; --i) {
            // Three slots are drawn whichever kind follows, and a distance uses just the first
            // two. They must differ, and the loop's check for three points is what lets Distinct
            // find them.
            const auto three = Distinct(points, 3);
            switch (Int(0, 2)) {
                case 0:
                    b.construction.AddMeasurement(Recipe::Distance(three[0], three[1]));
                    break;
                case 1:
                    b.construction.AddMeasurement(Recipe::Angle(three[0], three[1], three[2]));
                    break;
                default:
                    b.construction.AddMeasurement(Recipe::Triangle(three[0], three[1], three[2]));
            }
        }
        // The bytes may include CR and LF, which have to come back inside one log line and not
        // split it into two.
        for (int i = Int(0, 30); i > 0; --i) b.log.push_back(Bytes(60));
        return b;
    }

  private:
    // Draws n different slots by taking each one out of a copy. `from` must hold at least n. From
    // {4, 7, 9}, drawing index 1 gives 7 and leaves {4, 9} for the next draw. The result keeps the
    // order of drawing, so parents occur in rising and falling order.
    std::vector<Slot> Distinct(const std::vector<Slot>& from, int n) {
        std::vector<Slot> pool = from, out;
        for (int i = 0; i < n; ++i) {
            const auto k = static_cast<std::size_t>(Int(0, int(pool.size()) - 1));
            out.push_back(pool[k]);
            pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(k));
        }
        return out;
    }
    Slot Any(const std::vector<Slot>& from) { return Distinct(from, 1)[0]; }

    // Lists a recipe of each kind whose parents exist by now, then picks one with equal chances.
    // With no points yet, just the free and the typed recipe are on the list.
    void MakePoint(Built& b, std::vector<Slot>& points, const std::vector<Slot>& objects,
                   const std::vector<Slot>& lines) {
        // The position in the table and the one in the recipe are drawn separately and need not
        // agree; Validate is still expected to find no fault.
        const Slot s = b.tables.AppendPoint(Coordinate(), Coordinate());
        if (s == kNone) return;
        // The typed texts are arbitrary bytes and not numbers: the section has to carry what was
        // typed, whatever it was.
        std::vector<Recipe> can = {Recipe::Free(Coordinate(), Coordinate()),
                                   Recipe::Typed(Bytes(12), Bytes(12))};
        if (points.size() >= 2) {
            const auto pq = Distinct(points, 2);
            can.push_back(Recipe::Midpoint(pq[0], pq[1]));
            can.push_back(Recipe::LengthTowardsPoint(pq[0], pq[1], Bytes(8)));
        }
        if (!points.empty())
            can.push_back(
                Recipe::LengthTowardsClick(Any(points), Coordinate(), Coordinate(), Bytes(8)));
        if (objects.size() >= 2) {
            const auto ab = Distinct(objects, 2);
            // An intersection is numbered 1 or 2; the refused sections below show that 3 is the
            // fault Value.
            can.push_back(Recipe::Intersection(ab[0], ab[1], Int(1, 2)));
        }
        if (!points.empty() && !lines.empty()) {
            can.push_back(Recipe::Foot(Any(points), Any(lines)));
            can.push_back(Recipe::PerpendicularPoint(Any(points), Any(lines), Int(1, 2)));
        }
        // Added only after the recipes were listed, so that no recipe can name its own slot as a
        // parent.
        points.push_back(s);
        if (Chance(0.1)) return;  // a fixed point, as an older file has
        b.construction.Set(Pt(s), can[static_cast<std::size_t>(Int(0, int(can.size()) - 1))]);
    }

    // The caller must have two points at hand, since the first draw takes two different ones.
    void MakeObject(Built& b, const std::vector<Slot>& points, std::vector<Slot>& objects,
                    std::vector<Slot>& lines) {
        const auto pq = Distinct(points, 2);
        const int kind = Int(0, 2);
        const ObjectKind k = kind == 0   ? ObjectKind::Segment
                             : kind == 1 ? ObjectKind::InfiniteLine
                                         : ObjectKind::Circle;
        // Read before saving, because the slot that is free now is the one the new object is
        // recorded under; afterwards it may have moved on.
        const Slot s = b.tables.FreeObject;
        // The geometry is the same for every object, whatever its points are, as the round trip
        // concerns the recipes. When saving fails, the lists stay as they were and name no slot
        // that was not filled.
        if (!b.tables.SaveObject({pq[0], pq[1], 0.5, 0.25, 0.75, 0, 1, 1, k})) return;
        objects.push_back(s);
        std::vector<Recipe> can;
        // The recipes name the ends in the order the table has them. A segment recorded as 1,2
        // with the recipe 2,1 is refused as Mismatch.
        if (k == ObjectKind::Segment) {
            can = {Recipe::Segment(pq[0], pq[1]), Recipe::LengthSegment(pq[0], pq[1], Bytes(8))};
        } else if (k == ObjectKind::InfiniteLine) {
            can = {Recipe::InfiniteLine(pq[0], pq[1])};
        } else {
            can = {Recipe::Circle(pq[0], pq[1])};
        }
        // A perpendicular segment names its own first end, while an infinite line may name any
        // point. `lines` does not yet hold the new object, so it cannot be made perpendicular to
        // itself.
        if (k != ObjectKind::Circle && !lines.empty())
            can.push_back(
                Recipe::Perpendicular(k == ObjectKind::Segment ? pq[0] : Any(points), Any(lines)));
        if (k != ObjectKind::Circle) lines.push_back(s);
        // The object is already on the lists, so later recipes may be built on one that has no
        // recipe of its own.
        if (Chance(0.1)) return;
        b.construction.Set(Ob(s), can[static_cast<std::size_t>(Int(0, int(can.size()) - 1))]);
    }

    // Every draw comes from this one generator, so adding or removing a single draw changes all
    // that follows it for each seed.
    std::mt19937_64 rng_;
};

TEST(ConstructionFile, RandomConstructionsComeBackAsTheyWereToTheBitAndByte) {
    // Counts the recipes by kind over all seeds, to show at the end that the generator still
    // reaches every kind. Without it a kind could drop out and the round trips would go on
    // passing.
    std::array<int, kRecipeKinds> seen{};
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(seed);
        Maker maker(seed);
        const Built b = maker.Make();
        // Checked before writing, so that a fault of the generator is not taken for one of the
        // writer or the reader.
        ASSERT_EQ(b.construction.Validate(b.tables), ConstructionFault::None);
        for (SlotRef at : b.construction.Order()) ++seen[int(b.construction.Find(at)->kind)];
        for (const Recipe& m : b.construction.Measurements()) ++seen[int(m.kind)];

        const std::string bytes = WriteConstructionSection(b.construction, b.log);
        const SectionRead r = ReadConstructionSection(bytes, b.tables);
        ASSERT_TRUE(r.section) << FaultName(r.fault);
        const Construction& back = r.section->construction;
        EXPECT_TRUE(back.SameAs(b.construction));
        for (SlotRef at : b.construction.Order()) {
            // Stops here when a recipe did not come back, since the next lines use the pointer.
            // They compare bits on top of SameAs so that the sign of a zero counts too.
            ASSERT_NE(back.Find(at), nullptr);
            EXPECT_EQ(Bits(back.Find(at)->x), Bits(b.construction.Find(at)->x));
            EXPECT_EQ(Bits(back.Find(at)->y), Bits(b.construction.Find(at)->y));
        }
        EXPECT_EQ(r.section->log, b.log);
        // Writing what was read must give the same bytes, so opening and saving a sketch leaves
        // its section unchanged.
        EXPECT_EQ(WriteConstructionSection(back, r.section->log), bytes);
    }
    for (int k = 0; k < kRecipeKinds; ++k)
        EXPECT_GT(seen[k], 10) << ShapeOf(RecipeKind(k)).name << " seldom made";
}

// ---- The writer's bounds ---------------------------------------------------------------

TEST(ConstructionFile, KeepsTheNewestLogLinesThatFit) {
    struct Case {
        const char* name;
        std::size_t lines;
        std::string line;
        std::size_t kept;  // 0: as many as fit in the section's bytes
    };
    // The cases reach three separate bounds: the number of lines, the length of one line, and the
    // size of the whole section. In the last, the filler bytes each take three characters once
    // escaped, which fills the section with far fewer lines than the first bound allows.
    const Case cases[] = {
        {"one line more than the maximum", kMaxLogLines + 1, "Plot A", kMaxLogLines},
        {"lines longer than the maximum are cut", 3, std::string(kMaxLogLineBytes + 500, 'x'), 3},
        {"lines that would outgrow the section", 2000,
         std::string(kMaxLogLineBytes / 2, '\xC2') + std::string(kMaxLogLineBytes / 2, '\xB0'), 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::vector<std::string> log;
        // The number in front tells the lines apart; with equal lines, dropping the newest instead
        // of the oldest would not show.
        for (std::size_t i = 0; i < k.lines; ++i)
            log.push_back(std::to_string(i) + k.line);  // each line its own
        const std::string bytes = WriteConstructionSection(FixtureConstruction(), log);
        EXPECT_LE(bytes.size(), kMaxSectionBytes);

        const SectionRead r = ReadConstructionSection(bytes, FixtureTables());
        ASSERT_TRUE(r.section) << FaultName(r.fault);
        // The kept lines are matched from the end of the log. With one line over the maximum the
        // offset is 1, so back[0] is log[1] and just the oldest line is gone.
        const std::vector<std::string>& back = r.section->log;
        if (k.kept != 0) {
            EXPECT_EQ(back.size(), k.kept);
        } else {
            // Both sides are needed: a writer that dropped the whole log would also keep within
            // the size, and one that kept it all would show that the case is too small to reach
            // the bound.
            EXPECT_GT(back.size(), 0u);
            EXPECT_LT(back.size(), k.lines);
            // Nearly full: one more line would not have fitted.
            EXPECT_GT(bytes.size() + 3 * kMaxLogLineBytes + 64, kMaxSectionBytes);
        }
        // The newest lines, in their order, each cut to the maximum.
        for (std::size_t i = 0; i < back.size(); ++i)
            EXPECT_EQ(back[i], log[log.size() - back.size() + i].substr(0, kMaxLogLineBytes)) << i;
    }
}

TEST(ConstructionFile, TheLogTextSplitsIntoLinesAndBack) {
    ConstructionLog log;
    log.Line("Plot A      r=0.45, a=63\u00B0");
    // An empty line in the middle has to survive the split, as a line with no text and not as
    // nothing.
    log.Line("");
    log.Line("lines AB & CD");
    EXPECT_EQ(LogLines(log.Text()),
              (std::vector<std::string>{"Plot A      r=0.45, a=63\u00B0", "", "lines AB & CD"}));
    EXPECT_EQ(LogText(LogLines(log.Text())), log.Text());
    // No text means no lines, not one empty line.
    EXPECT_TRUE(LogLines("").empty());
    // A last line without its line end still counts, and LogText gives it one. Text therefore
    // comes back unchanged only when it ends with a line end.
    EXPECT_EQ(LogText(LogLines("cut")), "cut\r\n");
}

// ---- Field texts -----------------------------------------------------------------------

TEST(ConstructionFile, FloatsReadBackToTheBitInTheRecordsNumberForm) {
    // Where 15 digits are enough, the text is the records' own.
    for (double v :
         {0.5, -0.25, 99.0, 1.5e-7, 2e16, 0.1, -0.3, 1e15, 123456789012345.0, 1e-5, 1e-4, 0.0})
        EXPECT_EQ(ExactFloatText(v), FileFloat(v)) << v;
    // At 15 or 16 digits this sum reads .3, which is a different double, so all 17 are needed.
    EXPECT_EQ(ExactFloatText(0.1 + 0.2), ".30000000000000004");
    EXPECT_EQ(ExactFloatText(-0.0), "-0");

    std::mt19937_64 rng(7);
    for (int i = 0; i < 20000; ++i) {
        // Random bits spread over all exponents, where a uniform draw would hardly touch the small
        // ones. They also give infinities and NaNs, which are skipped.
        std::uint64_t bits = rng();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        if (!std::isfinite(v)) continue;
        // Scales the value into 0.5 up to 1 without changing its digits. For 6, ilogb is 2, and 6
        // / 8 = 0.75.
        if (i % 2) v = std::ldexp(v, -std::ilogb(v) - 1);  // most clicks lie within 1
        const std::string text = ExactFloatText(v);
        const auto back = ParseExactFloat(text);
        ASSERT_TRUE(back) << text;
        EXPECT_EQ(Bits(*back), Bits(v)) << text;
        // When the records' own text already reads back to the same bits, the exact text must be
        // that very text; more digits are allowed only where it falls short.
        const auto file = ParseFileFloat(FileFloat(v));
        if (file && Bits(*file) == Bits(v)) {
            EXPECT_EQ(text, FileFloat(v));
        }
    }
}

// The fewest of 15, 16 or 17 digits that read back, found by trying each in turn: what the
// number form is, however the writer finds it.
std::string FewestDigitsThatReadBack(double v) {
    // Both zeros equal 0, so only signbit can tell which text is due.
    if (v == 0) return std::signbit(v) ? "-0" : "0";
    for (int n = 15; n < 17; ++n) {
        const std::string text = FileDigitsText(v, n);
        const auto back = ParseFileFloat(text);
        if (back && Bits(*back) == Bits(v)) return text;
    }
    // Needs no trial: 17 significant digits are enough to identify any double.
    return FileDigitsText(v, 17);
}

TEST(ConstructionFile, FloatTextsAreTheFewestOf15To17DigitsThatReadBack) {
    // Chosen for being hard to round: the ends of the range, the neighbours of 1 and 0.5, and
    // whole numbers no double holds. 9007199254740993 is 2^53 + 1 and becomes ...992 as soon as it
    // is compiled.
    std::vector<double> values = {0.1 + 0.2,
                                  1.0 / 3,
                                  2.0 / 3,
                                  0.7615941559557649,
                                  -0.659559886405426,
                                  std::numeric_limits<double>::min(),
                                  std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::denorm_min(),
                                  std::nextafter(1.0, 2.0),
                                  std::nextafter(1.0, 0.0),
                                  std::nextafter(0.5, 0.0),
                                  9007199254740993.0,
                                  72057594037927945.0,
                                  1e23,
                                  5e-324,
                                  2.2250738585072009e-308};
    // Begins at the smallest double there is, 2^-1074. In the normal range doubles lie twice as
    // close together just below a power of two as just above it, which can change how many digits
    // are needed.
    for (int e = -1074; e <= 1023; e += 7) {
        values.push_back(std::ldexp(1.0, e));  // powers of two and their neighbours
        values.push_back(std::nextafter(std::ldexp(1.0, e), 0.0));
        values.push_back(std::nextafter(std::ldexp(1.0, e), 10.0));
    }
    // Rounding can carry into a new digit here. The double just below 1000 is about
    // 999.99999999999989; 15 digits turn it into 1000, another double, so it takes 16.
    for (int e = -20; e <= 20; ++e) {  // the neighbours of powers of ten
        const double p = std::pow(10.0, e);
        for (double v : {p, std::nextafter(p, 0.0), std::nextafter(p, 100.0)}) values.push_back(v);
    }
    std::mt19937_64 rng(11);
    for (int i = 0; i < 50000; ++i) {
        std::uint64_t bits = rng();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        if (!std::isfinite(v)) continue;
        if (i % 2) v = std::ldexp(v, -std::ilogb(v) - 1);
        // The values just scaled to 0.5 and above end near 2^-1031, where fewer bits are left.
        // Others may shrink to zero, which is why the loop below has to cope with zeros of either
        // sign.
        if (i % 5 == 0) v = std::ldexp(v, -1030);  // below the normal range
        values.push_back(v);
    }
    for (const double v : values) {
        const std::string want = FewestDigitsThatReadBack(v);
        ASSERT_EQ(ExactFloatText(v), want) << v;
        ASSERT_EQ(ExactFloatText(-v), FewestDigitsThatReadBack(-v)) << v;
        const auto back = ParseExactFloat(want);
        ASSERT_TRUE(back && Bits(*back) == Bits(v)) << want;
        // Another spelling of the same value, with more digits, is no number of the section.
        if (v == 0) continue;
        // One value has one text, so that equal constructions give equal bytes. A value that needs
        // all 17 digits gives the same text again and has no longer spelling to try.
        const std::string longer = FileDigitsText(v, 17);
        if (longer != want) {
            ASSERT_FALSE(ParseExactFloat(longer)) << longer;
        }
    }
}

// Most of these would pass a common number parser. Each is refused for its spelling alone: a zero
// before the point or after the last digit, a small e, a plus sign, a blank, or a form in hex.
TEST(ConstructionFile, OnlyTheWritersTextsAreNumbers) {
    for (const char* text : {"0.5", ".50", "5E-01", "1.5e-07", "+.5", "1.5E-7", "",
                             "1000000000000000", "nan", "inf", " .5", ".5 ", "0x1p-1", "-", "."})
        EXPECT_FALSE(ParseExactFloat(text)) << text;
    // EXPECT_EQ on the doubles would accept either zero for the other, so the bits are compared.
    EXPECT_EQ(Bits(*ParseExactFloat("-0")), Bits(-0.0));
    EXPECT_EQ(Bits(*ParseExactFloat("0")), Bits(0.0));
}

TEST(ConstructionFile, StringsRoundTripEveryByteAndNoOtherSpelling) {
    std::string all;
    for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
    const std::string quoted = QuoteText(all);
    ASSERT_EQ(quoted.front(), '"');
    ASSERT_EQ(quoted.back(), '"');
    // UnquoteText takes the text between the quotes, without them.
    const std::string inside = quoted.substr(1, quoted.size() - 2);
    EXPECT_EQ(inside.find('"'), std::string::npos);
    // Where char is signed, bytes from 0x80 up are negative and fail the first comparison; where
    // it is unsigned they fail the second.
    for (char ch : inside) EXPECT_TRUE(ch >= 0x20 && ch <= 0x7E) << int(ch);
    // The limit counts the bytes the text stands for, not its characters: the escaped text is
    // longer than 256 and still fits.
    EXPECT_EQ(UnquoteText(inside, 256), all);
    EXPECT_FALSE(UnquoteText(inside, 255)) << "longer than allowed";

    // The comma is left alone, so whoever splits a record into fields must not cut at a comma
    // inside quotes.
    EXPECT_EQ(QuoteText("a\"b%c,\r\n"), "\"a%22b%25c,%0D%0A\"");
    // Beside broken escapes, these include needless ones (%41 is A), small hex letters, and bytes
    // that had to be escaped. With one spelling per byte, a string that was read is written again
    // with the same bytes.
    for (const char* bad : {"%4", "%", "%zz", "%41", "%c2", "%2c", "\x01", "\x7F", "\xC2", "\""})
        EXPECT_FALSE(UnquoteText(bad, 100)) << bad;
}

TEST(ConstructionFile, AStringMayStandForAtMostItsLimitOfBytes) {
    struct Case {
        const char* inside;
        std::size_t limit;
        const char* bytes;  // nullptr: refused
    };
    // ab%25 has five characters but stands for three bytes, so it fits a limit of 3 and not of 2.
    // The escape is tried at either end, to catch a limit that is checked for plain characters
    // only. The last two cases have room to spare and fail by their escape.
    const Case cases[] = {
        {"abc", 3, "abc"},   {"abc", 2, nullptr},   {"ab%25", 3, "ab%"},  {"ab%25", 2, nullptr},
        {"%25ab", 3, "%ab"}, {"%25ab", 2, nullptr}, {"%25%25", 2, "%%"},  {"%25%25", 1, nullptr},
        {"", 0, ""},         {"a", 0, nullptr},     {"a%zz", 5, nullptr}, {"abc%", 9, nullptr},
    };
    for (const Case& c : cases) {
        const auto got = UnquoteText(c.inside, c.limit);
        if (c.bytes) {
            // Wrapped in an optional string so that the texts are compared, and so that a refusal
            // differs from an empty result.
            EXPECT_EQ(got, std::optional<std::string>(c.bytes)) << c.inside << " " << c.limit;
        } else {
            EXPECT_FALSE(got) << c.inside << " " << c.limit;
        }
        // Into a string that held another text: only the new bytes, within the same limit.
        std::string kept = "an older line";
        EXPECT_EQ(UnquoteTextInto(c.inside, c.limit, kept), c.bytes != nullptr)
            << c.inside << " " << c.limit;
        // After a refusal the string's content is left open here, so a caller should not count on
        // it.
        if (c.bytes) {
            EXPECT_EQ(kept, c.bytes) << c.inside << " " << c.limit;
        }
    }
}

// ---- Hostile sections ------------------------------------------------------------------

using Records = std::vector<std::string>;

// Takes complete records only: a tail without its line end is dropped. The fixture gives 19
// records: the header at 0, recipes at 1 to 13, measurements at 14 to 16 and log lines at 17 and
// 18.
Records Split(const std::string& text) {
    Records out;
    std::size_t pos = 0;
    for (std::size_t end; (end = text.find("\r\n", pos)) != std::string::npos; pos = end + 2)
        out.push_back(text.substr(pos, end - pos));
    return out;
}
std::string Join(const Records& records) {
    std::string out;
    for (const std::string& r : records) out += r + "\r\n";
    return out;
}

// The fixture's section with record `i` (0 is the header) replaced.
std::string With(std::size_t i, const std::string& record) {
    Records r = Split(kFixtureSection);
    // at() throws for a record number beyond the end, so a wrong index fails the test. The header
    // keeps its counts, and one record still stands for one, so only the replaced record is at
    // issue.
    r.at(i) = record;
    return Join(r);
}

TEST(ConstructionFile, EveryCutIsRefusedAsTruncated) {
    const std::string good = kFixtureSection;
    const SketchTables t = FixtureTables();
    // Begins at 1 because no bytes at all is no section and no fault. A cut right after a record
    // is caught as well, as the header has announced more records than follow.
    for (std::size_t n = 1; n < good.size(); ++n) {
        const SectionRead r = ReadConstructionSection(std::string_view(good).substr(0, n), t);
        EXPECT_FALSE(r.section) << n;
        EXPECT_EQ(FaultName(r.fault), FaultName(SectionFault::Truncated)) << n;
    }
}

TEST(ConstructionFile, HostileSectionsAreRefusedWithTheirFault) {
    const std::string good = kFixtureSection;
    const std::string header = "\"HORODISK-CONSTRUCTION\",";
    struct Case {
        const char* name;
        std::string text;
        SectionFault fault;
    };
    // Each fault depends on what is checked first. A later version is reported even when its
    // header has more fields. 4294967297 is 2^32 + 1 and would pass for 1 if cut to 32 bits. A
    // fourth measurement announced is Syntax, because a log line stands in its place, while a
    // third log line announced is Truncated, because the text has ended.
    const Case cases[] = {
        {"version 0", With(0, header + "0,13,3,2"), SectionFault::UnknownVersion},
        {"a negative version", With(0, header + "-1,13,3,2"), SectionFault::UnknownVersion},
        {"version 3", With(0, header + "3,13,3,2"), SectionFault::LaterVersion},
        {"a later version with a longer header", With(0, header + "7,13,3,2,99,\"x\""),
         SectionFault::LaterVersion},
        {"a version beyond every integer",
         With(0, header + "123456789012345678901234567890,13,3,2"), SectionFault::LaterVersion},
        {"a version that is no number", With(0, header + "one,13,3,2"), SectionFault::Syntax},
        {"a header without counts", With(0, header + "1"), SectionFault::Syntax},
        {"more recipes than two tables hold", With(0, header + "1,401,3,2"), SectionFault::Count},
        {"a huge recipe count", With(0, header + "1,4294967297,3,2"), SectionFault::Count},
        {"a negative recipe count", With(0, header + "1,-1,3,2"), SectionFault::Count},
        {"a negative measurement count", With(0, header + "1,13,-3,2"), SectionFault::Count},
        {"more measurements than kept", With(0, header + "1,13,10001,2"), SectionFault::Count},
        {"more log lines than kept", With(0, header + "1,13,3,100001"), SectionFault::Count},
        {"a count with a leading zero", With(0, header + "1,013,3,2"), SectionFault::Count},
        {"more log lines announced than present", With(0, header + "1,13,3,3"),
         SectionFault::Truncated},
        {"more measurements announced than present", With(0, header + "1,13,4,2"),
         SectionFault::Syntax},
        {"fewer log lines announced than present", With(0, header + "1,13,3,1"),
         SectionFault::Trailing},
        {"a record after the section", good + "\"more\"\r\n", SectionFault::Trailing},
        {"slot 201", With(10, "\"P\",201,\"FREE\",-.3,.1"), SectionFault::SlotRange},
        {"slot 0", With(10, "\"P\",0,\"FREE\",-.3,.1"), SectionFault::SlotRange},
        {"a slot beyond 16 bits", With(10, "\"P\",40000,\"FREE\",-.3,.1"), SectionFault::SlotRange},
        {"a parent in slot 201", With(4, "\"P\",3,\"MIDPOINT\",1,201"), SectionFault::SlotRange},
        {"a parent in slot -1", With(4, "\"P\",3,\"MIDPOINT\",1,-1"), SectionFault::SlotRange},
        {"a parent in slot 999", With(4, "\"P\",3,\"MIDPOINT\",1,999"), SectionFault::SlotRange},
        {"a slot with a leading zero", With(10, "\"P\",07,\"FREE\",-.3,.1"), SectionFault::Syntax},
        {"a parent with a letter after its digit", With(4, "\"P\",3,\"MIDPOINT\",1,2x"),
         SectionFault::Syntax},
        {"a quoted slot", With(10, "\"P\",\"7\",\"FREE\",-.3,.1"), SectionFault::Syntax},
        {"a midpoint of a free slot", With(4, "\"P\",3,\"MIDPOINT\",1,9"), SectionFault::Reference},
        {"an intersection of a missing object", With(6, "\"P\",4,\"INTERSECTION\",1,6,1"),
         SectionFault::Reference},
        {"a recipe for an empty slot", With(10, "\"P\",9,\"FREE\",-.3,.1"),
         SectionFault::EmptySlot},
        {"a two-slot cycle", With(1, "\"P\",1,\"MIDPOINT\",3,2"), SectionFault::Cycle},
        {"a recipe before its parent's",
         [] {
             // Here no recipe depends on itself, so the fault is Order. In the two-slot cycle
             // above, point 1 is built on 3 and 3 on 1, and that is reported as Cycle although a
             // parent also comes later there.
             Records r = Split(kFixtureSection);
             std::swap(r[1], r[3]);  // the segment AB before A
             return Join(r);
         }(),
         SectionFault::Order},
        {"two recipes for one slot", With(10, "\"P\",1,\"FREE\",-.3,.1"), SectionFault::Duplicate},
        {"a midpoint recorded for an object", With(3, "\"O\",1,\"MIDPOINT\",1,2"),
         SectionFault::WrongSlot},
        {"a measurement recorded for a point", With(10, "\"P\",7,\"DISTANCE\",1,2"),
         SectionFault::WrongSlot},
        {"a foot on a circle", With(7, "\"P\",5,\"FOOT\",3,2"), SectionFault::Kind},
        {"a segment named backwards", With(3, "\"O\",1,\"SEGMENT\",2,1"), SectionFault::Mismatch},
        {"a third intersection point", With(6, "\"P\",4,\"INTERSECTION\",1,2,3"),
         SectionFault::Value},
        {"a free point outside the disk", With(10, "\"P\",7,\"FREE\",-.9,.9"), SectionFault::Value},
        {"an unknown recipe kind", With(10, "\"P\",7,\"SPIRAL\",-.3,.1"), SectionFault::Syntax},
        {"an unknown slot mark", With(10, "\"X\",7,\"FREE\",-.3,.1"), SectionFault::Syntax},
        {"a measurement numbered out of turn", With(15, "\"M\",3,\"ANGLE\",1,3,2"),
         SectionFault::Syntax},
        {"a field missing", With(4, "\"P\",3,\"MIDPOINT\",1"), SectionFault::Syntax},
        {"a field too many", With(4, "\"P\",3,\"MIDPOINT\",1,2,3"), SectionFault::Syntax},
        {"a blank after a comma", With(4, "\"P\",3,\"MIDPOINT\",1, 2"), SectionFault::Syntax},
        {"a number with its leading zero", With(10, "\"P\",7,\"FREE\",-0.3,.1"),
         SectionFault::Syntax},
        {"a number with more digits than it needs", With(10, "\"P\",7,\"FREE\",-.30,.1"),
         SectionFault::Syntax},
        {"nan", With(10, "\"P\",7,\"FREE\",nan,.1"), SectionFault::Syntax},
        {"a slot with a plus sign", With(10, "\"P\",+7,\"FREE\",-.3,.1"), SectionFault::Syntax},
        {"a quoted number", With(10, "\"P\",7,\"FREE\",\"-.3\",.1"), SectionFault::Syntax},
        {"a string without its closing quote", With(17, "\"Plot A"), SectionFault::Syntax},
        {"a small-letter escape", With(17, "\"a=63%c2%b0\""), SectionFault::Text},
        {"an escaped plain letter", With(17, "\"%41\""), SectionFault::Text},
        {"a raw byte above ASCII", With(17, "\"a=63\xC2\xB0\""), SectionFault::Text},
        {"a NUL inside a string", With(17, std::string("\"Plot\0A\"", 8)), SectionFault::Text},
        {"a NUL inside a number", With(10, std::string("\"P\",7,\"FREE\",-.\0003,.1", 20)),
         SectionFault::Syntax},
        {"a log line over its maximum",
         With(17, "\"" + std::string(kMaxLogLineBytes + 1, 'x') + "\""), SectionFault::Text},
        {"a typed text over its maximum",
         With(2, "\"P\",2,\"TYPED\",\"" + std::string(Construction::kMaxTextBytes + 1, '1') +
                     "\",\"30\""),
         SectionFault::Text},
        {"a line end inside a record", With(4, "\"P\",3,\"MIDPOINT\",1\n,2"), SectionFault::Syntax},
        {"line feeds for line ends",
         [&] {
             std::string s = good;
             // Removes just the CR of each pair, so every line feed stays and the records are
             // otherwise the fixture's.
             for (std::size_t i; (i = s.find("\r\n")) != std::string::npos;) s.erase(i, 1);
             return s;
         }(),
         SectionFault::Syntax},
        {"a NUL before the section", std::string(1, '\0') + good, SectionFault::NotASection},
        {"the name unquoted", good.substr(1), SectionFault::NotASection},
        {"another program's notes", "notes\r\n", SectionFault::NotASection},
        {"garbage bytes", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
         SectionFault::NotASection},
        {"more than a section may take", good + std::string(kMaxSectionBytes, 'x'),
         SectionFault::TooLarge},
    };
    const SketchTables t = FixtureTables();
    // Shows that the unchanged text is accepted with these tables, so each refusal below comes
    // from the one change its case makes.
    ASSERT_TRUE(ReadConstructionSection(good, t).section) << "the fixture itself reads";
    for (const Case& k : cases) {
        const SectionRead r = ReadConstructionSection(k.text, t);
        EXPECT_FALSE(r.section) << k.name;
        // The names are compared, not the values, so that a failure prints readable faults.
        EXPECT_EQ(FaultName(r.fault), FaultName(k.fault)) << k.name;
    }
}

TEST(ConstructionFile, ARecipeThatFitsOtherTablesIsRefusedWithThese) {
    // The same bytes, checked against the tables they came with: a deleted G has no recipe.
    SketchTables t = FixtureTables();
    // The line goes first, as it is built on the point removed next.
    t.RemoveObject(LineFG);
    t.RemovePoint(G);
    const SectionRead r = ReadConstructionSection(kFixtureSection, t);
    EXPECT_FALSE(r.section);
    // Bytes that are well formed are not enough: a section copied to another sketch, or kept after
    // a deletion, is refused as a whole and not read in part.
    EXPECT_EQ(FaultName(r.fault), FaultName(SectionFault::EmptySlot));
}

}  // namespace
}  // namespace horodisk::test
