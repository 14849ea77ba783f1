// Putting nodes, drawings and links back to the geometry recorded on them
// when they were created or loaded ("CVG_XPOS", "CVG_YPOS", "CVG_ROTA",
// "CVG_PKVAL", "CVG_PTS"), and placing objects without a recorded position.
#pragma once

#include "commands/layout/command_hooks.h"
#include "commands/layout/engine_items.h"

#include <vector>

namespace vesk::objectmodel::commands {

// Placement modes.
enum InitialPositionMode { kRecorded = 0, kCenter = 1, kNothing = 2 };

struct RestoreModes {
    int ifRecorded = kRecorded;
    int ifNotRecorded = kRecorded;
};

// A node that is not on a link; link ends are measured in the space.
void RestoreNodeInitialPosition(void* node, void* space, const RestoreModes& modes);
// A node placed on a link.
void RestoreNodeOnLinkInitialPosition(void* node, const RestoreModes& modes);
void RestoreDrawingInitialPosition(void* drawing, const RestoreModes& modes);
// The points of a recorded "CVG_PTS" text: the count, then X and Y of each,
// separated by ";"; never more points than the text holds pairs of numbers.
std::vector<Point> ParseRecordedPoints(std::u16string_view text);
// Replaces the link's intermediate points by the recorded ones.
void RestoreLinkInitialPosition(void* link);

class InitialPositionCommand : public CommandSurface {
  public:
    static constexpr std::u16string_view kName = u"CVGCommandInitialPosition";
    bool Initialize(std::u16string_view parameters) override;
    bool IsEnabled() override;
    void Execute() override;
    // The object name is a view: restores that view with the context set for it.
    void ExecuteEvent(int metaType, std::u16string_view typeName, std::u16string_view objectName,
                      std::u16string_view eventName) override;
    std::u16string GetCommandText() const override;
    const RestoreModes& Modes() const { return modes_; }

  private:
    RestoreModes modes_;
};

} // namespace vesk::objectmodel::commands
