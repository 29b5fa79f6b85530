#include "engine/engine.h"
#include "platform/surface.h"

namespace horodisk {

void Engine::DeletePoint1() {
    const Slot p = sel.SelPoint[1];
    if (p == kNone) return;
    sel.UndoPoints = 1;
    sel.UndoObjects = 0;
    for (Slot i = tables.FirstObject; i != kNone;) {
        const Slot n = tables.NextObject[i];
        if (tables.ObjP1[i] == p || tables.ObjP2[i] == p) {
            DeleteObject(i);
            ++sel.UndoObjects;
        }
        i = n;
    }
    DeletePoint(p);
    sel.SelPoint[1] = kNone;
    sel.SelStep = 1;
    panel.DialogBut[0].Enabled = true;
}

void Engine::DeleteObject1() {
    const std::int16_t step = sel.SelStep;
    if (step < 1 || step > 2) return;
    SelectObject(sel.SelObject[step]);
    if (step == 1) {
        if (sel.SelObject[1] != kNone) {
            HighlightObject(sel.SelObject[1]);
            sel.SelStep = 2;
        }
        return;
    }
    if (sel.SelObject[2] != sel.SelObject[1]) {
        UnHighlightAll();  // another object or none: drop the selection
        return;
    }
    UnHighlightObject(sel.SelObject[2]);
    DeleteObject(sel.SelObject[2]);
    sel.UndoPoints = 0;
    sel.UndoObjects = 1;
    panel.DialogBut[0].Enabled = true;
    sel.SelStep = 1;
    sel.SelObject[1] = kNone;
    sel.SelObject[2] = kNone;
}

void Engine::DeletePoint(Slot p1) {
    DisplayPoint(p1, colors.BackgroundColor, true, true);
    tables.UnlinkPoint(p1);
    tables.PushFreePoint(p1);
}

void Engine::DeleteObject(Slot p1) {
    surface_.SetForeColor(colors.BackgroundColor);
    DrawObject(p1);
    surface_.SetForeColor(colors.ForegroundColor);
    tables.UnlinkObject(p1);
    tables.PushFreeObject(p1);
}

void Engine::RestorePoint() {
    const Slot s = tables.PopPoint();
    if (s == kNone) return;
    DisplayPoint(s, colors.ForegroundColor, view.ShowLabels, false);
}

void Engine::RestoreObject() {
    const Slot s = tables.PopObject();
    if (s == kNone) return;
    surface_.SetForeColor(GetColor(tables.ObjLength[s]));
    DrawObject(s);
    surface_.SetForeColor(colors.ForegroundColor);
}

void Engine::Undo() {
    for (int k = 0; k < sel.UndoObjects; ++k) RestoreObject();
    for (int k = 0; k < sel.UndoPoints; ++k) RestorePoint();
    UnHighlightAll();
}

}  // namespace horodisk
