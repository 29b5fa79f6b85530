/*
 * Checks how numbers become text and text becomes numbers, mostly with tables of a value and its
 * expected result. Format, CInt and Degrees round for display, FileFloat and ParseFileFloat form a
 * writing and reading pair, and Val reads whatever number a text starts with. The random tests
 * then measure the readers against references: midpoints worked out by separate integer
 * arithmetic, the exact conversions, and the standard library where it has its own. Their seeds
 * are fixed, so a failure comes back on the next run. The locale test comes last and changes
 * settings of the whole process, which it has to put back.
 */
#include "platform/number_text.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/number_text_exact.h"
#include "platform/types.h"

namespace horodisk {
namespace {

// The expected texts follow from two roundings: first to 15 significant digits, then at the
// pattern's last place with halves away from zero. The double nearest 1.005 lies slightly below
// it, but its 15 digits are 1.00500000000000, so "0.00" gives 1.01; 1.00499999999999 already has
// 15 digits and gives 1.00.
TEST(Format, Patterns) {
    struct Case {
        double value;
        const char* pattern;
        const char* expected;
    };
    // Places beyond the 15th digit are filled with zeros: 4503599627370495.5 keeps 450359962737050
    // and is written as 4503599627370500.
    const Case cases[] = {
        // Halves go away from zero on the decimal value, not on the binary one.
        {2.675, "0.00", "2.68"},
        {0.125, "0.00", "0.13"},
        {-0.125, "0.00", "-0.13"},
        {1.005, "0.00", "1.01"},
        {0.0005, "0.000", "0.001"},
        {2.5, "0", "3"},
        {-2.5, "0", "-3"},
        {0.5, "###0", "1"},
        {359.5, "###0", "360"},
        // A negative value that rounds to zero has no sign.
        {-0.046, "0", "0"},
        {-0.004, "0.00", "0.00"},
        {-0.0, "0.000", "0.000"},
        {0, "###0", "0"},
        {1, "0.00", "1.00"},
        {0.9999, "0.00", "1.00"},
        {9.9996, "0.000", "10.000"},
        {-99.5, "0", "-100"},
        {1.0986122886681098, "0.00", "1.10"},
        {0.0179, "0.000", "0.018"},
        {12345678.125, "0.00", "12345678.13"},
        {1e20, "0", "100000000000000000000"},
        {1.2345e-20, "0.000", "0.000"},
        {99, "0.00", "99.00"},
        // Exact binary halves at the pattern's last place.
        {0.0625, "0.000", "0.063"},
        {-0.0625, "0.000", "-0.063"},
        {1.0625, "0.000", "1.063"},
        {1023.5, "0", "1024"},
        {-0.5, "###0", "-1"},
        {0.375, "0.00", "0.38"},
        // Just below a half in binary, a half in 15 digits: the decimal value decides.
        {1.00499999999999, "0.00", "1.00"},
        {8.345, "0.00", "8.35"},
        {-8.345, "0.00", "-8.35"},
        // Sixteen digits, the last a 5: the 15 digits take the even neighbour first.
        {100000000000000.5, "0", "100000000000000"},
        {100000000000001.5, "0", "100000000000002"},
        {4503599627370495.5, "0", "4503599627370500"},
        {1000000000000005, "###0", "1000000000000000"},
        {1000000000000015, "###0", "1000000000000020"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.value << " " << c.pattern);
        EXPECT_EQ(Format(c.value, c.pattern), c.expected);
    }
}

// Unlike Format, exact halves go to the even neighbour: 0.5 gives 0, while 1.5 and 2.5 both give
// 2. Anything off the half rounds to the nearest, so 2.5001 gives 3.
TEST(CInt, HalfToEvenAndSaturating) {
    struct Case {
        double value;
        int expected;
    };
    // Results outside the 16-bit range stop at -32768 or 32767 instead of wrapping round, and a
    // NaN gives 0.
    const Case cases[] = {{0.5, 0},           {1.5, 2},
                          {2.5, 2},           {-0.5, 0},
                          {-1.5, -2},         {-2.5, -2},
                          {2.4999, 2},        {2.5001, 3},
                          {-0.7, -1},         {32767.4, 32767},
                          {1e9, 32767},       {-1e9, -32768},
                          {-32768.4, -32768}, {std::numeric_limits<double>::quiet_NaN(), 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(CInt(c.value), c.expected);
    }
}

// The angles are built from kPi itself, so the half-degree cases reach a tie only if the
// conversion undoes the same constant.
TEST(Degrees, WholeDegreesOfTheOldPi) {
    EXPECT_EQ(Degrees(0), 0);
    EXPECT_EQ(Degrees(kPi), 180);
    // About 359.994 degrees. It rounds to 360 and is not folded back to 0, so callers can meet
    // both ends of the circle.
    EXPECT_EQ(Degrees(2 * kPi - 0.0001), 360);
    EXPECT_EQ(Degrees(0.5 * kPi / 180), 0);  // half a degree goes to the even neighbour
    EXPECT_EQ(Degrees(1.5 * kPi / 180), 2);
    EXPECT_EQ(Degrees(-kPi / 2), -90);
}

// Val takes the longest number at the start of the text and ignores the rest; with no number there
// it gives 0. An exponent counts only if it has a digit, so "1e+" is 1. Too large a number becomes
// an infinity and too small a one 0, where ParseFileFloat refuses the former.
TEST(Val, LeadingNumber) {
    struct Case {
        const char* text;
        double expected;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // The long texts show that no digit may be dropped. 9007199254740993 is 2^53 + 1, halfway
    // between two doubles, and goes to the even one, ...992; a single 1 far behind the point lifts
    // it over the tie to ...994. The last entries do the same around the largest double, the
    // smallest one and the border of the subnormals.
    const Case cases[] = {
        {"2abc", 2},
        {"  -1.5e1x", -15},
        {"abc", 0},
        {".", 0},
        {"1e", 1},
        {"1e+", 1},
        {"", 0},
        {"\t 3.25", 3.25},
        {"+.5", 0.5},
        {"-", 0},
        {"5.", 5},
        {"1.2.3", 1.2},
        {"7E-2", 0.07},
        {"1e999", inf},
        {"-1e999", -inf},
        {"1e-999", 0},
        {"1 2", 1},
        {"0.5,0.6", 0.5},
        {"12e3e4", 12000},
        {"--1", 0},
        {"1e99999999999999999999999", inf},
        {"0.0000000001e-400", 0},
        // Ties between two doubles go to the even one, however long the text.
        {"1.00000000000000011102230246251565404236316680908203125", 1},
        {"1.00000000000000033306690738754696212708950042724609375", 1 + 0x1p-51},
        {"0.99999999999999994448884876874217297882", 1},
        {"9007199254740993", 9007199254740992},
        {"9007199254740993.0000000000000000000000000000000000001", 9007199254740994},
        {"900719925474099.3e1", 9007199254740992},
        {"00000000000000000000000000000000000000000000000000000000000000000000001.5", 1.5},
        {"1.7976931348623158e308", std::numeric_limits<double>::max()},
        {"1.7976931348623159e308", inf},
        {"2.4703282292062328e-324", std::numeric_limits<double>::denorm_min()},
        {"2.4703282292062327e-324", 0},
        {"2.2250738585072011e-308", 0x0.fffffffffffffp-1022},
        {"2.2250738585072012e-308", 0x1p-1022},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Exact equality, with no tolerance. As 0 and -0 compare equal, the sign of a zero result
        // isn't tested here.
        EXPECT_EQ(Val(c.text), c.expected);
    }
}

// The file form has at most 15 significant digits, no zero before the point, no trailing zeros and
// no sign on zero. The exponent, where there is one, carries a sign and at least two digits.
TEST(FileFloat, TextForms) {
    struct Case {
        double value;
        const char* expected;
    };
    // Whether an exponent is needed is settled after rounding: 999999999999999.9 has 15 digits
    // before the point, but rounds up to 10^15 and so becomes 1E+15, while 123456789012345 stays
    // plain. At the small end .0001 is plain and 0.00001 is not.
    const Case cases[] = {
        {0.5, ".5"},
        {-0.25, "-.25"},
        {99, "99"},
        {-1, "-1"},
        {0, "0"},
        {-0.0, "0"},
        {1000, "1000"},
        {1.5e-7, "1.5E-07"},
        {2e16, "2E+16"},
        {0.1, ".1"},
        {1.0 / 3, ".333333333333333"},
        {2.0 / 3, ".666666666666667"},
        {0.0001, ".0001"},
        {0.00001, "1E-05"},
        {123456789012345, "123456789012345"},
        {999999999999999.9, "1E+15"},
        {-707.1067811865476, "-707.106781186548"},
        {6.383185307179586, "6.38318530717959"},
        {1e-300, "1E-300"},
        {-1.7976931348623157e308, "-1.79769313486232E+308"},
        {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
        {-0x0.fffffffffffffp-1022, "-2.2250738585072E-308"},
        {0x1p-1022, "2.2250738585072E-308"},
        {1e-310, "9.99999999999997E-311"},  // a subnormal: fewer bits than 15 digits
        {0x1p1023, "8.98846567431158E+307"},
        {100000000000000.5, "100000000000000"},
        {100000000000001.5, "100000000000002"},
        {1000000000000005, "1E+15"},
        {1000000000000015, "1.00000000000002E+15"},
        {0.30000000000000004, ".3"},
        {1e23, "1E+23"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(FileFloat(c.value), c.expected);
    }
}

// The whole text must be one number: no blanks, no second sign, no words such as inf or nan, and
// no exponent without digits. Too large a value is refused, while too small a one is accepted as
// 0.
TEST(ParseFileFloat, AcceptsNumbersOnly) {
    struct Case {
        const char* text;
        std::optional<double> expected;
    };
    const Case cases[] = {
        {".5", 0.5},
        {"0.5", 0.5},
        {"-.25", -0.25},
        {"+.25", 0.25},
        {"99", 99},
        {"-1", -1},
        {"1.5E-07", 1.5e-7},
        {"1.5e-7", 1.5e-7},
        {"2E+16", 2e16},
        {"5.", 5},
        {"1e-400", 0},
        {"4.94065645841247E-324", std::numeric_limits<double>::denorm_min()},
        {"-4.94065645841247E-324", -std::numeric_limits<double>::denorm_min()},
        {"2.2250738585072E-308", 2.2250738585072e-308},
        {"1E-310", 1e-310},
        {"1.79769313486232E+308", std::nullopt},  // rounds above the largest double
        {"1.7976931348623157E+308", std::numeric_limits<double>::max()},
        {"1E+308", 1e308},
        {"1E+309", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {"1e", std::nullopt},
        {"1x", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"nan", std::nullopt},
        {"inf", std::nullopt},
        {"1e999", std::nullopt},
        {"1,5", std::nullopt},
        {"0x10", std::nullopt},
        {"+-5", std::nullopt},
        {"--5", std::nullopt},
        {"-+5", std::nullopt},
        {"-inf", std::nullopt},
        {"+nan", std::nullopt},
        {"infinity", std::nullopt},
        {"1e+", std::nullopt},
        {".e5", std::nullopt},
        {"-.", std::nullopt},
        {"1.5.2", std::nullopt},
        {"1e5.5", std::nullopt},
        {"1.e5", 1e5},
        {"-0", -0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Comparing the optionals tests presence too: a refused text can't pass for a 0, nor the
        // other way round.
        EXPECT_EQ(ParseFileFloat(c.text), c.expected);
    }
}

// Every float comes back within the 15 digits written; 15-digit values come back exactly.
TEST(ParseFileFloat, ReadsBackWhatFileFloatWrites) {
    // A fixed seed, so each run tries the same 2000 values.
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> mantissa(-10, 10);
    std::uniform_int_distribution<int> exponent(-30, 30);
    for (int i = 0; i < 2000; ++i) {
        // Powers from 10^-30 to 10^30 bring out both the plain and the exponent form.
        const double v = mantissa(rng) * std::pow(10.0, exponent(rng));
        const std::string text = FileFloat(v);
        const std::optional<double> back = ParseFileFloat(text);
        ASSERT_TRUE(back.has_value()) << text;
        // Rounding to 15 digits moves a value by at most 5e-15 of its size, so 1e-14 leaves twice
        // that room.
        EXPECT_NEAR(*back, v, std::fabs(v) * 1e-14) << text;
        // Writing what was read gives the same text, so a number doesn't drift when it is saved
        // and loaded repeatedly.
        EXPECT_EQ(FileFloat(*back), text);
    }
}

// The exact decimal text of the midpoint between a finite a > 0 and the next double up,
// from base-10^9 arithmetic of its own: (2m + 1) x 2^(e - 1) = (2m + 1) x 5^j / 10^j.
std::string MidpointText(double a) {
    int exp2 = 0;
    const double fraction = std::frexp(a, &exp2);
    // The fraction is in [0.5, 1), so 2^53 times it is a whole number and nothing is lost: a = m x
    // 2^e. For a = 1, m is 2^52 and e is -52.
    std::uint64_t m = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    int e = exp2 - 53;
    if (e < -1074) {  // a subnormal: its step is 2^-1074
        // The bits shifted out are zeros, since a subnormal is a multiple of 2^-1074. The smallest
        // double comes in as m = 2^52 with e = -1126, is shifted by 52, and leaves as m = 1 with e
        // = -1074.
        m >>= -1074 - e;
        e = -1074;
    }
    std::vector<std::uint32_t> n;  // base 10^9, least significant first
    // 2m + 1 is odd, so at least one limb is stored and n.back() below is valid.
    for (std::uint64_t v = 2 * m + 1; v != 0; v /= 1'000'000'000)
        n.push_back(static_cast<std::uint32_t>(v % 1'000'000'000));
    // With a factor of at most 5 the product fits easily in 64 bits, and the carry stays below the
    // factor, so one new limb at the top is enough.
    const auto multiply = [&n](std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (std::uint32_t& limb : n) {
            const std::uint64_t t = std::uint64_t{limb} * factor + carry;
            limb = static_cast<std::uint32_t>(t % 1'000'000'000);
            carry = t / 1'000'000'000;
        }
        if (carry != 0) n.push_back(static_cast<std::uint32_t>(carry));
    };
    // j is the number of decimals. Dividing by 2^j would leave the integers, so the number is
    // multiplied by 5^j and the point set j places from the right. For a = 1, j is 53, which gives
    // the 53 decimals of the first tie in Val's table. If j is negative the number is doubled
    // instead.
    const int j = 1 - e;
    for (int i = 0; i < std::abs(j); ++i) multiply(j > 0 ? 5 : 2);
    std::string digits = std::to_string(n.back());
    // Every limb but the top one is filled up to nine digits, or its leading zeros would be lost:
    // limbs 5 and 1, lowest first, mean 1000000005.
    for (std::size_t i = n.size() - 1; i-- > 0;) {
        const std::string part = std::to_string(n[i]);
        digits += std::string(9 - part.size(), '0') + part;
    }
    if (j <= 0) return digits;
    // Too few digits to reach the point: 25 with j = 3 becomes 0.025.
    if (digits.size() <= static_cast<std::size_t>(j))
        return "0." + std::string(static_cast<std::size_t>(j) - digits.size(), '0') + digits;
    return digits.substr(0, digits.size() - j) + "." + digits.substr(digits.size() - j);
}

// Copying the bytes is the defined way to see a double's bits. The tests need them for the parity
// of the last bit and to tell -0 from 0, which == does not.
std::uint64_t BitsOf(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

double FromBits(std::uint64_t bits) {
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// Doubles from every binade: random bit patterns, random subnormals and the edges.
std::vector<double> SpreadOfDoubles(int count, std::uint64_t seed) {
    // The edges go in first and count towards the total; a count below ten would still return all
    // of them.
    const double max = std::numeric_limits<double>::max();
    std::vector<double> values = {std::numeric_limits<double>::denorm_min(),
                                  0x0.fffffffffffffp-1022,
                                  0x1p-1022,
                                  0.1,
                                  1,
                                  1 - 0x1p-53,
                                  0x1p53,
                                  0x1p1023,
                                  std::nextafter(max, 0.0),
                                  max};
    std::mt19937_64 rng(seed);
    while (static_cast<int>(values.size()) < count) {
        // Clears the sign bit, so no negative value is drawn.
        std::uint64_t bits = rng() & 0x7fff'ffff'ffff'ffffu;
        // Clearing the exponent bits leaves a subnormal or zero. A rejected draw doesn't change
        // the size, so the next one is of the same kind and every eighth place does get its
        // subnormal.
        if (values.size() % 8 == 0) bits &= 0x000f'ffff'ffff'ffffu;  // a subnormal
        const double v = FromBits(bits);
        // Random bits also make infinities and NaNs, and zero has no midpoint of the kind
        // MidpointText works out; all are drawn again.
        if (std::isfinite(v) && v > 0) values.push_back(v);
    }
    return values;
}

// Just below, exactly at and just above the midpoint between two neighbouring doubles:
// the lower one, the even one and the upper one, whether read by Val or from a file.
TEST(Val, RoundsTextsNearAMidpointToTheNearestDouble) {
    for (double a : SpreadOfDoubles(600, 11)) {
        const double next = std::nextafter(a, std::numeric_limits<double>::infinity());
        // Neighbouring doubles have consecutive bit patterns, so exactly one of the two is even.
        // For the largest double that is the infinity above it.
        const double even = BitsOf(a) % 2 == 0 ? a : next;
        const std::string mid = MidpointText(a);
        const bool whole = mid.find('.') == std::string::npos;  // from 2^54 up
        std::string below = mid;
        if (whole) {
            // Takes one from the whole number by hand: zeros at the end turn into nines and the
            // digit before them drops by one, so 1200 becomes 1199, and the nines added next bring
            // it just under the midpoint. The loop ends because the number isn't zero.
            std::size_t i = below.size();
            while (below[--i] == '0') below[i] = '9';
            --below[i];
            below += ".99999999999999999999";
        } else {
            below.back() = '4';  // a fraction of 2^(e - 1) ends with a 5
            below += "99999999999999999999";
        }
        // The extra 1 lies far beyond the digits of the tie, so a reader that cuts long texts
        // short would take this for the midpoint. A whole number needs a point first, or the
        // digits would make it larger.
        const std::string above =
            mid + (whole ? ".0000000000000000000001" : "00000000000000000001");
        SCOPED_TRACE(mid);
        EXPECT_EQ(Val(mid), even);
        EXPECT_EQ(Val(below), a);
        EXPECT_EQ(Val(above), next);
        // Ties go to the even neighbour, not up or down, so the sign changes nothing else.
        EXPECT_EQ(Val("-" + mid), -even);
        // At the largest double the midpoint rounds to infinity, which Val returns and the file
        // reader refuses.
        if (std::isfinite(even)) {
            EXPECT_EQ(ParseFileFloat(mid), even);
        }
        EXPECT_EQ(ParseFileFloat(below), a);
    }
}

// Plain decimals of every length up to 25 digits, the point anywhere: the file reader and
// Val give the double the exact conversion gives, however short the way they take.
TEST(ParseFileFloat, PlainDecimalsReadAsTheExactConversionReadsThem) {
    std::mt19937_64 rng(17);
    // Chosen by hand: whole numbers around 2^53 = 9007199254740992, where doubles stop holding
    // every integer, then long fractions, a zero with and without a point, and an exponent.
    std::vector<std::string> texts = {"9007199254740992",
                                      "9007199254740993",
                                      "9007199254740991",
                                      ".0000000000000000000001",
                                      ".00000000000000000000001",
                                      "4503599627370497.5",
                                      "1.7976931348623157",
                                      "0",
                                      "0.",
                                      "123456789012345.6",
                                      ".1",
                                      "5e-1"};
    for (int i = 0; i < 60000; ++i) {
        const int length = 1 + static_cast<int>(rng() % 25);
        std::string digits(static_cast<std::size_t>(length), '0');
        for (char& ch : digits) ch = static_cast<char>('0' + rng() % 10);
        // Position 0 puts the point in front, the text's length puts it behind, and one more means
        // no point at all.
        const std::size_t point = rng() % (digits.size() + 2);
        if (point <= digits.size()) digits.insert(point, ".");
        if (digits == ".") continue;
        texts.push_back(digits);
    }
    for (const std::string& text : texts) {
        // The exact conversion is the reference here; its own tests follow below.
        const double want = exact::ToDouble(text);
        // Bits are compared, so "-0" must read as a negative zero. Each text holds a digit and is
        // within range, so the optional has a value.
        ASSERT_EQ(BitsOf(*ParseFileFloat(text)), BitsOf(want)) << text;
        ASSERT_EQ(BitsOf(*ParseFileFloat("-" + text)), BitsOf(-want)) << text;
        // Val stops at the x, so it must give the same double as for the digits alone.
        ASSERT_EQ(BitsOf(Val(text + "x")), BitsOf(want)) << text;
    }
}

// A text of the 17 significant digits of a double reads back as that double.
TEST(ExactNumberText, SeventeenDigitsReadBackExactly) {
    for (double v : SpreadOfDoubles(4000, 5)) {
        const exact::Digits d = exact::ToDigits(v, 17);
        ASSERT_EQ(d.digits.size(), 17u);
        // The digits come without a point, and exponent belongs to the first of them. Read as a
        // whole number of 17 digits they are 10^16 too large, hence the - 16: 1 becomes
        // 10000000000000000e-16. The 15 digits below need - 14 in the same way.
        const std::string text = d.digits + "e" + std::to_string(d.exponent - 16);
        EXPECT_EQ(exact::ToDouble(text), v) << text;
        // Fewer digits read back within half a step of the last digit, or beyond the
        // largest double when they round above it.
        const exact::Digits d15 = exact::ToDigits(v, 15);
        const double back = exact::ToDouble(d15.digits + "e" + std::to_string(d15.exponent - 14));
        if (std::isinf(back)) {
            // From this value on the 15 digits round up to 1.79769313486232e308, which lies beyond
            // the largest double.
            EXPECT_GT(v, 1.797693134862315e308) << d15.digits;
        } else {
            // Half a step of the 15th digit weighs most when the first digit is 1: 0.5 x 10^-14 of
            // the value.
            EXPECT_LE(std::fabs(back - v), std::fabs(v) * 5e-15) << d15.digits;
        }
    }
}

// Where the standard library converts floating-point numbers itself, the exact
// conversions give the same digits and the same doubles.
#if defined(__cpp_lib_to_chars)
TEST(ExactNumberText, AgreesWithTheStandardLibrary) {
    std::mt19937_64 rng(3);
    for (double v : SpreadOfDoubles(6000, 9)) {
        for (int significant : {1, 2, 15, 16, 17}) {
            char buf[64];
            // to_chars counts the digits behind the point, ToDigits all of them, hence significant
            // - 1.
            const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific,
                                           significant - 1);
            const std::string text(buf, res.ptr);
            const exact::Digits d = exact::ToDigits(v, significant);
            std::string expected = d.digits.substr(0, 1);
            if (significant > 1) expected += "." + d.digits.substr(1);
            char exp[16];
            // Scientific form writes the exponent with a sign and at least two digits, which the
            // format copies.
            std::snprintf(exp, sizeof exp, "e%c%02d", d.exponent < 0 ? '-' : '+',
                          std::abs(d.exponent));
            ASSERT_EQ(expected + exp, text);
        }
        // Random decimal texts: a few digits of v, then up to 40 random ones.
        char buf[64];
        const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific,
                                       static_cast<int>(rng() % 20));
        std::string text(buf, res.ptr);
        const std::size_t e = text.find('e');
        std::string tail(rng() % 40, '0');
        for (char& ch : tail) ch = static_cast<char>('0' + rng() % 10);
        // With a precision of 0 the library writes no point, and the added digits would raise the
        // value by powers of ten instead of extending its fraction.
        if (text.find('.') == std::string::npos) tail.insert(0, ".");
        // In front of the e, so the mantissa grows and the exponent stays as it was.
        text.insert(e, tail);
        double expected = 0;
        const auto parsed = std::from_chars(text.data(), text.data() + text.size(), expected);
        // from_chars leaves expected untouched when the result is out of range, so there is
        // nothing to compare with.
        if (parsed.ec == std::errc::result_out_of_range) continue;
        ASSERT_EQ(exact::ToDouble(text), expected) << text;
    }
}
#endif

// Takes a whole text of decimal digits with an optional sign; leading zeros are allowed. A value
// beyond 16 bits is refused, not held at the limit as CInt does.
TEST(ParseFileInt, SixteenBitsOnly) {
    struct Case {
        const char* text;
        std::optional<std::int16_t> expected;
    };
    const Case cases[] = {
        {"-1", -1},
        {"0", 0},
        {"17", 17},
        {"201", 201},
        {"32767", 32767},
        {"-32768", -32768},
        {"+5", 5},
        {"007", 7},
        {"32768", std::nullopt},
        {"-32769", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"1.0", std::nullopt},
        {"1e2", std::nullopt},
        {" 1", std::nullopt},
        {"12a", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseFileInt(c.text), c.expected);
    }
}

// Switches LC_NUMERIC to a locale with a decimal comma, compiled into a temporary folder
// when none is installed; false when that is impossible here.
bool UseDecimalCommaLocale(const std::filesystem::path& dir) {
    // That setlocale succeeds isn't enough: the locale in force is asked for its decimal point.
    const auto comma = [] { return std::localeconv()->decimal_point[0] == ','; };
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
        if (std::setlocale(LC_NUMERIC, name) != nullptr && comma()) return true;
    std::filesystem::create_directories(dir);
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before localedef reads it.
    std::ofstream(dir / "comma.src") << "LC_NUMERIC\ndecimal_point \"<U002C>\"\n"
                                        "thousands_sep \"<U002E>\"\ngrouping 3;3\nEND LC_NUMERIC\n";
    const std::string cmd = "localedef -c -i '" + (dir / "comma.src").string() +
                            "' -f ANSI_X3.4-1968 '" + (dir / "comma").string() +
                            "' >/dev/null 2>&1";
    // Only a shell that couldn't be started is caught here. If localedef itself fails, no locale
    // is made and the setlocale below reports it.
    if (std::system(cmd.c_str()) == -1) return false;
    // Tells the C library where to look for the compiled locale, so it has to be set before
    // setlocale asks for it by name.
    setenv("LOCPATH", dir.c_str(), 1);
    return std::setlocale(LC_NUMERIC, "comma") != nullptr && comma();
}

// A user's locale with a decimal comma must change no number's text.
TEST(NumberText, IgnoresTheUsersLocale) {
    // The process id keeps test runs at the same time out of each other's folder.
    const auto dir =
        std::filesystem::temp_directory_path() / ("horodisk-locale-" + std::to_string(::getpid()));
    const bool comma = UseDecimalCommaLocale(dir);
    if (comma) {
        char c_text[16];
        std::snprintf(c_text, sizeof c_text, "%g", 1.5);
        // Shows that the comma is really in force; otherwise the checks below would pass without
        // proving anything.
        EXPECT_STREQ(c_text, "1,5") << "the C library follows the comma locale";
        EXPECT_EQ(Format(2.675, "0.00"), "2.68");
        EXPECT_EQ(Format(-0.5, "0.000"), "-0.500");
        EXPECT_EQ(FileFloat(-0.25), "-.25");
        EXPECT_EQ(FileFloat(1.5e-7), "1.5E-07");
        EXPECT_EQ(ParseFileFloat("1.5"), 1.5);
        // The comma doesn't become a decimal point for reading either: the file reader refuses it,
        // and Val stops in front of it.
        EXPECT_EQ(ParseFileFloat("1,5"), std::nullopt);
        EXPECT_EQ(Val("3.5,2"), 3.5);
    }
    // The locale and the environment belong to the whole process, so they are put back for the
    // tests that run after this one.
    std::setlocale(LC_NUMERIC, "C");
    unsetenv("LOCPATH");
    std::filesystem::remove_all(dir);
    // Skipping returns from the test, so it waits until the cleanup is done.
    if (!comma) GTEST_SKIP() << "no locale with a decimal comma can be made here";
}

}  // namespace
}  // namespace horodisk
