// The presentation view's palettes, measured as a projector shows them: every colour of the
// length ramp and the mark's colour at least 4.5:1 against the ground (WCAG's contrast of
// relative luminances), neighbours of the ramp told apart (CIELAB distance), and the
// colour-blind-safe ramp still apart as the two common red-green deficiencies see it.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>

#include "support/engine_fixture.h"

namespace horodisk::test {
namespace {

using Rgb = std::array<double, 3>;  // linear light, 0-1

Rgb LinearOf(Color c) {
    const auto lin = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return {lin(RedOf(c)), lin(GreenOf(c)), lin(BlueOf(c))};
}

double Luminance(const Rgb& l) {
    return 0.2126 * l[0] + 0.7152 * l[1] + 0.0722 * l[2];
}

double Contrast(Color a, Color b) {
    const double la = Luminance(LinearOf(a)), lb = Luminance(LinearOf(b));
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::array<double, 3> Lab(const Rgb& l) {
    const double x = (0.4124 * l[0] + 0.3576 * l[1] + 0.1805 * l[2]) / 0.95047;
    const double y = 0.2126 * l[0] + 0.7152 * l[1] + 0.0722 * l[2];
    const double z = (0.0193 * l[0] + 0.1192 * l[1] + 0.9505 * l[2]) / 1.08883;
    const auto f = [](double t) {
        return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116;
    };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double DeltaE(const Rgb& a, const Rgb& b) {
    const auto p = Lab(a), q = Lab(b);
    return std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]);
}

// Dichromat vision in linear light (Viénot, Brettel and Mollon 1999).
using Vision = std::array<std::array<double, 3>, 3>;
constexpr Vision kNormal = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
constexpr Vision kDeutan = {{{0.29275, 0.70725, 0}, {0.29275, 0.70725, 0}, {-0.02234, 0.02234, 1}}};
constexpr Vision kProtan = {{{0.11238, 0.88762, 0}, {0.11238, 0.88762, 0}, {0.00401, -0.00401, 1}}};

Rgb Seen(const Vision& v, Color c) {
    const Rgb l = LinearOf(c);
    Rgb out{};
    for (int i = 0; i < 3; ++i)
        out[i] = std::clamp(v[i][0] * l[0] + v[i][1] * l[1] + v[i][2] * l[2], 0.0, 1.0);
    return out;
}

struct Case {
    const char* name;
    const char* scheme;  // the menu item
    const Vision* vision;
    double minNeighbourDeltaE;
};
// A CIELAB distance of about 2.3 is just noticeable; the ramp's neighbours lie side by side
// on the legend and far apart in a sketch, so they keep a clear margin above it.
constexpr Case kCases[] = {
    {"spectrum", "MenuSchemeSpectrum", &kNormal, 12},
    {"safe", "MenuSchemeSafe", &kNormal, 5},
    {"safe, deuteranope", "MenuSchemeSafe", &kDeutan, 4},
    {"safe, protanope", "MenuSchemeSafe", &kProtan, 4},
};

class PresentationPaletteTest : public EngineTest, public ::testing::WithParamInterface<Case> {};

TEST_P(PresentationPaletteTest, LegibleOnAProjector) {
    const Case& c = GetParam();
    ASSERT_TRUE(engine.MenuCommand("MenuPresentation"));
    ASSERT_TRUE(engine.MenuCommand(c.scheme));
    const Palette& p = engine.view().colors;
    double least = 21, leastStep = 1e9;
    for (int k = 1; k <= 20; ++k) {
        const double contrast = Contrast(p.ColorTable[k], p.BackgroundColor);
        EXPECT_GE(contrast, 4.5) << "ramp colour " << k;
        least = std::min(least, contrast);
        if (k > 1) {
            const double step =
                DeltaE(Seen(*c.vision, p.ColorTable[k - 1]), Seen(*c.vision, p.ColorTable[k]));
            EXPECT_GE(step, c.minNeighbourDeltaE) << "ramp colours " << k - 1 << " and " << k;
            leastStep = std::min(leastStep, step);
        }
    }
    const double mark = Contrast(p.HighlightColor, p.BackgroundColor);
    EXPECT_GE(mark, 4.5);
    // The mark's colour is none of the ramp's, so a marked object stands out.
    for (int k = 1; k <= 20; ++k)
        EXPECT_GE(DeltaE(Seen(kNormal, p.HighlightColor), Seen(kNormal, p.ColorTable[k])), 30)
            << "ramp colour " << k;
    std::printf("%s: least contrast %.2f:1, mark %.2f:1, least neighbour step %.1f\n", c.name,
                least, mark, leastStep);
}

INSTANTIATE_TEST_SUITE_P(Schemes, PresentationPaletteTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

// The ordinary view keeps its ramp to the colour; the presentation view's lines are pure
// blue no more.
TEST_F(EngineTest, PresentationChangesThePaletteOnlyWhileOn) {
    const Palette before = engine.view().colors;
    EXPECT_EQ(before.ColorTable[20], RGB(0, 0, 255));
    ASSERT_TRUE(engine.MenuCommand("MenuPresentation"));
    EXPECT_GE(Contrast(engine.view().colors.ColorTable[20], RGB(0, 0, 0)), 4.5);
    ASSERT_TRUE(engine.MenuCommand("MenuPresentation"));
    EXPECT_EQ(engine.view().colors.ColorTable, before.ColorTable);
    EXPECT_EQ(engine.view().colors.HighlightColor, before.HighlightColor);
}

}  // namespace
}  // namespace horodisk::test
