// The main window without widgets: its menu bar, its two toolbars and its status bar, built from
// the command tables, with their design captions and states. The designer's logic changes them
// and the Qt layer shows them.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "designer/shell/command_table.h"
#include "platform/forms/menus.h"
#include "platform/forms/status_bar.h"
#include "platform/forms/toolbar.h"

namespace vesk::designer::shell {

// Status panels, counted from 1.
inline constexpr int kStatusPanel = 1;
inline constexpr int kScreenPanel = 2;
inline constexpr int kUserSpacePanel = 3;

inline constexpr std::array<std::u16string_view, 4> kRecentItems = {
    u"mnuStandardFile1", u"mnuStandardFile2", u"mnuStandardFile3", u"mnuStandardFile4"};

class Frame {
  public:
    Frame();
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    // The item of that name; FormsErrorCode::NotFound for a name the menus lack.
    forms::MenuItem& Item(std::u16string_view name);
    const forms::MenuItem& Item(std::u16string_view name) const;
    // The table entry an item was made from; null for none.
    static const MenuEntry* EntryOf(const forms::MenuItem& item);
    forms::Toolbar& Bar(ToolbarId id) { return id == ToolbarId::Standard ? standard : select; }
    const forms::Toolbar& Bar(ToolbarId id) const {
        return id == ToolbarId::Standard ? standard : select;
    }

    // The recent-session entries as their captions, most recent first.
    std::array<std::u16string, 4> RecentEntries() const;

    forms::MenuBar menus;
    forms::Toolbar standard;
    forms::Toolbar select;
    forms::StatusBar status;
    std::u16string caption;
};

} // namespace vesk::designer::shell
