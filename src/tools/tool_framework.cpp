#include "engine/engine.h"
#include "platform/host.h"
#include "platform/surface.h"

namespace horodisk {

void Engine::ClearDialog() {
    panel.Caption.clear();
    for (PanelControl& c : panel.DialogLab) c.Visible = false;
    for (PanelControl& c : panel.DialogText) c.Visible = false;
    for (PanelControl& c : panel.DialogBut) c.Visible = false;
    for (PanelControl& c : panel.DialogLab) {
        c.ForeColor = colors.ColorBlack;
        c.BackColor = colors.ColorGrey;
    }
    // The empty frame blends into the drawing area.
    panel.ForeColor = colors.BackgroundColor;
    panel.BackColor = colors.BackgroundColor;
    UnHighlightAll();
    sel.ToolMode = 0;
    sel.InClick = false;
    sel.SelPoint.fill(kNone);
    sel.SelStep = 0;
    sel.HoverPoint = kNone;
    sel.SelObject[1] = kNone;
    sel.SelObject[2] = kNone;
}

void Engine::InitDialog() {
    ClearDialog();
    panel.ForeColor = colors.ColorBlack;
    panel.BackColor = colors.ColorGrey;
    panel.DialogBut[1].Visible = true;
    sel.SelStep = 1;
    sel.UndoPoints = 0;
    sel.UndoObjects = 0;
}

bool Engine::DrawAndRecordLine(Slot p1, Slot p2, double rr, double xo, double yo, double alpha,
                               double beta, double length, char kind) {
    // An object the full table cannot keep would show on screen and in the log but be
    // lost on the next redraw or save; an equal live object is fine to draw again.
    if (tables.FreeObject == kNone && !tables.HasEqualObject(p1, p2, kind)) {
        host_.Beep();
        return false;
    }
    surface_.SetForeColor(GetColor(length));
    DrawArc(xo, yo, rr, alpha, beta);  // orders alpha <= beta, as stored
    SaveObject(p1, p2, rr, xo, yo, alpha, beta, length, kind);
    return true;
}

}  // namespace horodisk
