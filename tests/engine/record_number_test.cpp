#include "sketch/record_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/number_text.h"
#include "sketch/sketch_file.h"
#include "sketch/tables.h"

namespace horodisk {
namespace {

std::uint64_t Bits(double v) {
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// The record reader takes a field exactly when ParseFileFloat does, to the same bits, and
// says a value reads back only when a save and a read give its bits again.
void ExpectAsTheGeneralReader(const std::string& text) {
    const auto got = ReadRecordNumber(text);
    const auto want = ParseFileFloat(text);
    ASSERT_EQ(got.has_value(), want.has_value()) << text;
    if (!got) return;
    ASSERT_EQ(Bits(got->value), Bits(*want)) << text;
    if (got->readsBack) {
        const auto again = ParseFileFloat(FileFloat(got->value));
        ASSERT_TRUE(again && Bits(*again) == Bits(got->value)) << text;
    }
}

TEST(RecordNumbers, SpellingsAsTheGeneralReaderTakesThem) {
    struct Case {
        const char* name;
        const char* text;
    };
    const Case cases[] = {
        {"a fraction", ".5"},
        {"with its leading zero", "0.5"},
        {"negative", "-.25"},
        {"an integer", "99"},
        {"leading zeros", "007"},
        {"zero", "0"},
        {"minus zero", "-0"},
        {"zeros after the point", "-.000"},
        {"fifteen digits", ".123456789012345"},
        {"sixteen digits", ".1234567890123456"},
        {"fifteen digits and a zero", ".1234567890123450"},
        {"small, written with its exponent", "1.5E-07"},
        {"large, written with its exponent", "2E+16"},
        {"an exponent of three digits", "1E-100"},
        {"beyond 10^22", "1.5E-23"},
        {"subnormal", "4.94065645841247E-324"},
        {"too large", "1E+400"},
        {"a small e", "1.5e-07"},
        {"an exponent without its sign", "1.5E07"},
        {"an exponent of one digit", "1.5E-7"},
        {"a plus sign", "+.5"},
        {"a point and nothing after", "5."},
        {"a point alone", "."},
        {"a sign alone", "-"},
        {"an exponent alone", "E+05"},
        {"two points", "1.2.3"},
        {"a letter", "1x"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectAsTheGeneralReader(c.text);
    }
    // What a save writes reads back as it is; -0 and subnormal values do not.
    EXPECT_TRUE(ReadRecordNumber(".123456789012345")->readsBack);
    EXPECT_TRUE(ReadRecordNumber("1.5E-07")->readsBack);
    EXPECT_FALSE(ReadRecordNumber("-0")->readsBack);
    EXPECT_FALSE(ReadRecordNumber("4.94065645841247E-324")->readsBack);
    EXPECT_FALSE(ReadRecordNumber(".1234567890123456")->readsBack);
}

// Random values with the texts a save writes and others of 1 to 17 digits: the same values
// as the general reader, and every text a save writes of a normal value reads back.
TEST(RecordNumbers, RandomValuesAsTheGeneralReaderTakesThem) {
    std::mt19937_64 rng(402);
    for (int i = 0; i < 20000; ++i) {
        double v;
        const std::uint64_t bits = rng();
        std::memcpy(&v, &bits, sizeof v);
        if (i % 2 == 0) {
            int exponent = 0;
            v = std::ldexp(std::frexp(v, &exponent), static_cast<int>(rng() % 100) - 60);
        }
        if (!std::isfinite(v)) continue;
        const std::string saved = FileFloat(v);
        ExpectAsTheGeneralReader(saved);
        const auto read = ReadRecordNumber(saved);
        ASSERT_TRUE(read) << saved;
        if (std::fpclassify(read->value) == FP_NORMAL) {
            ASSERT_TRUE(read->readsBack) << saved;
        }
        if (v != 0) {
            const int n = 1 + static_cast<int>(rng() % 17);
            const std::string digits = FileDigitsText(v, n);
            ExpectAsTheGeneralReader(digits);
            if (digits[0] == '.') ExpectAsTheGeneralReader("0" + digits);
        }
    }
}

// In a file, a number is read where it stands only when its field ends there: blanks, other
// characters, quotes or a byte beyond ASCII among eight digits leave it to
// the general reader, so the file reads as that reader takes the field.
TEST(RecordNumbers, FieldsInAFileAsTheGeneralReaderTakesThem) {
    SketchTables tables;
    tables.Reset();
    const Slot p = tables.AppendPoint(0.25, 0.5);
    ASSERT_NE(p, kNone);
    const std::string text = WriteSketchText(tables);
    const std::string written = FileFloat(0.25) + "," + FileFloat(0.5) + ",";
    const std::size_t at = text.find(written);
    ASSERT_NE(at, std::string::npos);
    struct Case {
        const char* name;
        std::string field;  // in place of the first point's x
        std::string value;  // the field as the general reader sees it: blanks trimmed
    };
    const Case cases[] = {
        {"as written", ".25", ".25"},
        {"blanks before", "  .25", ".25"},
        {"blanks after", ".25 \t", ".25"},
        {"a leading zero", "0.25", "0.25"},
        {"a small e", ".25e0", ".25e0"},
        {"a plus sign", "+.25", "+.25"},
        {"eight digits and more", ".2500000000000", ".2500000000000"},
        {"a letter after", ".25x", ".25x"},
        {"a second number", ".25 7", ".25 7"},
        {"a quote after", ".25\"\"", ".25\"\""},
        {"a byte beyond ASCII among digits",
         ".2500\xB0"
         "0000",
         ".2500\xB0"
         "0000"},
        {"three exponent digits and one more", "2.5E-0011", "2.5E-0011"},
        {"outside the disk", "1.5", "1.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string changed = text;
        changed.replace(at, FileFloat(0.25).size(), c.field);
        const auto read = ReadSketchText(changed);
        const auto want = ParseFileFloat(c.value);
        const bool inside = want && *want * *want + 0.25 < 1;
        ASSERT_EQ(read.has_value(), inside) << c.field;
        if (read) {
            EXPECT_EQ(Bits(read->PointX[p]), Bits(*want)) << c.field;
        }
    }
    // The same for an integer field: the first record's head of the point list, 1.
    ASSERT_EQ(text.substr(0, 2), "1,");
    const Case heads[] = {
        {"as written", "1", "1"},          {"blanks around", " 1\t", "1"},
        {"leading zeros", "0001", "0001"}, {"five digits", "00001", "00001"},
        {"a plus sign", "+1", "+1"},       {"a letter after", "1x", "1x"},
        {"quoted", "\"1\"", "\"1\""},      {"beyond 16 bits", "65537", "65537"},
    };
    for (const Case& c : heads) {
        SCOPED_TRACE(c.name);
        const auto want = ParseFileInt(c.value);
        const auto read = ReadSketchText(c.field + text.substr(1));
        EXPECT_EQ(read.has_value(), want == std::optional<std::int16_t>(1)) << c.field;
    }
}

}  // namespace
}  // namespace horodisk
