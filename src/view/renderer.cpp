#include "view/renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/surface.h"
#include "sketch/tables.h"
#include "view/arc.h"
#include "view/mark_geometry.h"
#include "view/model_walk.h"
#include "view/sketch_walk.h"

namespace horodisk {

namespace {
constexpr Color kRamp[20] = {
    RGB(255, 0, 0),   RGB(255, 100, 0), RGB(255, 170, 0), RGB(255, 210, 0), RGB(255, 225, 0),
    RGB(255, 255, 0), RGB(225, 255, 0), RGB(200, 255, 0), RGB(150, 255, 0), RGB(0, 255, 0),
    RGB(0, 255, 100), RGB(0, 255, 170), RGB(0, 255, 210), RGB(0, 255, 230), RGB(0, 255, 255),
    RGB(0, 225, 255), RGB(0, 210, 255), RGB(0, 180, 255), RGB(0, 120, 255), RGB(0, 0, 255),
};
}  // namespace

void Renderer::SetColor() {
    colors.BackgroundColor = colors.ColorBlack;
    colors.ForegroundColor = colors.ColorWhite;
    colors.HighlightColor = settings.Presentation ? kPresentationHighlight : RGB(255, 0, 150);
    if (!settings.Color) colors.HighlightColor = colors.ForegroundColor;
    surface_.SetBackColor(colors.BackgroundColor);
    surface_.SetForeColor(colors.ForegroundColor);
    // The ordinary view's own ramp, unless a projector or the colour-blind scheme asks more.
    const bool own = settings.Presentation || settings.SafeColors;
    const auto& ramp =
        PresentationRamp(settings.SafeColors ? ColorScheme::Safe : ColorScheme::Spectrum);
    for (int k = 1; k <= 20; ++k) colors.ColorTable[k] = own ? ramp[k - 1] : kRamp[k - 1];
    ApplyLook();
    changed_.clear();
    redrawn_ = true;
    under_.kept = false;
    surface_.Clear();
}

Color Renderer::GetColor(double length) const {
    if (!settings.Color) return colors.ForegroundColor;
    double k = std::floor(20 * length / settings.BlueLength);
    if (!(k >= 1)) k = 1;  // also a length that is no number
    if (k > 20) k = 20;
    return colors.ColorTable[static_cast<int>(k)];
}

void Renderer::ReDrawEverything() {
    changed_.clear();
    redrawn_ = true;
    under_.kept = false;
    ApplyLook();
    surface_.Clear();
    layout_ = Layout();
    if (!HasRoom()) return;
    DrawSketch(surface_, layout_, tables_, ScreenStyle());
}

ModelLayout Renderer::LayoutAt(const DrawConstants& at) const {
    return LayOutModels(at, areaWidth + (at.DiskLeft - dc.DiskLeft), settings.ShownModel,
                        settings.SideBySide, tables_);
}

void Renderer::StrokeObject(Slot i, const BoxMm* clip) {
    if (layout_.Plain()) return DrawObjectStroke(surface_, dc, tables_, i, clip);
    DrawObjectInModels(surface_, layout_, tables_, i, clip);
}

void Renderer::StrokePoint(Slot p) {
    if (layout_.Plain()) return DrawPointMark(surface_, dc, tables_, p, sizes_);
    DrawPointInModels(surface_, layout_, tables_, p, sizes_);
}

void Renderer::StrokeLabel(Slot p) {
    if (layout_.Plain()) return DrawLabel(surface_, dc, tables_, p, sizes_);
    DrawLabelInModels(surface_, layout_, tables_, p, sizes_);
}

PanelBoxes Renderer::BoxOfObject(Slot i, const MarkSizes& z) const {
    if (layout_.Plain()) return ObjectBox(dc, tables_, i, z);
    return ObjectBoxInModels(layout_, tables_, i, z);
}

PanelBoxes Renderer::BoxOfPoint(Slot p) const {
    if (layout_.Plain()) return PointBox(dc, tables_, p, sizes_);
    return PointBoxInModels(layout_, tables_, p, sizes_);
}

void Renderer::ApplyLook() {
    const bool own = settings.Presentation || settings.SafeColors;
    if (!own && !lookOn_) {
        sizes_ = {};
        return;  // the ordinary picture, as it always was
    }
    PresentationLook look;
    sizes_ = {};
    if (settings.Presentation) {
        const Presentation p = PresentationFor(dc);
        sizes_ = p.sizes;
        look = p.look;
    }
    // The legend shows the ramp in use: its 19 swatches leave out the 14th colour.
    if (own && settings.Color)
        for (int k = 1; k <= 20; ++k)
            if (k != 14) look.legend.push_back(colors.ColorTable[k]);
    surface_.SetPresentation(look);
    lookOn_ = own;
}

WalkStyle Renderer::ScreenStyle() const {
    WalkStyle style;
    style.boundary = colors.ForegroundColor;
    style.objectColor = [this](double length) { return GetColor(length); };
    style.points = settings.ShowPoints;
    style.pointColor = colors.ForegroundColor;
    style.labels = settings.ShowLabels;
    style.sizes = sizes_;
    return style;
}

void Renderer::SetObjectColor(double length) {
    surface_.SetForeColor(GetColor(length));
}

void Renderer::DrawMarkStyle(Mark m, Color color, const BoxMm* clip) {
    surface_.SetForeColor(color);
    surface_.SetDrawWidth(kMarkWidth);
    if (m.object) {
        StrokeObject(m.slot, clip);
    } else {
        surface_.SetFontBold(true);
        StrokePoint(m.slot);
        StrokeLabel(m.slot);  // a mark shows the label always
        surface_.SetFontBold(false);
    }
    surface_.SetDrawWidth(1);
}

void Renderer::PrintLabel(Slot p1) {
    Note(BoxOfPoint(p1));
    StrokeLabel(p1);
}

void Renderer::DisplayPoint(Slot p1, Color displayColor, bool LabelON, bool thick) {
    Note(BoxOfPoint(p1));
    // A thick point with its label is a mark, drawn as every mark is.
    if (thick && LabelON) return DrawMarkStyle({false, p1}, displayColor);
    if (thick) {
        surface_.SetDrawWidth(kMarkWidth);
        surface_.SetFontBold(true);
    }
    surface_.SetForeColor(displayColor);
    StrokePoint(p1);
    if (LabelON) PrintLabel(p1);
    surface_.SetDrawWidth(1);
    surface_.SetFontBold(false);
}

void Renderer::DrawArc(double xo, double yo, double rr, double alpha, double beta) {
    // An object not yet in the tables: in another model the repair of its image's boxes
    // draws it once it is.
    if (!layout_.Plain()) {
        StoredObject o;
        o.kind = ObjectKind::Segment;
        o.xo = xo, o.yo = yo, o.rr = rr, o.alpha = alpha, o.beta = beta;
        return Note(ShapeBoxInModels(layout_, o, sizes_));
    }
    Note(ArcBox(dc, xo, yo, rr, alpha, beta, sizes_));
    horodisk::DrawArc(surface_, dc, xo, yo, rr, alpha, beta);
}

void Renderer::DrawObject(Slot i) {
    Note(BoxOfObject(i, sizes_));
    StrokeObject(i);
}

void Renderer::DrawCircle(double xo, double yo, double rr) {
    if (!layout_.Plain()) {
        StoredObject o;
        o.kind = ObjectKind::Circle;
        o.xo = xo, o.yo = yo, o.rr = rr;
        return Note(ShapeBoxInModels(layout_, o, sizes_));
    }
    Note(CircleBox(dc, xo, yo, rr, sizes_));
    surface_.Circle(static_cast<float>(dc.FNxx(xo)), static_cast<float>(dc.FNyy(yo)),
                    static_cast<float>(rr * dc.DiskRadius));
}

void Renderer::DrawNewObject(Slot i) {
    surface_.SetForeColor(GetColor(tables_.ObjLength[i]));
    DrawObject(i);
    surface_.SetForeColor(colors.ForegroundColor);
}

void Renderer::DrawNewPoint(Slot p) {
    DisplayPoint(p, colors.ForegroundColor, settings.ShowLabels, false);
}

void Renderer::EraseObject(Slot i) {
    SetMarked({true, i}, false);
    // An anti-aliased stroke painted over leaves its fringe: the repair takes it away.
    if (settings.Presentation) return Note(BoxOfObject(i, sizes_));
    surface_.SetForeColor(colors.BackgroundColor);
    DrawObject(i);
    surface_.SetForeColor(colors.ForegroundColor);
}

void Renderer::ErasePoint(Slot p) {
    SetMarked({false, p}, false);
    if (settings.Presentation) return Note(BoxOfPoint(p));
    DisplayPoint(p, colors.BackgroundColor, true, true);
}

// A new mark is the newest, drawn on top of everything as the whole picture has it: it
// needs no repair (so a pointer resting on a point costs nothing), unless the surface has no
// room for the disk, where the picture shows nothing and the repair wipes the mark again.
// A surface that keeps its picture keeps a copy of what the mark covers, so that the
// pointer moving off again only puts those pixels back.
void Renderer::HighlightPoint(Slot p) {
    const PanelBoxes boxes = BoxOfPoint(p);
    // Copying what lies between Show Both's two images costs far less than repairing it.
    const BoxMm box = boxes.Union();
    const bool wasMarked = IsMarked({false, p});
    // Blended over itself a mark would grow darker edges: the repair draws it once.
    if (wasMarked && settings.Presentation) {
        SetMarked({false, p}, true);
        return Note(boxes);
    }
    // Drawn again over its own copy, the mark leaves what lies under it as it was.
    if (!(under_.kept && under_.point == p && wasMarked)) {
        Touch(box);
        if (!wasMarked && CanKeepUnder(box)) {
            under_.kept =
                surface_.KeepUnder(static_cast<float>(box.x0), static_cast<float>(box.y0),
                                   static_cast<float>(box.x1), static_cast<float>(box.y1));
            under_.point = p;
            under_.box = box;
        }
    }
    SetMarked({false, p}, true);
    if (!HasRoom()) Note(boxes);
    DrawMarkStyle({false, p}, colors.HighlightColor);
    surface_.SetForeColor(colors.ForegroundColor);
}

void Renderer::UnHighlightPoint(Slot p1) {
    if (under_.kept && under_.point == p1) {
        under_.kept = false;
        const BoxMm box = BoxOfPoint(p1).Union();
        // The same box on the same drawing: the copy is of the picture without this mark.
        if (box.x0 == under_.box.x0 && box.y0 == under_.box.y0 && box.x1 == under_.box.x1 &&
            box.y1 == under_.box.y1 && IsMarked({false, p1}) && surface_.PutBackUnder()) {
            SetMarked({false, p1}, false);
            return;
        }
    }
    SetMarked({false, p1}, false);
    if (settings.Presentation) return Note(BoxOfPoint(p1));
    DisplayPoint(p1, colors.BackgroundColor, true, true);
    DisplayPoint(p1, colors.ForegroundColor, settings.ShowLabels, false);
}

void Renderer::HighlightObject(Slot i) {
    const bool wasMarked = IsMarked({true, i});
    SetMarked({true, i}, true);
    const PanelBoxes box = BoxOfObject(i, sizes_);
    if (wasMarked && settings.Presentation) return Note(box);
    Touch(box);
    if (!HasRoom()) Note(box);
    DrawMarkStyle({true, i}, colors.HighlightColor);
    surface_.SetForeColor(colors.ForegroundColor);
}

void Renderer::UnHighlightObject(Slot i) {
    SetMarked({true, i}, false);
    if (settings.Presentation) return Note(BoxOfObject(i, sizes_));
    // The mark painted over in the background colour, then the object as it is drawn.
    Note(BoxOfObject(i, {}));
    DrawMarkStyle({true, i}, colors.BackgroundColor);
    surface_.SetForeColor(GetColor(tables_.ObjLength[i]));
    surface_.SetDrawWidth(1);
    DrawObject(i);
}

void Renderer::PrintAllLabels() {
    tables_.ForEachPoint([&](Slot i) { PrintLabel(i); });
}

// ---- Keeping the picture whole ----------------------------------------------------------

void Renderer::Note(const BoxMm& area) {
    if (repairing_ || area.Empty()) return;
    Touch(area);
    // Overlapping areas would draw the same strokes twice; one box around both is cheaper.
    for (BoxMm& b : changed_) {
        if (b.Intersects(area)) {
            b.Add(area);
            return;
        }
    }
    changed_.push_back(area);
}

void Renderer::SetMarked(Mark m, bool marked) {
    marks_.erase(std::remove(marks_.begin(), marks_.end(), m), marks_.end());
    if (marked) marks_.push_back(m);  // drawn last, so on top of the others
}

bool Renderer::IsMarked(Mark m) const {
    return std::find(marks_.begin(), marks_.end(), m) != marks_.end();
}

bool Renderer::CanKeepUnder(const BoxMm& box) const {
    // After a redraw the repair has yet to draw the marks; a noted box is yet to be repaired.
    if (!HasRoom() || redrawn_ || repairing_) return false;
    return std::none_of(changed_.begin(), changed_.end(),
                        [&](const BoxMm& b) { return b.Intersects(box); });
}

bool Renderer::IsLive(Mark m) const {
    if (m.object) {
        for (Slot i = tables_.FirstObject; i != kNone; i = tables_.NextObject[i])
            if (i == m.slot) return true;
        return false;
    }
    return tables_.IsLivePoint(m.slot);
}

void Renderer::DrawMarks(const BoxMm* clip) {
    const bool wasRepairing = repairing_;
    repairing_ = true;
    for (const Mark& m : marks_) {
        if (!IsLive(m)) continue;
        if (clip &&
            !(m.object ? BoxOfObject(m.slot, sizes_) : BoxOfPoint(m.slot)).Intersects(*clip))
            continue;
        DrawMarkStyle(m, colors.HighlightColor, clip);
    }
    if (preview_ && (!clip || PreviewBox().Intersects(*clip)))
        DrawPreview(colors.HighlightColor, clip);
    surface_.SetForeColor(colors.ForegroundColor);
    repairing_ = wasRepairing;
}

void Renderer::DrawWholePicture(Surface& target) const {
    Renderer copy(target, tables_);
    copy.dc = dc;
    copy.colors = colors;
    copy.settings = settings;
    copy.areaWidth = areaWidth;
    copy.marks_ = marks_;
    copy.preview_ = preview_;
    copy.lookOn_ = true;  // the target may carry another view's look: give it this one
    target.SetBackColor(colors.BackgroundColor);
    copy.ReDrawEverything();
    if (HasRoom()) copy.DrawMarks();
}

void Renderer::Repair() {
    // Another model's panels move with the drawing constants and the half-plane's frame with
    // the points: the picture drawn with the old ones is redrawn whole.
    if (!layout_.Plain() || settings.ShownModel != Model::Poincare) {
        if (!(Layout() == layout_)) ReDrawEverything();
    }
    // A redraw wiped the marks; whatever was drawn after it is noted as usual.
    if (redrawn_ && HasRoom()) DrawMarks();
    redrawn_ = false;
    std::vector<BoxMm> areas;
    areas.swap(changed_);
    for (const BoxMm& area : areas) RepairArea(area);
}

void Renderer::RepairArea(const BoxMm& area) {
    repairing_ = true;
    surface_.BeginRepair(static_cast<float>(area.x0), static_cast<float>(area.y0),
                         static_cast<float>(area.x1), static_cast<float>(area.y1));
    if (HasRoom()) {
        // The full redraw's own walk, clipped to the box, then the marks on top.
        const BoxMm reach = Reach(area);
        if (layout_.Plain()) {
            DrawSketch(surface_, dc, tables_, ScreenStyle(), &reach);
        } else {
            DrawSketch(surface_, layout_, tables_, ScreenStyle(), &reach);
        }
        DrawMarks(&reach);
    }
    surface_.EndRepair();
    surface_.SetForeColor(colors.ForegroundColor);
    repairing_ = false;
}

}  // namespace horodisk
