// Edit > Undo and Redo, and where a step of the history ends.
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/menu_rows.h"
#include "sketch/construction_file.h"
#include "tools/tool_table.h"

namespace horodisk {

namespace {

// The caption of a menu item without its access-key mark, or "" for no item.
std::string ItemCaption(std::string_view name) {
    const MenuRow* row = MenuRows::Find(name);
    return row ? PlainCaption(row->caption) : std::string();
}

std::string ToolCaption(Tool tool) {
    const ToolRow* row = FindTool(tool);
    return row ? ItemCaption(row->menuItem) : std::string();
}

}  // namespace

void Engine::ForgetHistory() {
    history_.Clear();
    ++historyVersion_;
    present_.tables = tables_;
    present_.construction = construction_;
    stepLogStart_ = log_.Version();
    buttonDown_ = false;
}

void Engine::EndStep(Tool toolAtStart, std::string_view command) {
    // A press, and a point on its way to the centre, end their step later.
    if (buttonDown_ || ui_.plane.centring != kNone) return;
    if (tables_ == present_.tables && construction_ == present_.construction) {
        // Lines that changed nothing (none do today) are no step's to repeat.
        stepLogStart_ = log_.Version();
        return;
    }
    std::string caption = ToolCaption(toolAtStart);
    if (caption.empty()) caption = ItemCaption(command);
    if (caption.empty()) caption = ToolCaption(ui_.sel.ToolMode);
    std::vector<std::string> lines;
    if (log_.Extends(stepLogStart_)) lines = LogLines(log_.TextSince(stepLogStart_));
    SketchState after{tables_, construction_};
    history_.Push(History::MakeStep(std::move(caption), std::move(lines), present_, after));
    ++historyVersion_;
    present_ = std::move(after);
    stepLogStart_ = log_.Version();
}

void Engine::MoveInHistory(bool redo) {
    // The running tool ends first, as its Cancel button ends it; what it had changed
    // (a drag not yet released) is a step of its own.
    const Tool tool = ui_.sel.ToolMode;
    ui_.ClearDialog();
    buttonDown_ = false;
    EndStep(tool);
    const History::Step* step = redo ? history_.Redo(present_) : history_.Undo(present_);
    ++historyVersion_;
    if (!step) return;
    tables_ = present_.tables;
    construction_ = present_.construction;
    // Nothing picked or deleted before may refer to the restored tables.
    ui_.Reset();
    log_.Line((redo ? "Redo " : "Undo ") + step->caption);
    if (redo)
        for (const std::string& line : step->lines) log_.Line(line);
    stepLogStart_ = log_.Version();
    view_.ForgetMarks();
    view_.ReDrawEverything();
}

void Engine::MenuUndo_Click() {
    MoveInHistory(false);
}

void Engine::MenuRedo_Click() {
    MoveInHistory(true);
}

}  // namespace horodisk
