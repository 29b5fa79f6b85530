#include "engine/paper.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "geometry/coordinates.h"
#include "view/mark_geometry.h"
#include "view/renderer.h"

namespace horodisk {

namespace {
// A label is two characters of the 8-point face: at most 2 em (5.6 mm) wide and a line
// (1.2 em, 3.4 mm) high, whether Arial or its sans-serif stand-in is used.
constexpr SizeMm kLabelText{6.0, 3.6};
}  // namespace

WalkStyle PaperStyle(const Renderer& view) {
    WalkStyle style;
    style.boundary = view.colors.ColorBlack;
    style.points = true;
    style.pointColor = view.colors.ColorBlack;
    style.labels = view.settings.ShowLabels;
    return style;
}

std::optional<PictureFormat> PictureFormatOf(std::string_view path) {
    const std::size_t dot = path.find_last_of("./");
    if (dot == std::string_view::npos || path[dot] != '.') return std::nullopt;
    std::string ext(path.substr(dot + 1));
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == "svg") return PictureFormat::Svg;
    if (ext == "pdf") return PictureFormat::Pdf;
    if (ext == "png") return PictureFormat::Png;
    return std::nullopt;
}

DrawingExtent ExtentOf(const DrawConstants& dc, bool labels) {
    const double d = 2 * dc.DiskRadius;
    const double left = dc.FNxx(-1), top = dc.FNyy(1);
    DrawingExtent e;
    e.box = {left - kPointRadius, top - kPointRadius, left + d + kPointRadius,
             top + d + kPointRadius};
    if (labels) {
        // Points lie inside the disk, so their labels start within this reach of its edge.
        e.box.x1 = std::max(e.box.x1, left + d + kLabelDx);
        e.box.y1 = std::max(e.box.y1, top + d + kLabelDy);
        e.textReach = kLabelText;
    }
    return e;
}

void WidenForModels(DrawingExtent& e, const ModelLayout& models) {
    if (models.Plain()) return;
    // Show Both's second square, with room for the marks and labels of its points.
    const BoxMm b = models.Bounds();
    e.box.Add(b.Grown(kPointRadius));
    if (e.textReach.width > 0) e.box.Add(b.x1 + kLabelDx, b.y1 + kLabelDy);
}

PageFit FitToPage(const DrawingExtent& e, SizeMm page) {
    const BoxMm& b = e.box;
    const SizeMm& t = e.textReach;
    PageFit fit;
    if (b.x0 >= 0 && b.y0 >= 0 && b.x1 + t.width <= page.width && b.y1 + t.height <= page.height)
        return fit;

    const double roomX = page.width - t.width, roomY = page.height - t.height;
    if (!(roomX > 0 && roomY > 0 && b.Width() > 0 && b.Height() > 0)) {
        fit.fits = false;
        return fit;
    }
    fit.scale = std::min({1.0, roomX / b.Width(), roomY / b.Height()});
    fit.dx = (page.width - (fit.scale * b.Width() + t.width)) / 2 - fit.scale * b.x0;
    fit.dy = (page.height - (fit.scale * b.Height() + t.height)) / 2 - fit.scale * b.y0;
    return fit;
}

}  // namespace horodisk
