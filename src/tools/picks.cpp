// The click framework: picking points and objects as each tool's row declares, then
// running the tool's action.
#include "tools/picks.h"

#include "tools/interaction.h"
#include "tools/tool_table.h"
#include "view/renderer.h"

namespace horodisk {

namespace {

void PickPoints(Interaction& ui, const ToolRow& row) {
    const Picks& p = row.picks;
    const std::int16_t before = ui.sel.SelStep;
    ui.SelectPoint(before <= p.forced);
    const bool done =
        p.fire == Picks::LastClick ? before >= p.count : ui.sel.SelStep == p.DoneStep();
    if (done) row.done(ui);
}

// One object, and a second click on the same object to run the action; a click
// anywhere else drops it.
void PickObjectToConfirm(Interaction& ui, const ToolRow& row) {
    Selection& sel = ui.sel;
    const std::int16_t step = sel.SelStep;
    if (step < 1 || step > 2) return;
    sel.SelObject[step] = ui.SelectObject();
    if (step == 1) {
        if (sel.SelObject[1] != kNone) {
            ui.View().HighlightObject(sel.SelObject[1]);
            sel.SelStep = 2;
        }
        return;
    }
    if (sel.SelObject[2] != sel.SelObject[1]) {
        ui.UnHighlightAll();  // another object or none: drop the selection
        return;
    }
    row.done(ui);
}

// Two objects for OK. Once both are in, a click on one of them takes it back; before
// that, a miss or the first object again drops the first.
void PickObjectsForOk(Interaction& ui) {
    Selection& sel = ui.sel;
    const std::int16_t s = sel.SelStep;
    if (s < 1 || s > 3) {
        ui.UnHighlightAll();
        return;
    }
    sel.SelObject[s] = ui.SelectObject();
    const Slot hit = sel.SelObject[s];

    if (s == 3) {
        if (hit == sel.SelObject[2]) {
            ui.View().UnHighlightObject(sel.SelObject[2]);
            sel.SelObject[2] = kNone;
            sel.SelStep = 2;
        } else if (hit == sel.SelObject[1]) {
            // The first is dropped and the second takes its place.
            ui.View().UnHighlightObject(sel.SelObject[1]);
            sel.SelObject[1] = sel.SelObject[2];
            sel.SelObject[2] = kNone;
            sel.SelStep = 2;
        } else {
            ui.UnHighlightAll();
        }
        sel.SelObject[3] = kNone;
        return;
    }
    if (s == 2 && (hit == kNone || hit == sel.SelObject[1])) {
        ui.View().UnHighlightObject(sel.SelObject[1]);
        sel.SelObject[1] = kNone;
        sel.SelObject[2] = kNone;
        sel.SelStep = 1;
        return;
    }
    if (hit != kNone) {
        ui.View().HighlightObject(hit);
        sel.SelStep = static_cast<std::int16_t>(s + 1);
    }
}

// A point and a line in either order for OK: each click takes a point if one is hit,
// else a line; two of a kind, a miss or a click once both are in starts over.
void PickPointAndLine(Interaction& ui) {
    Selection& sel = ui.sel;
    const SketchTables& tables = ui.Tables();
    const std::int16_t s = sel.SelStep;
    if (s < 1 || s > 2) {  // both items chosen already: a further click starts over
        ui.UnHighlightAll();
        return;
    }
    ui.SelectPoint(false);
    sel.SelStep = s;  // points and lines share the steps

    if (sel.SelPoint[s] == kNone) {
        sel.SelObject[s] = ui.SelectObject();
        if (sel.SelObject[s] == kNone) {
            ui.UnHighlightAll();
            return;
        }
        if (tables.ObjKind[sel.SelObject[s]] == ObjectKind::Circle) {
            // A circle is no line: the click is ignored altogether.
            sel.SelObject[s] = kNone;
            return;
        }
    }
    if (s == 2) {
        const bool twoLines = sel.SelPoint[1] == kNone && sel.SelPoint[2] == kNone;
        const bool twoPoints = sel.SelObject[1] == kNone && sel.SelObject[2] == kNone;
        if (twoLines || twoPoints) {
            ui.UnHighlightAll();
            return;
        }
    }
    if (sel.SelObject[s] != kNone) ui.View().HighlightObject(sel.SelObject[s]);
    sel.SelStep = static_cast<std::int16_t>(s + 1);
}

}  // namespace

void ClickPicks(Interaction& ui, const ToolRow& row) {
    switch (row.picks.what) {
        case Picks::Nothing:
            if (row.picks.fire != Picks::Ok) row.done(ui);
            return;
        case Picks::Points:
            return PickPoints(ui, row);
        case Picks::Objects:
            if (row.picks.fire == Picks::Confirmed) return PickObjectToConfirm(ui, row);
            return PickObjectsForOk(ui);
        case Picks::PointAndLine:
            return PickPointAndLine(ui);
    }
}

void OkPicks(Interaction& ui, const ToolRow& row) {
    if (row.picks.fire == Picks::Ok) {
        if (row.picks.what == Picks::Nothing || ui.sel.SelStep == row.picks.DoneStep())
            row.done(ui);
    } else if (row.ok) {
        row.ok(ui);
    }
}

}  // namespace horodisk
