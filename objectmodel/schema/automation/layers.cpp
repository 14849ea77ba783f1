/*
 * Keeps one set of callbacks for the whole program and forwards each helper to its member. The
 * helpers test the member first, because calling an empty std::function throws. With no callback,
 * notifications and commands do nothing, and queries answer null, false or an empty list.
 */
#include "layers.h"

namespace vesk::cvo {
namespace {

TypesLayers& Installed() {
    // Built on the first call, so code that runs during static initialisation can already use it.
    static TypesLayers layers;
    return layers;
}

} // namespace

// The whole set is replaced, so a member left empty also drops the callback installed before. To
// change one member, copy GetTypesLayers(), alter the copy and pass it here.
void SetTypesLayers(TypesLayers layers) {
    Installed() = std::move(layers);
}

const TypesLayers& GetTypesLayers() {
    return Installed();
}

schema::Model* CurrentModel() {
    // The model is asked for on each call and not cached, so the answer follows the session as it
    // opens and closes.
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
    // The views are passed on uncopied. A caller that renames first must hold the old name in a
    // string of its own, not view the storage it has just changed.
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

void NotifyTypeDeleted(std::u16string_view typeName) {
    if (Installed().typeDeleted) Installed().typeDeleted(typeName);
}

com::Ptr<ICvCommand> BehaviorCommandObject(const schema::Behavior& behavior) {
    return Installed().behaviorCommand ? Installed().behaviorCommand(behavior) : nullptr;
}

std::vector<LoadedGraphic> LoadedGraphicsOf(const schema::GraphicType& type) {
    return Installed().loadedGraphics ? Installed().loadedGraphics(type)
                                      : std::vector<LoadedGraphic>{};
}

com::Ptr<ICvGraphic> GraphicObjectOf(ICvGraphicType* type, std::u16string_view name) {
    return Installed().graphicObject ? Installed().graphicObject(type, name) : nullptr;
}

com::Ptr<ICvGraphics> GraphicsOfEngineObjects(const std::vector<void*>& engineObjects) {
    if (Installed().graphicsOfEngineObjects)
        return Installed().graphicsOfEngineObjects(engineObjects);
    // The default is a new empty collection, not null as in GraphicObjectOf, so a host can be
    // handed a list with no items.
    return com::Make<com::Collection<ICvGraphics>>();
}

std::vector<std::u16string> OpenDocumentsOf(const schema::ObjectType& type) {
    return Installed().openDocuments ? Installed().openDocuments(type)
                                     : std::vector<std::u16string>{};
}

void OpenDocumentOf(const schema::ObjectType& type, std::u16string_view name, bool restore) {
    if (Installed().openDocument) Installed().openDocument(type, name, restore);
}

com::Ptr<ICvDocument> DocumentObjectOf(ICvDocumentType* type, std::u16string_view name) {
    return Installed().documentObject ? Installed().documentObject(type, name) : nullptr;
}

com::Ptr<ICvFlagModel> FlagModelOf(void* engineModel) {
    // PropertyFlagModel answers null when no model is set; that null may be passed straight in and
    // never reaches the callback.
    if (!engineModel || !Installed().flagModelObject) return {};
    return Installed().flagModelObject(engineModel);
}

com::Ptr<ICvPatternModel> PatternModelOf(void* engineModel) {
    if (!engineModel || !Installed().patternModelObject) return {};
    return Installed().patternModelObject(engineModel);
}

com::Ptr<ICvDataSource> DataSourceOf(std::u16string_view key) {
    // An empty key stands for no data source, as HeldDataSourceKey reports it for a null object,
    // so it is not looked up.
    if (key.empty() || !Installed().dataSourceObject) return {};
    return Installed().dataSourceObject(key);
}

bool HeldDataSourceKey(ICvDataSource* source, std::u16string& key) {
    key.clear();
    if (!source) return true;
    // The key must be read before it can be looked up, and a failed read ends the test. A source
    // with an empty key gives false, since DataSourceOf finds nothing for it. On false, key may
    // still hold the object's text, so use it only on true.
    return com::Succeeded(source->GetKeyName(&key)) && DataSourceOf(key);
}

} // namespace vesk::cvo
