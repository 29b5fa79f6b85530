#pragma once
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/menu_tree.h"
#include "tools/selection.h"
#include "view/model_map.h"

namespace horodisk {

class Engine;

// One row of the menu bar: where it sits, its objectName and caption, and what it does.
// A tool's row names its tool; the objectName then comes from the tool table, and the
// command starts the tool.
struct MenuRow {
    int depth;
    MenuEntry::Kind kind;
    const char* name;  // null for a tool row: the tool table's menu item
    const char* caption;
    void (*run)(Engine& engine) = nullptr;
    bool (*checked)(const Engine& engine) = nullptr;  // a check item's mark
    Tool tool = Tool::None;
    bool visible = true;
    const char* shortcut = nullptr;
    const char* otherShortcut = nullptr;              // a second key for the same item
    bool (*enabled)(const Engine& engine) = nullptr;  // greyed while false; null: always

    // The objectName, from the tool table for a tool row.
    const char* Name() const;
};

// The menu bar's rows, from which the window's menus, the engine's command dispatch and
// the check marks all come. A friend of the Engine: the rows run its handlers.
struct MenuRows {
    static std::span<const MenuRow> Rows();
    // The row of the item or menu with this objectName, or null.
    static const MenuRow* Find(std::string_view name);
    // Runs the command of the item named name; false when no item has that name.
    static bool Run(Engine& engine, std::string_view name);
    // View > Length of Blue k: the handler is the Engine's own.
    static void Blue(Engine& engine, std::int16_t k);
    // View > Model's three models.
    static void ShowModel(Engine& engine, Model model);
};

}  // namespace horodisk
