/*
 * Joins the automation objects of documents and the document commands to the open documents, the
 * view layer and the workspace. ViewOfDocument builds a view object from what a document object
 * reports of itself, OpenDocumentObject builds a document object from a type and name, and the
 * install function sets the hooks of both sides.
 */
#include "assembly/document_state.h"
#include "assembly/object_layers.h"
#include "commands/documents/document_command_hooks.h"
#include "objects/documents/document_object.h"
#include "objects/views/view_objects.h"
#include "views/document_views.h"
#include "workspace/notify.h"
#include "workspace/selection_dialogs.h"

namespace vesk::objectmodel {
namespace {

// The view object of one of the document's views, sharing the document object.
com::Ptr<cvo::ICvView> ViewOfDocument(cvo::ICvDocument* document, std::u16string_view view) {
    if (document == nullptr) return nullptr;
    std::u16string name;
    document->GetName(&name);
    cvo::ICvDocumentType* rawType = nullptr;
    document->GetType(&rawType);
    // The reference GetType hands out belongs to the caller; Adopt takes it over without adding
    // another, so it is released with this pointer.
    const auto type = com::Ptr<cvo::ICvDocumentType>::Adopt(rawType);
    std::u16string typeName;
    if (type) type->GetName(&typeName);
    return views::NewViewObject(std::u16string(view), std::move(typeName), std::move(name),
                                com::Ptr<cvo::ICvDocument>(document));
}

} // namespace

com::Ptr<cvo::ICvDocument> OpenDocumentObject(Text documentType, Text document) {
    // Only an open document gets an object; callers such as the graphics layers receive null for
    // any other name.
    if (FindOpenDocument(documentType, document) == nullptr) return nullptr;
    return cvo::NewDocumentObject(documentType, document);
}

void InstallDocumentObjectLayers() {
    cvo::SetDocumentObjectHooks({.view = ViewOfDocument});

    commands::DocumentCommandHooks hooks;
    hooks.newView = [](documents::Document& document) {
        DocumentViewState state = ViewStateOf(document);
        NewView(state);
    };
    // Documents opened by command archive where those the workspace opens do.
    hooks.documentCreated = [](documents::Document& document) {
        document.SetFolders(SessionFolders());
    };
    hooks.isDocumentOpenedByHost = notify::IsDocumentOpenedByCorvane;
    hooks.chooseDocument = SelectDocumentToOpen;
    hooks.onRefreshToolbar = notify::OnRefreshToolbar;
    hooks.isRemoveEnabled = notify::IsRemoveEnabledOnDocument;
    hooks.isGraphicRemoved = notify::IsGraphicRemoved;
    commands::SetDocumentCommandHooks(std::move(hooks));
}

} // namespace vesk::objectmodel
