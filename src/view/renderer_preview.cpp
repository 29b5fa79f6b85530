// The preview mark: the object a two-point tool would make with the pointer as its second
// point, shown while the user chooses it.
#include "platform/surface.h"
#include "view/arc.h"
#include "view/mark_geometry.h"
#include "view/model_walk.h"
#include "view/renderer.h"

namespace horodisk {

PanelBoxes Renderer::PreviewBox() const {
    const StoredObject& o = *preview_;
    if (!layout_.Plain()) return ShapeBoxInModels(layout_, o, sizes_);
    if (o.IsCircle()) return CircleBox(dc, o.xo, o.yo, o.rr, sizes_);
    return ArcBox(dc, o.xo, o.yo, o.rr, o.alpha, o.beta, sizes_);
}

void Renderer::DrawPreview(Color color, const BoxMm* clip) {
    const StoredObject& o = *preview_;
    surface_.SetForeColor(color);
    surface_.SetDrawWidth(kMarkWidth);
    // The stroke the object will have once made, as DrawObjectStroke draws a stored one, or
    // through each panel's map as the model walk draws it.
    if (!layout_.Plain()) {
        DrawShapeInModels(surface_, layout_, o, clip);
    } else if (o.IsCircle()) {
        surface_.Circle(static_cast<float>(dc.FNxx(o.xo)), static_cast<float>(dc.FNyy(o.yo)),
                        static_cast<float>(o.rr * dc.DiskRadius));
    } else {
        double alpha = o.alpha, beta = o.beta;
        horodisk::DrawArc(surface_, dc, o.xo, o.yo, o.rr, alpha, beta, clip);
    }
    surface_.SetDrawWidth(1);
}

void Renderer::ShowPreview(const StoredObject& o) {
    if (preview_ && *preview_ == o) return;
    HidePreview();
    preview_ = o;
    const PanelBoxes box = PreviewBox();
    Touch(box);
    // Without a disk the picture shows nothing: the repair wipes the stroke again.
    if (!HasRoom()) return Note(box);
    // Blended strokes are drawn once, by the repair of their box.
    if (settings.Presentation) return Note(box);
    DrawPreview(colors.HighlightColor);
    surface_.SetForeColor(colors.ForegroundColor);
}

void Renderer::HidePreview() {
    if (!preview_) return;
    const PanelBoxes box = PreviewBox();
    preview_.reset();
    // The repair fills each box with the background and draws what lies there again.
    Note(box);
}

}  // namespace horodisk
