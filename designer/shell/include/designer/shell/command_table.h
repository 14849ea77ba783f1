// The main window's menus and toolbars as data: every item and button with the command text it
// runs, what choosing it does and the rule its states follow.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace vesk::designer::shell {

// What choosing a menu item does.
enum class MenuAction {
    Run,          // the command through the commands wrapper
    OpenSession,  // open a session, asking for its file
    CloseSession, // close the session and end the workspace
    Recent,       // open the recent session the item names
    Quit,
    Workspace, // the designer's own workspace command
    TileCascade,
    TileHorizontally,
    TileVertically,
};

// Which answers give an item its enabled and checked states.
enum class StateRule {
    None,      // never touched (Quit)
    Open,      // enabled while no session is open
    Session,   // enabled while a session is open
    Command,   // the commands wrapper's answers
    Workspace, // the workspace command's availability; never checked
    Tile,      // enabled while a view window is open; never checked
    Recent,    // enabled as the Open Session item
};

struct MenuEntry {
    std::u16string_view menu; // empty for a top menu
    std::u16string_view name;
    std::u16string_view caption; // the design caption
    std::u16string_view command;
    int help = 0;
    MenuAction action = MenuAction::Run;
    StateRule rule = StateRule::None;
    std::int32_t textId = 0; // the string-table text of its run-time caption, 0 for none
    bool separator = false;
};

enum class ToolbarId { Standard, Select };

struct ButtonEntry {
    ToolbarId toolbar;
    std::u16string_view key;
    std::u16string_view tag;
    std::u16string_view image; // empty for a separator
};

// In menu order, top menus before their items.
std::span<const MenuEntry> MenuTable();
// Both toolbars, each in button order.
std::span<const ButtonEntry> ButtonTable();

} // namespace vesk::designer::shell
