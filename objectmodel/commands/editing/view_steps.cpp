/*
 * Registers one command per table row; each command hands its operation code to CvApplyOnView for
 * the space named in the context. The context is read anew by IsEnabled and again by Execute, so
 * no space pointer is kept between them. The selection rules live in IsEnabled alone; Execute
 * checks just that the space exists.
 */
#include "commands/editing/view_steps.h"

#include "commands/command_registry.h"
#include "commands/context_keys.h"
#include "commands/engine_view.h"
#include "commands/numbers.h"
#include "session/context_store.h"
#include "session/session.h"
#include "vesk/vesk.h"

#include <optional>
#include <vector>

namespace vesk::objectmodel::commands {
namespace {

constexpr int kLastOperation = 24;
// Deleting the selection in the engine would leave graphic objects without their engine
// objects; that operation is the delete command's, which goes through the object layer.
constexpr int kDeleteSelection = 20;

constexpr ViewStep kSteps[] = {
    {u"CVGCommandSelectTree", 8, StepRule::OnlyNodes},
    {u"CVGCommandVerticalAlignment", 12, StepRule::TwoNodes},
    {u"CVGCommandHorizontalAlignment", 13, StepRule::TwoNodes},
    {u"CVGCommandIncreaseSymbolSize", 16, StepRule::View},
    {u"CVGCommandDecreaseSymbolSize", 17, StepRule::View},
    {u"CVGCommandIncreaseTextSize", 18, StepRule::View},
    {u"CVGCommandDecreaseTextSize", 19, StepRule::View},
};

void* ContextSpace() {
    return FindSpace(ContextStore::GetInstance().GetValue(keys::kViewName));
}

// The pointers are copied out before the list is released on return; the objects themselves stay
// the engine's.
std::vector<void*> Selected(void* space, int type) {
    const OwnedList list(FGetSelectedObjects(space, type));
    return Elements(list.get());
}

} // namespace

// A code in the parameters replaces the operation but not the rule: "16" given to
// CVGCommandSelectTree still needs a selection made of nodes alone. A refused text leaves
// operation_ as it was.
bool ViewStepCommand::Initialize(std::u16string_view parameters) {
    if (parameters.empty()) return true;
    const std::optional<int> code = ParseInteger(parameters);
    if (!code || *code < 0 || *code > kLastOperation || *code == kDeleteSelection) return false;
    operation_ = *code;
    return true;
}

bool ViewStepCommand::IsEnabled() {
    if (!Session::GetInstance().IsOpen()) return false;
    void* space = ContextSpace();
    if (!space) return false;
    switch (rule_) {
    case StepRule::View:
        return true;
    case StepRule::OnlyNodes: {
        const std::vector<void*> selected = Selected(space, -1);
        if (selected.empty()) return false;
        for (void* o : selected)
            if (FGetObjectType(o) != F_NODE_TYPE) return false;
        return true;
    }
    // Nodes alone are counted, so two nodes and a link pass here though OnlyNodes would refuse
    // them.
    case StepRule::TwoNodes:
        return Selected(space, F_NODE_TYPE).size() >= 2;
    }
    return false;
}

void ViewStepCommand::Execute() {
    void* space = ContextSpace();
    if (!space) return;
    WaitCursor wait;
    CvApplyOnView(space, operation_);
}

void ProvideViewStepCommands() {
    // Each lambda keeps a reference to its row, which works because kSteps has static storage.
    for (const ViewStep& step : kSteps)
        ProvideCommandClass(step.name, [&step] { return std::make_shared<ViewStepCommand>(step); });
}

} // namespace vesk::objectmodel::commands
