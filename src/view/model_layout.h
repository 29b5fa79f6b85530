#pragma once
#include <array>
#include <optional>

#include "geometry/coordinates.h"
#include "view/bounds.h"
#include "view/model_map.h"

namespace horodisk {

struct SketchTables;

// One square of the drawing area showing the sketch in one model. The disk models fill the
// square as the disk always did (dc); the half-plane maps its frame, from x = frameLeft and
// y = frameBottom, frameSize wide and high, onto the same square.
struct ModelPanel {
    Model model = Model::Poincare;
    DrawConstants dc;
    double frameLeft = 0, frameBottom = 0, frameSize = 1;

    // The square in surface millimetres.
    BoxMm Square() const;
    // Millimetres per unit of the model's coordinates.
    double Scale() const {
        return model == Model::HalfPlane ? 2 * dc.DiskRadius / frameSize : dc.DiskRadius;
    }
    // A model point to the surface and back.
    XY MmFromModel(XY m) const;
    XY ModelFromMm(XY mm) const;
    // A disk point to the surface; from the surface, the disk point shown there, if any.
    XY MmFromDisk(XY z) const { return MmFromModel(ModelFromDisk(model, z)); }
    std::optional<XY> DiskFromMm(XY mm) const;

    bool operator==(const ModelPanel& o) const {
        return model == o.model && dc.DiskRadius == o.dc.DiskRadius &&
               dc.DiskLeft == o.dc.DiskLeft && dc.DiskTop == o.dc.DiskTop &&
               dc.ArcStep == o.dc.ArcStep && frameLeft == o.frameLeft &&
               frameBottom == o.frameBottom && frameSize == o.frameSize;
    }
};

// The panels of the drawing area: the one disk as ever, one other model in its place, or
// with Show Both the Poincaré disk and the other model side by side.
struct ModelLayout {
    std::array<ModelPanel, 2> panels{};
    int count = 1;

    // Today's single Poincaré disk: drawn and picked exactly as before models existed.
    bool Plain() const { return count == 1 && panels[0].model == Model::Poincare; }
    // The panel under a surface position, or nullptr.
    const ModelPanel* PanelAt(XY mm) const;
    // Every panel's square.
    BoxMm Bounds() const;

    bool operator==(const ModelLayout&) const = default;
};

// What one stroke touches, a box in each panel it shows in. Show Both repairs them one by
// one: a box around both would redraw the room between the two images as well.
struct PanelBoxes {
    std::array<BoxMm, 2> boxes{};
    int count = 0;

    PanelBoxes() = default;
    // One box, as the plain disk's strokes have.
    PanelBoxes(const BoxMm& b) { Add(b); }
    void Add(const BoxMm& b) {
        if (!b.Empty() && count < 2) boxes[count++] = b;
    }
    bool Empty() const { return count == 0; }
    bool Intersects(const BoxMm& b) const {
        for (int k = 0; k < count; ++k)
            if (boxes[k].Intersects(b)) return true;
        return false;
    }
    BoxMm Union() const {
        BoxMm u;
        for (int k = 0; k < count; ++k) u.Add(boxes[k]);
        return u;
    }
};

// The half-plane frame fitted to the sketch: the images of its points and at least the
// image of the disk of hyperbolic radius 3 about the centre (about i), the boundary line
// just above the bottom.
struct HalfPlaneFrame {
    double left = 0, bottom = 0, size = 1;
};
HalfPlaneFrame FitHalfPlane(const SketchTables& tables);

// The panels for drawing constants dc on a drawing area areaWidth millimetres wide.
ModelLayout LayOutModels(const DrawConstants& dc, double areaWidth, Model model, bool both,
                         const SketchTables& tables);

}  // namespace horodisk
