#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/number_text.h"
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

}  // namespace
}  // namespace horodisk
