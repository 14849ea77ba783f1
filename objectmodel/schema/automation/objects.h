// Factories of the schema's automation objects, for the classes that hand each other out.
// Each returns a new object held by one reference.
#pragma once

#include "cvo/types.h"
#include "objectmodel/schema/model.h"

#include <string>
#include <string_view>

namespace vesk::cvo {

inline constexpr std::int32_t kMetaTypeGraphic = 0;
inline constexpr std::int32_t kMetaTypeDocument = 1;

com::Ptr<ICvElementType> NewElementTypeObject(std::u16string name, std::int32_t metaType);
com::Ptr<ICvGraphicType> NewGraphicTypeObject(std::u16string name);
com::Ptr<ICvDocumentType> NewDocumentTypeObject(std::u16string name);
// The element type object of a model type: a graphic or a document type object.
com::Ptr<ICvElementType> NewTypeObjectOf(const schema::ObjectType& type);

// The attribute object of a kind with a class (0 to 5); null for the other kinds.
com::Ptr<ICvAttribute> NewAttributeObject(std::u16string name, com::Ptr<ICvElementType> owner,
                                          int kind);

// The attribute object of an attribute that the type or one of its parents defines, named and
// owned as there; null when none defines it.
com::Ptr<ICvAttribute> AttributeObjectOf(schema::ObjectType& type,
                                         const schema::Attribute* attribute);

// The property object of the engine property's kind (2060, 2061, 2063, 2064); null for any
// other kind.
com::Ptr<ICvProperty> NewPropertyObject(com::Ptr<ICvGraphicType> owner, void* engineProperty);
com::Ptr<ICvProperty> NewPropertyObjectOfKind(int kind, com::Ptr<ICvGraphicType> owner,
                                              void* engineProperty);

// A filter entry of a discrete (2060) or bounded (2061) property.
// The filter objects follow their entry when an entry before it is deleted through a
// property object; those of the deleted entry name none from then on.
void FilterEntryDeleted(void* property, std::int32_t number);
com::Ptr<ICvPropertyFilter> NewFilterObject(int filterType, com::Ptr<ICvProperty> owner,
                                            void* engineProperty, std::int32_t number);

// Effect records: code, value (an engine value, kind -1 for none) and sub-symbol name.
struct EffectRecordData {
    std::int32_t code = 0;
    int kind = -1;
    std::int32_t integer = 0;
    double real = 0;
    std::u16string text;
    void* patternModel = nullptr;
    std::u16string subSymbol;
};
com::Ptr<ICvGraphicTypeEffect> NewGraphicTypeEffect(EffectRecordData data);
com::Ptr<ICvFilterEffect> NewFilterEffect(EffectRecordData data);

com::Ptr<ICvBehavior> NewBehaviorObject(std::u16string event, std::int32_t metaType,
                                        std::u16string typeName);
com::Ptr<ICvAssociation> NewAssociationObject(std::u16string graphicType,
                                              std::u16string documentType);

// The model's type named by an element type object; null when no model or no such type.
schema::ObjectType* ResolveType(std::u16string_view name, std::int32_t metaType);
schema::GraphicType* ResolveGraphicType(std::u16string_view name);
schema::GraphicType* ResolveGraphicType(ICvGraphicType* object);
schema::ObjectType* ResolveDocumentType(ICvDocumentType* object);

template <typename I, typename T> com::HResult HandOut(com::Ptr<T> object, I** out) {
    *out = object ? com::Ptr<I>(object).Detach() : nullptr;
    return com::S_OK;
}

} // namespace vesk::cvo
