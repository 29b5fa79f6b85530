#pragma once
#include <array>

#include "platform/surface.h"
#include "platform/types.h"
#include "view/mark_geometry.h"

namespace horodisk {

struct DrawConstants;

// The View menu's colour schemes for the length ramp.
enum class ColorScheme { Spectrum, Safe };

// Where marks and labels lie around their points and how far strokes reach, in millimetres:
// today's sizes, or the presentation view's, scaled with the disk.
struct MarkSizes {
    double pointRadius = kPointRadius;
    double labelDx = kLabelDx, labelDy = kLabelDy;
    double labelWidth = kLabelWidth, labelHeight = kLabelHeight;
    double strokeMargin = 1.0;  // half the widest pen and the rasteriser's rounding
};

// The presentation view at these drawing constants: a line 1/400 of the disk's diameter
// (a mark three times that), labels 1/40 of it, rings and label offsets in proportion,
// never smaller than the ordinary view's.
struct Presentation {
    MarkSizes sizes;
    PresentationLook look;
};
Presentation PresentationFor(const DrawConstants& dc);

// Palettes legible on a projector: every colour at least 4.5:1 against the black ground,
// neighbours of the ramp told apart. Spectrum runs red to sky blue; Safe, yellow to blue
// through lightness and the blue-yellow axis that red-green colour blindness keeps.
const std::array<Color, 20>& PresentationRamp(ColorScheme scheme);
inline constexpr Color kPresentationHighlight = RGB(255, 60, 200);

// The WCAG contrast ratio of two colours (1 to 21).
double ContrastRatio(Color a, Color b);

}  // namespace horodisk
