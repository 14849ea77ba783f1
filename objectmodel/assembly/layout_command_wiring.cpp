/*
 * Gives the layout commands their view of open documents, and the user procedure commands their
 * access to the shared procedure sets, the current workspace and the object an event concerns.
 * Lookups are made at each call, so the hooks can be set before any document or workspace exists.
 */
#include "assembly/object_layers.h"
#include "assembly/open_documents.h"
#include "commands/layout/command_hooks.h"
#include "commands/user/procedure_sets.h"
#include "objectmodel/schema/user_sets.h"
#include "session/session.h"
#include "workspace/cv_workspace.h"

namespace vesk::objectmodel {
namespace {

using commands::LayoutDocument;

// The net name, document name and type name are filled by position; a null document, as a failed
// lookup gives, becomes an empty optional.
std::optional<LayoutDocument> LayoutDocumentOf(const documents::Document* document) {
    if (document == nullptr) return std::nullopt;
    return LayoutDocument{document->NetName(), document->Name(), document->Type().Name()};
}

// The workspace that is current, as the object hosts and user sets receive.
com::Ptr<com::IUnknown> CurrentWorkspaceObject() {
    auto* workspace = dynamic_cast<CvWorkspace*>(CurrentWorkspace());
    if (workspace == nullptr) return nullptr;
    // The step through ICvWorkspace settles which base supplies IUnknown; a class with several COM
    // interfaces would leave a direct conversion ambiguous.
    return com::Ptr<com::IUnknown>(static_cast<cvo::ICvWorkspace*>(workspace));
}

com::Ptr<com::IUnknown> EventObjectOf(int metaType, std::u16string_view typeName,
                                      std::u16string_view objectName) {
    const WorkspaceObjects& objects = GetWorkspaceLayers().objects;
    // A factory that is not set gives null, here and for documents.
    if (metaType == kMetaTypeGraphic)
        return objects.graphic ? objects.graphic(typeName, objectName) : nullptr;
    if (metaType == kMetaTypeDocument)
        return objects.document ? objects.document(typeName, objectName) : nullptr;
    // For other meta types the object name is taken as a net key and the type name is not used;
    // the answer is the document found by that net, under its own type and name.
    const documents::Document* document = FindDocumentByNet(objectName);
    if (document == nullptr || !objects.document) return nullptr;
    return objects.document(document->Type().Name(), document->Name());
}

} // namespace

void InstallLayoutCommandHooks() {
    commands::LayoutHooks layout;
    layout.findDocument = [](std::u16string_view key) {
        return LayoutDocumentOf(FindDocumentByNet(key));
    };
    layout.findDocumentByTypeAndName = [](std::u16string_view type, std::u16string_view name) {
        return LayoutDocumentOf(FindOpenDocument(type, name));
    };
    layout.markModified = [](std::u16string_view key) {
        if (documents::Document* document = FindDocumentByNet(key)) document->SetModified(true);
    };
    commands::SetLayoutHooks(std::move(layout));

    // The procedure sets are the workspace's user procedure sets.
    commands::ProcedureSetHooks sets;
    sets.ensureEntry = [](std::u16string_view name) {
        schema::UserSetTable::ProcedureSets().RegisterName(name);
    };
    sets.hasEntry = [](std::u16string_view name) {
        return schema::UserSetTable::ProcedureSets().Contains(name);
    };
    sets.object = [](std::u16string_view name) {
        return schema::UserSetTable::ProcedureSets().Object(name);
    };
    sets.store = [](std::u16string_view name, com::Ptr<com::IDispatch> object) {
        schema::UserSetTable::ProcedureSets().Register(name, std::move(object));
    };
    sets.firstEntry = []() -> std::optional<std::u16string> {
        std::u16string first = schema::UserSetTable::ProcedureSets().FirstName();
        // An empty first name stands for no entry at all.
        if (first.empty()) return std::nullopt;
        return first;
    };
    sets.workspace = CurrentWorkspaceObject;
    sets.eventObject = EventObjectOf;
    commands::SetProcedureSetHooks(std::move(sets));
}

} // namespace vesk::objectmodel
