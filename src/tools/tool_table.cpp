#include "tools/tool_table.h"

#include <array>

#include "engine/engine.h"

namespace horodisk {

namespace {

void ShowInstruction(PanelState& p, int height, const char* text) {
    // Height first, then caption, then visible, as the label is resized before it shows.
    p.DialogLab[0].Height = height;
    p.DialogLab[0].Text = text;
    p.DialogLab[0].Visible = true;
}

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

void ShowButton(PanelControl& c, const char* caption, bool enabled) {
    Place(c, 1065, 90);
    c.Text = caption;
    c.Enabled = enabled;
}

// Clicks of the point-taking tools: pick, then complete once enough points are in.
template <bool force, int fireAt, void (Engine::*complete)()>
void PickThen(Engine& e) {
    e.SelectPoint(force);
    if (e.sel.SelStep == fireAt) (e.*complete)();
}

void Hover(Engine& e) {
    e.SelectPoint(false);
}

template <void (Engine::*readout)()>
void HoverThenReadout(Engine& e) {
    e.SelectPoint(false);
    if (e.sel.SelStep == 2) (e.*readout)();
}

void LengthToolClick(Engine& e) {
    if (e.sel.SelStep == 1) {
        e.SelectPoint(true);
    } else {
        e.SelectPoint(false);
        e.DrawLineByLength2();
    }
}

void DeletePointClick(Engine& e) {
    e.SelectPoint(false);
    e.DeletePoint1();
}

const std::array<ToolRow, 14> kTools{{
    {1, "MenuDeletePoint", "Delete Point",
     [](PanelState& p, const Palette&) {
         ShowInstruction(p, 780,
                         "Move mouse to select a point.  Click mouse on selected point to Delete "
                         "that Point, (and all of its childern).");
         ShowButton(p.DialogBut[0], "Undo", false);
     },
     DeletePointClick, Hover},
    {2, "MenuDeleteObject", "Delete Line or Circle",
     [](PanelState& p, const Palette&) {
         ShowInstruction(p, 780,
                         "Click mouse on Line, Line Segment or Circle to Select it.  Click a "
                         "second time to delete it.");
         ShowButton(p.DialogBut[0], "Undo", false);
     },
     [](Engine& e) { e.DeleteObject1(); }, nullptr},
    {3, "MenuPlotPointMouse", "Plot Point",
     [](PanelState& p, const Palette&) {
         ShowInstruction(p, 525, "To Plot a Point, click mouse in Boundary Circle.");
         ShowLabel(p.DialogLab[1], 776, 90, 1935, "Radius:");
         ShowLabel(p.DialogLab[2], 1110, 90, 1290, "Angle:");
     },
     [](Engine& e) { e.PlotPointMouse1(); }, [](Engine& e) { e.PlotPointMouse0(); }},
    {4, "MenuPlotPointCoord", "Plot Point",
     [](PanelState& p, const Palette&) {
         ShowLabel(p.DialogLab[1], 390, 90, 1500, "Radius (0 -> 8.5)");
         ShowLabel(p.DialogLab[2], 690, 90, 1500, "Angle (0 -> 360\u00B0)");
         ShowLabel(p.DialogText[0], 360, 1620, 705, "1.00");
         ShowLabel(p.DialogText[2], 675, 1620, 705, "0");
         ShowButton(p.DialogBut[0], "OK", true);
     },
     nullptr, nullptr},
    {5, "MenuDrawLineEndpoints", "Draw Line Segment",
     [](PanelState& p, const Palette& c) {
         ShowInstruction(p, 525, "Click mouse on First endpoint, then click on second endpoint.");
         ShowLabel(p.DialogLab[1], 720, 360, 1935, "");
         p.DialogLab[1].BackColor = c.BackgroundColor;
     },
     PickThen<true, 3, &Engine::DrawLineByEndpoints2>,
     HoverThenReadout<&Engine::DrawLineByEndpoints2>},
    {6, "MenuDrawLineLength", "Draw Line Segment",
     [](PanelState& p, const Palette&) {
         Place(p.DialogText[1], 200, 90);
         ShowLabel(p.DialogLab[1], 1110, 90, 720, "Length:");
         Place(p.DialogText[0], 1080, 795);  // keeps the length typed last
     },
     LengthToolClick, Hover},
    {7, "MenuDrawInfiniteLine", "Draw Infinite Line",
     [](PanelState& p, const Palette&) {
         ShowInstruction(p, 765,
                         "Click mouse on two points to define the Infinite Line you want to draw.");
     },
     PickThen<true, 3, &Engine::DrawInfiniteLine2>, Hover},
    {9, "MenuDrawPerpendicular", "Draw Perpendicular",
     [](PanelState& p, const Palette&) {
         ShowInstruction(p, 800,
                         "Select both a Point and a Line.  Then click OK to construct the "
                         "perpendicular to that line and through that point.");
         ShowButton(p.DialogBut[0], "OK", true);
     },
     [](Engine& e) { e.DrawPerpendicular1(); }, Hover},
    {10, "MenuDrawCircle", "Draw Circle",
     [](PanelState& p, const Palette& c) {
         ShowInstruction(p, 675,
                         "Click first on Center Point, then click on a point that the circle will "
                         "pass through.");
         ShowLabel(p.DialogLab[1], 945, 90, 1470, "");
         p.DialogLab[1].BackColor = c.BackgroundColor;
     },
     PickThen<true, 3, &Engine::DrawCircle2>, HoverThenReadout<&Engine::DrawCircle2>},
    {11, "MenuMidpoint", "Plot Midpoint",
     [](PanelState& p, const Palette&) {
         ShowInstruction(p, 675,
                         "Click mouse on Two points, to plot the Midpoint of the segment that they "
                         "define.");
     },
     PickThen<false, 3, &Engine::Midpoint2>, Hover},
    {12, "MenuIntersection", "Plot Intersection",
     [](PanelState& p, const Palette&) {
         ShowInstruction(
             p, 800,
             "Select Two objects by clicking on each.  Then click the OK button to plot "
             "the intersection point(s) of the selected objects.");
         ShowButton(p.DialogBut[0], "OK", true);
     },
     [](Engine& e) { e.Intersect1(); }, nullptr},
    {13, "MenuMeasureDistance", "Measure Distance",
     [](PanelState& p, const Palette&) {
         ShowInstruction(p, 765,
                         "Click the mouse on two points to measure the Distance between them.");
     },
     PickThen<false, 3, &Engine::MeasureDistance2>, Hover},
    {14, "MenuMeasureAngle", "Measure Angle",
     [](PanelState& p, const Palette&) {
         ShowInstruction(p, 780,
                         "Click on Three Points.  The Second point you click will be the Vertex of "
                         "the Angle that is measured.");
     },
     PickThen<false, 4, &Engine::MeasureAngle3>, Hover},
    {15, "MenuMeasureTriangle", "Measure Triangle",
     [](PanelState& p, const Palette&) {
         ShowInstruction(p, 750, "Click mouse on any Three Points.");
     },
     PickThen<false, 4, &Engine::MeasureTriangle3>, Hover},
}};

}  // namespace

std::span<const ToolRow> ToolTable() {
    return kTools;
}

const ToolRow* FindTool(std::int16_t mode) {
    for (const ToolRow& row : kTools)
        if (row.mode == mode) return &row;
    return nullptr;
}

const ToolRow* FindToolByMenu(std::string_view menuItem) {
    for (const ToolRow& row : kTools)
        if (menuItem == row.menuItem) return &row;
    return nullptr;
}

}  // namespace horodisk
