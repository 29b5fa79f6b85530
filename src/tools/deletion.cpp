// Deleting points (with every object on them) and objects, and undoing the last delete.
#include <vector>

#include "tools/interaction.h"
#include "tools/tools.h"
#include "view/renderer.h"

namespace horodisk {

// Removes the point alone. Objects that end on it must go first, as DeletePoint1 arranges, or they
// would keep a slot that is no longer a live point.
void Interaction::DeletePoint(Slot p1) {
    view.ErasePoint(p1);
    tables.RemovePoint(p1);
}

void Interaction::DeleteObject(Slot p1) {
    view.EraseObject(p1);
    tables.RemoveObject(p1);
}

void Interaction::RestorePoint() {
    const Slot s = tables.PopPoint();
    if (s != kNone) view.DrawNewPoint(s);
}

void Interaction::RestoreObject() {
    const Slot s = tables.PopObject();
    if (s != kNone) view.DrawNewObject(s);
}

// Brings back as many objects and points as the last delete counted: a point deleted with three
// objects on it takes three RestoreObject calls and one RestorePoint. The counts are left
// unchanged.
void Interaction::Undo() {
    for (int k = 0; k < sel.UndoObjects; ++k) RestoreObject();
    for (int k = 0; k < sel.UndoPoints; ++k) RestorePoint();
    UnHighlightAll();
}

void DeletePoint1(Interaction& ui) {
    Selection& sel = ui.sel;
    const SketchTables& tables = ui.Tables();
    const Slot p = sel.SelPoint[1];
    if (p == kNone) return;
    sel.UndoPoints = 1;
    sel.UndoObjects = 0;
    std::vector<Slot> objects;
    // The next slot is read before DeleteObject takes i out of the tables, so the walk does not
    // depend on a removed entry's link. An object goes if either of its points is p.
    for (Slot i = tables.FirstObject; i != kNone;) {
        const Slot n = tables.NextObject[i];
        if (tables.ObjP1[i] == p || tables.ObjP2[i] == p) {
            ui.DeleteObject(i);
            objects.push_back(i);
            ++sel.UndoObjects;
        }
        i = n;
    }
    ui.DeletePoint(p);
    const Slot points[] = {p};
    // The recipes taken out here are kept so that UndoDelete can hand them back.
    ui.removed = ui.Recipes().Remove(points, objects, tables);
    sel.SelPoint[1] = kNone;
    sel.SelStep = 1;
    ui.panel.DialogBut[0].Enabled = true;
}

// SelObject[2] must hold a live object, since it is used without a kNone test.
void DeleteObject2(Interaction& ui) {
    Selection& sel = ui.sel;
    ui.View().UnHighlightObject(sel.SelObject[2]);
    const Slot objects[] = {sel.SelObject[2]};
    ui.DeleteObject(objects[0]);
    ui.removed = ui.Recipes().Remove({}, objects, ui.Tables());
    sel.UndoPoints = 0;
    sel.UndoObjects = 1;
    ui.panel.DialogBut[0].Enabled = true;
    sel.SelStep = 1;
    sel.SelObject[1] = kNone;
    sel.SelObject[2] = kNone;
}

void UndoDelete(Interaction& ui) {
    // The recipes come back with the slots of the last delete, if it is what Undo restores.
    const bool restores = ui.sel.UndoPoints > 0 || ui.sel.UndoObjects > 0;
    // The tables regain their slots before the recipes for those slots return.
    ui.Undo();
    if (restores) ui.Recipes().Restore(ui.removed);
    ui.removed = {};
    ui.panel.DialogBut[0].Enabled = false;
}

}  // namespace horodisk
