// The JSON the browser's page reads its state from: strings that any JSON reader gets back
// unchanged, and numbers that read back as the same double.
#include "platform/json.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <string>

namespace horodisk {
namespace {

TEST(JsonTest, StringsEscapeQuotesBackslashesAndControlCharactersOnly) {
    struct Case {
        const char* name;
        std::string text, json;
    };
    const Case kCases[] = {
        {"plain", "Plot A", "\"Plot A\""},
        {"empty", "", "\"\""},
        {"quotes and backslash", "say \"hi\" \\ bye", R"("say \"hi\" \\ bye")"},
        {"the log's line end", "A\r\nB\n", R"("A\r\nB\n")"},
        {"other control characters", std::string("\x01\t\x1f\0z", 5),
         R"("\u0001\u0009\u001f\u0000z")"},
        {"DEL is no control character here", "\x7f", "\"\x7f\""},
        {"non-ASCII stays UTF-8", "Länge π ≈ 3,14 °", "\"Länge π ≈ 3,14 °\""},
    };
    for (const Case& c : kCases) {
        // Starting from "x" shows that String appends to what is already there instead of
        // replacing it.
        std::string out = "x";
        json::String(out, c.text);
        EXPECT_EQ(out, "x" + c.json) << c.name;
    }
}

TEST(JsonTest, NumbersReadBackAsTheSameDouble) {
    // Includes negative zero, the largest double, the smallest subnormal, and values that need
    // more than 15 digits, such as 0.30000000000000004.
    const double kCases[] = {0,
                             -0.0,
                             1,
                             -2.5,
                             0.1,
                             1.0 / 3,
                             2.0 / 3,
                             1e-300,
                             1e300,
                             DBL_MAX,
                             DBL_MIN,
                             4.9e-324,
                             123456.7891,
                             0.30000000000000004,
                             std::numbers::pi,
                             -1e-7};
    for (double v : kCases) {
        std::string out;
        json::Number(out, v);
        char* end = nullptr;
        const double back = std::strtod(out.c_str(), &end);
        // The reader must stop at the very end, so nothing may follow the number.
        EXPECT_EQ(*end, '\0') << out;
        // The bytes are compared because == treats 0 and -0.0 as equal and would miss a lost sign.
        EXPECT_EQ(std::memcmp(&back, &v, sizeof v), 0) << out << " for " << v;
        // Short where short suffices: 15 significant digits when they read back.
        char fifteen[32];
        std::snprintf(fifteen, sizeof fifteen, "%.15g", v);
        // For 0.1 the 15 digits read back, so the short text is required. For 1.0 / 3 they give a
        // different double, and the longer text is left unchecked here.
        if (std::strtod(fifteen, nullptr) == v) {
            EXPECT_EQ(out, fifteen);
        }
    }
    std::string out;
    json::Number(out, 0.1);
    EXPECT_EQ(out, "0.1");
}

TEST(JsonTest, KeysBoolsAndColoursMakeOneObject) {
    std::string out = "{";
    // Key itself writes the comma, but not straight after the opening brace, so callers add no
    // separators.
    json::Key(out, "on");
    json::Bool(out, true);
    json::Key(out, "off");
    json::Bool(out, false);
    json::Key(out, "colour");
    // The three channels differ, so swapping red and blue would change the text.
    json::ColorString(out, RGB(0x12, 0xab, 0xff));
    out += '}';
    EXPECT_EQ(out, R"({"on":true,"off":false,"colour":"#12abff"})");
}

}  // namespace
}  // namespace horodisk
