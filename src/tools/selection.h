#pragma once
#include <array>
#include <cstdint>

#include "platform/types.h"

namespace horodisk {

// The tool in use, numbered as the old window's ToolMode (8 was never used).
enum class Tool : std::int16_t {
    None = 0,
    DeletePoint = 1,
    DeleteObject = 2,
    PlotPointMouse = 3,
    PlotPointCoord = 4,
    DrawLineEndpoints = 5,
    DrawLineLength = 6,
    DrawInfiniteLine = 7,
    DrawPerpendicular = 9,
    DrawCircle = 10,
    Midpoint = 11,
    Intersection = 12,
    MeasureDistance = 13,
    MeasureAngle = 14,
    MeasureTriangle = 15,
    DragPoint = 16,
    MovePlane = 17,
    CentrePoint = 18,
};

// What the user has picked in the current tool step, and where the mouse is.
struct Selection {
    std::array<Slot, 7> SelPoint{kNone, kNone, kNone, kNone, kNone, kNone, kNone};  // 1..6
    std::array<Slot, 4> SelObject{kNone, kNone, kNone, kNone};                      // 1..3
    std::int16_t SelStep = 0;
    Slot HoverPoint = kNone;
    bool InClick = false;
    double MouseX = 0, MouseY = 0;
    double MouseDist = -1, MouseAngle = 0;
    std::int16_t UndoPoints = 0, UndoObjects = 0;
    Tool ToolMode = Tool::None;
};

}  // namespace horodisk
