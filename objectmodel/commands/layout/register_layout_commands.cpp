/*
 * Enters each layout command class in the registry under its kName, and each entry of the view
 * operation table under the name that entry carries. View operations share one class, so their
 * factories differ only in the table entry they pass to it.
 */
#include "commands/layout/register_layout_commands.h"

#include "commands/layout/dispatch_commands.h"
#include "commands/layout/initial_position.h"
#include "commands/layout/magnetic_commands.h"
#include "commands/layout/rotate_commands.h"
#include "commands/layout/separate_links.h"
#include "commands/layout/tree_commands.h"
#include "commands/layout/view_operation_commands.h"

namespace vesk::objectmodel::commands {
namespace {

template <typename C> void Register(ClassRegistry& registry) {
    RegisterCommandClass<C>(registry, std::u16string(C::kName));
}

} // namespace

void RegisterLayoutCommands(ClassRegistry& registry) {
    Register<BuildTreeCommand>(registry);
    Register<IncrementalTreeCommand>(registry);
    Register<DispatchNodesCommand>(registry);
    Register<EquiDispatchCommand>(registry);
    Register<MagneticCommand>(registry);
    Register<SetMagneticGridCommand>(registry);
    Register<InitialPositionCommand>(registry);
    Register<SeparateOverlappingLinkCommand>(registry);
    Register<RotateCommand>(registry);
    Register<SymmetryCommand>(registry);
    for (const ViewOperation& operation : ViewOperations()) {
        // The factory keeps a reference to the table entry, so the table must outlive the
        // registry's use of it. The pointer becomes a Command before it becomes void, because a
        // void pointer may only be cast back to the type it was made from.
        registry.Register({std::u16string(operation.name), ClassKind::Command, [&operation] {
                               return std::shared_ptr<void>(std::shared_ptr<Command>(
                                   std::make_shared<ViewOperationCommand>(operation)));
                           }});
    }
}

} // namespace vesk::objectmodel::commands
