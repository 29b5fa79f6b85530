/*
 * Keeps the menu bar as one static table of rows and answers from it what to show, what to run and
 * what to tick or grey. MenuTree copies the rows once into plain entries that carry no handlers. A
 * chosen item comes back as its objectName, which Run finds in the table and turns into either the
 * start of a tool or a call of the row's handler. MenuEnabled and MenuChecked find the same row
 * and put its predicates to the engine, so marks and greying follow the engine's state and are not
 * stored here.
 */
#include "engine/menu_rows.h"

#include <vector>

#include "engine/engine.h"
#include "tools/tool_table.h"

namespace horodisk {

namespace {

using K = MenuEntry::Kind;

// The Length of Blue items, one per length the submenu offers.
template <std::int16_t k>
void RunBlue(Engine& e) {
    // Goes through MenuRows because the Engine's friendship belongs to that struct and a free
    // function does not share it; the lambdas in Rows() do, being written inside a member. The
    // length is a template argument because run is a plain function pointer, which cannot carry a
    // captured value.
    MenuRows::Blue(e, k);
}
// The View > Model items, one per model.
template <Model m>
void RunModel(Engine& e) {
    MenuRows::ShowModel(e, m);
}
// The mark is worked out from the setting at each question, so choosing one model unticks the
// others without any code to clear them.
template <Model m>
bool IsModel(const Engine& e) {
    return e.view().settings.ShownModel == m;
}

// A length the submenu does not offer, such as 7, would leave all of these items unticked.
template <std::int16_t k>
bool IsBlue(const Engine& e) {
    return e.view().settings.BlueLength == k;
}

// A heading has no handler; Run turns it away by its kind before it would call the null pointer.
MenuRow Menu(int depth, const char* name, const char* caption) {
    return {depth, K::Menu, name, caption};
}
// The depth is fixed at 1, so a separator inside a submenu has to be written out in full, as
// MnuSep7 is. An invisible one keeps its place in the table and can still be found by name.
MenuRow Separator(const char* name, bool visible = true) {
    return {1, K::Separator, name, "-", nullptr, nullptr, Tool::None, visible};
}
// Both the name and the handler stay null: Name() takes the objectName from the tool table, and
// Run starts the tool instead of calling run.
MenuRow ToolItem(Tool tool, const char* caption) {
    return {1, K::Item, nullptr, caption, nullptr, nullptr, tool};
}

}  // namespace

// A name written in the row wins; the tool table is asked only when there is none.
const char* MenuRow::Name() const {
    if (name) return name;
    const ToolRow* row = FindTool(tool);
    // The fallback is an empty string and not null because Find compares the result with a
    // string_view, and making one from a null pointer is undefined.
    return row ? row->menuItem : "";
}

// The table is a function-local static, so the span, and the row pointers that Find takes from it,
// stay valid for the rest of the program. Fields are filled by position: a row that needs a late
// one spells out the defaults before it, as MenuUndo gives nullptr, Tool::None and true to reach
// its shortcut. The lambdas must capture nothing, or they would not convert to function pointers.
std::span<const MenuRow> MenuRows::Rows() {
    static const MenuRow kRows[] = {
        Menu(0, "MenuFile", "&File"),
        {1, K::Item, "MenuNew", "&New", [](Engine& e) { e.MenuNew_Click(); }},
        {1, K::Item, "MenuOpen", "&Open...", [](Engine& e) { e.MenuOpen_Click(); }},
        {1, K::Item, "MenuSave", "&Save As...", [](Engine& e) { e.MenuSave_Click(); }},
        {1, K::Item, "MenuPrint", "&Print...", [](Engine& e) { e.MenuPrint_Click(); }},
        {1, K::CheckItem, "MenuPrintWithLog", "Print with &Log",
         [](Engine& e) { e.MenuPrintWithLog_Click(); },
         [](const Engine& e) { return e.printWithLog_; }},
        {1, K::Item, "MenuExport", "&Export Picture...", [](Engine& e) { e.MenuExport_Click(); }},
        {1, K::Item, "MenuCopyLink", "Copy &Link", [](Engine& e) { e.MenuCopyLink_Click(); },
         nullptr, Tool::None, true, nullptr, nullptr, nullptr, true},
        Separator("MnuSep2", false),
        {1, K::Item, "MenuExit", "E&xit Horodisk", [](Engine& e) { e.MenuExit_Click(); }},

        Menu(0, "MenuEdit", "&Edit"),
        ToolItem(Tool::DeletePoint, "Delete &Point"),
        ToolItem(Tool::DeleteObject, "Delete &Line or Circle"),
        Separator("MnuSep5"),
        {1, K::Item, "MenuUndo", "&Undo", [](Engine& e) { e.MenuUndo_Click(); }, nullptr,
         Tool::None, true, "Ctrl+Z", nullptr, [](const Engine& e) { return e.history_.CanUndo(); }},
        {1, K::Item, "MenuRedo", "&Redo", [](Engine& e) { e.MenuRedo_Click(); }, nullptr,
         Tool::None, true, "Ctrl+Shift+Z", "Ctrl+Y",
         [](const Engine& e) { return e.history_.CanRedo(); }},
        ToolItem(Tool::MovePlane, "&Move the Plane"),
        ToolItem(Tool::CentrePoint, "Bring Point to &Centre"),

        Menu(0, "MenuView", "&View"),
        {1, K::CheckItem, "MenuLabel", "Show &Labels", [](Engine& e) { e.MenuLabel_Click(); },
         [](const Engine& e) { return e.view().settings.ShowLabels; }},
        {1, K::CheckItem, "MenuShowPoints", "Show &Points",
         [](Engine& e) { e.MenuShowPoints_Click(); },
         [](const Engine& e) { return e.view().settings.ShowPoints; }},
        {1, K::CheckItem, "MenuColor", "&Color", [](Engine& e) { e.MenuColor_Click(); },
         [](const Engine& e) { return e.view().settings.Color; }},
        Menu(1, "MenuBlueHeader", "Length of &Blue"),
        {2, K::CheckItem, "MenuBlue(1)", "1", RunBlue<1>, IsBlue<1>},
        {2, K::CheckItem, "MenuBlue(2)", "2", RunBlue<2>, IsBlue<2>},
        {2, K::CheckItem, "MenuBlue(3)", "3", RunBlue<3>, IsBlue<3>},
        {2, K::CheckItem, "MenuBlue(4)", "4", RunBlue<4>, IsBlue<4>},
        {2, K::CheckItem, "MenuBlue(5)", "5", RunBlue<5>, IsBlue<5>},
        {2, K::CheckItem, "MenuBlue(6)", "6", RunBlue<6>, IsBlue<6>},
        {2, K::CheckItem, "MenuBlue(8)", "8", RunBlue<8>, IsBlue<8>},
        {2, K::CheckItem, "MenuBlue(10)", "10", RunBlue<10>, IsBlue<10>},
        {2, K::CheckItem, "MenuBlue(12)", "12", RunBlue<12>, IsBlue<12>},
        {2, K::CheckItem, "MenuBlue(13)", "13", RunBlue<13>, IsBlue<13>},
        Separator("MnuSep1"),
        {1, K::Item, "MenuRefresh", "&Refresh Window", [](Engine& e) { e.MenuRefresh_Click(); }},
        Menu(1, "MenuColorScheme", "Colour &Scheme"),
        {2, K::CheckItem, "MenuSchemeSpectrum", "&Spectrum",
         [](Engine& e) { e.MenuColorScheme_Click(false); },
         [](const Engine& e) { return !e.view().settings.SafeColors; }},
        {2, K::CheckItem, "MenuSchemeSafe", "Colour-&blind Safe",
         [](Engine& e) { e.MenuColorScheme_Click(true); },
         [](const Engine& e) { return e.view().settings.SafeColors; }},
        {1, K::CheckItem, "MenuPresentation", "Pr&esentation",
         [](Engine& e) { e.MenuPresentation_Click(); },
         [](const Engine& e) { return e.view().settings.Presentation; }, Tool::None, true, "F5"},
        Menu(1, "MenuModel", "Mo&del"),
        {2, K::CheckItem, "MenuModelPoincare", "&Poincaré Disk", RunModel<Model::Poincare>,
         IsModel<Model::Poincare>},
        {2, K::CheckItem, "MenuModelKlein", "&Klein Disk", RunModel<Model::Klein>,
         IsModel<Model::Klein>},
        {2, K::CheckItem, "MenuModelHalfPlane", "&Upper Half-Plane", RunModel<Model::HalfPlane>,
         IsModel<Model::HalfPlane>},
        {2, K::Separator, "MnuSep7", "-"},
        {2, K::CheckItem, "MenuModelSideBySide", "Show &Both",
         [](Engine& e) { e.MenuModelSideBySide_Click(); },
         [](const Engine& e) { return e.view().settings.SideBySide; }},

        Menu(0, "MenuConstructions", "&Constructions"),
        ToolItem(Tool::PlotPointMouse, "&Plot Point (by Mouse)"),
        ToolItem(Tool::PlotPointCoord, "Plot Point (by &Coordinates)"),
        ToolItem(Tool::Midpoint, "Plot &Midpoint"),
        ToolItem(Tool::Intersection, "Plot &Intersection Point(s)"),
        ToolItem(Tool::DragPoint, "&Drag Point"),
        Separator("MnuSep3"),
        ToolItem(Tool::DrawLineEndpoints, "Draw Line &Segment (Specify Two Endpoints)"),
        ToolItem(Tool::DrawLineLength, "Draw Line Segment (Specify One Endpoint + &Length)"),
        ToolItem(Tool::DrawInfiniteLine, "Draw &Infinite Line"),
        ToolItem(Tool::DrawPerpendicular, "Draw &Perpendicular"),
        Separator("MnuSep4"),
        ToolItem(Tool::DrawCircle, "Draw &Circle"),

        Menu(0, "MenuMeasurements", "&Measurements"),
        ToolItem(Tool::MeasureDistance, "Measure &Distance Between Points"),
        ToolItem(Tool::MeasureAngle, "Measure &Angle"),
        ToolItem(Tool::MeasureTriangle, "Measure &Triangle"),

        Menu(0, "MenuHelp", "&Help"),
        {1, K::Item, "mnuHelpContents", "&Contents...",
         [](Engine& e) { e.mnuHelpContents_Click(); }},
        Separator("MnuSep6"),
        {1, K::Item, "MenuAbout", "&About Horodisk...", [](Engine& e) { e.MenuAbout_Click(); }},
    };
    return kRows;
}

// The search is linear and exact, case included, and the first match wins, so a second row with
// the same name would never be reached.
const MenuRow* MenuRows::Find(std::string_view name) {
    for (const MenuRow& row : Rows())
        if (name == row.Name()) return &row;
    return nullptr;
}

// The result tells whether the name belongs to a command, not whether anything happened. With
// nothing to undo, "MenuUndo" returns true and changes nothing, while "MenuView", a heading,
// returns false like an unknown name.
bool MenuRows::Run(Engine& engine, std::string_view name) {
    const MenuRow* row = Find(name);
    if (!row || (row->kind != K::Item && row->kind != K::CheckItem)) return false;
    // A greyed item does nothing, whichever way it was chosen.
    if (row->enabled && !row->enabled(engine)) return true;
    // The tool has to be tested first, since a tool row's run is null. In turn, an item without a
    // tool must have a handler, because the other branch calls it unchecked.
    if (row->tool != Tool::None) {
        engine.ui_.StartTool(row->tool);
    } else {
        row->run(engine);
    }
    return true;
}

void MenuRows::Blue(Engine& engine, std::int16_t k) {
    engine.MenuBlue_Click(k);
}

void MenuRows::ShowModel(Engine& engine, Model model) {
    engine.MenuModel_Click(model);
}

// Headings and items without a predicate count as enabled; separators and unknown names do not.
bool Engine::MenuEnabled(std::string_view name) const {
    const MenuRow* row = MenuRows::Find(name);
    if (!row || row->kind == K::Separator) return false;
    return !row->enabled || row->enabled(*this);
}

// The order of the tests guards the null pointers: an unknown name or a row without a mark gives
// false before the predicate is called.
bool Engine::MenuChecked(std::string_view name) const {
    const MenuRow* row = MenuRows::Find(name);
    return row && row->checked && row->checked(*this);
}

// The vector is filled on the first call and not changed afterwards, so each later call returns
// the same entries. Only fixed facts may go into it, as a later change of state would not reach
// it.
std::span<const MenuEntry> MenuTree() {
    static const std::vector<MenuEntry> kTree = [] {
        std::vector<MenuEntry> tree;
        // Name() is resolved here, so a tool's entry carries the same objectName that Find
        // compares with later. The enabled pointer shrinks to whether the item can ever be grey;
        // its present state has to be asked of MenuEnabled.
        for (const MenuRow& row : MenuRows::Rows())
            tree.push_back({row.depth, row.kind, row.Name(), row.caption, row.visible, row.shortcut,
                            row.otherShortcut, row.enabled != nullptr, row.pageOnly});
        return tree;
    }();
    return kTree;
}

}  // namespace horodisk
