// Fitting into a view: the selection, a list of objects or a whole net, with
// the workspace's margins; and the fit and fit-all commands that do it on the
// view of the context or of a behaviour's event.
#pragma once

#include "commands/command_base.h"
#include "commands/views/view_command_hooks.h"
#include "vesk/types.h"

namespace vesk::objectmodel::commands {

// Zooms the space onto the objects' box, their labels included, widened by the margin. With
// guardFlat a box much narrower than high (or the reverse) takes its margins from 1% of its longer
// side. Nothing happens when none of the objects is drawn in the space.
void FitObjects(void* space, FObjectList* objects, Margin margin, bool guardFlat);
// The selected objects of the space with the fit margin.
void FitSelectionOf(void* space);
// The visible objects of the net with the fit-all margin.
void FitNetInto(void* net, void* space);

// Enabled while a session is open and the context names an existing view.
bool ContextViewEnabled();

class FitCommand final : public RegisteredCommand {
  public:
    FitCommand() : RegisteredCommand(u"CVGCommandFit") {}
    void Execute() override;
    void ExecuteEvent(int metaType, std::u16string_view typeName, std::u16string_view objectName,
                      std::u16string_view eventName) override;
    bool IsEnabled() override;
};

class FitAllCommand final : public RegisteredCommand {
  public:
    FitAllCommand() : RegisteredCommand(u"CVGCommandFitAll") {}
    void Execute() override;
    void ExecuteEvent(int metaType, std::u16string_view typeName, std::u16string_view objectName,
                      std::u16string_view eventName) override;
    bool IsEnabled() override { return ContextViewEnabled(); }
};

} // namespace vesk::objectmodel::commands
