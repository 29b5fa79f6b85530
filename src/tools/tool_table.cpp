/*
 * Ties each tool's menu item and caption to a panel set-up, the picks it waits for and the actions
 * run when those are complete, on a mouse move and at OK. The set-ups are lambdas without captures
 * that fill PanelState through the small helpers; they hide nothing, so the controls of the tool
 * before must already be hidden, as ClearDialog does. The move wrappers call SelectPoint before
 * any read-out or preview. ToolTable and FindTool hand out views of the one constant table.
 */
#include "tools/tool_table.h"

#include <array>

#include "tools/interaction.h"
#include "tools/preview.h"
#include "tools/tools.h"
#include "view/view_settings.h"

namespace horodisk {

namespace {

void ShowInstruction(PanelState& p, int height, const char* text) {
    // Height first, then caption, then visible, as the label is resized before it shows.
    p.DialogLab[0].Height = height;
    p.DialogLab[0].Text = text;
    p.DialogLab[0].Visible = true;
}

// Leaves Text and Width alone, so a text box placed this way comes back with what was last typed
// in it.
void Place(PanelControl& c, int top, int left) {
    c.Top = top;
    c.Left = left;
    c.Visible = true;
}

void ShowLabel(PanelControl& c, int top, int left, int width, const char* caption) {
    Place(c, top, left);
    c.Width = width;
    c.Text = caption;
}

// The position is fixed, so a panel has room for one button shown this way. Enabled is set each
// time because ClearDialog only hides the buttons and keeps that state.
void ShowButton(PanelControl& c, const char* caption, bool enabled) {
    Place(c, 1065, 90);
    c.Text = caption;
    c.Enabled = enabled;
}

// With force false, SelectPoint highlights what is under the pointer but plots no point on empty
// ground.
void Hover(Interaction& ui) {
    ui.SelectPoint(false);
}

// Moves of the two-point tools that show a live read-out once the first point is in.
template <ToolRow::Action readout>
void HoverThenReadout(Interaction& ui) {
    ui.SelectPoint(false);
    // SelStep starts at 1 and goes up with each point picked, so 2 means one point is in and the
    // second is still open.
    if (ui.sel.SelStep == 2) readout(ui);
}

// The same, and the object to be made following the pointer.
template <ToolRow::Action readout>
void HoverThenPreview(Interaction& ui) {
    HoverThenReadout<readout>(ui);
    UpdatePreview(ui);
}

// For a tool with no measure to show: an infinite line has no length to read out.
void HoverThenPreviewLine(Interaction& ui) {
    ui.SelectPoint(false);
    UpdatePreview(ui);
}

using P = Picks;
// What each tool picks: kind, how many, how many of them forced, when it completes.
constexpr Picks kNoPicks{P::Nothing, 0, 0, P::LastClick};
// Nothing is picked in the drawing; the panel's OK alone runs the construction.
constexpr Picks kAtOk{P::Nothing, 0, 0, P::Ok};
// Both picks are forced, so a click on empty ground plots the point it needs.
constexpr Picks kTwoPointsMade{P::Points, 2, 2, P::Picked};
// No pick is forced: the clicks must hit points that exist already.
constexpr Picks kTwoPoints{P::Points, 2, 0, P::Picked};
constexpr Picks kThreePoints{P::Points, 3, 0, P::Picked};

// The rows are filled by position, and done, move and ok share one type, so swapping them still
// compiles. The size must match the number of rows: one too many fails to compile, while one too
// few leaves a zeroed row that FindTool would return for Tool::None.
const std::array<ToolRow, 17> kTools{{
    {Tool::DeletePoint,
     "MenuDeletePoint",
     "Delete Point",
     [](PanelState& p, const Palette&) {
         ShowInstruction(p, 780,
                         "Move mouse to select a point.  Click mouse on selected point to Delete "
                         "that Point, (and all of its childern).");
         // Starts disabled, as choosing the tool has deleted nothing yet. The button's action is
         // the row's last entry, UndoDelete.
         ShowButton(p.DialogBut[0], "Undo", false);
     },
     {P::Points, 1, 0, P::LastClick},
     DeletePoint1,
     Hover,
     UndoDelete},
    {Tool::DeleteObject,
     "MenuDeleteObject",
     "Delete Line or Circle",
     [](PanelState& p, const Palette&) {
         // The tool picks objects, not points, so the row has no move action and no point lights
         // up under the pointer.
         ShowInstruction(p, 780,
                         "Click mouse on Line, Line Segment or Circle to Select it.  Click a "
                         "second time to delete it.");
         ShowButton(p.DialogBut[0], "Undo", false);
     },
     {P::Objects, 1, 0, P::Confirmed},
     DeleteObject2,
     nullptr,
     UndoDelete},
    {Tool::PlotPointMouse, "MenuPlotPointMouse", "Plot Point",
     [](PanelState& p, const Palette&) {
         ShowInstruction(p, 525, "To Plot a Point, click mouse in Boundary Circle.");
         ShowLabel(p.DialogLab[1], 776, 90, 1935, "Radius:");
         ShowLabel(p.DialogLab[2], 1110, 90, 1290, "Angle:");
     },
     kNoPicks, PlotPointMouse1, PlotPointMouse0, nullptr},
    {Tool::PlotPointCoord, "MenuPlotPointCoord", "Plot Point",
     [](PanelState& p, const Palette&) {
         ShowLabel(p.DialogLab[1], 390, 90, 1500, "Radius (0 -> 8.5)");
         ShowLabel(p.DialogLab[2], 690, 90, 1500, "Angle (0 -> 360\u00B0)");
         // For a text box the caption is its starting content: radius 1.00 beside label 1 and
         // angle 0 beside label 2.
         ShowLabel(p.DialogText[0], 360, 1620, 705, "1.00");
         ShowLabel(p.DialogText[2], 675, 1620, 705, "0");
         ShowButton(p.DialogBut[0], "OK", true);
     },
     kAtOk, PlotPointByCoordinates, nullptr, nullptr},
    {Tool::DrawLineEndpoints, "MenuDrawLineEndpoints", "Draw Line Segment",
     [](PanelState& p, const Palette& c) {
         ShowInstruction(p, 525, "Click mouse on First endpoint, then click on second endpoint.");
         // Emptied because ClearDialog hides labels without clearing their text; the length
         // appears only once the first endpoint is in.
         ShowLabel(p.DialogLab[1], 720, 360, 1935, "");
         p.DialogLab[1].BackColor = c.BackgroundColor;
     },
     kTwoPointsMade, DrawLineByEndpoints2, HoverThenPreview<ShowSegmentLength>, nullptr},
    {Tool::DrawLineLength,
     "MenuDrawLineLength",
     "Draw Line Segment",
     [](PanelState& p, const Palette&) {
         // Label 0 is not used here; text box 1 stands at the top of the panel with the text it
         // already holds.
         Place(p.DialogText[1], 200, 90);
         ShowLabel(p.DialogLab[1], 1110, 90, 720, "Length:");
         Place(p.DialogText[0], 1080, 795);  // keeps the length typed last
     },
     // The second click gives the direction, on a point or not.
     {P::Points, 2, 1, P::LastClick},
     DrawLineByLength2,
     Hover,
     nullptr},
    {Tool::DrawInfiniteLine, "MenuDrawInfiniteLine", "Draw Infinite Line",
     [](PanelState& p, const Palette&) {
         ShowInstruction(p, 765,
                         "Click mouse on two points to define the Infinite Line you want to draw.");
     },
     kTwoPointsMade, DrawInfiniteLine2, HoverThenPreviewLine, nullptr},
    {Tool::DrawPerpendicular,
     "MenuDrawPerpendicular",
     "Draw Perpendicular",
     [](PanelState& p, const Palette&) {
         ShowInstruction(p, 800,
                         "Select both a Point and a Line.  Then click OK to construct the "
                         "perpendicular to that line and through that point.");
         // The picks wait for this OK, which then runs the construction, so the row's own ok entry
         // stays null.
         ShowButton(p.DialogBut[0], "OK", true);
     },
     {P::PointAndLine, 2, 0, P::Ok},
     DrawPerpendicular3,
     Hover,
     nullptr},
    {Tool::DrawCircle, "MenuDrawCircle", "Draw Circle",
     [](PanelState& p, const Palette& c) {
         ShowInstruction(p, 675,
                         "Click first on Center Point, then click on a point that the circle will "
                         "pass through.");
         // Empty until the centre is picked, as ShowCircleRadius runs only at step 2.
         ShowLabel(p.DialogLab[1], 945, 90, 1470, "");
         p.DialogLab[1].BackColor = c.BackgroundColor;
     },
     kTwoPointsMade, DrawCircle2, HoverThenPreview<ShowCircleRadius>, nullptr},
    {Tool::Midpoint, "MenuMidpoint", "Plot Midpoint",
     [](PanelState& p, const Palette&) {
         ShowInstruction(p, 675,
                         "Click mouse on Two points, to plot the Midpoint of the segment that they "
                         "define.");
     },
     kTwoPoints, Midpoint2, Hover, nullptr},
    {Tool::Intersection,
     "MenuIntersection",
     "Plot Intersection",
     [](PanelState& p, const Palette&) {
         ShowInstruction(
             p, 800,
             "Select Two objects by clicking on each.  Then click the OK button to plot "
             "the intersection point(s) of the selected objects.");
         ShowButton(p.DialogBut[0], "OK", true);
     },
     {P::Objects, 2, 0, P::Ok},
     Intersect3,
     nullptr,
     nullptr},
    {Tool::DragPoint, "MenuDragPoint", "Drag Point",
     [](PanelState& p, const Palette&) {
         ShowInstruction(p, 525,
                         "Press the mouse on a free point and move it.  Everything built on it "
                         "follows.");
         // Both labels start empty, so no text of an earlier tool shows before a drag begins.
         ShowLabel(p.DialogLab[1], 600, 90, 2310, "");
         ShowLabel(p.DialogLab[2], 870, 90, 2310, "");
         p.DialogLab[2].Height = 540;  // the measurements that follow, a line each
     },
     kNoPicks, DragPointClick, DragPointMove, nullptr},
    {Tool::MovePlane, "MenuMovePlane", "Move the Plane",
     [](PanelState& p, const Palette&) {
         // The row borrows DragPointClick, which adds nothing to a click: the press, the moves and
         // the release do the work.
         ShowInstruction(p, 780,
                         "Press the mouse in the disk and move it: the whole plane follows.  With "
                         "Shift or the right button it turns about the centre.");
     },
     kNoPicks, DragPointClick, MovePlaneMove, nullptr},
    {Tool::CentrePoint, "MenuCentrePoint", "Bring Point to Centre",
     [](PanelState& p, const Palette&) {
         // The row has no picks although a point is clicked: CentrePointClick starts the journey
         // itself and PlaneFrame carries it on.
         ShowInstruction(p, 525, "Click on a point to bring it to the centre of the disk.");
     },
     kNoPicks, CentrePointClick, Hover, nullptr},
    {Tool::MeasureDistance, "MenuMeasureDistance", "Measure Distance",
     [](PanelState& p, const Palette&) {
         ShowInstruction(p, 765,
                         "Click the mouse on two points to measure the Distance between them.");
     },
     kTwoPoints, MeasureDistance2, Hover, nullptr},
    {Tool::MeasureAngle, "MenuMeasureAngle", "Measure Angle",
     [](PanelState& p, const Palette&) {
         // SelectPoint fills SelPoint in click order, so the vertex is SelPoint[2].
         ShowInstruction(p, 780,
                         "Click on Three Points.  The Second point you click will be the Vertex of "
                         "the Angle that is measured.");
     },
     kThreePoints, MeasureAngle3, Hover, nullptr},
    {Tool::MeasureTriangle, "MenuMeasureTriangle", "Measure Triangle",
     [](PanelState& p, const Palette&) {
         // The three points are distinct, since SelectPoint refuses one already picked in this
         // step.
         ShowInstruction(p, 750, "Click mouse on any Three Points.");
     },
     kThreePoints, MeasureTriangle3, Hover, nullptr},
}};

}  // namespace

// The span stays valid for the whole program, as kTools has static storage.
std::span<const ToolRow> ToolTable() {
    return kTools;
}

// Tool::None has no row and gives null, so the result must be tested before use.
const ToolRow* FindTool(Tool mode) {
    for (const ToolRow& row : kTools)
        if (row.mode == mode) return &row;
    return nullptr;
}

}  // namespace horodisk
