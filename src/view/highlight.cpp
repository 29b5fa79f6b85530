/*
 * Marks points and objects by drawing over them in the highlight colour, three pixels wide, and
 * unmarks them by drawing once in the background colour and again in their normal look. The
 * routines share the surface's colour and width, so each sets what it needs first.
 */
#include "engine/engine.h"
#include "platform/surface.h"

namespace horodisk {

void Engine::HighlightPoint(Slot p) {
    surface_.SetForeColor(colors.HighlightColor);
    surface_.SetDrawWidth(3);
    surface_.SetFontBold(true);
    surface_.Circle(static_cast<float>(dc.FNxx(tables.PointX[p])),
                    static_cast<float>(dc.FNyy(tables.PointY[p])), 0.5f);
    PrintLabel(p);  // the mark shows the label even with Show Labels off
    surface_.SetForeColor(colors.ForegroundColor);
    surface_.SetDrawWidth(1);
    surface_.SetFontBold(false);
}

void Engine::UnHighlightPoint(Slot p1) {
    DisplayPoint(p1, colors.BackgroundColor, true, true);
    DisplayPoint(p1, colors.ForegroundColor, view.ShowLabels, false);
}

void Engine::HighlightObject(Slot i) {
    surface_.SetForeColor(colors.HighlightColor);
    surface_.SetDrawWidth(3);
    DrawObject(i);
    surface_.SetForeColor(colors.ForegroundColor);
    surface_.SetDrawWidth(1);
}

void Engine::UnHighlightObject(Slot i) {
    surface_.SetForeColor(colors.BackgroundColor);
    // The same width as the mark's, since a thinner erasing stroke would leave its edges behind.
    surface_.SetDrawWidth(3);
    DrawObject(i);
    surface_.SetForeColor(GetColor(tables.ObjLength[i]));
    surface_.SetDrawWidth(1);
    DrawObject(i);
}

void Engine::UnHighlightAll() {
    sel.SelStep = 1;
    // Objects go before points, as erasing a wide stroke can also wipe point marks it crosses.
    if (sel.SelObject[1] != kNone) UnHighlightObject(sel.SelObject[1]);
    if (sel.SelObject[2] != kNone) UnHighlightObject(sel.SelObject[2]);
    sel.SelObject[1] = kNone;
    sel.SelObject[2] = kNone;
    for (int k = 1; k <= 6; ++k)
        if (sel.SelPoint[k] != kNone) UnHighlightPoint(sel.SelPoint[k]);
    if (sel.HoverPoint != kNone) UnHighlightPoint(sel.HoverPoint);
    // Slots are emptied only after the loop above has used them to redraw.
    for (int k = 1; k <= 6; ++k) sel.SelPoint[k] = kNone;
    sel.HoverPoint = kNone;
}

}  // namespace horodisk
