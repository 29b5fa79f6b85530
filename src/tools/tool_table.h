#pragma once
#include <cstdint>
#include <span>
#include <string_view>

namespace horodisk {

class Engine;
struct PanelState;
struct Palette;

// One row per tool: everything its menu command sets up and what a click and a
// mouse move do while it is active.
struct ToolRow {
    std::int16_t mode;
    const char* menuItem;  // objectName of the menu item that starts it
    const char* title;     // panel caption
    void (*setup)(PanelState& panel, const Palette& colors);
    void (*click)(Engine& e);  // null: clicks do nothing
    void (*move)(Engine& e);   // null: mouse moves do nothing
};

std::span<const ToolRow> ToolTable();
const ToolRow* FindTool(std::int16_t mode);
const ToolRow* FindToolByMenu(std::string_view menuItem);

}  // namespace horodisk
