// Commands that hand a whole operation on a view to the engine's view
// command dispatcher: its tree, radial and general layouts, collapsing,
// expanding, bypassing and removing link points. One class serves every
// name; the table gives each name its operation, texts and enable rule.
#pragma once

#include "commands/layout/command_hooks.h"

#include <vector>

namespace vesk::objectmodel::commands {

enum class ViewRule {
    View,          // a session is open and the context's view exists
    AnySelected,   // and something is selected in it
    OnlyNodes,     // and only nodes are selected in it
    CollapsedNode, // and a selected node is a collapse node
};

struct ViewOperation {
    std::u16string_view name;
    int code;
    int toolTipId;
    std::u16string_view toolTip;
    int statusId;
    std::u16string_view status;
    ViewRule rule;
};

// The operations in registry order.
const std::vector<ViewOperation>& ViewOperations();

class ViewOperationCommand : public CommandSurface {
  public:
    explicit ViewOperationCommand(const ViewOperation& operation)
        : operation_(operation), code_(operation.code) {}
    // An integer operation code; an empty text keeps the class's own. False
    // for another text, for a code out of the dispatcher's range, and for
    // deleting the selection, which would leave the graphic objects of the
    // document without their engine objects.
    bool Initialize(std::u16string_view parameters) override;
    bool IsEnabled() override;
    void Execute() override;
    std::u16string GetCommandText() const override { return std::u16string(operation_.name); }
    std::u16string GetToolTipText() const override { return std::u16string(operation_.toolTip); }
    std::u16string GetStatusText() const override { return std::u16string(operation_.status); }
    int Code() const { return code_; }

  private:
    const ViewOperation& operation_;
    int code_;
};

} // namespace vesk::objectmodel::commands
