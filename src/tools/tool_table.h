#pragma once
#include <span>

#include "tools/selection.h"

namespace horodisk {

class Interaction;
struct PanelState;
struct Palette;

// One row per tool: everything its menu command sets up, and what a click, a mouse
// move and the panel's OK do while it is active (null: nothing).
struct ToolRow {
    using Action = void (*)(Interaction& ui);
    Tool mode;
    const char* menuItem;  // objectName of the menu item that starts it
    const char* title;     // panel caption
    void (*setup)(PanelState& panel, const Palette& colors);
    Action click;
    Action move;
    Action ok;
};

std::span<const ToolRow> ToolTable();
const ToolRow* FindTool(Tool mode);

}  // namespace horodisk
