// Commands that rearrange nodes without a full layout: bringing link lengths
// towards a distance along a tree, and spacing the nodes of chains evenly.
#pragma once

#include "commands/layout/command_hooks.h"
#include "commands/layout/engine_items.h"

namespace vesk::objectmodel::commands {

enum DispatchMode { kExpandMode = 0, kCollapseMode = 1, kMixteMode = 2 };

struct DispatchOptions {
    int mode = kMixteMode;
    double distance = 100.0;
    double factor = 0.0; // 0 puts a changed child at the distance, 1 keeps its own
};

// Moves the tree below the root so that each changed link gets its length
// from the options; the root stays.
void DispatchFromRoot(void* root, const Objects& nodes, const Objects& links,
                      const DispatchOptions& options);

// Spaces the nodes of every chain of two-link nodes among the links evenly
// between the chain's end nodes; with keepPoints nothing moves. Rings that
// have no end node stay as they are.
void DispatchChains(const Objects& links, bool keepPoints);

class DispatchNodesCommand : public CommandSurface {
  public:
    static constexpr std::u16string_view kName = u"CVGCommandDispatchNodes";
    bool Initialize(std::u16string_view parameters) override;
    bool IsEnabled() override;
    void Execute() override;
    std::u16string GetCommandText() const override;

  private:
    DispatchOptions options_;
};

class EquiDispatchCommand : public CommandSurface {
  public:
    static constexpr std::u16string_view kName = u"CVGCommandEquiDispatch";
    bool Initialize(std::u16string_view parameters) override;
    bool IsEnabled() override;
    void Execute() override;
    std::u16string GetCommandText() const override;

  private:
    bool keepPoints_ = false;
};

} // namespace vesk::objectmodel::commands
