/*
 * Works out which toolbar buttons and menu items are available or checked, then writes the result
 * to the frame. ComputeCommandStates asks its questions through StateInputs and collects the
 * answers without touching a control; ApplyCommandStates changes the controls, and an empty
 * optional tells it to leave a property as it is. Menu items are judged by the StateRule of their
 * table row, buttons by their key.
 */
#include "designer/shell/command_states.h"

namespace vesk::designer::shell {
namespace {

constexpr std::u16string_view kOpenKey = u"OpenSession";
constexpr std::u16string_view kOpenItem = u"mnuStandardOpenSession";

bool IsWorkspaceKey(std::u16string_view key) {
    return key == u"WorkspaceNew" || key == u"WorkspaceEdit" || key == u"WorkspaceSave";
}

bool IsTileKey(std::u16string_view key) {
    return key == u"cvTileCascade" || key == u"cvTileHorizontally" || key == u"cvTileVertically";
}

// No answer stays no answer instead of turning into true.
std::optional<bool> Not(Answer a) {
    return a ? std::optional<bool>(!*a) : std::nullopt;
}

std::optional<int> Pressed(Answer a) {
    return a ? std::optional<int>(*a ? 1 : 0) : std::nullopt;
}

void CommandRule(ButtonState& state, std::u16string_view tag, const StateInputs& in) {
    state.enabled = in.enabled(tag);
    state.value = Pressed(in.checked(tag));
}

void Buttons(ToolbarId id, const forms::Toolbar& bar, const StateInputs& in,
             std::vector<ButtonState>& out) {
    // Positions count from 1 and are kept in the state, because ApplyCommandStates finds the
    // button by them.
    for (int i = 1; i <= bar.Count(); ++i) {
        const forms::ToolButton& b = bar.Button(i);
        if (b.key.empty()) continue;
        ButtonState state{id, i, std::nullopt, std::nullopt};
        // The order of the tests matters: the open button comes first because it stays available
        // without a workspace, while the next test turns off the other buttons in that case.
        if (id == ToolbarId::Standard && b.key == kOpenKey)
            state.enabled = in.workspace ? Not(in.sessionOpen()) : Answer(true);
        else if (!in.workspace)
            state.enabled = false;
        else if (id == ToolbarId::Standard && IsWorkspaceKey(b.key))
            state.enabled = in.workspaceCommandEnabled(b.key);
        else if (id == ToolbarId::Standard && IsTileKey(b.key))
            state.enabled = in.viewWindows > 0;
        else
            CommandRule(state, b.tag, in);
        out.push_back(state);
    }
}

ItemState Enabled(const MenuEntry& e, const StateInputs& in) {
    ItemState s{e.name};
    // Nothing is asked for recent files; ApplyCommandStates later copies the state of the open
    // item to them.
    if (e.rule == StateRule::Recent) {
        s.followsOpen = true;
        return s;
    }
    if (!in.workspace) {
        s.enabled = e.rule == StateRule::Open;
        return s;
    }
    switch (e.rule) {
    case StateRule::Open:
        s.enabled = Not(in.sessionOpen());
        break;
    case StateRule::Session:
        s.enabled = in.sessionOpen();
        break;
    case StateRule::Command:
        s.enabled = in.enabled(e.command);
        break;
    case StateRule::Workspace:
        s.enabled = in.workspaceCommandEnabled(e.command);
        break;
    case StateRule::Tile:
        s.enabled = in.viewWindows > 0;
        break;
    case StateRule::None:
    case StateRule::Recent:
        break;
    }
    return s;
}

std::optional<bool> Checked(const MenuEntry& e, const StateInputs& in) {
    switch (e.rule) {
    case StateRule::Open:
    case StateRule::Session:
    case StateRule::Command:
        return in.workspace ? in.checked(e.command) : Answer(false);
    case StateRule::Tile:
        return false;
    case StateRule::Workspace:
    case StateRule::Recent:
    case StateRule::None:
        break;
    }
    return std::nullopt;
}

} // namespace

CommandStates ComputeCommandStates(const forms::Toolbar& standard, const forms::Toolbar& select,
                                   const StateInputs& in) {
    CommandStates out;
    Buttons(ToolbarId::Standard, standard, in, out.buttons);
    Buttons(ToolbarId::Select, select, in, out.buttons);
    for (const MenuEntry& e : MenuTable())
        if (!e.menu.empty() && !e.separator && e.rule != StateRule::None)
            out.items.push_back(Enabled(e, in));
    // Second pass, after the availability questions: i walks out.items in step with the table, so
    // this filter must stay identical to the one above, or marks land on the wrong items or past
    // the end.
    std::size_t i = 0;
    for (const MenuEntry& e : MenuTable())
        if (!e.menu.empty() && !e.separator && e.rule != StateRule::None)
            out.items[i++].checked = Checked(e, in);
    return out;
}

void ApplyCommandStates(const CommandStates& states, Frame& frame) {
    for (const ButtonState& s : states.buttons) {
        forms::ToolButton& b = frame.Bar(s.toolbar).Button(s.position);
        if (s.enabled) b.enabled = *s.enabled;
        if (s.value) b.value = *s.value;
    }
    for (const ItemState& s : states.items) {
        forms::MenuItem& item = frame.Item(s.name);
        if (s.enabled) item.enabled = *s.enabled;
        if (s.checked) item.checked = *s.checked;
    }
    // Read only after the loop, which may just have changed the open item. If its question had no
    // answer, the recent files take the state it already had.
    const bool open = frame.Item(kOpenItem).enabled;
    for (const ItemState& s : states.items)
        if (s.followsOpen) frame.Item(s.name).enabled = open;
}

} // namespace vesk::designer::shell
