#include "platform/number_text.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>

#include "platform/types.h"

namespace horodisk {
namespace {

TEST(Format, Patterns) {
    struct Case {
        double value;
        const char* pattern;
        const char* expected;
    };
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.value << " " << c.pattern);
        EXPECT_EQ(Format(c.value, c.pattern), c.expected);
    }
}

TEST(CInt, HalfToEvenAndSaturating) {
    struct Case {
        double value;
        int expected;
    };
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

TEST(Degrees, WholeDegreesOfTheOldPi) {
    EXPECT_EQ(Degrees(0), 0);
    EXPECT_EQ(Degrees(kPi), 180);
    EXPECT_EQ(Degrees(2 * kPi - 0.0001), 360);
    EXPECT_EQ(Degrees(0.5 * kPi / 180), 0);  // half a degree goes to the even neighbour
    EXPECT_EQ(Degrees(1.5 * kPi / 180), 2);
    EXPECT_EQ(Degrees(-kPi / 2), -90);
}

TEST(Val, LeadingNumber) {
    struct Case {
        const char* text;
        double expected;
    };
    const double inf = std::numeric_limits<double>::infinity();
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Val(c.text), c.expected);
    }
}

TEST(FileFloat, TextForms) {
    struct Case {
        double value;
        const char* expected;
    };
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(FileFloat(c.value), c.expected);
    }
}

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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseFileFloat(c.text), c.expected);
    }
}

// Every float comes back within the 15 digits written; 15-digit values come back exactly.
TEST(ParseFileFloat, ReadsBackWhatFileFloatWrites) {
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> mantissa(-10, 10);
    std::uniform_int_distribution<int> exponent(-30, 30);
    for (int i = 0; i < 2000; ++i) {
        const double v = mantissa(rng) * std::pow(10.0, exponent(rng));
        const std::string text = FileFloat(v);
        const std::optional<double> back = ParseFileFloat(text);
        ASSERT_TRUE(back.has_value()) << text;
        EXPECT_NEAR(*back, v, std::fabs(v) * 1e-14) << text;
        EXPECT_EQ(FileFloat(*back), text);
    }
}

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
    const auto comma = [] { return std::localeconv()->decimal_point[0] == ','; };
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
        if (std::setlocale(LC_NUMERIC, name) != nullptr && comma()) return true;
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "comma.src") << "LC_NUMERIC\ndecimal_point \"<U002C>\"\n"
                                        "thousands_sep \"<U002E>\"\ngrouping 3;3\nEND LC_NUMERIC\n";
    const std::string cmd = "localedef -c -i '" + (dir / "comma.src").string() +
                            "' -f ANSI_X3.4-1968 '" + (dir / "comma").string() +
                            "' >/dev/null 2>&1";
    if (std::system(cmd.c_str()) == -1) return false;
    setenv("LOCPATH", dir.c_str(), 1);
    return std::setlocale(LC_NUMERIC, "comma") != nullptr && comma();
}

// A user's locale with a decimal comma must change no number's text.
TEST(NumberText, IgnoresTheUsersLocale) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("horodisk-locale-" + std::to_string(::getpid()));
    const bool comma = UseDecimalCommaLocale(dir);
    if (comma) {
        char c_text[16];
        std::snprintf(c_text, sizeof c_text, "%g", 1.5);
        EXPECT_STREQ(c_text, "1,5") << "the C library follows the comma locale";
        EXPECT_EQ(Format(2.675, "0.00"), "2.68");
        EXPECT_EQ(Format(-0.5, "0.000"), "-0.500");
        EXPECT_EQ(FileFloat(-0.25), "-.25");
        EXPECT_EQ(FileFloat(1.5e-7), "1.5E-07");
        EXPECT_EQ(ParseFileFloat("1.5"), 1.5);
        EXPECT_EQ(ParseFileFloat("1,5"), std::nullopt);
        EXPECT_EQ(Val("3.5,2"), 3.5);
    }
    std::setlocale(LC_NUMERIC, "C");
    unsetenv("LOCPATH");
    std::filesystem::remove_all(dir);
    if (!comma) GTEST_SKIP() << "no locale with a decimal comma can be made here";
}

}  // namespace
}  // namespace horodisk
