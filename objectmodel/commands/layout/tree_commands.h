// Commands that orient a net as a tree from a selected root, and lay it out
// with the object model's own tree layout.
#pragma once

#include "commands/layout/command_hooks.h"
#include "commands/layout/tree_layout.h"

#include <functional>

namespace vesk::objectmodel::commands {

// The root and objects a tree command works on, chosen from the selection of
// the space: one selected node roots every visible node and link of the net;
// no selection takes them all with the first node as root; several selected
// nodes take the selected nodes and links (and need a link); links alone
// give nothing.
struct TreeObjects {
    void* root = nullptr;
    Objects nodes;
    Objects links;
};
std::optional<TreeObjects> ChooseTreeObjects(void* space, void* net);

// The view and net named by the context; both must exist.
struct ViewAndNet {
    void* space = nullptr;
    void* net = nullptr;
};
std::optional<ViewAndNet> ContextViewAndNet();
// A session is open and the context names a view and a net that exist.
bool ViewAndNetEnabled();

// Runs the work on the tree chosen from the context's view and net, then
// redisplays the view and marks its document modified; nothing without them.
void RunOnContextTree(const std::function<void(void* space, const TreeObjects&)>& work);

class BuildTreeCommand : public CommandSurface {
  public:
    static constexpr std::u16string_view kName = u"CVGCommandBuildTree";
    bool IsEnabled() override;
    void Execute() override;
    std::u16string GetCommandText() const override { return std::u16string(kName); }
};

class IncrementalTreeCommand : public CommandSurface {
  public:
    static constexpr std::u16string_view kName = u"CVGCommandIncrementalTree";
    bool Initialize(std::u16string_view parameters) override;
    bool IsEnabled() override;
    void Execute() override;
    std::u16string GetCommandText() const override;
    const TreeLayoutOptions& Options() const { return options_; }

  private:
    TreeLayoutOptions options_;
};

} // namespace vesk::objectmodel::commands
