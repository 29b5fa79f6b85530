#pragma once
#include "geometry/coordinates.h"
#include "platform/types.h"
#include "view/view_settings.h"

namespace horodisk {

class Surface;
struct SketchTables;

// Draws the sketch on the window's surface: the full redraw, and the incremental
// strokes of new, erased and marked points and objects. Owns the drawing constants,
// the palette and the View menu's settings.
class Renderer {
  public:
    Renderer(Surface& surface, const SketchTables& tables) : surface_(surface), tables_(tables) {}

    DrawConstants dc;
    Palette colors;
    ViewSettings settings;

    // The palette and the surface's colours, then a cleared surface.
    void SetColor();
    Color GetColor(double length) const;
    void ReDrawEverything();

    void PrintLabel(Slot p1);
    void DisplayPoint(Slot p1, Color displayColor, bool LabelON, bool thick);
    // Exchanges alpha and beta when alpha > beta, as the stored angles are ordered.
    void DrawArc(double xo, double yo, double rr, double& alpha, double& beta);
    void DrawObject(Slot i);
    // The whole Euclidean circle (xo, yo, rr) of the model in the current colour.
    void DrawCircle(double xo, double yo, double rr);
    // An object in its own colour; a point in the foreground colour with its label as the
    // View menu says.
    void DrawNewObject(Slot i);
    void DrawNewPoint(Slot p);
    // Painted over in the background colour, before the slot leaves the sketch.
    void EraseObject(Slot i);
    void ErasePoint(Slot p);

    void HighlightPoint(Slot p);
    void UnHighlightPoint(Slot p1);
    void HighlightObject(Slot i);
    void UnHighlightObject(Slot i);

    // Show Labels turned on: every label is printed over the picture.
    void PrintAllLabels();

    Surface& surface() { return surface_; }

  private:
    Surface& surface_;
    const SketchTables& tables_;
};

}  // namespace horodisk
