// The page's state, one entry per nesting level: the behaviour's command, the command nested in
// it (the current command) and the one nested in that (the second current command). Each level
// keeps its own command list (with the captions of a menu) and the index of the item opened one
// level down, so editing a nested command never loses the items around it. Every level is
// derived from the behaviour's text; composing a change gives the behaviour's new text without
// touching the state, which takes it only once the object model has accepted it.
#pragma once

#include <array>
#include <optional>
#include <stdexcept>

#include "designer/pages/behaviour/command_lists.h"

namespace vesk::designer::behaviour {

struct LevelState {
    Text name;
    Text parameter;
    // Its items when it is a Container or a PopupMenu (captions in a menu's items).
    std::vector<NestedCommand> commandList;
    // The 1-based item opened one level down; 0 for none, and for the one command of an
    // OnAllViews.
    int currentIndex = 0;
};

class PageState {
  public:
    static constexpr int kLevels = 3;

    // The behaviour's command; closes the nested levels.
    void Load(TextView name, TextView parameter);
    // The deepest open level: 0 for the behaviour's command alone.
    int Depth() const { return depth_; }
    const LevelState& At(int level) const { return levels_.at(static_cast<std::size_t>(level)); }
    // The command nested in a level's command at that index (its one command for an
    // OnAllViews), if any.
    std::optional<NestedCommand> NestedAt(int level, int index) const;
    // Chooses the item of a level that the next level down shows; closes the levels below it.
    void Choose(int level, int index);
    // Moves a level's chosen index without closing what is open below (its item moved).
    void Renumber(int level, int index) {
        levels_.at(static_cast<std::size_t>(level)).currentIndex = index;
    }
    // Opens the command nested at the chosen index as level + 1; false, and nothing open below,
    // when there is none.
    bool Open(int level);
    void Close(int fromLevel);

    // The behaviour's parameter once the command of a level becomes command (name and
    // parameter), joined into every level above it. NestingError when a holder cannot take it.
    Text Compose(int level, const NestedCommand& command) const;
    // After the behaviour's command took that parameter: every open level read again, the
    // chosen indexes kept while they still name an item.
    void Reload(TextView parameter);

  private:
    void Derive(int level);

    std::array<LevelState, kLevels> levels_;
    int depth_ = 0;
};

// A change that the behaviour's text cannot hold.
class NestingError : public std::runtime_error {
  public:
    explicit NestingError(TextView message);
};

// The text of a holder once the command nested at its index is replaced.
Text WithNested(const LevelState& holder, int index, const NestedCommand& command);

} // namespace vesk::designer::behaviour
