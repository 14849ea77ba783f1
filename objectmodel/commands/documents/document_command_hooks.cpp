/*
 * Holds the one shared set of callbacks through which the document and object commands reach
 * views, dialogs and the host. Both the initial set and each installed one pass through
 * WithDefaults, so callers invoke a member without testing it for empty.
 */
#include "document_command_hooks.h"

#include "documents/document.h"
#include "views/document_views.h"
#include "views/view_windows.h"

namespace vesk::objectmodel::commands {
namespace {

DocumentCommandHooks WithDefaults(DocumentCommandHooks hooks) {
    if (!hooks.viewWindowCount) hooks.viewWindowCount = [] { return ViewWindowCount(); };
    if (!hooks.newView) hooks.newView = [](documents::Document&) {};
    if (!hooks.documentCreated) hooks.documentCreated = [](documents::Document&) {};
    if (!hooks.isDocumentOpenedByHost) hooks.isDocumentOpenedByHost = [] { return true; };
    if (!hooks.chooseDocument)
        hooks.chooseDocument = [] {
            return std::optional<std::pair<std::u16string, std::u16string>>{};
        };
    if (!hooks.onRefreshToolbar) hooks.onRefreshToolbar = [] {};
    if (!hooks.isRemoveEnabled) hooks.isRemoveEnabled = [](Text, Text) { return false; };
    if (!hooks.isGraphicRemoved) hooks.isGraphicRemoved = [](void*, Text, Text) { return false; };
    if (!hooks.centerObject)
        hooks.centerObject = [](documents::Document& document, void* object) {
            CenterOnObject(document.Net(), object);
        };
    return hooks;
}

// Built on first use, so the defaults are in force even when nothing has been installed.
DocumentCommandHooks& Installed() {
    static DocumentCommandHooks hooks = WithDefaults({});
    return hooks;
}

} // namespace

DocumentCommandHooks SetDocumentCommandHooks(DocumentCommandHooks hooks) {
    // Moved out before the new set is assigned. The returned set already has its defaults filled
    // in, so installing it again restores the earlier behaviour.
    DocumentCommandHooks previous = std::move(Installed());
    Installed() = WithDefaults(std::move(hooks));
    return previous;
}

// The reference is to the shared set itself, so a later installation changes what a kept reference
// sees.
const DocumentCommandHooks& DocumentHooks() {
    return Installed();
}

} // namespace vesk::objectmodel::commands
