#pragma once

namespace horodisk {

class Interaction;

// Every tool's actions, as the tool table (tool_table.cpp) wires them to its picks,
// mouse moves and the panel's OK. Each works on the interaction state it is given; the
// picking itself is the click framework's (picks.cpp).

// Point tools
void PlotPointMouse0(Interaction& ui);  // move: the pointer's polar read-out
void PlotPointMouse1(Interaction& ui);  // click: a point where the pointer is
void PlotPointByCoordinates(Interaction& ui);

// Segment and line tools
void ShowSegmentLength(Interaction& ui);  // move: length to the pointer
void DrawLineByEndpoints2(Interaction& ui);
void DrawLineByLength2(Interaction& ui);
void DrawInfiniteLine2(Interaction& ui);
void DrawPerpendicular3(Interaction& ui);

// Circle, midpoint and intersection tools
void ShowCircleRadius(Interaction& ui);  // move: radius to the pointer
void DrawCircle2(Interaction& ui);
void Midpoint2(Interaction& ui);
void Intersect3(Interaction& ui);

// Measurement tools
void MeasureDistance2(Interaction& ui);
void MeasureAngle3(Interaction& ui);
void MeasureTriangle3(Interaction& ui);

// Drag Point (drag_tool.cpp): the button pressed on a free point, the pointer moved with
// it down, the button released.
void DragPointPress(Interaction& ui);
void DragPointMove(Interaction& ui);
void DragPointRelease(Interaction& ui);
void DragPointClick(Interaction& ui);  // a click is the release's: nothing more

// Move the Plane and Bring Point to Centre (plane_tool.cpp). The press begins a move (a
// rotation about the centre with `rotate`), moves follow the pointer, the release ends it.
// A click on a point starts its journey to the centre, which each frame of the host's
// timer carries on (ms: the host's clock in milliseconds) until it arrives.
inline constexpr double kCentringMs = 500;
void MovePlanePress(Interaction& ui, bool rotate);
void MovePlaneMove(Interaction& ui);
void MovePlaneRelease(Interaction& ui);
void CentrePointClick(Interaction& ui);
void PlaneFrame(Interaction& ui, double ms);
// Ends a journey at once where it is bound (a tool change, a test).
void FinishPlaneMotion(Interaction& ui);

// Deletion tools
void DeletePoint1(Interaction& ui);
void DeleteObject2(Interaction& ui);  // the second click on the chosen object
void UndoDelete(Interaction& ui);     // the panel's Undo

}  // namespace horodisk
