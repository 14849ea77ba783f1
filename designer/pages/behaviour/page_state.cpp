/*
 * Keeps up to three nested commands open as levels and writes an edit of one of them back into the
 * text of the outermost. Load fills level 0, Choose and Open go down through the chosen item, and
 * Close empties the levels from a given one on. Compose goes the other way, wrapping a changed
 * command into its holders without touching the state. Reload takes the resulting text, rebuilds
 * the levels and reopens the same path.
 */
#include "designer/pages/behaviour/page_state.h"

#include "platform/text/utf.h"

namespace vesk::designer::behaviour {

NestingError::NestingError(TextView message) : std::runtime_error(text::ToUtf8(message)) {}

namespace {

std::vector<NestedCommand> ItemsOf(TextView name, TextView parameter) {
    if (name == kContainer) return LoadContainerCommands(parameter);
    if (name == kPopupMenu) return LoadPopupMenuItems(parameter);
    return {};
}

} // namespace

void PageState::Derive(int level) {
    LevelState& state = levels_.at(static_cast<std::size_t>(level));
    state.commandList = ItemsOf(state.name, state.parameter);
}

void PageState::Load(TextView name, TextView parameter) {
    // The levels are cleared before the arguments are read, so neither view may point into a text
    // held in them.
    levels_ = {};
    levels_[0].name = name;
    levels_[0].parameter = parameter;
    Derive(0);
    depth_ = 0;
}

std::optional<NestedCommand> PageState::NestedAt(int level, int index) const {
    if (level < 0 || level > depth_) return std::nullopt;
    const LevelState& holder = At(level);
    if (holder.name == kOnAllViews) {
        // An OnAllViews holds a single command, so the index is not looked at.
        if (holder.parameter.empty()) return std::nullopt;
        return NestedCommand{CommandNameOf(holder.parameter), ParameterPart(holder.parameter), {}};
    }
    if (index < 1 || index > static_cast<int>(holder.commandList.size())) return std::nullopt;
    return holder.commandList[static_cast<std::size_t>(index - 1)];
}

void PageState::Choose(int level, int index) {
    if (level < 0 || level >= kLevels) return;
    levels_[static_cast<std::size_t>(level)].currentIndex = index;
    Close(level + 1);
}

bool PageState::Open(int level) {
    Close(level + 1);
    if (level + 1 >= kLevels) return false;
    const std::optional<NestedCommand> nested = NestedAt(level, At(level).currentIndex);
    if (!nested || nested->name.empty()) return false;
    LevelState& state = levels_[static_cast<std::size_t>(level + 1)];
    state = {nested->name, nested->parameter, {}, 0};
    depth_ = level + 1;
    Derive(depth_);
    return true;
}

void PageState::Close(int fromLevel) {
    // Level 0 cannot be closed; it holds the behaviour's own command.
    if (fromLevel < 1) fromLevel = 1;
    for (int l = fromLevel; l < kLevels; ++l)
        levels_[static_cast<std::size_t>(l)] = {};
    if (depth_ >= fromLevel) depth_ = fromLevel - 1;
}

Text WithNested(const LevelState& holder, int index, const NestedCommand& command) {
    const Text text = CommandText(command.name, command.parameter);
    if (holder.name == kOnAllViews) return text;
    // The holder's items are separated by "&&": a nested list of several items would split
    // into items of the holder.
    if (text.find(u"&&") != Text::npos)
        throw NestingError(u"A list held in a Container or a PopupMenu can hold one command only.");
    std::vector<NestedCommand> items = holder.commandList;
    // An index that names no item gives the holder's text back unchanged.
    if (index < 1 || index > static_cast<int>(items.size())) return holder.parameter;
    NestedCommand& item = items[static_cast<std::size_t>(index - 1)];
    item.name = command.name;
    item.parameter = command.parameter;
    return holder.name == kPopupMenu ? JoinPopupMenuItems(items) : JoinContainerCommands(items);
}

Text PageState::Compose(int level, const NestedCommand& command) const {
    NestedCommand inner = command;
    // With "CVGCommandRepaint&&CVGCommandRotate#45" at level 0 and index 2 chosen, a level 1
    // change to Rotate's parameter "90" gives "CVGCommandRepaint&&CVGCommandRotate#90". At level 0
    // the loop does not run and the parameter comes back as given.
    for (int l = level - 1; l >= 0; --l) {
        const LevelState& holder = At(l);
        inner = {holder.name, WithNested(holder, holder.currentIndex, inner), {}};
    }
    return inner.parameter;
}

void PageState::Reload(TextView parameter) {
    // Depth and indexes are saved first because Load resets both.
    const int depth = depth_;
    std::array<int, kLevels> chosen{};
    for (int l = 0; l < kLevels; ++l)
        chosen[static_cast<std::size_t>(l)] = At(l).currentIndex;
    // A copy, since Load clears the level this name is stored in.
    const Text name = levels_[0].name;
    Load(name, parameter);
    for (int l = 0; l < depth; ++l) {
        levels_[static_cast<std::size_t>(l)].currentIndex = chosen[static_cast<std::size_t>(l)];
        if (!Open(l)) return;
    }
    levels_[static_cast<std::size_t>(depth_)].currentIndex =
        chosen[static_cast<std::size_t>(depth_)];
}

} // namespace vesk::designer::behaviour
