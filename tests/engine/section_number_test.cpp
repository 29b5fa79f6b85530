#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/number_text.h"
#include "sketch/long_spelling.h"
#include "sketch/section_text.h"

// Also built into the exact number text's tests, where the reader has no library shortest
// digits and takes its layout path for most values.
namespace horodisk {
namespace {

std::uint64_t Bits(double v) {
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

double FromBits(std::uint64_t bits) {
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// A section number by definition: the text that ExactFloatText writes for what it reads as.
bool IsWritersText(const std::string& text) {
    const auto v = ParseFileFloat(text);
    return v && ExactFloatText(*v) == text;
}

// The writer's text of v and spellings near it: fewer and more digits, a trailing zero, a
// leading zero, another exponent's letter or width.
std::vector<std::string> Spellings(double v) {
    const std::string w = ExactFloatText(v);
    std::vector<std::string> out = {w, w + "0"};
    for (int n : {1, 2, 7, 14, 15, 16, 17}) out.push_back(FileDigitsText(v, n));
    if (w.find_first_of(".E") == std::string::npos) out.push_back(w + ".");
    if (w[0] == '.') out.push_back("0" + w);
    if (w.rfind("-.", 0) == 0) out.push_back("-0" + w.substr(1));
    if (const auto e = w.find('E'); e != std::string::npos) {
        out.push_back(w.substr(0, e) + "e" + w.substr(e + 1));
        out.push_back(w.substr(0, e + 2) + "0" + w.substr(e + 2));
    }
    return out;
}

TEST(SectionNumbers, ReadExactlyTheWritersTexts) {
    std::vector<double> values = {0.5,
                                  1,
                                  2,
                                  1024,
                                  0.1,
                                  0.1 + 0.2,
                                  1.0 / 3,
                                  1e-5,
                                  1e-4,
                                  123456789012345,
                                  999999999999999,
                                  1e15,
                                  DBL_MAX,
                                  DBL_MIN,
                                  std::numeric_limits<double>::denorm_min(),
                                  9.99999999999999e-308};
    std::mt19937_64 rng(20261221);
    for (int i = 0; i < 600; ++i) {
        // Any bits; a power of two; a short decimal such as a save of typed numbers holds.
        double v;
        const std::uint64_t bits = rng();
        std::memcpy(&v, &bits, sizeof v);
        if (std::isfinite(v)) values.push_back(v);
        values.push_back(std::ldexp(1.0, static_cast<int>(rng() % 2100) - 1074));
        const double digits = static_cast<double>(rng() % 1000000000000000);
        values.push_back(digits * std::pow(10.0, static_cast<int>(rng() % 40) - 30));
    }
    for (double v : values) {
        for (double s : {v, -v}) {
            for (const std::string& text : Spellings(s)) {
                const auto got = ParseExactFloat(text);
                ASSERT_EQ(got.has_value(), IsWritersText(text)) << text;
                if (got) {
                    ASSERT_EQ(Bits(*got), Bits(*ParseFileFloat(text))) << text;
                }
            }
        }
    }
}

// The text of v at n digits with its last digit moved by delta (9 to 0 and on is left out).
std::optional<std::string> NudgedDigits(double v, int n, int delta) {
    std::string t = FileDigitsText(v, n);
    const std::size_t end = t.find('E');
    std::size_t last = end == std::string::npos ? t.size() : end;
    while (last > 0 && (t[last - 1] < '0' || t[last - 1] > '9')) --last;
    if (last == 0) return std::nullopt;
    const int d = t[last - 1] - '0' + delta;
    if (d < 1 || d > 9) return std::nullopt;
    t[last - 1] = static_cast<char>('0' + d);
    return t;
}

// Checks one text against the definition: read exactly when it is the writer's text, then
// to the bits the general reader gives.
void ExpectDefinition(const std::string& text) {
    const auto got = ParseExactFloat(text);
    ASSERT_EQ(got.has_value(), IsWritersText(text)) << text;
    if (got) {
        ASSERT_EQ(Bits(*got), Bits(*ParseFileFloat(text))) << text;
    }
}

// Values whose shortest digits are 16 or 17, where the writer's choice is closest to a
// wrong one: ties of the decimal rounding, neighbours that also read back, the ends of a
// decade and of the range the exact comparisons cover.
TEST(SectionNumbers, LongDigitsAtTheirEdges) {
    struct Case {
        const char* name;
        std::string text;
        bool writers;  // worked out by hand
    };
    const Case cases[] = {
        {"0.1 + 0.2, 17 digits", ".30000000000000004", true},
        {"0.1 + 0.2, last digit up", ".30000000000000005", false},
        {"1/3, 16 digits", ".3333333333333333", true},
        {"1/3 with a 17th digit", ".33333333333333331", false},
        // 1234567890123456.5 is a double: 16 digits tie, the even 6 wins, yet reads back to
        // another double; so 17 digits are written.
        {"a tie at 16 digits, all 17", "1.2345678901234565E+15", true},
        // 1234567890123456.75: both 17-digit neighbours read back; the even one is written.
        {"a tie at 17 digits, the even side", "1.2345678901234568E+15", true},
        {"a tie at 17 digits, the odd side", "1.2345678901234567E+15", false},
        {"just above a decade", "1.0000000000000002", true},
        // 1 - 2^-53: 16 digits are near enough, though 17 would read back too.
        {"just below a decade", ".9999999999999999", true},
        {"just below a decade, 17 digits", ".99999999999999989", false},
        {"2^53 + 1, which reads as the power of two", "9.007199254740993E+15", false},
        {"far out", "1.7976931348623157E+308", true},
        {"far in", "2.2250738585072014E-308", true},
        {"a negative one", "-.30000000000000004", true},
        {"the wrong exponent's letter", ".30000000000000004e0", false},
        {"a leading zero", "0.30000000000000004", false},
        {"a trailing zero", ".300000000000000040", false},
        {"a trailing zero at 17 digits", ".30000000000000040", false},
        // Where the layout turns to the exponent form, and the other layout of each side.
        {"just inside the plain form below 1", ".00012345678901234567", true},
        {"the same with an exponent", "1.2345678901234567E-04", false},
        {"just outside it", "1.2345678901234568E-05", true},
        {"the same without an exponent", ".000012345678901234568", false},
        {"just inside the plain form above 1", "123456789012345.67", true},
        {"the same with an exponent", "1.2345678901234567E+14", false},
        {"just outside it", "4.4444444444444445E+15", true},
        {"the same without an exponent", "4444444444444444.5", false},
        {"an exponent of one digit", "1.2345678901234567E-5", false},
        {"an exponent of three digits below 100", "1.2345678901234567E-005", false},
        {"a zero before the whole digits", "012345678901234.567", false},
        {"two digits before the point", "12.345678901234567E+14", false},
        {"two digits before the point, an exponent form's power", "12.345678901234568E+15", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParseExactFloat(c.text).has_value(), c.writers) << c.text;
        ExpectDefinition(c.text);
    }
    // The exact comparisons decide these themselves, and leave a power of two, whose
    // neighbours are not equally far, to the conversions.
    EXPECT_EQ(LongSpelling(30000000000000004, 17, -17, 0.1 + 0.2), Spelling::Writers);
    EXPECT_EQ(LongSpelling(30000000000000005, 17, -17, 0.1 + 0.2), Spelling::Other);
    EXPECT_EQ(LongSpelling(3333333333333333, 16, -16, 1.0 / 3), Spelling::Writers);
    EXPECT_EQ(LongSpelling(33333333333333331, 17, -17, 1.0 / 3), Spelling::Other);
    EXPECT_EQ(LongSpelling(9007199254740992, 16, 0, 0x1p53), Spelling::Undecided);
    // A magnitude far from the digits matches neither way round.
    for (double far : {1e300, 1e-300, 3e-1 * 0x1p60, 3e-1 * 0x1p-60})
        EXPECT_EQ(LongSpelling(30000000000000004, 17, -17, far), Spelling::Other) << far;
    // The two ties are what the cases say they are.
    EXPECT_EQ(*ParseFileFloat("1234567890123456.5"), 1234567890123456.5);
    EXPECT_EQ(Bits(*ParseFileFloat("1.2345678901234567E+15")),
              Bits(*ParseFileFloat("1.2345678901234568E+15")));
}

// Tens of thousands of values and their 16- and 17-digit spellings, with the neighbours of
// each in the last digit; random bits over the whole range and values of the sizes a
// sketch holds.
TEST(SectionNumbers, LongDigitsOfRandomValues) {
    std::mt19937_64 rng(20261222);
    for (int i = 0; i < 20000; ++i) {
        double v = FromBits(rng());
        if (i % 2 == 0) {
            int exponent = 0;
            v = std::ldexp(std::frexp(v, &exponent), static_cast<int>(rng() % 160) - 80);
        }
        if (!std::isfinite(v) || v == 0) continue;
        for (int n : {16, 17}) {
            ExpectDefinition(FileDigitsText(v, n));
            for (int delta : {-1, 1})
                if (const auto t = NudgedDigits(v, n, delta)) ExpectDefinition(*t);
        }
        ExpectDefinition(ExactFloatText(v));
    }
}

// The nearest double by exact comparisons against the general reader: random digits and
// scales, and decimals on the midpoint between two doubles, where only the tie rule decides.
TEST(SectionNumbers, NearestDoubleIsTheReadersDouble) {
    std::mt19937_64 rng(7);
    const auto expectSame = [](std::uint64_t digits, int scale) {
        const std::string text = std::to_string(digits) + "E" + (scale < 0 ? "-" : "+") +
                                 std::to_string(std::abs(scale));
        const auto nearest = NearestDouble(digits, scale);
        ASSERT_TRUE(nearest) << text;
        ASSERT_EQ(Bits(*nearest), Bits(*ParseFileFloat(text))) << text;
    };
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t digits = rng() % 1'000'000'000'000'000'000 + 1;
        expectSame(std::max<std::uint64_t>(digits >> (rng() % 60), 1),
                   static_cast<int>(rng() % 55) - kMaxExactScale);
    }
    // Between 2^53 and 2^55 the doubles are 2 and 4 apart: odd integers and twice odd ones
    // are midpoints, which go to the even mantissa; 2^54 - 1 lies where the spacing changes.
    for (int i = 0; i < 2000; ++i) {
        const std::uint64_t base = (std::uint64_t{1} << 53) + (rng() % (std::uint64_t{1} << 53));
        expectSame(base | 1, 0);
        expectSame(((base << 1) | 2), 0);
    }
    // The same with digits beyond 2^53, which the first guess rounds: w / 2 and w / 4 for an
    // odd w, 5w x 10^-1 and 25w x 10^-2.
    for (int i = 0; i < 2000; ++i) {
        const std::uint64_t w = ((std::uint64_t{1} << 53) + (rng() % (std::uint64_t{1} << 53))) | 1;
        expectSame(5 * w, -1);
        expectSame(25 * w, -2);
    }
    expectSame((std::uint64_t{1} << 54) - 1, 0);
    // Below a power of two the doubles are half as far apart: 2^54 - 1.5 is nearer 2^54 - 2.
    expectSame(180143985094819825, -1);
    EXPECT_EQ(*NearestDouble(180143985094819825, -1), std::ldexp(1.0, 54) - 2);
    EXPECT_EQ(*NearestDouble((std::uint64_t{1} << 54) - 1, 0), std::ldexp(1.0, 54));
    EXPECT_EQ(*NearestDouble((std::uint64_t{1} << 53) + 1, 0), std::ldexp(1.0, 53));
    EXPECT_EQ(*NearestDouble((std::uint64_t{1} << 53) + 3, 0), std::ldexp(1.0, 53) + 4);
    // Outside what the comparisons cover there is no answer, rather than a wrong one.
    EXPECT_FALSE(NearestDouble(1, kMaxExactScale + 1));
    EXPECT_FALSE(NearestDouble(1, -kMaxExactScale - 1));
    EXPECT_FALSE(NearestDouble(0, 0));
    EXPECT_FALSE(NearestDouble(1'000'000'000'000'000'000, 0));
}

}  // namespace
}  // namespace horodisk
