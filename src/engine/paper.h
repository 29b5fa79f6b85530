#pragma once
// The sketch on paper and in picture files: black on white, the window's millimetres.
#include <optional>
#include <string_view>

#include "platform/surface.h"
#include "view/bounds.h"
#include "view/model_layout.h"
#include "view/sketch_walk.h"

namespace horodisk {

struct DrawConstants;
class Renderer;

// Everything in black; points whatever View > Show Points says, labels as Show Labels says.
WalkStyle PaperStyle(const Renderer& view);

// The picture format a file name asks for by its extension (any case), if any.
std::optional<PictureFormat> PictureFormatOf(std::string_view path);

// What the sketch can cover at the window's size: the boundary circle, the point marks on
// it and, with labels shown, the labels' offset from their points. The labels' text itself
// keeps its size at any scale, so it is the separate reach `textReach` beyond right and bottom.
struct DrawingExtent {
    BoxMm box;
    SizeMm textReach;
};
DrawingExtent ExtentOf(const DrawConstants& dc, bool labels);
// The extent grown to every square of another model's layout (Show Both's second one).
void WidenForModels(DrawingExtent& e, const ModelLayout& models);

// Where a drawing goes on a page: page position = offset + scale x drawing position.
struct PageFit {
    double scale = 1, dx = 0, dy = 0;
    bool fits = true;  // false: not even the text fits on the page
    bool Identity() const { return scale == 1 && dx == 0 && dy == 0; }
};

// The drawing as it is when all of it lies on the printable area; otherwise scaled down
// uniformly (never up) and centred so that all of it, labels included, fits.
PageFit FitToPage(const DrawingExtent& drawing, SizeMm printable);

}  // namespace horodisk
