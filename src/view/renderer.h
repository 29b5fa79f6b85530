#pragma once
#include <optional>
#include <vector>

#include "geometry/coordinates.h"
#include "platform/types.h"
#include "sketch/stored_object.h"
#include "view/bounds.h"
#include "view/model_layout.h"
#include "view/presentation.h"
#include "view/sketch_walk.h"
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

    // The drawing area's width in millimetres: the room Show Both has beside the disk.
    double areaWidth = 0;
    // The model panels the settings ask for now (at these drawing constants, or at others
    // for a picture file), and those the picture was last drawn with: a repair redraws the
    // whole picture when the two differ (a half-plane frame refitted to a new point).
    ModelLayout Layout() const { return LayoutAt(dc); }
    ModelLayout LayoutAt(const DrawConstants& at) const;
    const ModelLayout& layout() const { return layout_; }

    // The sizes of marks and labels the picture is drawn with now.
    const MarkSizes& sizes() const { return sizes_; }

    // A surface too small for the disk shows nothing of the sketch.
    bool HasRoom() const { return dc.DiskRadius >= 10; }

    // The palette and the surface's colours, then a cleared surface.
    void SetColor();
    Color GetColor(double length) const;
    void ReDrawEverything();

    void PrintLabel(Slot p1);
    void DisplayPoint(Slot p1, Color displayColor, bool LabelON, bool thick);
    // The arc from alpha up to beta (alpha <= beta, as a StoredObject holds them).
    void DrawArc(double xo, double yo, double rr, double alpha, double beta);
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
    // The colour of an object of this length, for the strokes that follow (a new object).
    void SetObjectColor(double length);

    void HighlightPoint(Slot p);
    void UnHighlightPoint(Slot p1);
    void HighlightObject(Slot i);
    void UnHighlightObject(Slot i);

    // Show Labels turned on: every label is printed over the picture.
    void PrintAllLabels();

    // ---- Keeping the picture whole -----------------------------------------------------
    // Every incremental stroke paints at once, and painting over a mark or an erased
    // stroke leaves gaps in whatever it crossed. So each stroke also notes the area it
    // touched, and at the end of every event Repair draws those areas again as a full
    // redraw would (boundary, objects, points and labels) with the marks on top, in the
    // order they were made. The picture then always equals ReDrawEverything + DrawMarks.
    void Repair();
    // With a clip box, only what lies near it needs to be drawn.
    void DrawMarks(const BoxMm* clip = nullptr);
    // What the picture should be: a full redraw with the marks on top, drawn on another
    // surface of the same size (a check of the window's picture).
    void DrawWholePicture(Surface& target) const;
    // A new or loaded sketch: no slot is marked any more.
    void ForgetMarks() {
        marks_.clear();
        preview_.reset();
        under_.kept = false;
    }

    // ---- The preview of the object a tool is about to make ------------------------------
    // One more mark, of an object that is not in the tables: drawn on top as the marks are,
    // and taken away by repairing its box, so the picture stays equal to a full redraw with
    // the marks and the preview (renderer_preview.cpp).
    void ShowPreview(const StoredObject& o);
    void HidePreview();
    const std::optional<StoredObject>& preview() const { return preview_; }

    struct Mark {
        bool object;
        Slot slot;
        bool operator==(const Mark&) const = default;
    };
    const std::vector<Mark>& marks() const { return marks_; }

  private:
    // How the screen's walk draws the sketch: View settings and palette.
    WalkStyle ScreenStyle() const;
    // A marked point (its mark and bold label) or object as every mark is drawn: wide, in
    // `color` (the highlight colour; the background's to paint a mark over). Leaves the
    // width at 1 and the font regular.
    void DrawMarkStyle(Mark m, Color color, const BoxMm* clip = nullptr);
    void Note(const BoxMm& area);
    void Note(const PanelBoxes& areas) {
        for (int k = 0; k < areas.count; ++k) Note(areas.boxes[k]);
    }
    // The walk's pieces and boxes through the panels of the picture's layout.
    void StrokeObject(Slot i, const BoxMm* clip = nullptr);
    void StrokePoint(Slot p);
    void StrokeLabel(Slot p);
    // One box on the plain disk; with Show Both one in each panel.
    PanelBoxes BoxOfObject(Slot i, const MarkSizes& z) const;
    PanelBoxes BoxOfPoint(Slot p) const;
    // The presentation view's sizes and look for the drawing constants, handed to the surface.
    void ApplyLook();
    // What a repair of `area` must draw: the strokes whose soft edges reach into it.
    BoxMm Reach(const BoxMm& area) const {
        return settings.Presentation ? area.Grown(sizes_.strokeMargin) : area;
    }
    void SetMarked(Mark m, bool marked);
    PanelBoxes PreviewBox() const;
    void DrawPreview(Color color, const BoxMm* clip = nullptr);
    void RepairArea(const BoxMm& area);
    bool IsLive(Mark m) const;
    bool IsMarked(Mark m) const;
    // Whether a point's mark can be drawn over a copy of what lies under it: the picture
    // there must be whole already, with every earlier mark drawn.
    bool CanKeepUnder(const BoxMm& box) const;
    // Whatever is drawn over the kept pixels makes them stale.
    void Touch(const BoxMm& area) {
        if (under_.kept && under_.box.Intersects(area)) under_.kept = false;
    }
    void Touch(const PanelBoxes& areas) {
        for (int k = 0; k < areas.count; ++k) Touch(areas.boxes[k]);
    }

    Surface& surface_;
    const SketchTables& tables_;
    MarkSizes sizes_;
    ModelLayout layout_;
    bool lookOn_ = false;  // the surface was given a look of its own
    std::vector<BoxMm> changed_;
    std::vector<Mark> marks_;
    std::optional<StoredObject> preview_;  // drawn after the marks
    bool repairing_ = false;
    bool redrawn_ = false;  // a full redraw since the last repair: the marks are gone
    // The surface's copy of the pixels under one point's mark (the hover's, mostly), as
    // long as nothing else has been drawn over them: unmarking the point puts them back.
    struct Under {
        bool kept = false;
        Slot point = kNone;
        BoxMm box;
    } under_;
};

}  // namespace horodisk
