/*
 * Paints the sketch from the tables straight onto the engine's surface, with the drawing constants
 * turning disk coordinates into surface ones. SetColor fills the colour table that GetColor reads,
 * so it has to run before objects are drawn in colour. The menu handlers change one view setting
 * and then bring the picture into line, mostly by a full redraw.
 */
#include <cmath>

#include "engine/engine.h"
#include "view/arc.h"
#include "platform/surface.h"

namespace horodisk {

namespace {
constexpr Color kRamp[20] = {
    RGB(255, 0, 0),   RGB(255, 100, 0), RGB(255, 170, 0), RGB(255, 210, 0), RGB(255, 225, 0),
    RGB(255, 255, 0), RGB(225, 255, 0), RGB(200, 255, 0), RGB(150, 255, 0), RGB(0, 255, 0),
    RGB(0, 255, 100), RGB(0, 255, 170), RGB(0, 255, 210), RGB(0, 255, 230), RGB(0, 255, 255),
    RGB(0, 225, 255), RGB(0, 210, 255), RGB(0, 180, 255), RGB(0, 120, 255), RGB(0, 0, 255),
};
}  // namespace

// Ends by clearing the surface, so the caller must redraw, as MenuColor_Click does.
void Engine::SetColor() {
    colors.BackgroundColor = colors.ColorBlack;
    colors.ForegroundColor = colors.ColorWhite;
    colors.HighlightColor = RGB(255, 0, 150);
    if (!view.Color) colors.HighlightColor = colors.ForegroundColor;
    surface_.SetBackColor(colors.BackgroundColor);
    surface_.SetForeColor(colors.ForegroundColor);
    // ColorTable is used from 1 to 20, kRamp from 0 to 19.
    for (int k = 1; k <= 20; ++k) colors.ColorTable[k] = kRamp[k - 1];
    surface_.Clear();
}

// Cuts lengths from 0 to BlueLength into 20 equal steps. With BlueLength 5, a length of 1.3 gives
// floor(5.2) = 5, the fifth colour; 5 and above give the last, blue.
Color Engine::GetColor(double length) const {
    if (!view.Color) return colors.ForegroundColor;
    double k = std::floor(20 * length / view.BlueLength);
    if (!(k >= 1)) k = 1;  // also a length that is no number
    // Both limits must be applied before the cast, since converting an infinite or huge value to
    // int is undefined.
    if (k > 20) k = 20;
    return colors.ColorTable[static_cast<int>(k)];
}

// The qualifier is needed because this member hides the free function of the same name.
void Engine::DrawArc(double xo, double yo, double rr, double& alpha, double& beta) {
    horodisk::DrawArc(surface_, dc, xo, yo, rr, alpha, beta);
}

void Engine::DrawObject(Slot i) {
    if (tables.ObjKind[i] == 'C') {
        surface_.Circle(static_cast<float>(dc.FNxx(tables.ObjXo[i])),
                        static_cast<float>(dc.FNyy(tables.ObjYo[i])),
                        static_cast<float>(tables.ObjRR[i] * dc.DiskRadius));
    } else {
        // The angles go by reference to the table's own entries, so a change DrawArc makes to them
        // stays in the tables.
        DrawArc(tables.ObjXo[i], tables.ObjYo[i], tables.ObjRR[i], tables.ObjAlpha[i],
                tables.ObjBeta[i]);
    }
}

void Engine::ReDrawEverything() {
    surface_.Clear();
    // Tested after the clear, so a disk that is too small leaves an empty surface and not a stale
    // picture.
    if (dc.DiskRadius < 10) return;  // too small to draw in
    surface_.SetForeColor(colors.ForegroundColor);
    surface_.Circle(static_cast<float>(dc.FNxx(0)), static_cast<float>(dc.FNyy(0)),
                    static_cast<float>(dc.DiskRadius));
    // Objects come before points, so that the point marks lie on top of the strokes.
    tables.ForEachObject([&](Slot i) {
        surface_.SetForeColor(GetColor(tables.ObjLength[i]));
        DrawObject(i);
    });
    if (!view.ShowPoints) return;
    surface_.SetForeColor(colors.ForegroundColor);
    tables.ForEachPoint([&](Slot i) {
        surface_.Circle(static_cast<float>(dc.FNxx(tables.PointX[i])),
                        static_cast<float>(dc.FNyy(tables.PointY[i])), 0.5f);
        if (view.ShowLabels) PrintLabel(i);
    });
}

// Prints in the colour and font weight the surface has at the time; the caller sets them first.
void Engine::PrintLabel(Slot p1) {
    surface_.SetCurrentXY(static_cast<float>(dc.FNxx(tables.PointX[p1]) + 0.7),
                          static_cast<float>(dc.FNyy(tables.PointY[p1]) + 0.5));
    surface_.Print(tables.Label(p1));
}

void Engine::DisplayPoint(Slot p1, Color displayColor, bool LabelON, bool thick) {
    if (thick) {
        surface_.SetDrawWidth(3);
        surface_.SetFontBold(true);
    }
    surface_.SetForeColor(displayColor);
    surface_.Circle(static_cast<float>(dc.FNxx(tables.PointX[p1])),
                    static_cast<float>(dc.FNyy(tables.PointY[p1])), 0.5f);
    if (LabelON) PrintLabel(p1);
    // Width and weight go back to normal for the next stroke, but the fore colour stays
    // displayColor.
    surface_.SetDrawWidth(1);
    surface_.SetFontBold(false);
}

// ---- View menu --------------------------------------------------------------------------

void Engine::MenuLabel_Click() {
    view.ShowLabels = !view.ShowLabels;
    if (view.ShowLabels) {
        // New labels can be added over the picture as it stands; taking them away needs the full
        // redraw below.
        tables.ForEachPoint([&](Slot i) { PrintLabel(i); });
    } else {
        ReDrawEverything();
    }
}

void Engine::MenuShowPoints_Click() {
    view.ShowPoints = !view.ShowPoints;
    ReDrawEverything();
}

void Engine::MenuColor_Click() {
    view.Color = !view.Color;
    SetColor();
    ReDrawEverything();
}

void Engine::MenuBlue_Click(std::int16_t index) {
    // The index is itself the length at which the ramp reaches blue, not a position in a list.
    view.BlueLength = index;
    ReDrawEverything();
}

}  // namespace horodisk
