// The enabled, checked and pressed states of every menu item and toolbar button, as a function
// of the workspace, its session, the commands wrapper's answers and the open view windows. A
// question that fails leaves its state as it was: the refresh goes on with the next one.
#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "designer/shell/frame.h"

namespace vesk::designer::shell {

// An answer, or none when asking failed.
using Answer = std::optional<bool>;

struct StateInputs {
    bool workspace = false;
    std::function<Answer()> sessionOpen;
    std::function<Answer(std::u16string_view command)> enabled;
    std::function<Answer(std::u16string_view command)> checked;
    std::function<Answer(std::u16string_view command)> workspaceCommandEnabled;
    int viewWindows = 0;
};

struct ItemState {
    std::u16string_view name;
    std::optional<bool> enabled;
    std::optional<bool> checked;
    bool followsOpen = false; // enabled as the Open Session item ends up
};

struct ButtonState {
    ToolbarId toolbar;
    int position = 0;
    std::optional<bool> enabled;
    std::optional<int> value; // 1 pressed, 0 not
};

struct CommandStates {
    std::vector<ButtonState> buttons;
    std::vector<ItemState> items;
};

// Asks in the order the refresh does: the standard toolbar, the selection toolbar, every menu
// item's enabled state, then every checked state.
CommandStates ComputeCommandStates(const forms::Toolbar& standard, const forms::Toolbar& select,
                                   const StateInputs& in);
// Writes the states the computation gave; the others stay.
void ApplyCommandStates(const CommandStates& states, Frame& frame);

} // namespace vesk::designer::shell
