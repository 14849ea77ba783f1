/*
 * Fills the two sets of callbacks through which the command layer reaches open documents, graphic
 * objects, view windows and the workspace. Commands refer to a document by its type and name, in a
 * DocumentRef, and the hooks that act on one look it up among the open documents at the time of
 * the call. The hooks that report clicks, keys, moves and drops turn that reference and a view
 * name into the form the workspace's notifications take. Nothing here keeps state: the current
 * workspace and the session model are fetched on each call.
 */
#include "assembly/object_layers.h"
#include "assembly/open_documents.h"
#include "assembly/session_model.h"
#include "commands/command_hooks.h"
#include "commands/editing/adoption.h"
#include "commands/popup_menu.h"
#include "documents/graphic_object.h"
#include "documents/instance_tables.h"
#include "platform/win/ui_services.h"
#include "platform/win/window.h"
#include "session/session.h"
#include "vesk/vesk.h"
#include "views/view_windows.h"
#include "workspace/cv_workspace.h"
#include "workspace/notify.h"

#include <vector>

namespace vesk::objectmodel {
namespace {

using commands::DocumentRef;

DocumentRef RefOf(const documents::Document& document) {
    return {document.Type().Name(), document.Name()};
}

documents::Document* Find(const DocumentRef& ref) {
    return FindOpenDocument(ref.typeName, ref.name);
}

notify::ViewName CommandViewOf(const DocumentRef& ref, std::u16string_view view) {
    return {view, ref.typeName, ref.name};
}

// Walks the linked list from its first cell and copies the values in that order. A null list gives
// an empty vector, and the list itself is neither changed nor freed.
std::vector<void*> Objects(FObjectList* list) {
    std::vector<void*> objects;
    if (list == nullptr) return objects;
    for (FListCell* cell = list->first; cell != nullptr; cell = cell->next)
        objects.push_back(cell->value);
    return objects;
}

// Null both when no workspace is current and when the current one is not a CvWorkspace, so the
// callers test the result before using it.
CvWorkspace* CurrentCvWorkspace() {
    return dynamic_cast<CvWorkspace*>(CurrentWorkspace());
}

// Whether the type is the named one or derives from it.
bool IsOrDerives(const schema::ObjectType* type, std::u16string_view name) {
    // Starts with the type itself, then climbs one parent at a time until there is none; a null
    // type gives false.
    for (; type != nullptr; type = type->Parent())
        if (type->Name() == name) return true;
    return false;
}

// Collects the names of the types that hold an object of this name, looking at the given type and
// those derived from it, in the model's order except that the given type goes to the front. With
// Pipe derived from Line and the model listing Pipe before Line, an object found in both is first
// recorded as Pipe alone, then Line is inserted ahead of it to give Line, Pipe.
std::vector<std::u16string> TypesWithObject(int metaType, std::u16string_view typeName,
                                            std::u16string_view objectName) {
    const schema::Model& model = SessionModel();
    std::vector<std::u16string> found;
    const auto add = [&](const schema::ObjectType& type, bool holds) {
        if (!holds) return;
        // The type itself comes first.
        if (type.Name() == typeName)
            found.insert(found.begin(), type.Name());
        else
            found.push_back(type.Name());
    };
    // Any meta type other than the graphic one is searched among the document types, where an
    // object counts as held only if a document of that type and name is open.
    if (metaType == kMetaTypeGraphic) {
        for (const schema::GraphicType* type : model.GraphicTypes())
            if (IsOrDerives(type, typeName))
                add(*type, documents::GraphicTable::Instance().Find(*type, objectName) != nullptr);
    } else {
        for (const schema::ObjectType* type : model.DocumentTypes())
            if (IsOrDerives(type, typeName))
                add(*type, FindOpenDocument(type->Name(), objectName) != nullptr);
    }
    return found;
}

commands::DocumentHooks DocumentHooks() {
    commands::DocumentHooks d;
    d.documentOfNet = [](std::u16string_view net) -> std::optional<DocumentRef> {
        const documents::Document* document = FindDocumentByNet(net);
        if (document == nullptr) return std::nullopt;
        return RefOf(*document);
    };
    d.closeDocument = [](const DocumentRef& ref) {
        if (documents::Document* document = Find(ref)) document->Close(false);
    };
    d.markModified = [](const DocumentRef& ref) {
        if (documents::Document* document = Find(ref)) document->SetModified(true);
    };
    // Closing and destroying are two separate steps on the same name, taken in the same order as
    // when a document closes one of its views.
    d.closeView = [](std::u16string_view view) {
        CloseViewWindow(view, false);
        DestroyViewWindow(view);
    };
    d.viewNames = [] {
        std::vector<std::u16string> names;
        for (const ViewWindow* window : ViewWindowsInOrder())
            names.push_back(window->Name());
        return names;
    };
    d.viewPlacement = [](std::u16string_view view) -> std::optional<win::WindowPlacement> {
        const ViewWindow* window = FindViewWindow(view);
        if (window == nullptr) return std::nullopt;
        win::WindowPlacement placement;
        window->GetPlacement(placement);
        return placement;
    };
    d.documentTypeExists = [](std::u16string_view type) {
        return SessionModel().FindDocumentType(type) != nullptr;
    };
    // The restore record is passed on by address, so it has to stay alive until the document has
    // been opened.
    d.restoreView = [](const commands::ViewRestore& restore) {
        OpenSessionDocument(restore.documentType, restore.documentName, true, &restore);
    };
    d.graphicTypeOfObject = [](void* object) -> std::optional<std::u16string> {
        const documents::GraphicObject* graphic = documents::GraphicObjectOf(object);
        if (graphic == nullptr) return std::nullopt;
        return graphic->Type().Name();
    };
    d.graphicTypeOfGroup = GraphicTypeOfGroup;
    d.graphicTypeExists = [](std::u16string_view type) {
        return SessionModel().FindGraphicType(type) != nullptr;
    };
    // Three lookups follow one another, and the answer is empty when the type is unknown, when it
    // has no graphic of that name, or when the graphic has no owner document.
    d.documentOfGraphic = [](std::u16string_view typeName,
                             std::u16string_view name) -> std::optional<DocumentRef> {
        const schema::GraphicType* type = SessionModel().FindGraphicType(typeName);
        if (type == nullptr) return std::nullopt;
        const documents::GraphicObject* graphic =
            documents::GraphicTable::Instance().Find(*type, name);
        if (graphic == nullptr || graphic->Owner() == nullptr) return std::nullopt;
        return RefOf(*graphic->Owner());
    };
    d.typesWithObject = TypesWithObject;
    d.completeDigitising = commands::CompleteDigitising;
    return d;
}

commands::WorkspaceHooks WorkspaceHooks() {
    commands::WorkspaceHooks w;
    w.beforeInitSession = notify::BeforeInitSession;
    w.onInitSession = notify::OnInitSession;
    w.onOpenSession = notify::OnOpenSession;
    w.onRefreshToolbar = notify::OnRefreshToolbar;
    w.sessionFileName = [] {
        std::u16string name;
        if (CvWorkspace* workspace = CurrentCvWorkspace()) workspace->GetSessionFileName(&name);
        return name;
    };
    w.isReady = [] {
        const CvWorkspace* workspace = CurrentCvWorkspace();
        return workspace != nullptr && workspace->IsInitialized();
    };
    // The choice comes back to the hidden window, which hands it to the shown menu.
    w.trackPopupMenu = [](const std::vector<commands::MenuItem>& items, win::Point at) {
        // The menu needs a window to own it: with no current workspace, or one whose hidden window
        // handle is 0, no menu is shown and no choice comes back.
        const Workspace* workspace = CurrentWorkspace();
        const win::Hwnd owner = workspace != nullptr ? workspace->HiddenWindow() : 0;
        if (owner != 0) win::TrackPopupMenu({owner, at, items});
    };
    w.focusHiddenWindow = [] {
        if (const Workspace* workspace = CurrentWorkspace(); workspace && workspace->HiddenWindow())
            win::SetFocus(workspace->HiddenWindow());
    };
    // The document reference and the view name arrive apart and are joined by CommandViewOf, here
    // and in the view hooks that follow.
    w.onClickOnGraphic = [](std::u16string_view event, std::u16string_view type,
                            std::u16string_view object, const DocumentRef& ref,
                            std::u16string_view view, double x, double y) {
        notify::OnClickOnGraphic(event, type, object, CommandViewOf(ref, view), x, y);
    };
    w.onClickOnFlag = [](std::u16string_view event, void* flagged, void* flag,
                         const DocumentRef& ref, std::u16string_view view, double x, double y) {
        notify::OnClickOnFlag(event, flagged, flag, CommandViewOf(ref, view), x, y);
    };
    w.onClickOnView = [](std::u16string_view event, const DocumentRef& ref,
                         std::u16string_view view, double x, double y) {
        notify::OnClickOnView(event, CommandViewOf(ref, view), x, y);
    };
    w.onKeyDownOnView = [](std::u16string_view event, const DocumentRef& ref,
                           std::u16string_view view) {
        notify::OnKeyDownOnView(event, CommandViewOf(ref, view));
    };
    w.onSelectionChange = [](const DocumentRef& ref, std::u16string_view view) {
        notify::OnSelectionChange(CommandViewOf(ref, view));
    };
    // The linked list becomes a vector that lasts until the notification returns; a null list is
    // reported as no objects.
    w.onMoveObjects = [](const DocumentRef& ref, std::u16string_view view, FObjectList* objects,
                         double dx, double dy) {
        notify::OnMoveObjects(CommandViewOf(ref, view), Objects(objects), dx, dy);
    };
    w.onDropObjects = [](const DocumentRef& ref, std::u16string_view view, FObjectList* objects,
                         double x, double y, double dx, double dy) {
        notify::OnDropObjects(CommandViewOf(ref, view), Objects(objects), x, y, dx, dy);
    };
    w.onConnectionChange = [](const DocumentRef& ref, std::u16string_view view, void* link) {
        notify::OnConnectionChange(CommandViewOf(ref, view), link);
    };
    w.onClickOnLegendEntry = [](std::u16string_view event, const DocumentRef& ref,
                                std::u16string_view view, std::u16string_view legendType,
                                std::u16string_view property, std::u16string_view filter) {
        notify::OnClickOnLegendEntry(event, CommandViewOf(ref, view), legendType, property, filter);
    };
    return w;
}

} // namespace

// Both sets are built afresh and handed over in one call. The hooks look up their targets only
// when called, so this can run before any session or workspace exists.
void InstallCommandHooks() {
    commands::SetCommandHooks({DocumentHooks(), WorkspaceHooks()});
}

} // namespace vesk::objectmodel
