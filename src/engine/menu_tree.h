#pragma once
#include <span>

namespace horodisk {

// The menu bar, top to bottom. depth 0 is a menu of the bar, 1 an item (or
// submenu) of it, 2 an item of a submenu. The window builds its menus from this.
struct MenuEntry {
    enum Kind { Menu, Item, CheckItem, Separator };
    int depth;
    Kind kind;
    const char* name;     // objectName; control-array elements as "MenuBlue(4)"
    const char* caption;  // with the ampersand of the access key
    bool visible = true;
    const char* shortcut = nullptr;       // a key that runs the item from anywhere ("F5"), or none
    const char* otherShortcut = nullptr;  // a second such key ("Ctrl+Y"), or none
    bool mayGrey = false;  // greyed at times: the window asks Engine::MenuEnabled after events
};

std::span<const MenuEntry> MenuTree();

}  // namespace horodisk
