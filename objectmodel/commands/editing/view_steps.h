// Commands that hand one step on the current view to the engine's view command dispatcher:
// selecting the trees under the selected nodes, aligning the selected nodes, and making symbols
// or texts larger or smaller. One class serves every name; the table gives each its operation
// and the selection it needs.
#pragma once

#include "commands/command_base.h"

#include <string_view>

namespace vesk::objectmodel::commands {

enum class StepRule {
    View,      // a session is open and the context's view exists
    OnlyNodes, // and something is selected there, all of it nodes
    TwoNodes,  // and at least two nodes are selected there
};

struct ViewStep {
    std::u16string_view name;
    int operation;
    StepRule rule;
};

class ViewStepCommand : public RegisteredCommand {
  public:
    explicit ViewStepCommand(const ViewStep& step)
        : RegisteredCommand(step.name), rule_(step.rule), operation_(step.operation) {}
    // An operation code of the dispatcher; the empty text keeps the class's own.
    bool Initialize(std::u16string_view parameters) override;
    bool IsEnabled() override;
    void Execute() override;
    int Operation() const { return operation_; }

  private:
    StepRule rule_;
    int operation_;
};

void ProvideViewStepCommands();

} // namespace vesk::objectmodel::commands
