// The menu's rows: every item answers its command, every check item its mark, and the
// tools' items start their tools.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/menu_tree.h"
#include "support/engine_fixture.h"
#include "tools/tool_table.h"

namespace horodisk::test {
namespace {

using MenuRowsTest = EngineTest;

// Entries of other kinds must be in the tree but get false from MenuCommand.
bool IsCommand(const MenuEntry& e) {
    return e.kind == MenuEntry::Item || e.kind == MenuEntry::CheckItem;
}

TEST_F(MenuRowsTest, EveryNameIsUniqueAndOnlyItemsAreCommands) {
    std::set<std::string> seen;
    for (const MenuEntry& e : MenuTree()) {
        SCOPED_TRACE(e.name);
        ASSERT_NE(e.name, nullptr);
        EXPECT_NE(std::string(e.name), "");
        EXPECT_TRUE(seen.insert(e.name).second) << "twice";
        // The commands run one after another in the same engine, so each must be answered in
        // whatever state the earlier ones left.
        EXPECT_EQ(engine.MenuCommand(e.name), IsCommand(e));
        // Only check items carry a mark.
        if (e.kind != MenuEntry::CheckItem) {
            EXPECT_FALSE(engine.MenuChecked(e.name));
        }
    }
    // Near misses of real names: a name must match whole and in case, so a trailing blank, a
    // missing bracket or an unlisted number is refused.
    const char* noCommands[] = {"", "Menu", "MenuBlue(7)", "MenuBlue(", "menunew", "MenuNew "};
    for (const char* name : noCommands) {
        EXPECT_FALSE(engine.MenuCommand(name)) << name;
        EXPECT_FALSE(engine.MenuChecked(name)) << name;
    }
}

TEST_F(MenuRowsTest, EveryCheckItemsMarkFollowsItsCommand) {
    for (const MenuEntry& e : MenuTree()) {
        if (e.kind != MenuEntry::CheckItem) continue;
        SCOPED_TRACE(e.name);
        // Only the switches in the last branch use this mark. Choosing an item of a group always
        // leaves it marked, whatever it was before.
        const bool before = engine.MenuChecked(e.name);
        ASSERT_TRUE(engine.MenuCommand(e.name));
        const std::string name = e.name;
        if (name.starts_with("MenuScheme")) {
            // One colour scheme at a time: the one chosen last.
            EXPECT_TRUE(engine.MenuChecked(e.name));
            // Two unequal booleans mean that exactly one scheme is marked.
            EXPECT_NE(engine.MenuChecked("MenuSchemeSpectrum"),
                      engine.MenuChecked("MenuSchemeSafe"));
            EXPECT_EQ(engine.view().settings.SafeColors, name == "MenuSchemeSafe");
        } else if (name == "MenuModelPoincare" || name == "MenuModelKlein" ||
                   name == "MenuModelHalfPlane") {
            // One model at a time: the one chosen last.
            EXPECT_TRUE(engine.MenuChecked(e.name));
            int marked = 0;
            // A further model must be named both here and in the condition above, or it would be
            // tested as a switch.
            for (const char* other : {"MenuModelPoincare", "MenuModelKlein", "MenuModelHalfPlane"})
                if (engine.MenuChecked(other)) ++marked;
            EXPECT_EQ(marked, 1);
        } else if (name.starts_with("MenuBlue(")) {
            // One length of blue at a time: the one chosen last.
            EXPECT_TRUE(engine.MenuChecked(e.name));
            int marked = 0;
            for (const MenuEntry& other : MenuTree())
                if (std::string(other.name).starts_with("MenuBlue(") &&
                    engine.MenuChecked(other.name))
                    ++marked;
            EXPECT_EQ(marked, 1);
            // "MenuBlue(" has 9 characters and stoi stops at the bracket, so "MenuBlue(2)" would
            // give 2.
            EXPECT_EQ(engine.view().settings.BlueLength, std::stoi(name.substr(9)));
        } else {
            // The View switches toggle, and back.
            EXPECT_EQ(engine.MenuChecked(e.name), !before);
            // The second command puts the switch back, so the entries after it meet the view as it
            // was.
            ASSERT_TRUE(engine.MenuCommand(e.name));
            EXPECT_EQ(engine.MenuChecked(e.name), before);
        }
    }
}

// No tool is ended between rounds, so each item must also replace the tool that is running, both
// in the mode and in the panel's caption.
TEST_F(MenuRowsTest, EveryToolHasOneItemThatStartsIt) {
    for (const ToolRow& tool : ToolTable()) {
        SCOPED_TRACE(tool.menuItem);
        int items = 0;
        for (const MenuEntry& e : MenuTree())
            if (std::string(e.name) == tool.menuItem) ++items;
        EXPECT_EQ(items, 1);
        ASSERT_TRUE(engine.MenuCommand(tool.menuItem));
        EXPECT_EQ(engine.ui().sel.ToolMode, tool.mode);
        EXPECT_EQ(engine.ui().panel.Caption, tool.title);
    }
}

}  // namespace
}  // namespace horodisk::test
