#pragma once

namespace horodisk {

// Where a point's mark and label lie around the point, in millimetres: the walk draws them
// there, the boxes strokes touch and the printed page's extent reserve room for them.
inline constexpr double kPointRadius = 0.5;              // the mark's small circle
inline constexpr double kLabelDx = 0.7, kLabelDy = 0.5;  // from the point to the label's corner
// Two bold 8-point glyphs ("W5") and the line's height fit in this, from the corner.
inline constexpr double kLabelWidth = 5.5, kLabelHeight = 4;
// A marked point or object is drawn this many pixels wide, its label bold.
inline constexpr int kMarkWidth = 3;

}  // namespace horodisk
