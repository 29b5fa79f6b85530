#pragma once
#include <string>

#include "engine/engine.h"
#include "tools/tool_table.h"

namespace horodisk {

// The one way past the Engine's entry points, for what no window can do: benchmarks that
// fill the tables with hundreds of objects, tests that build a sketch straight into the
// tables, put the pointer at an exact model point or plant what no file could hold. It
// lives with the tests, and no window includes it.
struct EngineSeam {
    static Interaction& Ui(Engine& e) { return e.ui_; }
    static Renderer& View(Engine& e) { return e.view_; }
    static SketchTables& Tables(Engine& e) { return e.tables_; }
};

namespace test {

// A tool started as the window starts it: its menu command.
inline void StartTool(Engine& e, Tool mode) {
    const ToolRow* row = FindTool(mode);
    e.MenuCommand(row ? row->menuItem : "");
}

inline std::string BlueItem(int k) {
    return "MenuBlue(" + std::to_string(k) + ")";
}

}  // namespace test

}  // namespace horodisk
