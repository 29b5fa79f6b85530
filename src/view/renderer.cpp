#include "view/renderer.h"

#include <cmath>

#include "platform/surface.h"
#include "sketch/tables.h"
#include "view/arc.h"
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
    colors.HighlightColor = RGB(255, 0, 150);
    if (!settings.Color) colors.HighlightColor = colors.ForegroundColor;
    surface_.SetBackColor(colors.BackgroundColor);
    surface_.SetForeColor(colors.ForegroundColor);
    for (int k = 1; k <= 20; ++k) colors.ColorTable[k] = kRamp[k - 1];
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
    surface_.Clear();
    if (dc.DiskRadius < 10) return;  // too small to draw in
    WalkStyle style;
    style.boundary = colors.ForegroundColor;
    style.objectColor = [this](double length) { return GetColor(length); };
    style.points = settings.ShowPoints;
    style.pointColor = colors.ForegroundColor;
    style.labels = settings.ShowLabels;
    DrawSketch(surface_, dc, tables_, style);
}

void Renderer::PrintLabel(Slot p1) {
    DrawLabel(surface_, dc, tables_, p1);
}

void Renderer::DisplayPoint(Slot p1, Color displayColor, bool LabelON, bool thick) {
    if (thick) {
        surface_.SetDrawWidth(3);
        surface_.SetFontBold(true);
    }
    surface_.SetForeColor(displayColor);
    DrawPointMark(surface_, dc, tables_, p1);
    if (LabelON) PrintLabel(p1);
    surface_.SetDrawWidth(1);
    surface_.SetFontBold(false);
}

void Renderer::DrawArc(double xo, double yo, double rr, double& alpha, double& beta) {
    horodisk::DrawArc(surface_, dc, xo, yo, rr, alpha, beta);
}

void Renderer::DrawObject(Slot i) {
    DrawObjectStroke(surface_, dc, tables_, i);
}

void Renderer::DrawCircle(double xo, double yo, double rr) {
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
    surface_.SetForeColor(colors.BackgroundColor);
    DrawObject(i);
    surface_.SetForeColor(colors.ForegroundColor);
}

void Renderer::ErasePoint(Slot p) {
    DisplayPoint(p, colors.BackgroundColor, true, true);
}

void Renderer::HighlightPoint(Slot p) {
    surface_.SetForeColor(colors.HighlightColor);
    surface_.SetDrawWidth(3);
    surface_.SetFontBold(true);
    DrawPointMark(surface_, dc, tables_, p);
    PrintLabel(p);  // the mark shows the label even with Show Labels off
    surface_.SetForeColor(colors.ForegroundColor);
    surface_.SetDrawWidth(1);
    surface_.SetFontBold(false);
}

void Renderer::UnHighlightPoint(Slot p1) {
    DisplayPoint(p1, colors.BackgroundColor, true, true);
    DisplayPoint(p1, colors.ForegroundColor, settings.ShowLabels, false);
}

void Renderer::HighlightObject(Slot i) {
    surface_.SetForeColor(colors.HighlightColor);
    surface_.SetDrawWidth(3);
    DrawObject(i);
    surface_.SetForeColor(colors.ForegroundColor);
    surface_.SetDrawWidth(1);
}

void Renderer::UnHighlightObject(Slot i) {
    surface_.SetForeColor(colors.BackgroundColor);
    surface_.SetDrawWidth(3);
    DrawObject(i);
    surface_.SetForeColor(GetColor(tables_.ObjLength[i]));
    surface_.SetDrawWidth(1);
    DrawObject(i);
}

void Renderer::PrintAllLabels() {
    tables_.ForEachPoint([&](Slot i) { PrintLabel(i); });
}

}  // namespace horodisk
