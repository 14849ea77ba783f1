// Snapping nodes onto the intersections of a square grid, at most one node
// per intersection, and switching the engine's magnetic grid on and off.
#pragma once

#include "commands/layout/command_hooks.h"
#include "commands/layout/engine_items.h"

#include <string>

namespace vesk::objectmodel::commands {

struct SnapOptions {
    double step = 10.0;
    int excludedLinkCount = -1; // nodes with this many links stay; -1 none
};

// Snaps the nodes measured in the space; nodes whose first group is one of
// the excluded groups stay. False when there was nothing to snap or the step
// is not positive.
bool SnapToGrid(void* space, const Objects& nodes, const Objects& excludedGroups,
                const SnapOptions& options);

class MagneticCommand : public CommandSurface {
  public:
    static constexpr std::u16string_view kName = u"CVGCommandMagnetic";
    // False for a step that is not a positive number: the grid would have no cells.
    bool Initialize(std::u16string_view parameters) override;
    bool IsEnabled() override;
    void Execute() override;
    std::u16string GetCommandText() const override;

  private:
    SnapOptions options_;
    std::u16string excludedGroups_;
};

class SetMagneticGridCommand : public CommandSurface {
  public:
    static constexpr std::u16string_view kName = u"CVGCommandSetMagneticGrid";
    bool Initialize(std::u16string_view parameters) override;
    bool IsChecked() override;
    void Execute() override;
    std::u16string GetCommandText() const override;

  private:
    double step_ = 10.0;
};

} // namespace vesk::objectmodel::commands
