/*
 * Works out the presentation view's sizes from the disk's diameter, holds the two length ramps and
 * rates the contrast of two colours. Pen widths and label height go into the look, offsets and
 * reaches into the mark sizes, so both belong to the same drawing constants. The colour functions
 * keep no state.
 */
#include "view/presentation.h"

#include <algorithm>
#include <cmath>

#include "geometry/coordinates.h"

namespace horodisk {

namespace {

// The ordinary label: 8 points, in millimetres.
constexpr double kLabelEmMm = 8 * 25.4 / 72;

// Computed in CIELAB at even steps along the anchors' path, then rounded to sRGB.
constexpr std::array<Color, 20> kSpectrum = {
    RGB(255, 60, 40),  RGB(255, 98, 33),  RGB(255, 127, 22), RGB(255, 153, 0),  RGB(255, 181, 0),
    RGB(254, 207, 0),  RGB(250, 233, 0),  RGB(216, 235, 26), RGB(177, 234, 40), RGB(131, 233, 51),
    RGB(64, 230, 60),  RGB(69, 229, 98),  RGB(72, 228, 130), RGB(68, 227, 160), RGB(57, 226, 190),
    RGB(24, 225, 219), RGB(56, 214, 231), RGB(83, 200, 239), RGB(99, 185, 247), RGB(110, 170, 255),
};
constexpr std::array<Color, 20> kSafe = {
    RGB(255, 225, 90),  RGB(250, 211, 87),  RGB(245, 196, 85),  RGB(240, 182, 82),
    RGB(234, 170, 82),  RGB(230, 167, 94),  RGB(225, 164, 106), RGB(220, 162, 117),
    RGB(215, 159, 128), RGB(210, 157, 139), RGB(204, 155, 149), RGB(197, 152, 159),
    RGB(190, 150, 170), RGB(181, 150, 180), RGB(170, 150, 191), RGB(159, 150, 202),
    RGB(145, 150, 213), RGB(129, 150, 224), RGB(112, 153, 238), RGB(90, 160, 255),
};

// Undoes the sRGB transfer curve, which is a straight line near black and a power above it: 0
// gives 0, 255 gives 1.
double Linear(int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(Color c) {
    return 0.2126 * Linear(RedOf(c)) + 0.7152 * Linear(GreenOf(c)) + 0.0722 * Linear(BlueOf(c));
}

}  // namespace

Presentation PresentationFor(const DrawConstants& dc) {
    const double d = 2 * dc.DiskRadius;
    Presentation p;
    p.look.on = true;
    p.look.lineMm = d / 400;
    p.look.markMm = 3 * p.look.lineMm;
    p.look.labelMm = std::max(kLabelEmMm, d / 40);
    // Rings and text scale apart, each with a floor of 1: a 200 mm disk gives ring 2 and text
    // about 1.77 (5 mm labels), an 80 mm disk 1 for both.
    const double ring = std::max(1.0, d / 100), text = p.look.labelMm / kLabelEmMm;
    MarkSizes& s = p.sizes;
    s.pointRadius = kPointRadius * ring;
    s.labelDx = kLabelDx * text;
    s.labelDy = kLabelDy * text;
    s.labelWidth = kLabelWidth * text;
    s.labelHeight = kLabelHeight * text;
    // The soft edge and the pixel a width rounds to, at any resolution, with room to spare.
    s.strokeMargin = std::max(1.0, p.look.markMm / 2 + 0.5);
    return p;
}

const std::array<Color, 20>& PresentationRamp(ColorScheme scheme) {
    return scheme == ColorScheme::Safe ? kSafe : kSpectrum;
}

// The order of the colours does not matter. Black has luminance 0 and white 1, which gives 1.05 /
// 0.05 = 21.
double ContrastRatio(Color a, Color b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace horodisk
