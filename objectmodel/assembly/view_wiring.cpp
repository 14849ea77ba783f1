/*
 * Connects the view layer to documents, host notifications and commands by filling one ViewHooks
 * table with callbacks and handing it over through SetViewHooks. Views are identified by a
 * DocumentKey and a view name, and documents are looked up again at each call, so the table holds
 * no document pointers. Four callbacks do nothing while a FirstViewScope is active: the open
 * event, event procedures, interactor mode and fit-all.
 */
#include "assembly/first_view.h"
#include "assembly/object_layers.h"
#include "assembly/open_documents.h"
#include "commands/event_procedures.h"
#include "commands/interactor.h"
#include "commands/views/fit_commands.h"
#include "session/session.h"
#include "views/view_hooks.h"
#include "workspace/notify.h"

namespace vesk::objectmodel {
namespace {

// The view name comes first in the result, followed by the type and name of its document.
notify::ViewName ViewOf(const DocumentKey& key, std::u16string_view view) {
    return {view, key.typeName, key.documentName};
}

} // namespace

void InstallViewHooks() {
    ViewHooks hooks;
    hooks.getParentViewHandle = [](std::u16string_view title, std::u16string_view view) {
        return static_cast<win::Hwnd>(notify::GetParentViewHandle(title, view));
    };
    hooks.getViewHandle = [](std::u16string_view title, std::u16string_view view) {
        return static_cast<win::Hwnd>(notify::GetViewHandle(title, view));
    };
    hooks.isViewDestroyedByHost = [](const DocumentKey& key, std::u16string_view view,
                                     bool fromApi) {
        return notify::IsViewDestroyedByCorvane(ViewOf(key, view), fromApi);
    };
    hooks.onCloseView = [](const DocumentKey& key, std::u16string_view view, bool fromApi) {
        notify::OnCloseView(ViewOf(key, view), fromApi);
    };
    hooks.onOpenView = [](const DocumentKey& key, std::u16string_view view) {
        // Inside a first-view scope the open event is not sent from here; outside one, it is sent
        // at once.
        if (!FirstViewScope::Active()) notify::OnOpenView(ViewOf(key, view));
    };
    hooks.onSelectionChange = [](const DocumentKey& key, std::u16string_view view) {
        notify::OnSelectionChange(ViewOf(key, view));
    };
    hooks.beginWaitCursor = [] { Session::GetInstance().BeginWaitCursor(); };
    hooks.mainWindow = []() -> win::Hwnd {
        const Workspace* workspace = CurrentWorkspace();
        return workspace != nullptr ? workspace->MainWindow() : 0;
    };

    // Returns names rather than the document pointer, so a caller that keeps the key holds nothing
    // that dangles when the document closes.
    hooks.findDocumentByNet = [](std::u16string_view net) -> std::optional<DocumentKey> {
        const documents::Document* document = FindDocumentByNet(net);
        if (document == nullptr) return std::nullopt;
        return DocumentKey{document->Type().Name(), document->Name()};
    };
    // A key whose document is no longer open finds nothing, and the call then does nothing.
    hooks.closeDocument = [](const DocumentKey& key, bool fromApi) {
        if (documents::Document* document = FindOpenDocument(key.typeName, key.documentName))
            document->Close(fromApi);
    };

    hooks.onViewCreated = [](std::u16string_view view) {
        if (!FirstViewScope::Active()) commands::RegisterSpaceEventProcedures(view);
    };
    hooks.applyInteractorMode = [](void* space) {
        if (!FirstViewScope::Active()) commands::ApplyInteractorModeToSpace(space);
    };
    hooks.fitAll = [] {
        if (!FirstViewScope::Active()) commands::FitAllCommand().Execute();
    };
    SetViewHooks(std::move(hooks));
}

} // namespace vesk::objectmodel
