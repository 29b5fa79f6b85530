#pragma once
#include <span>

#include "tools/picks.h"
#include "tools/selection.h"

namespace horodisk {

class Interaction;
struct PanelState;
struct Palette;

// One row per tool: everything its menu command sets up, what it picks, and what runs
// once the picks are complete, on a mouse move and at the panel's OK (null: nothing).
struct ToolRow {
    using Action = void (*)(Interaction& ui);
    Tool mode;
    const char* menuItem;  // objectName of the menu item that starts it
    const char* title;     // panel caption
    void (*setup)(PanelState& panel, const Palette& colors);
    Picks picks;
    Action done;  // the construction, when the picks say so
    Action move;
    Action ok;  // the panel's OK when the picks do not wait for it (Undo)
};

std::span<const ToolRow> ToolTable();
const ToolRow* FindTool(Tool mode);

}  // namespace horodisk
