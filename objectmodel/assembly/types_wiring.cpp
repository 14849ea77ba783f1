/*
 * Connects the type objects to the session's model, event table and open documents by filling one
 * table of functions. The functions put in the table here capture nothing and look up the session,
 * the model and the documents at each call, so the table does not depend on which session is open
 * when it is installed. Behaviours and event bindings are matched by three values together: event,
 * meta type and type name. The helpers above the installer keep the bindings in step with the
 * model when behaviours or types change.
 */
#include "assembly/object_layers.h"
#include "assembly/open_documents.h"
#include "assembly/session_model.h"
#include "automation/layers.h"
#include "commands/named_command.h"
#include "data/data_source_object.h"
#include "documents/graphic_object.h"
#include "documents/instance_tables.h"
#include "effects/models.h"
#include "objects/documents/type_layers.h"
#include "objects/graphics/graphic_factories.h"
#include "session/session.h"
#include "session/trace.h"
#include "workspace/cv_workspace.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace vesk::objectmodel {
namespace {

// A null type selects all open documents. Types are compared by address, so documents of a type
// inheriting from this one are not included. The result is a list of its own, which callers can
// walk while they close documents.
std::vector<documents::Document*> OpenDocumentsOf(const schema::ObjectType* type) {
    std::vector<documents::Document*> found;
    for (documents::Document* document : OpenDocuments())
        if (type == nullptr || &document->Type() == type) found.push_back(document);
    return found;
}

// The event table follows the model's behaviours after one was changed
// through its object: every binding goes, the model's are bound again.
void RebindBehaviors() {
    EventTable& events = Session::GetInstance().Events();
    // The keys are copied out first, because clearing commands inside ForEachBinding would change
    // the table while it is being walked.
    std::vector<std::tuple<std::u16string, int, std::u16string>> keys;
    events.ForEachBinding(
        [&](const EventBinding& b) { keys.emplace_back(b.eventName, b.metaType, b.typeName); });
    for (const auto& [event, metaType, typeName] : keys)
        events.ClearCommand(event, metaType, typeName);
    // A behaviour that cannot be bound is traced and the others are still bound, unlike when the
    // model is read, where one failure ends the reading.
    for (const schema::Behavior& b : SessionModel().Behaviors())
        if (!events.BindCommandByName(b.event, b.metaType, b.typeName, b.commandClass, b.parameters,
                                      0))
            Trace(kTraceError, u"Invalid behavior : " + b.event + u" " + b.typeName);
}

// The command comes from the live binding in the event table, as the behaviour itself carries only
// a class name and parameters. Null when the behaviour is not bound or its binding has no command.
com::Ptr<cvo::ICvCommand> BehaviorCommand(const schema::Behavior& behavior) {
    const EventBinding* binding = Session::GetInstance().Events().FindBinding(
        behavior.event, behavior.metaType, behavior.typeName);
    if (binding == nullptr || !binding->command) return nullptr;
    CvWorkspace* workspace = CvWorkspace::Current();
    return commands::BorrowingCommand(static_cast<cvo::ICvWorkspace*>(workspace), binding->command);
}

// The bindings of a deleted type's behaviours go with them: the model dropped the behaviours.
void DropBindingsOfDeletedType(std::u16string_view typeName) {
    // Runs after the model has dropped the behaviours, since what the model still lists decides
    // what stays.
    EventTable& events = Session::GetInstance().Events();
    const schema::BehaviorList& kept = SessionModel().Behaviors();
    std::vector<std::tuple<std::u16string, int, std::u16string>> gone;
    events.ForEachBinding([&](const EventBinding& b) {
        if (b.typeName != typeName) return;
        // The type name alone is not enough: a graphic type and a document type may share a name.
        // If "Cable" is deleted as one kind, a binding for "Cable" of the other meta type stays as
        // long as the model still has its behaviour.
        const bool modelled = std::any_of(kept.begin(), kept.end(), [&](const schema::Behavior& k) {
            return k.event == b.eventName && k.metaType == b.metaType && k.typeName == b.typeName;
        });
        if (!modelled) gone.emplace_back(b.eventName, b.metaType, b.typeName);
    });
    for (const auto& [event, metaType, name] : gone)
        events.DetachBinding(event, metaType, name);
}

} // namespace

