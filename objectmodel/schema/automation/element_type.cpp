/*
 * Carries out the element-type calls on the schema model. Nothing here holds on to a schema type:
 * nearly every member looks it up afresh from name and meta type through ResolveType, and reports
 * an error number when that finds none. Setters check or convert their input completely before
 * they touch the type, so a refused value leaves it as it was. Renaming and deleting also keep the
 * engine's groups and graphics in step with the model, and announce the change once the model has
 * accepted it.
 */
#include "element_type.h"

#include "layers.h"
#include "name_lists.h"
#include "objectmodel/schema/engine_group.h"
#include "objectmodel/schema/names.h"
#include "vesk/vesk.h"

#include <algorithm>

namespace vesk::cvo {
namespace {

com::HResult FailElementType(std::int32_t number) {
    return ReportError(kCvElementTypeClass, number);
}

// Takes units as a set of single characters, not as a substring, so a lone line feed already
// matches "\r\n".
bool HasAny(std::u16string_view text, std::u16string_view units) {
    return text.find_first_of(units) != std::u16string_view::npos;
}

} // namespace

com::HResult ElementTypeFace::GetName(std::u16string* out) const {
    if (!out) return com::E_POINTER;
    *out = name;
    return com::S_OK;
}

// Runs all its refusals before the first change: unknown type 1230, unusable name 1321, type with
// instances 1258.
com::HResult ElementTypeFace::PutName(std::u16string_view newName) {
    schema::ObjectType* type = ResolveType(name, metaType);
    if (!type) return FailElementType(1230);
    if (!schema::IsValidModelName(newName)) return FailElementType(1321);
    // Comes before the instance check, so a type in use still accepts the name it already has.
    if (newName == name) return com::S_OK;
    schema::Model& model = *CurrentModel();
    if (TypeHasInstances(*type)) return FailElementType(1258);
    // The group has to be fetched while it still carries the old name; after the rename the engine
    // would be asked for a name it does not know yet. Document types skip the lookup.
    void* ownGroup = nullptr;
    if (!type->IsDocumentType())
        ownGroup = FGetObjectByName(F_GROUP_TYPE, reinterpret_cast<const FChar*>(name.c_str()));
    // The notification needs both names, and the member is overwritten before it is sent.
    const std::u16string old = name;
    if (!model.RenameType(*type, std::u16string(newName))) return FailElementType(1258);
    // The engine group is found by the type's name: it takes the new name with the type, or
    // the type would lose its settings.
    if (ownGroup)
        FSetGroupAttribute(ownGroup, FObjectName,
                           reinterpret_cast<const FChar*>(type->Name().c_str()));
    // The name is this object's only key to its type, so it must follow the rename or later calls
    // would look up the old one.
    name = newName;
    NotifyTypeRenamed(metaType, old, name);
    return com::S_OK;
}

com::HResult ElementTypeFace::GetAttributes(ICvElementType* self, ICvAttributes** out) const {
    if (!out) return com::E_POINTER;
    schema::ObjectType* type = ResolveType(name, metaType);
    if (!type) return FailElementType(1230);
    auto list = com::Make<com::Collection<ICvAttributes>>();
    // Lists the type's own attributes only; one for which no object can be made is left out
    // without failing the call.
    for (const auto& [attributeName, attribute] : type->OwnAttributes())
        if (auto object = NewAttributeObject(attributeName, com::Ptr<ICvElementType>(self),
                                             static_cast<int>(attribute->Kind())))
            list->Add(object.Get());
    return HandOut<ICvAttributes>(list, out);
}

com::HResult ElementTypeFace::GetAttribute(ICvElementType* self, std::u16string_view attributeName,
                                           ICvAttribute** out) const {
    if (!out) return com::E_POINTER;
    schema::ObjectType* type = ResolveType(name, metaType);
    if (!type) return FailElementType(1230);
    *out = nullptr;
    const schema::Attribute* attribute = type->FindAttribute(attributeName, false);
    // A missing attribute is no error: the caller gets success and a null object, and must test
    // for it.
    if (!attribute) return com::S_OK;
    return HandOut<ICvAttribute>(NewAttributeObject(std::u16string(attributeName),
                                                    com::Ptr<ICvElementType>(self),
                                                    static_cast<int>(attribute->Kind())),
                                 out);
}

// Creates the attribute, moves graphic types from a former attribute of that name to the new one,
// then gives it a starting definition.
com::HResult ElementTypeFace::CreateAttribute(ICvElementType* self,
                                              std::u16string_view attributeName, std::int32_t kind,
                                              ICvAttribute** out) const {
    if (!out) return com::E_POINTER;
    schema::ObjectType* type = ResolveType(name, metaType);
    if (!type) return FailElementType(1230);
    if (!schema::IsValidModelName(attributeName) || attributeName.empty())
        return FailElementType(1321);
    const bool geometry = kind == static_cast<int>(schema::AttributeKind::Geometry);
    // Refused before anything is created. It also makes the cast to GraphicType below valid, since
    // geometry never gets past here on a document type.
    if (geometry && type->IsDocumentType()) return FailElementType(1259);
    // Looked up before the creation, because afterwards the same name would be expected to find
    // the new attribute.
    schema::Attribute* old = type->FindAttribute(attributeName, true);
    schema::Attribute* created = type->CreateAttribute(attributeName, kind);
    if (!created) return FailElementType(1259);
    if (old && !type->IsDocumentType()) {
        // Graphic types that are a kind of this one may refer to the old attribute as well, so the
        // whole table is walked and not just this type.
        for (schema::GraphicType* t : CurrentModel()->GraphicTypes())
            if (t->IsKindOf(type)) {
                t->ReplaceAttributeUses(old, created);
                t->ReplaceBindings(old, created);
            }
    }
    // The starting text depends on the kind: "0" for a constant, ",cvPointsCoordinates" for
    // geometry on a link or sublink, ",cvXCoordinate" for other geometry, and empty for the rest.
    std::u16string first;
    if (kind == static_cast<int>(schema::AttributeKind::Constant)) first = u"0";
    if (geometry) {
        const auto* graphic = static_cast<const schema::GraphicType*>(type);
        const bool link = graphic->GraphicClass() == schema::kGraphicLink ||
                          graphic->GraphicClass() == schema::kGraphicSubLink;
        first = link ? u",cvPointsCoordinates" : u",cvXCoordinate";
    }
    created->Initialize(first, *type, nullptr);
    *out = nullptr;
    return HandOut<ICvAttribute>(
        NewAttributeObject(std::u16string(attributeName), com::Ptr<ICvElementType>(self), kind),
        out);
}

com::HResult ElementTypeFace::GetFieldNames(ICvNames** out) const {
    if (!out) return com::E_POINTER;
    schema::ObjectType* type = ResolveType(name, metaType);
    if (!type) return FailElementType(1230);
    auto list = NamesCollection(type->KeyFields());
    return list ? HandOut<ICvNames>(list, out) : com::E_OUTOFMEMORY;
}

com::HResult ElementTypeFace::PutFieldNames(ICvNames* names) const {
    schema::ObjectType* type = ResolveType(name, metaType);
    if (!type) return FailElementType(1230);
    // Filled apart from the type, so a refused list leaves the present key fields in place.
    std::vector<std::u16string> fields;
    // An empty key field name reads as an empty text wherever a row's key is made.
    if (!NamesOfCollection(names, u",#\"\r\n", fields, true)) return FailElementType(1261);
    type->SetKeyFields(std::move(fields));
    return com::S_OK;
}

com::HResult ElementTypeFace::GetQueryString(std::u16string* out) const {
    if (!out) return com::E_POINTER;
    schema::ObjectType* type = ResolveType(name, metaType);
    if (!type) return FailElementType(1230);
    *out = type->QueryText();
    return com::S_OK;
}

// Only line breaks are refused here; the query's syntax is not checked.
com::HResult ElementTypeFace::PutQueryString(std::u16string_view query) const {
    schema::ObjectType* type = ResolveType(name, metaType);
    if (!type) return FailElementType(1230);
    // The model file keeps the query on one line.
    if (HasAny(query, u"\r\n")) return FailElementType(1262);
    type->SetQueryText(std::u16string(query));
    return com::S_OK;
}

com::HResult ElementTypeFace::GetParameters(ICvParameters** out) const {
    if (!out) return com::E_POINTER;
    schema::ObjectType* type = ResolveType(name, metaType);
    if (!type) return FailElementType(1230);
    auto list = ParametersCollection(type->Parameters());
    return list ? HandOut<ICvParameters>(list, out) : com::E_OUTOFMEMORY;
}

com::HResult ElementTypeFace::PutParameters(ICvParameters* parameters) const {
    schema::ObjectType* type = ResolveType(name, metaType);
    if (!type) return FailElementType(1230);
    // The converted parameters reach the type only when the whole collection was accepted.
    std::vector<std::u16string> stored;
    if (!StoredParameters(parameters, stored)) return FailElementType(1260);
    type->SetParameters(std::move(stored));
    return com::S_OK;
}

com::HResult ElementTypeFace::GetDataSource(ICvDataSource** out) const {
    if (!out) return com::E_POINTER;
    schema::ObjectType* type = ResolveType(name, metaType);
    if (!type) return FailElementType(1230);
    return HandOut<ICvDataSource>(DataSourceOf(type->DataSourceName()), out);
}

com::HResult ElementTypeFace::PutDataSource(ICvDataSource* dataSource) const {
    schema::ObjectType* type = ResolveType(name, metaType);
    if (!type) return FailElementType(1230);
    // A name the session does not hold would leave the type reading nothing.
    std::u16string key;
    if (!HeldDataSourceKey(dataSource, key)) return FailElementType(1243);
    type->SetDataSourceName(std::move(key));
    return com::S_OK;
}

namespace {

// Clears away what depends on the type before the type itself: open documents for a document type,
// graphics and then the engine group for a graphic type.
void DeleteOne(schema::Model& model, schema::ObjectType& type) {
    if (type.IsDocumentType()) {
        CloseDocumentsOfType(type);
    } else {
        auto& graphic = static_cast<schema::GraphicType&>(type);
        RemoveGraphicsOfType(graphic, nullptr);
        if (schema::HasGroup(graphic)) schema::DissolveGroup(graphic);
    }
    // Copied because the type is gone by the time the notification is sent.
    const std::u16string name(type.Name());
    model.DeleteType(type);
    NotifyTypeDeleted(name);
}

} // namespace

// Deletes the type, with its descendants on request. Meta types other than graphic and document
// succeed without any effect.
com::HResult ElementTypeFace::Delete(std::int16_t deleteDescendants) const {
    if (metaType != kMetaTypeGraphic && metaType != kMetaTypeDocument) return com::S_OK;
    schema::ObjectType* type = ResolveType(name, metaType);
    if (!type) return FailElementType(metaType == kMetaTypeGraphic ? 1229 : 1228);
    schema::Model& model = *CurrentModel();
    // Builds a new list of the type's own table at each call, since every deletion makes the
    // previous list stale.
    auto table = [&] {
        std::vector<schema::ObjectType*> types;
        if (type->IsDocumentType()) {
            types = model.DocumentTypes();
        } else {
            for (schema::GraphicType* t : model.GraphicTypes())
                types.push_back(t);
        }
        return types;
    };
    // Compares with the exact constant; any other value deletes the type alone.
    if (deleteDescendants == com::kVariantTrue) {
        // Leaves first, so that no deleted type's children move up to a type deleted later.
        for (bool again = true; again;) {
            // With A the parent of B and B the parent of C, deleting A takes C in the first pass
            // and B in the second. The third finds nothing and ends the loop, and A goes last,
            // below.
            again = false;
            const auto types = table();
            for (schema::ObjectType* t : types) {
                if (t == type || !t->IsKindOf(type)) continue;
                const bool leaf = std::none_of(types.begin(), types.end(),
                                               [&](auto* other) { return other->Parent() == t; });
                if (!leaf) continue;
                DeleteOne(model, *t);
                again = true;
                // The list still holds the pointer just deleted, so the walk must stop here and
                // start again from a new one.
                break;
            }
        }
    }
    // Read beforehand, because the type no longer exists after the next call.
    const bool graphic = !type->IsDocumentType();
    DeleteOne(model, *type);
    // Done once at the end, not for each deleted type.
    if (graphic) RedisplayAll();
    return com::S_OK;
}

} // namespace vesk::cvo
