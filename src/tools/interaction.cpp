/*
 * Turns pointer, button and panel events into calls on the active tool, and keeps the selection
 * and panel in step with it. MouseMove stores the pointer in sel as disk coordinates, with
 * MouseDist at -1 for outside; Click takes no position and works from what was stored last. The
 * tool's table row then decides what a move, a click or OK does. StartTool goes through InitDialog
 * and ClearDialog, so an earlier tool's marks and motion end before the new tool's panel is set
 * up.
 */
#include "tools/interaction.h"

#include <optional>

#include "platform/host.h"
#include "tools/tool_table.h"
#include "tools/tools.h"
#include "view/renderer.h"

namespace horodisk {

// ---- Events ------------------------------------------------------------------------------

void Interaction::MouseMove(double x, double y) {
    if (sel.ToolMode == Tool::None) return;
    // A drag from a press: the press picks the first point before the pointer moves on.
    if (DragStarts(*this, x, y)) {
        // The pointer is put back at the press so that Click picks what lay there; the rest of
        // this call then handles the new x and y.
        MouseMove(press.x, press.y);
        Click();
    }
    press.lastX = x;
    press.lastY = y;
    const DrawConstants& dc = view.dc;
    pointerMm = {x, y};
    const ModelLayout& models = view.layout();
    std::optional<XY> shown;
    if (!models.Plain() && dc.HasDisk()) shown = models.PanelAt(pointerMm)->DiskFromMm(pointerMm);
    // The plain layout only needs a disk, while the others also need the pointer to map back into
    // it.
    if (models.Plain() ? dc.HasDisk() : shown.has_value()) {
        // Another model's pointer is mapped back to the disk, where the tables are.
        sel.MouseX = shown ? shown->x : dc.FNxscr(x);
        sel.MouseY = shown ? shown->y : dc.FNyscr(y);
        const Polar polar = ConvertToPolor(sel.MouseX, sel.MouseY);
        sel.MouseDist = polar.dist;
        sel.MouseAngle = polar.angle;
        // A distance of 8.6 becomes -1 and counts as outside, while 8.5 itself is still inside.
        // MouseX and MouseY keep their values either way.
        if (sel.MouseDist > 8.5) sel.MouseDist = -1;
    } else {
        // No disk to convert into (or no model's picture under it): the pointer is outside.
        sel.MouseDist = -1;
    }
    host.SetPointer(sel.MouseDist < 0 ? Pointer::Default : Pointer::Cross);
    // The move action runs outside the disk too, so a tool can clear its readout there; it has to
    // test MouseDist itself.
    if (const ToolRow* tool = FindTool(sel.ToolMode); tool && tool->move) tool->move(*this);
}

void Interaction::Click() {
    if (sel.ToolMode == Tool::None) return;
    if (sel.MouseDist < 0) return;
    sel.InClick = true;
    if (const ToolRow* tool = FindTool(sel.ToolMode)) ClickPicks(*this, *tool);
    sel.InClick = false;
}

void Interaction::MouseDown(bool alternate) {
    if (sel.ToolMode == Tool::DragPoint) return DragPointPress(*this);
    if (sel.ToolMode == Tool::MovePlane) return MovePlanePress(*this, alternate);
    PressForDrag(*this);
}

void Interaction::MouseUp() {
    // The press ends for whichever tool is active, before the two dragging tools do their own
    // release.
    press.held = false;
    if (sel.ToolMode == Tool::DragPoint) DragPointRelease(*this);
    if (sel.ToolMode == Tool::MovePlane) MovePlaneRelease(*this);
}

void Interaction::Frame(double ms) {
    PlaneFrame(*this, ms);
}

void Interaction::StartTool(Tool mode) {
    const ToolRow* tool = FindTool(mode);
    if (!tool) return;
    InitDialog();
    panel.Caption = tool->title;
    tool->setup(panel, view.colors);
    // Set last, because InitDialog resets ToolMode to None through ClearDialog. An unknown mode
    // returned earlier and left the running tool alone.
    sel.ToolMode = mode;
}

void Interaction::DialogBut_Click(std::int16_t index) {
    if (index < 0 || index > 1) return;
    // A hidden or disabled button cannot be pressed.
    const PanelControl& button = panel.DialogBut[index];
    if (!button.Visible || !button.Enabled) return;
    // Button 1 cancels the tool; button 0 is OK and goes to the tool's row.
    if (index == 1) {
        ClearDialog();
        return;
    }
    if (const ToolRow* tool = FindTool(sel.ToolMode)) OkPicks(*this, *tool);
}

void Interaction::DialogText_Change(std::int16_t index, std::string_view text) {
    if (index < 0 || index > 2) return;
    panel.DialogText[index].Text = text;
}

// ---- The tool framework ------------------------------------------------------------------

void Interaction::ClearDialog() {
    const Palette& colors = view.colors;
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
    // Must come before the selection is emptied below, since it reads those slots to know which
    // marks to remove.
    UnHighlightAll();
    // A point on its way to the centre arrives; a move of the plane ends where it is.
    FinishPlaneMotion(*this);
    MovePlaneRelease(*this);
    sel.ToolMode = Tool::None;
    sel.InClick = false;
    drag = {};
    press.held = false;
    sel.SelPoint.fill(kNone);
    // UnHighlightAll left the step at 1, ready for a first pick; 0 means that no tool is picking.
    sel.SelStep = 0;
    sel.HoverPoint = kNone;
    sel.SelObject[1] = kNone;
    sel.SelObject[2] = kNone;
}

void Interaction::InitDialog() {
    ClearDialog();
    panel.ForeColor = view.colors.ColorBlack;
    panel.BackColor = view.colors.ColorGrey;
    panel.DialogBut[1].Visible = true;
    sel.SelStep = 1;
    // Starting a tool gives up the pending undo. The removed recipes may still be held, but with
    // both counts at 0 UndoDelete does not restore them.
    sel.UndoPoints = 0;
    sel.UndoObjects = 0;
}

// Drops the slots without touching the view, unlike ClearDialog, and leaves ToolMode and the panel
// as they are.
void Interaction::Reset() {
    sel.UndoPoints = 0;
    sel.UndoObjects = 0;
    sel.SelPoint.fill(kNone);
    sel.SelStep = 0;
    sel.HoverPoint = kNone;
    sel.SelObject.fill(kNone);
    removed = {};
    drag = {};
    plane = {};
}

// ---- Marks -------------------------------------------------------------------------------

void Interaction::UnHighlightAll() {
    // The active tool stays on and waits for its first pick again.
    sel.SelStep = 1;
    view.HidePreview();
    if (sel.SelObject[1] != kNone) view.UnHighlightObject(sel.SelObject[1]);
    if (sel.SelObject[2] != kNone) view.UnHighlightObject(sel.SelObject[2]);
    sel.SelObject[1] = kNone;
    sel.SelObject[2] = kNone;
    for (int k = 1; k <= 6; ++k)
        if (sel.SelPoint[k] != kNone) view.UnHighlightPoint(sel.SelPoint[k]);
    if (sel.HoverPoint != kNone) view.UnHighlightPoint(sel.HoverPoint);
    for (int k = 1; k <= 6; ++k) sel.SelPoint[k] = kNone;
    sel.HoverPoint = kNone;
}

}  // namespace horodisk