void InstallTypesLayers() {
    cvo::TypesLayers t;
    // SessionModel() returns an object even when no session is open, so the null that tells the
    // type objects there is no model has to be made here.
    t.model = []() -> schema::Model* {
        return Session::GetInstance().IsOpen() ? &SessionModel() : nullptr;
    };
    t.hasInstances = [](const schema::ObjectType& type) {
        if (type.IsDocumentType()) return !OpenDocumentsOf(&type).empty();
        // What is not a document type is a graphic type, which is what makes this cast valid.
        return documents::GraphicTable::Instance().Count(
                   static_cast<const schema::GraphicType&>(type)) > 0;
    };
    // A null document type removes the graphics from all open documents. The legends are
    // redisplayed once per document, after its objects are gone.
    t.removeGraphics = [](const schema::GraphicType& type, const schema::ObjectType* documentType) {
        for (documents::Document* document : OpenDocumentsOf(documentType)) {
            document->RemoveObjectsOfType(type);
            RedisplayLegends(document->Net(), false);
        }
    };
    t.closeDocuments = [](const schema::ObjectType& type) {
        for (documents::Document* document : OpenDocumentsOf(&type))
            document->Close(true);
    };
    t.redisplay = [] {
        for (documents::Document* document : OpenDocuments())
            RedisplayAllViews(document->Net());
    };
    t.propertyRenamed = [](std::u16string_view type, std::u16string_view from,
                           std::u16string_view to) {
        Session::GetInstance().Events().NotifyPropertyRenamed(type, from, to);
    };
    t.typeRenamed = [](int metaType, std::u16string_view from, std::u16string_view to) {
        // The bindings are renamed before the notification, so that whoever is told of the change
        // finds them under the new name.
        EventTable& events = Session::GetInstance().Events();
        events.RenameTypeInBindings(metaType, from, to);
        events.NotifyTypeRenamed(metaType, from, to);
    };
    t.procedureSetRenamed = [](std::u16string_view from, std::u16string_view to) {
        Session::GetInstance().Events().NotifyProcedureSetRenamed(from, to);
    };
    t.behaviorsChanged = RebindBehaviors;
    t.typeDeleted = DropBindingsOfDeletedType;
    t.behaviorCommand = BehaviorCommand;
    t.loadedGraphics = [](const schema::GraphicType& type) {
        std::vector<cvo::LoadedGraphic> loaded;
        for (documents::Document* document : OpenDocuments())
            document->ForEachObject([&](documents::GraphicObject& object) {
                // Exact type only, objects of inheriting types are left out. An object name loaded
                // in two documents gives two entries, each with its own engine object.
                if (&object.Type() == &type)
                    loaded.push_back({object.Name(), object.EngineObject()});
            });
        return loaded;
    };
    t.openDocuments = [](const schema::ObjectType& type) {
        std::vector<std::u16string> names;
        for (const documents::Document* document : OpenDocumentsOf(&type))
            names.push_back(document->Name());
        return names;
    };
    // The restore flag is passed as fromArchive, not as a saved view: the document is shown and
    // takes its content from its archive if there is one. The result is not handed back, so a
    // failure shows only in the trace.
    t.openDocument = [](const schema::ObjectType& type, std::u16string_view name, bool restore) {
        OpenSessionDocument(type.Name(), name, true, nullptr, restore);
    };
    t.graphicObject = [](cvo::ICvGraphicType* type, std::u16string_view name) {
        return cvo::MakeGraphic(com::Ptr<cvo::ICvGraphicType>(type), name);
    };
    t.graphicsOfEngineObjects = cvo::MakeGraphics;
    t.flagModelObject = cvo::NewFlagModelObject;
    t.patternModelObject = cvo::NewPatternModelObject;
    t.dataSourceObject = HeldDataSource;
    // The document objects and the open, close and listing of documents.
    cvo::FillDocumentTypesLayers(t);
    // The table is moved away here, so every function has to be filled in above this line.
    cvo::SetTypesLayers(std::move(t));
}

} // namespace vesk::objectmodel
