// What the view event procedures share: the context fill of a pointer event
// and the dispatch of clicks to behaviours and workspace events.
#pragma once

#include "commands/command_hooks.h"
#include "vesk/types.h"

#include <optional>
#include <string>
#include <string_view>

namespace vesk::objectmodel::commands::events {

// "LeftClick", "MiddleClick", "RightClick" (or their double-click names) for
// buttons 1, 2, 3; empty for any other button.
std::u16string ButtonEventName(int button, bool doubleClick);

// The document owning the net named in the context, with the context's view.
struct ContextView {
    std::u16string viewName;
    std::u16string netName;
    std::optional<DocumentRef> document;
};
ContextView CurrentView();

// Sets the net, view and, when a document owns the net, document keys.
void SetViewKeys(std::u16string_view netName, std::u16string_view viewName);

// Picks the object under the event unless the engine picked it already.
void EnsurePicked(FEventBlock& block);

// Empties the context and fills it from a pointer event on a space.
void FillPointerContext(FEventBlock& block);

// Runs the graphic, flag or view click of a picked pointer event.
void DispatchClick(FEventBlock& block, std::u16string_view eventName);

bool IsDebugMode();
void RefreshToolbar();

} // namespace vesk::objectmodel::commands::events
