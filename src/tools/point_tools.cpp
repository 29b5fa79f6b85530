/*
 * Shows the pointer's polar position in the panel and plots one point, from a click or from typed
 * coordinates. Both ways of plotting leave the slot in SelPoint[1], which is kNone when the point
 * is refused.
 */
#include <cmath>
#include <optional>
#include <string>

#include "platform/number_text.h"
#include "sketch/log.h"
#include "tools/construct.h"
#include "tools/interaction.h"
#include "tools/tools.h"
#include "view/renderer.h"

namespace horodisk {

void PlotPointMouse0(Interaction& ui) {
    Selection& sel = ui.sel;
    PanelState& panel = ui.panel;
    if (sel.MouseDist < 0) {
        panel.DialogLab[1].Text = "Radius: x.xx";
        panel.DialogLab[2].Text = "Angle: xxx";
        return;
    }
    panel.DialogLab[1].Text = "Radius: " + Format(sel.MouseDist, "0.00");
    panel.DialogLab[2].Text = "Angle: " + Format(Degrees(sel.MouseAngle), "###0") + "\u00B0";
}

// Both counts go to zero first because PlotXY adds to UndoPoints only when it appends a point: a
// click that lands on an existing one leaves zero.
void PlotPointMouse1(Interaction& ui) {
    Selection& sel = ui.sel;
    sel.UndoPoints = 0;
    sel.UndoObjects = 0;
    sel.SelPoint[1] = ui.PlotXY(sel.MouseX, sel.MouseY);
}

void PlotPointByCoordinates(Interaction& ui) {
    Selection& sel = ui.sel;
    PanelState& panel = ui.panel;
    const std::string& radius = panel.DialogText[0].Text;
    const std::string& angle = panel.DialogText[2].Text;
    // Out of range: nothing happens and the boxes keep their text for correction.
    std::optional<XY> p = TypedPoint(radius, angle);
    if (!p) return;
    sel.UndoPoints = 0;
    // A point already there keeps its own recipe; only a newly appended one becomes Typed.
    sel.SelPoint[1] = ui.PlotWith(p->x, p->y, Recipe::Typed(RecipeText(radius), RecipeText(angle)));
}

}  // namespace horodisk
