#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/surface.h"

namespace horodisk {

// Paper in the browser: the page or the picture is written as an SVG document in
// millimetres, which the page hands to the browser's print dialog or downloads (rasterised
// for PNG). Lines are hairlines whatever width the sketch asks for, as the desktop's
// cosmetic pens: on the printed page one pixel at 300 dpi; in an exported picture, written
// as the desktop writes it (units of 1/1200 inch), one device pixel wherever it is shown.
// Text is 8-point Arial, or the browser's sans-serif where Arial is missing, placed by its
// top-left corner as on the desktop.
//
// deliver(svgText, widthMm, heightMm) receives the document at the end; it returns false
// when it could not take it.
using SvgDelivery = std::function<bool(const std::string& svg, double widthMm, double heightMm)>;

// An A4 portrait page (210 x 297 mm) with margins of 5 mm: the printable area is 200 x 287
// mm and drawing at (0, 0) lands at its top-left. EndDoc delivers the page.
inline constexpr double kPageWidthMm = 210, kPageHeightMm = 297, kPageMarginMm = 5;
std::unique_ptr<Printer> CreateSvgPrinter(SvgDelivery deliver);

// A picture of the given size on white; Finish delivers it with that size.
std::unique_ptr<PictureFile> CreateSvgPicture(SizeMm size, SvgDelivery deliver);

}  // namespace horodisk
