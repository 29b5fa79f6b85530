#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace horodisk::raster {

// A label's glyphs as a front end's font rasterised them: coverage 0-255 per pixel, w x h,
// with the text's origin at column `originX` and its baseline at row `baseline`.
struct GlyphMask {
    int w = 0, h = 0;
    int originX = 0, baseline = 0;
    double ascent = 0;  // the font's, in device pixels: the text's top lies this far above
    std::vector<std::uint8_t> coverage;
};

// Where a picture's labels come from: the front end's own font (the desktop's QFont, the
// browser's canvas). `phase64` is where in its pixel the origin lies, in 1/64 pixel
// (0-63), for a front end whose font engine places glyphs below the pixel; others get 0.
class GlyphSource {
  public:
    virtual ~GlyphSource() = default;
    // The mask of `text` (UTF-8) in the label font, bold or not, of `sizePx` device pixels;
    // false when there is no font to draw with (the label is then left out).
    virtual bool Render(std::string_view text, bool bold, double sizePx, int phase64,
                        GlyphMask& out) = 0;
};

}  // namespace horodisk::raster
