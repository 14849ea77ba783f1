/*
 * Builds the menu and toolbar tables at compile time by including the .def files between macros
 * that turn each entry into a row. Row order is therefore the order of the entries in those files.
 */
#include "designer/shell/command_table.h"

namespace vesk::designer::shell {
namespace {

// Adjacent literals take over the u prefix, so #name for mnuTools becomes u"mnuTools". Top menus
// get an empty menu field and rules the separator flag; ComputeCommandStates skips both by these
// marks.
constexpr MenuEntry kMenus[] = {
#define VESK_SHELL_MENU(name, caption, help, textId)                                               \
    {u"", u"" #name, u"" caption, u"", help, MenuAction::Run, StateRule::None, textId, false},
#define VESK_SHELL_ITEM(menu, name, caption, command, help, action, rule, textId)                  \
    {u"" #menu,          u"" #name,       u"" caption, u"" command, help,                          \
     MenuAction::action, StateRule::rule, textId,      false},
#define VESK_SHELL_RULE(menu, name)                                                                \
    {u"" #menu, u"" #name, u"", u"", 0, MenuAction::Run, StateRule::None, 0, true},
#include "designer/shell/menus.def"
#undef VESK_SHELL_MENU
#undef VESK_SHELL_ITEM
#undef VESK_SHELL_RULE
};

constexpr ButtonEntry kButtons[] = {
#define VESK_SHELL_BUTTON(toolbar, key, tag, image)                                                \
    {ToolbarId::toolbar, u"" key, u"" tag, u"" image},
#define VESK_SHELL_GAP(toolbar, key) {ToolbarId::toolbar, u"" key, u"", u""},
#include "designer/shell/toolbars.def"
#undef VESK_SHELL_BUTTON
#undef VESK_SHELL_GAP
};

} // namespace

// The span refers to a static array, so it stays valid for the whole run.
std::span<const MenuEntry> MenuTable() {
    return kMenus;
}

std::span<const ButtonEntry> ButtonTable() {
    return kButtons;
}

} // namespace vesk::designer::shell
