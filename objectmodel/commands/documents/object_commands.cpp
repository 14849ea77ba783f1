/*
 * Applies an operation such as hiding, refreshing or removing to graphic objects, taken from the
 * current view's selection or named by an event. Both ways gather entries into a list; Run hands
 * the list to ApplyToObjects, redisplays if asked, empties it and sets the engine's current net
 * back. The loops look each entry up again just before using it, since handling one object may
 * delete another. Removal has its own gathering order, and loading its own event path, as its
 * object may not exist yet.
 */
#include "object_commands.h"

#include "commands/command_registry.h"
#include "commands/context_keys.h"
#include "commands/engine_view.h"
#include "document_command_hooks.h"
#include "documents/document.h"
#include "documents/graphic_object.h"
#include "documents/instance_tables.h"
#include "objectmodel/schema/model.h"
#include "open_documents.h"
#include "session/context_store.h"
#include "vesk/vesk.h"

namespace vesk::objectmodel::commands {
namespace {

std::u16string Value(std::u16string_view key) {
    return ContextStore::GetInstance().GetValue(key);
}

// The selected engine objects of the view named in the context, when it shows an open document.
std::vector<void*> CurrentSelection(documents::Document** document = nullptr) {
    documents::Document* current = FindDocumentByKey(Value(keys::kNetName));
    void* space = FindSpace(Value(keys::kViewName));
    // Written before the empty return, so the caller may receive a null document, but only
    // together with an empty selection.
    if (document != nullptr) *document = current;
    if (current == nullptr || space == nullptr) return {};
    const OwnedList list(FGetSelectedObjects(space, -1));
    return Elements(list.get());
}

// An object its type reads back from its row is deleted, to be loaded again; any other (made
// by a program, or drawn by the user) could not come back, so it is hidden and kept, with its
// place and user data, until it is displayed again.
void UndisplayObject(documents::GraphicObject& object, bool) {
    void* engine = object.EngineObject();
    // Objects without an engine object fall through to Delete along with the data objects, as
    // there is nothing to hide.
    if (engine != nullptr && !object.IsDataObject(engine)) {
        // This 0 is the mark ShowHiddenObject looks for; the two must stay in step.
        FSetObjectAttribute(engine, FVisibility, 0);
        return;
    }
    object.Delete(false);
}

// Shows an object undisplay hid; false when it was not hidden so.
bool ShowHiddenObject(documents::GraphicObject& object) {
    void* engine = object.EngineObject();
    FEventParameter own{};
    // Accepts just the value UndisplayObject leaves behind, an integer 0 of kind 1. With no value,
    // or any other, the object counts as not hidden and is left alone.
    if (engine == nullptr || FGetObjectAttribute(engine, FVisibility, &own) != 1 || own.kind != 1 ||
        own.integer != 0)
        return false;
    // Takes the attribute off instead of setting it to 1, so nothing of the hiding stays on the
    // object.
    FUnsetObjectAttribute(engine, FVisibility, nullptr);
    return true;
}
// The hook takes a document by reference, so an object without an owner is skipped.
void CenterObject(documents::GraphicObject& object, bool) {
    if (object.Owner() != nullptr && object.EngineObject() != nullptr)
        DocumentHooks().centerObject(*object.Owner(), object.EngineObject());
}
void SelectObject(documents::GraphicObject& object, bool) {
    if (void* engine = object.EngineObject()) FSelectObject(engine, nullptr);
}
void StoreObject(documents::GraphicObject& object, bool) {
    if (documents::Document* document = object.Owner()) document->StoreRow(object);
}
// An object whose row is gone is left as it is.
void RefreshObject(documents::GraphicObject& object, bool display) {
    if (documents::Document* document = object.Owner()) document->ReloadFromData(object, display);
}
// Reloads with display on whatever the command's own flag says, unlike RefreshObject, which passes
// the flag on.
void LoadObject(documents::GraphicObject& object, bool) {
    RefreshObject(object, true);
}

} // namespace

bool OnObjectCommand::IsEnabled() {
    return OpenModel() != nullptr && !CurrentSelection().empty();
}

// The stored pointer may belong to a deleted object, so it is compared and not followed. The table
// is searched by type and name, and the entry counts as live only if the same address comes back;
// another object now holding that name gives null.
documents::GraphicObject* OnObjectCommand::Live(const Entry& entry) {
    if (entry.type == nullptr) return nullptr;
    documents::GraphicObject* held =
        documents::GraphicTable::Instance().Find(*entry.type, entry.name);
    return held == entry.object ? held : nullptr;
}

void OnObjectCommand::Add(documents::GraphicObject& object, bool markModified) {
    // The document is marked here, at gathering time, so it counts as modified before the
    // operation has run.
    if (markModified && object.Owner() != nullptr) object.Owner()->SetModified(true);
    // Inserting in front reverses the order: adding A, B, C leaves C, B, A. Type and name are kept
    // beside the pointer so that Live can search without touching the object.
    objects_.insert(objects_.begin(), Entry{&object, &object.Type(), object.Name()});
}

void OnObjectCommand::GatherSelection(const std::vector<void*>& selected) {
    // Selected engine objects that belong to no graphic object are passed over.
    for (void* engine : selected)
        if (documents::GraphicObject* object = documents::GraphicObjectOf(engine))
            Add(*object, true);
}

// Operations may move the engine's current net, so the caller's net is set back last, after the
// redisplay. The list is emptied so that no pointers outlive the run, and nothing is redisplayed
// when it was empty to begin with.
void OnObjectCommand::Run(void* keptNet, bool redisplay) {
    if (!objects_.empty()) {
        ApplyToObjects();
        if (redisplay) FDisplayNet(nullptr, nullptr, 0);
    }
    objects_.clear();
    if (keptNet != nullptr) FSetCurrentNet(keptNet);
}

void OnObjectCommand::Execute() {
    const std::vector<void*> selected = CurrentSelection();
    if (selected.empty()) return;
    WaitCursor wait;
    objects_.clear();
    // Read before any operation runs, because ApplyToObjects switches to each object's own net.
    void* kept = FGetCurrentNet();
    GatherSelection(selected);
    Run(kept, display_);
}

void OnObjectCommand::ExecuteEvent(int metaType, std::u16string_view typeName,
                                   std::u16string_view objectName, std::u16string_view) {
    if (metaType != kMetaTypeGraphic) return;
    WaitCursor wait;
    objects_.clear();
    void* kept = FGetCurrentNet();
    documents::GraphicObject* object = FindLoadedGraphic(typeName, objectName);
    // An object that is not loaded or has no owner is not gathered; Run then works on an empty
    // list and just sets the net back.
    if (object != nullptr && object->Owner() != nullptr) Add(*object, MarksWhenGathered());
    Run(kept, RedisplaysAfterEvent());
}

void ObjectOperationCommand::ApplyToObjects() {
    for (const Entry& entry : Objects()) {
        // An operation earlier in this loop may have deleted the object, in which case the entry
        // is skipped.
        documents::GraphicObject* object = Live(entry);
        if (object == nullptr) continue;
        // The operation runs with the object's own net current; an object without a net runs under
        // whichever net was current before.
        if (void* net = object->Net()) FSetCurrentNet(net);
        operation_(*object, Display());
    }
}

bool RemoveObjectCommand::IsEnabled() {
    documents::Document* document = nullptr;
    if (OpenModel() == nullptr || CurrentSelection(&document).empty()) return false;
    // A non-empty selection implies that the document was found, so it can be used here without a
    // null test. The host decides for the document as a whole; RemoveObjectCommand::ApplyToObjects
    // asks again for each object.
    return DocumentHooks().isRemoveEnabled(document->Type().Name(), document->Name());
}

void RemoveObjectCommand::GatherSelection(const std::vector<void*>& selected) {
    // Sweep order: plain objects, links, nodes on links, sub-links; each sweep is added in
    // front, so sub-links go first and plain nodes last.
    const auto sweep = [&](bool link, int dependentClass, bool dependent) {
        for (void* engine : selected) {
            // Link sweeps test for the sub-link class and the others for the node-on-link class,
            // so each graphic object in the selection falls into exactly one of the four sweeps.
            if ((FGetObjectType(engine) == F_LINK_TYPE) != link) continue;
            documents::GraphicObject* object = documents::GraphicObjectOf(engine);
            if (object == nullptr) continue;
            if ((object->GraphicClass() == dependentClass) != dependent) continue;
            // Nothing is marked modified yet, since the host may still refuse the removal.
            Add(*object, false);
        }
    };
    // With a node N, a link L, a node on a link P and a sub-link S selected, the sweeps add N, L,
    // P, S, and insertion in front makes the removal order S, P, L, N. Changing the order of these
    // calls changes the order of deletion.
    sweep(false, schema::kGraphicNodeOnLink, false);
    sweep(true, schema::kGraphicSubLink, false);
    sweep(false, schema::kGraphicNodeOnLink, true);
    sweep(true, schema::kGraphicSubLink, true);
}

void RemoveObjectCommand::ApplyToObjects() {
    FEventParameter generation{};
    generation.kind = -1;
    // The event generation setting is remembered and switched off for the whole loop. If it could
    // not be read, it is set to 1 afterwards.
    const bool kept = FGetVeskDefault(FVeskEventGeneration, &generation) != 0;
    FSetVeskDefault(FVeskEventGeneration, 0, 0);
    bool removed = false;
    for (const Entry& entry : Objects()) {
        documents::GraphicObject* object = Live(entry);
        if (object == nullptr) continue;
        if (void* net = object->Net()) FSetCurrentNet(net);
        documents::Document* document = object->Owner();
        // Each object needs the host's consent. With the default hook, which answers false,
        // nothing is removed and the document stays unmarked.
        if (document == nullptr ||
            !DocumentHooks().isGraphicRemoved(object->EngineObject(), document->Type().Name(),
                                              document->Name()))
            continue;
        // Only what was removed counts as a change.
        document->SetModified(true);
        // The object is not used after this call; its document was fetched and marked beforehand.
        object->Delete(false);
        removed = true;
    }
    FSetVeskDefault(FVeskEventGeneration, kept ? generation.integer : 1, 0);
    // One redisplay once everything is gone, even when the last entry was skipped.
    if (removed) FDisplayNet(nullptr, nullptr, 0);
}

LoadAndDisplayObjectCommand::LoadAndDisplayObjectCommand()
    : ObjectOperationCommand(u"CVGCommandLoadAndDisplayObject", LoadObject) {}

void LoadAndDisplayObjectCommand::ExecuteEvent(int, std::u16string_view typeName,
                                               std::u16string_view objectName,
                                               std::u16string_view) {
    schema::Model* model = OpenModel();
    schema::GraphicType* type = model ? model->FindGraphicType(typeName) : nullptr;
    if (type == nullptr) return;
    WaitCursor wait;
    Clear();
    void* kept = FGetCurrentNet();
    documents::GraphicTable& table = documents::GraphicTable::Instance();
    // An object already in the table is not loaded again. It is shown if UndisplayObject had
    // hidden it, otherwise left as it is, and the current net is set back before returning.
    if (documents::GraphicObject* held = table.Find(*type, objectName)) {
        if (void* net = held->Net()) FSetCurrentNet(net);
        const bool shown = ShowHiddenObject(*held);
        if (shown) FDisplayNet(nullptr, nullptr, 0);
        if (kept != nullptr) FSetCurrentNet(kept);
        return;
    }
    // Tries the document types associated with the graphic type in turn. Once the table holds the
    // object, the remaining associations are skipped.
    for (const schema::Association& association : model->CollectAssociations(type, nullptr)) {
        if (association.documentType == nullptr || table.Find(*type, objectName) != nullptr)
            continue;
        for (documents::Document* document : documents::DocumentTable::Instance().Documents()) {
            // Every open document of the associated type is asked to load the object, as this
            // inner loop does not stop at the first that takes it.
            if (&document->Type() != association.documentType || !document->IsOpen()) continue;
            document->LoadFromData(*type, objectName);
        }
        documents::GraphicObject* object = table.Find(*type, objectName);
        if (object == nullptr) continue;
        // An object no document took is not kept.
        if (object->Owner() == nullptr)
            table.Remove(*object);
        else
            Add(*object, false);
    }
    // Run applies LoadObject to the gathered object, reloading it with display on, so no redisplay
    // of the whole net is asked for here.
    Run(kept, false);
}

void ProvideObjectCommands() {
    ProvideCommandClass(u"CVGCommandOnObject", [] { return std::make_shared<OnObjectCommand>(); });
    // These commands differ in just their operation, so one class serves them all and a new one
    // needs a row here plus a row of the same name in the command table.
    const struct {
        std::u16string_view name;
        ObjectOperationCommand::Operation operation;
    } kOperations[] = {
        {u"CVGCommandUndisplayObject", UndisplayObject}, {u"CVGCommandCenterObject", CenterObject},
        {u"CVGCommandSelectObject", SelectObject},       {u"CVGCommandStoreObject", StoreObject},
        {u"CVGCommandRefreshObject", RefreshObject},
    };
    for (const auto& row : kOperations)
        ProvideCommandClass(row.name, [row] {
            return std::make_shared<ObjectOperationCommand>(row.name, row.operation);
        });
    ProvideCommandClass<RemoveObjectCommand>(u"CVGCommandRemoveObject");
    ProvideCommandClass<LoadAndDisplayObjectCommand>(u"CVGCommandLoadAndDisplayObject");
}

} // namespace vesk::objectmodel::commands
