#pragma once
// The construction log on paper and in pictures, beside the sketch: the window's log, line
// by line, in the printer's font, wrapped into a column that never overlaps the disk.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/surface.h"
#include "sketch/construction_file.h"  // LogLines
#include "view/bounds.h"

namespace horodisk {

// The width of a text in millimetres in the font the log is printed in.
using TextMeasure = std::function<double(std::string_view text)>;

// The log's font on paper (the labels'), its line height and the gap to the drawing (mm).
inline constexpr double kLogPointSize = 8;
inline constexpr double kLogLineMm = kLogPointSize * 25.4 / 72 * 1.25;
inline constexpr double kLogGapMm = 5;
// A column narrower than this beside the drawing would wrap most lines: it goes below.
inline constexpr double kLogMinColumnMm = 45;
// An exported picture's column holds lines up to this wide before it wraps them.
inline constexpr double kLogPictureColumnMm = 80;

// The surface's own measure where it has one, otherwise an estimate on the safe side (0.6
// em a character, wider than the average of the sans-serif faces).
TextMeasure MeasureOf(const Surface& surface, double pointSize = kLogPointSize);
TextMeasure EstimatedMeasure(double pointSize = kLogPointSize);

// One line cut at spaces (inside a word only when it is wider than the column alone) into
// pieces no wider than width, by the measure.
std::vector<std::string> WrapLine(std::string_view line, double width, const TextMeasure& measure);

// A piece of the log where it is printed: its page (0 is the drawing's), top-left corner.
struct PlacedText {
    int page = 0;
    double x = 0, y = 0;
    std::string text;
};

// The log on the printable area (mm, from its top-left): a column right of the drawing when
// there is room for one, otherwise below it, continued over whole further pages.
std::vector<PlacedText> LayOutLogOnPages(const std::vector<std::string>& lines,
                                         const BoxMm& drawing, SizeMm printable,
                                         const TextMeasure& measure);

// The log in a picture: a column right of the drawing (which starts at x = 0), as tall as
// it needs; size is the picture's size with it.
struct PictureLog {
    std::vector<PlacedText> texts;
    SizeMm size;
};
PictureLog LayOutLogInPicture(const std::vector<std::string>& lines, SizeMm drawing,
                              const TextMeasure& measure);

// Prints the placed texts on `surface` in black, the drawing's coordinates being page
// coordinates through (scale, dx, dy); `newPage` begins the next page. False on a failure.
bool PrintLog(Surface& surface, const std::vector<PlacedText>& texts, double scale, double dx,
              double dy, const std::function<void()>& newPage);

}  // namespace horodisk
