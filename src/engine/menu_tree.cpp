/*
 * Describes the menu bar as a constant table, read from top to bottom, and hands it out as a
 * read-only span. Nesting rests on depth and order alone, with no links between rows: an entry
 * belongs to the nearest one above it that is one level shallower. The table holds names and
 * captions but no commands, so whoever builds the menus has to connect them by name.
 */
#include "engine/menu_tree.h"

#include <array>

namespace horodisk {

namespace {
using K = MenuEntry::Kind;
// Moving a row can change its parent. The rows MenuBlue(1) to MenuBlue(13) have depth 2 and so
// hang under MenuBlueHeader; MnuSep1, back at depth 1, ends that submenu. Fields left out take the
// defaults of MenuEntry, visible and without shortcuts; MnuSep2 alone is hidden, yet keeps its
// place.
const MenuEntry kMenu[] = {
    {0, K::Menu, "MenuFile", "&File"},
    {1, K::Item, "MenuNew", "&New"},
    {1, K::Item, "MenuOpen", "&Open..."},
    {1, K::Item, "MenuSave", "&Save As..."},
    {1, K::Item, "MenuPrint", "&Print..."},
    {1, K::Item, "MenuExport", "&Export Picture..."},
    {1, K::Separator, "MnuSep2", "-", false},
    {1, K::Item, "MenuExit", "E&xit Horodisk"},
    {0, K::Menu, "MenuEdit", "&Edit"},
    {1, K::Item, "MenuDeletePoint", "Delete &Point"},
    {1, K::Item, "MenuDeleteObject", "Delete &Line or Circle"},
    {0, K::Menu, "MenuView", "&View"},
    {1, K::CheckItem, "MenuLabel", "Show &Labels"},
    {1, K::CheckItem, "MenuShowPoints", "Show &Points"},
    {1, K::CheckItem, "MenuColor", "&Color"},
    {1, K::Menu, "MenuBlueHeader", "Length of &Blue"},
    {2, K::CheckItem, "MenuBlue(1)", "1"},
    {2, K::CheckItem, "MenuBlue(2)", "2"},
    {2, K::CheckItem, "MenuBlue(3)", "3"},
    {2, K::CheckItem, "MenuBlue(4)", "4"},
    {2, K::CheckItem, "MenuBlue(5)", "5"},
    {2, K::CheckItem, "MenuBlue(6)", "6"},
    {2, K::CheckItem, "MenuBlue(8)", "8"},
    {2, K::CheckItem, "MenuBlue(10)", "10"},
    {2, K::CheckItem, "MenuBlue(12)", "12"},
    {2, K::CheckItem, "MenuBlue(13)", "13"},
    {1, K::Separator, "MnuSep1", "-"},
    {1, K::Item, "MenuRefresh", "&Refresh Window"},
    {0, K::Menu, "MenuConstructions", "&Constructions"},
    {1, K::Item, "MenuPlotPointMouse", "&Plot Point (by Mouse)"},
    {1, K::Item, "MenuPlotPointCoord", "Plot Point (by &Coordinates)"},
    {1, K::Item, "MenuMidpoint", "Plot &Midpoint"},
    {1, K::Item, "MenuIntersection", "Plot &Intersection Point(s)"},
    {1, K::Separator, "MnuSep3", "-"},
    {1, K::Item, "MenuDrawLineEndpoints", "Draw Line &Segment (Specify Two Endpoints)"},
    {1, K::Item, "MenuDrawLineLength", "Draw Line Segment (Specify One Endpoint + &Length)"},
    {1, K::Item, "MenuDrawInfiniteLine", "Draw &Infinite Line"},
    {1, K::Item, "MenuDrawPerpendicular", "Draw &Perpendicular"},
    {1, K::Separator, "MnuSep4", "-"},
    {1, K::Item, "MenuDrawCircle", "Draw &Circle"},
    {0, K::Menu, "MenuMeasurements", "&Measurements"},
    {1, K::Item, "MenuMeasureDistance", "Measure &Distance Between Points"},
    {1, K::Item, "MenuMeasureAngle", "Measure &Angle"},
    {1, K::Item, "MenuMeasureTriangle", "Measure &Triangle"},
    {0, K::Menu, "MenuHelp", "&Help"},
    {1, K::Item, "mnuHelpContents", "&Contents..."},
    {1, K::Separator, "MnuSep6", "-"},
    {1, K::Item, "MenuAbout", "&About Horodisk..."},
};
}  // namespace

// The span's length comes from the array itself, so a new row needs no count changed, and its
// static storage keeps the span valid throughout the program.
std::span<const MenuEntry> MenuTree() {
    return kMenu;
}

}  // namespace horodisk
