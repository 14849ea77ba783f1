// What the type objects need of layers built beside them: the session's model,
// its behaviours and its open documents. Every member has a safe default: no
// model (every lookup answers "not found"), nothing open, nothing to refresh.
#pragma once

#include "objectmodel/schema/model.h"

#include <functional>
#include <string>
#include <string_view>

namespace vesk::cvo {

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
    // The model's behaviours changed through a behaviour object: the dispatcher rebinds.
    std::function<void()> behaviorsChanged;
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

} // namespace vesk::cvo
