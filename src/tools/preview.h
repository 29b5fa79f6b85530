#pragma once

namespace horodisk {

class Interaction;

// The button (or a finger) pressed with a previewing tool before its first point: moving
// away from the press picks the pressed point as the first one, so that the release
// picks the second; a circle is then drawn by press and drag.
struct PressPick {
    bool held = false;
    double x = 0, y = 0;          // the press, surface mm
    double lastX = 0, lastY = 0;  // the pointer's last position, surface mm
};
// How far the pointer moves from the press before it is a drag, not a shaky click.
inline constexpr double kDragStartMm = 3;

void PressForDrag(Interaction& ui);
// Whether the move to (x, y) starts a drag, whose first pick is then due at the press.
bool DragStarts(Interaction& ui, double x, double y);

// While the second point of a segment, an infinite line or a circle is chosen, the object
// follows the pointer as a preview mark, computed by the same function the tool will make
// it with, from the first point and the point under the pointer (or the pointer itself).
// Any other moment, and any other tool, shows none.
void UpdatePreview(Interaction& ui);

}  // namespace horodisk
