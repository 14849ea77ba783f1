#include "layers.h"

namespace vesk::cvo {
namespace {

TypesLayers& Installed() {
    static TypesLayers layers;
    return layers;
}

} // namespace

void SetTypesLayers(TypesLayers layers) {
    Installed() = std::move(layers);
}

const TypesLayers& GetTypesLayers() {
    return Installed();
}

schema::Model* CurrentModel() {
    return Installed().model ? Installed().model() : nullptr;
}

bool TypeHasInstances(const schema::ObjectType& type) {
    return Installed().hasInstances && Installed().hasInstances(type);
}

void RemoveGraphicsOfType(const schema::GraphicType& type, const schema::ObjectType* documentType) {
    if (Installed().removeGraphics) Installed().removeGraphics(type, documentType);
}

void CloseDocumentsOfType(const schema::ObjectType& type) {
    if (Installed().closeDocuments) Installed().closeDocuments(type);
}

void RedisplayAll() {
    if (Installed().redisplay) Installed().redisplay();
}

void NotifyPropertyRenamed(std::u16string_view typeName, std::u16string_view oldName,
                           std::u16string_view newName) {
    if (Installed().propertyRenamed) Installed().propertyRenamed(typeName, oldName, newName);
}

void NotifyTypeRenamed(int metaType, std::u16string_view oldName, std::u16string_view newName) {
    if (Installed().typeRenamed) Installed().typeRenamed(metaType, oldName, newName);
}

void NotifyProcedureSetRenamed(std::u16string_view oldName, std::u16string_view newName) {
    if (Installed().procedureSetRenamed) Installed().procedureSetRenamed(oldName, newName);
}

void NotifyBehaviorsChanged() {
    if (Installed().behaviorsChanged) Installed().behaviorsChanged();
}

} // namespace vesk::cvo
