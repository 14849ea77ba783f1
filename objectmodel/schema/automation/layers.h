// What the type objects need of layers built beside them: the session's model,
// its behaviours and its open documents. Every member has a safe default: no
// model (every lookup answers "not found"), nothing open, nothing to refresh.
#pragma once

#include "cvo/collections.h"
#include "cvo/command.h"
#include "cvo/models.h"
#include "objectmodel/schema/model.h"

#include <functional>
#include <string>
#include <string_view>

namespace vesk::cvo {

// A loaded graphic object of a type: its name and its engine object.
struct LoadedGraphic {
    std::u16string name;
    void* engineObject;
};

struct TypesLayers {
    // The open session's model; null while no session is open.
    std::function<schema::Model*()> model;
    // True when graphic objects of the graphic type are loaded, or documents of the document
    // type are open: such a type keeps its name.
    std::function<bool(const schema::ObjectType&)> hasInstances;
    // Removes every loaded graphic object of the graphic type from the open documents of the
    // document type (null: of every document type); each document's legends are redrawn.
    std::function<void(const schema::GraphicType&, const schema::ObjectType* documentType)>
        removeGraphics;
    // Closes the open documents of the document type, as closed by a program.
    std::function<void(const schema::ObjectType&)> closeDocuments;
    // Redraws every net (after a graphic type's group or properties changed).
    std::function<void()> redisplay;
    // Commands bound to behaviours learn of renames (property of a graphic type; type of a
    // meta type).
    std::function<void(std::u16string_view typeName, std::u16string_view oldName,
                       std::u16string_view newName)>
        propertyRenamed;
    std::function<void(int metaType, std::u16string_view oldName, std::u16string_view newName)>
        typeRenamed;
    std::function<void(std::u16string_view oldName, std::u16string_view newName)>
        procedureSetRenamed;
    // The loaded graphic objects of the graphic type; none by default.
    std::function<std::vector<LoadedGraphic>(const schema::GraphicType&)> loadedGraphics;
    // The automation graphic of a loaded object of the type (the class of its graphic object),
    // sharing the given type object; null when the object is not loaded.
    std::function<com::Ptr<ICvGraphic>(ICvGraphicType* type, std::u16string_view name)>
        graphicObject;
    // The automation graphics of engine objects that the object layer made, in list order.
    std::function<com::Ptr<ICvGraphics>(const std::vector<void*>& engineObjects)>
        graphicsOfEngineObjects;
    // The open documents of the document type, by name; none by default.
    std::function<std::vector<std::u16string>(const schema::ObjectType&)> openDocuments;
    // Runs the open-document command for the document; with restore, it opens from its
    // archive when it has one.
    std::function<void(const schema::ObjectType&, std::u16string_view name, bool restore)>
        openDocument;
    // The automation document of an open document; null when it is not open.
    std::function<com::Ptr<ICvDocument>(ICvDocumentType* type, std::u16string_view name)>
        documentObject;
    // The model's behaviours changed through a behaviour object: the dispatcher rebinds.
    std::function<void()> behaviorsChanged;
    // A type was deleted with its behaviours: the dispatcher drops their bindings.
    std::function<void(std::u16string_view typeName)> typeDeleted;
    // A command object borrowing the command the dispatcher runs for the behaviour, tied to
    // the current workspace; null when the dispatcher holds none (the default).
    std::function<com::Ptr<ICvCommand>(const schema::Behavior&)> behaviorCommand;
    // The automation objects of engine flag and pattern models; null by default, so lists of
    // models come back empty until the model objects' layer is installed.
    std::function<com::Ptr<ICvFlagModel>(void* engineModel)> flagModelObject;
    std::function<com::Ptr<ICvPatternModel>(void* engineModel)> patternModelObject;
    // The automation data source registered under the key; null when the session holds none
    // (the default).
    std::function<com::Ptr<ICvDataSource>(std::u16string_view key)> dataSourceObject;
};

// Replaces the installed layers; members left empty keep their defaults.
void SetTypesLayers(TypesLayers layers);
const TypesLayers& GetTypesLayers();

// The helpers the classes use, each answering the default when its member is empty.
schema::Model* CurrentModel();
bool TypeHasInstances(const schema::ObjectType& type);
void RemoveGraphicsOfType(const schema::GraphicType& type, const schema::ObjectType* documentType);
void CloseDocumentsOfType(const schema::ObjectType& type);
void RedisplayAll();
void NotifyPropertyRenamed(std::u16string_view typeName, std::u16string_view oldName,
                           std::u16string_view newName);
void NotifyTypeRenamed(int metaType, std::u16string_view oldName, std::u16string_view newName);
void NotifyProcedureSetRenamed(std::u16string_view oldName, std::u16string_view newName);
void NotifyBehaviorsChanged();
void NotifyTypeDeleted(std::u16string_view typeName);
com::Ptr<ICvCommand> BehaviorCommandObject(const schema::Behavior& behavior);
std::vector<LoadedGraphic> LoadedGraphicsOf(const schema::GraphicType& type);
com::Ptr<ICvGraphic> GraphicObjectOf(ICvGraphicType* type, std::u16string_view name);
com::Ptr<ICvGraphics> GraphicsOfEngineObjects(const std::vector<void*>& engineObjects);
std::vector<std::u16string> OpenDocumentsOf(const schema::ObjectType& type);
void OpenDocumentOf(const schema::ObjectType& type, std::u16string_view name, bool restore);
com::Ptr<ICvDocument> DocumentObjectOf(ICvDocumentType* type, std::u16string_view name);
com::Ptr<ICvFlagModel> FlagModelOf(void* engineModel);
com::Ptr<ICvPatternModel> PatternModelOf(void* engineModel);
com::Ptr<ICvDataSource> DataSourceOf(std::u16string_view key);
// The key of a data source object the session holds: empty for null; false when the session
// holds no source under the object's key.
bool HeldDataSourceKey(ICvDataSource* source, std::u16string& key);

} // namespace vesk::cvo
