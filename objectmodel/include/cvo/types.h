// The schema's automation face: element, document and graphic types, their
// attributes and properties, property filters, behaviours, associations, user
// sets and effect records. Type objects hold names only and find the model's
// type again on every call, so an object that outlives its type answers its
// class's "not found" error.
#pragma once

#include "cvo/collections.h"
#include "platform/com/variant.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vesk::cvo {

struct ICvCommand; // cvo/command.h

// An interface that adds nothing to its base but its own identity.
#define VESK_CVO_DERIVED_INTERFACE(Name, Parent)                                                   \
    struct Name : Parent {                                                                         \
        using Base = Parent;                                                                       \
        static constexpr com::Guid kIid = com::Guid::FromName("CVO." #Name);                       \
    };

// The effect family every class with graphic settings offers, and its sub-symbol variant.
#define VESK_CVO_EFFECT_MEMBERS                                                                    \
    virtual com::HResult GetEffect(std::int32_t effect, com::Variant* out) = 0;                    \
    virtual com::HResult SetEffect(std::int32_t effect, const com::Variant& value) = 0;            \
    virtual com::HResult RemoveEffect(std::int32_t effect) = 0;                                    \
    virtual com::HResult IsEffectSet(std::int32_t effect, std::int16_t* out) = 0;
#define VESK_CVO_SUBSYMBOL_MEMBERS                                                                 \
    virtual com::HResult SetSubSymbolEffect(std::u16string_view subName, std::int32_t effect,      \
                                            const com::Variant& value) = 0;                        \
    virtual com::HResult GetSubSymbolEffect(std::u16string_view subName, std::int32_t effect,      \
                                            com::Variant* out) = 0;                                \
    virtual com::HResult IsSubSymbolEffectSet(std::u16string_view subName, std::int32_t effect,    \
                                              std::int16_t* out) = 0;                              \
    virtual com::HResult RemoveSubSymbolEffect(std::u16string_view subName,                        \
                                               std::int32_t effect) = 0;

struct ICvElementType : com::IUnknown {
    using Base = com::IUnknown;
    static constexpr com::Guid kIid = com::Guid::FromName("CVO.ICvElementType");
    virtual com::HResult GetName(std::u16string* out) = 0;
    virtual com::HResult PutName(std::u16string_view name) = 0;
    virtual com::HResult GetMetaType(std::int32_t* out) = 0;
    virtual com::HResult GetAttributes(ICvAttributes** out) = 0;
    virtual com::HResult GetAttribute(std::u16string_view name, ICvAttribute** out) = 0;
    virtual com::HResult CreateAttribute(std::u16string_view name, std::int32_t kind,
                                         ICvAttribute** out) = 0;
    virtual com::HResult GetFieldNames(ICvNames** out) = 0;
    virtual com::HResult PutFieldNames(ICvNames* names) = 0;
    virtual com::HResult GetQueryString(std::u16string* out) = 0;
    virtual com::HResult PutQueryString(std::u16string_view query) = 0;
    virtual com::HResult GetParameters(ICvParameters** out) = 0;
    virtual com::HResult PutParameters(ICvParameters* parameters) = 0;
    // The data source the type reads from (inherited); none when the session holds no source
    // of that name. Null clears the type's own one; a source the session no longer holds is
    // refused with 1243, nothing changed.
    virtual com::HResult GetDataSource(ICvDataSource** out) = 0;
    virtual com::HResult PutDataSource(ICvDataSource* dataSource) = 0;
    // Descendants go too, leaves first, only for -1.
    virtual com::HResult Delete(std::int16_t deleteDescendants) = 0;
};

struct ICvDocumentType : ICvElementType {
    using Base = ICvElementType;
    static constexpr com::Guid kIid = com::Guid::FromName("CVO.ICvDocumentType");
    virtual com::HResult GetGraphicTypes(ICvGraphicTypes** out) = 0;
    virtual com::HResult GetFather(ICvDocumentType** out) = 0;
    virtual com::HResult GetAncestors(ICvDocumentTypes** out) = 0;
    virtual com::HResult GetChildren(ICvDocumentTypes** out) = 0;
    virtual com::HResult GetDescendants(ICvDocumentTypes** out) = 0;
    virtual com::HResult GetDocuments(ICvDocuments** out) = 0;
    virtual com::HResult GetDocument(std::u16string_view name, ICvDocument** out) = 0;
    // Opens the document unless it is open; displays it only for restore -1.
    virtual com::HResult OpenDocument(std::u16string_view name, std::int16_t restore,
                                      ICvDocument** out) = 0;
    virtual com::HResult DeleteDocuments() = 0;
};

struct ICvGraphicType : ICvElementType {
    using Base = ICvElementType;
    static constexpr com::Guid kIid = com::Guid::FromName("CVO.ICvGraphicType");
    virtual com::HResult GetGraphicClass(std::int32_t* out) = 0;
    virtual com::HResult GetFather(ICvGraphicType** out) = 0;
    virtual com::HResult GetAncestors(ICvGraphicTypes** out) = 0;
    virtual com::HResult GetChildren(ICvGraphicTypes** out) = 0;
    virtual com::HResult GetDescendants(ICvGraphicTypes** out) = 0;
    virtual com::HResult GetDocumentTypes(ICvDocumentTypes** out) = 0;
    // The merged list: the type's group first, then its class's default group.
    virtual com::HResult GetProperties(ICvProperties** out) = 0;
    virtual com::HResult GetProperty(std::u16string_view name, ICvProperty** out) = 0;
    virtual com::HResult CreateProperty(std::u16string_view name, std::int32_t propertyType,
                                        std::int32_t valueType, std::int32_t effect,
                                        ICvProperty** out) = 0;
    virtual com::HResult AssociateProperty(ICvProperty* property,
                                           std::u16string_view attributeName) = 0;
    virtual com::HResult DissociateProperty(std::u16string_view name) = 0;
    virtual com::HResult AssociatedPropertyAttribute(std::u16string_view name,
                                                     ICvAttribute** out) = 0;
    virtual com::HResult AssociateUserData(ICvUserData* userData,
                                           std::u16string_view attributeName) = 0;
    virtual com::HResult DissociateUserData(std::u16string_view name) = 0;
    virtual com::HResult AssociatedUserDataAttribute(std::u16string_view name,
                                                     ICvAttribute** out) = 0;
    VESK_CVO_EFFECT_MEMBERS
    VESK_CVO_SUBSYMBOL_MEMBERS
    virtual com::HResult GetGraphicTypeEffects(ICvGraphicTypeEffects** out) = 0;
    // Pole settings of the group's assignment of the flag model of that name.
    virtual com::HResult SetPoleEffect(std::u16string_view flagModel, std::int32_t effect,
                                       const com::Variant& value) = 0;
    virtual com::HResult GetPoleEffect(std::u16string_view flagModel, std::int32_t effect,
                                       com::Variant* out) = 0;
    virtual com::HResult IsPoleEffectSet(std::u16string_view flagModel, std::int32_t effect,
                                         std::int16_t* out) = 0;
    virtual com::HResult RemovePoleEffect(std::u16string_view flagModel, std::int32_t effect) = 0;
    // The group's models; a null model object does nothing. Attaching a flag model the group
    // already has does nothing; a pattern model replaces the group's one.
    virtual com::HResult GetFlagModels(ICvFlagModels** out) = 0;
    virtual com::HResult GetPatternModels(ICvPatternModels** out) = 0;
    virtual com::HResult GetPatternModel(std::u16string_view name, ICvPatternModel** out) = 0;
    virtual com::HResult GetFlagModel(std::u16string_view name, ICvFlagModel** out) = 0;
    virtual com::HResult AddFlagModel(ICvFlagModel* flagModel, std::int32_t mode) = 0;
    virtual com::HResult RemoveFlagModel(ICvFlagModel* flagModel) = 0;
    virtual com::HResult AddPatternModel(ICvPatternModel* patternModel) = 0;
    virtual com::HResult RemovePatternModel(ICvPatternModel* patternModel) = 0;
    // The type's own bindings, all of them for an empty name, else those of that attribute.
    virtual com::HResult GetAssociatedProperties(std::u16string_view attributeName,
                                                 ICvProperties** out) = 0;
    virtual com::HResult GetAssociatedUserDatas(std::u16string_view attributeName,
                                                ICvUserDatas** out) = 0;
    // The nearest type, this one or a parent, with a group of its own.
    virtual com::HResult GetGraphicGroup(ICvGraphicType** out) = 0;
    virtual com::HResult GetGraphics(ICvGraphics** out) = 0;
    virtual com::HResult GetGraphic(std::u16string_view name, ICvGraphic** out) = 0;
    virtual com::HResult DeleteGraphics() = 0;
    // The loaded graphics whose user data of each name equals the value at the same place.
    virtual com::HResult GetGraphicsByUserData(ICvUserDatas* userDatas, ICvValues* values,
                                               ICvGraphics** out) = 0;
    virtual com::HResult GetIsGraphicGroup(std::int16_t* out) = 0;
    // -1 makes the type's own group, 0 dissolves it, anything else does nothing.
    virtual com::HResult PutIsGraphicGroup(std::int16_t value) = 0;
};

struct ICvAttribute : com::IUnknown {
    using Base = com::IUnknown;
    static constexpr com::Guid kIid = com::Guid::FromName("CVO.ICvAttribute");
    virtual com::HResult GetName(std::u16string* out) = 0;
    virtual com::HResult PutName(std::u16string_view name) = 0;
    virtual com::HResult GetType(std::int32_t* out) = 0;
    virtual com::HResult GetElementType(ICvElementType** out) = 0;
    virtual com::HResult Delete() = 0;
    // The definition text after the class and the name, as the model file keeps it.
    virtual com::HResult GetDefinition(std::u16string* out) = 0;
    // 1225 when the attribute refuses it; the previous definition then stays.
    virtual com::HResult PutDefinition(std::u16string_view definition) = 0;
};

// The kinds' own members. Setters hand the new setting to the attribute, which refuses it with
// 1225 "Invalid value" and keeps its previous one.
#define VESK_CVO_NAME_MEMBERS                                                                      \
    virtual com::HResult GetName(std::u16string* out) = 0;                                         \
    virtual com::HResult PutName(std::u16string_view name) = 0;
#define VESK_CVO_ATTRIBUTE_KIND(Kind)                                                              \
    using Base = com::IUnknown;                                                                    \
    static constexpr com::Guid kIid = com::Guid::FromName("CVO.ICvAttribute" #Kind);               \
    VESK_CVO_NAME_MEMBERS

struct ICvAttributeConstant : com::IUnknown {
    VESK_CVO_ATTRIBUTE_KIND(Constant)
    virtual com::HResult GetConstantValue(std::u16string* out) = 0;
    virtual com::HResult PutConstantValue(std::u16string_view value) = 0;
};

struct ICvAttributeField : com::IUnknown {
    VESK_CVO_ATTRIBUTE_KIND(Field)
    virtual com::HResult GetFieldNames(ICvNames** out) = 0;
    virtual com::HResult PutFieldNames(ICvNames* names) = 0;
};

struct ICvAttributeFormatted : com::IUnknown {
    VESK_CVO_ATTRIBUTE_KIND(Formatted)
    virtual com::HResult GetFormat(std::u16string* out) = 0;
    virtual com::HResult PutFormat(std::u16string_view format) = 0;
    // The attributes whose values fill the format, found in the type or its parents.
    virtual com::HResult GetAttributes(ICvAttributes** out) = 0;
    virtual com::HResult PutAttributes(ICvAttributes* attributes) = 0;
};

struct ICvAttributeFunction : com::IUnknown {
    VESK_CVO_ATTRIBUTE_KIND(Function)
    // A set object only when the set is registered.
    virtual com::HResult GetUserAttributeSet(ICvUserAttributeSet** out) = 0;
    virtual com::HResult PutUserAttributeSet(ICvUserAttributeSet* set) = 0;
    virtual com::HResult GetProcedureName(std::u16string* out) = 0;
    virtual com::HResult PutProcedureName(std::u16string_view name) = 0;
    virtual com::HResult GetParameterNames(ICvNames** out) = 0;
    virtual com::HResult PutParameterNames(ICvNames* names) = 0;
    virtual com::HResult GetUserAttributeSetName(std::u16string* out) = 0;
    virtual com::HResult PutUserAttributeSetName(std::u16string_view name) = 0;
};

struct ICvAttributeGeometry : com::IUnknown {
    VESK_CVO_ATTRIBUTE_KIND(Geometry)
    virtual com::HResult GetFieldName(std::u16string* out) = 0;
    virtual com::HResult PutFieldName(std::u16string_view name) = 0;
    // 0 X coordinate, 1 Y coordinate, 2 the points.
    virtual com::HResult GetGeometryType(std::int32_t* out) = 0;
    virtual com::HResult PutGeometryType(std::int32_t type) = 0;
};

struct ICvAttributeQuery : com::IUnknown {
    VESK_CVO_ATTRIBUTE_KIND(Query)
    virtual com::HResult GetFieldName(std::u16string* out) = 0;
    virtual com::HResult PutFieldName(std::u16string_view name) = 0;
    // As the element type's: null reads from the session's first source.
    virtual com::HResult GetDataSource(ICvDataSource** out) = 0;
    virtual com::HResult PutDataSource(ICvDataSource* dataSource) = 0;
    virtual com::HResult GetQueryString(std::u16string* out) = 0;
    virtual com::HResult PutQueryString(std::u16string_view query) = 0;
    virtual com::HResult GetParameters(ICvParameters** out) = 0;
    virtual com::HResult PutParameters(ICvParameters* parameters) = 0;
};
#undef VESK_CVO_ATTRIBUTE_KIND
#undef VESK_CVO_NAME_MEMBERS

struct ICvProperty : com::IUnknown {
    using Base = com::IUnknown;
    static constexpr com::Guid kIid = com::Guid::FromName("CVO.ICvProperty");
    virtual com::HResult GetName(std::u16string* out) = 0;
    virtual com::HResult PutName(std::u16string_view name) = 0;
    virtual com::HResult GetType(std::int32_t* out) = 0;
    VESK_CVO_EFFECT_MEMBERS
    virtual com::HResult GetGraphicType(ICvGraphicType** out) = 0;
    virtual com::HResult Delete() = 0;
    virtual com::HResult GetAssociatedAttribute(ICvAttribute** out) = 0;
    // The flag model that shows the property's values; the out value is left as it was when
    // the property has none. Null or an unknown model's name leaves it without one.
    virtual com::HResult GetDisplayFlagModel(ICvFlagModel** out) = 0;
    virtual com::HResult PutRefDisplayFlagModel(ICvFlagModel* flagModel) = 0;
};

// Discrete and bounded properties: their filter entries.
struct ICvFilteredProperty : ICvProperty {
    using Base = ICvProperty;
    static constexpr com::Guid kIid = com::Guid::FromName("CVO.ICvFilteredProperty");
    virtual com::HResult GetFilterCount(std::int32_t* out) = 0;
    virtual com::HResult DeleteFilter(std::int32_t number) = 0;
    // The graphics whose value the entry selects (mode 2089) or not (2088).
    virtual com::HResult GetGraphicsByFilter(ICvDocument* document, std::int32_t number,
                                             std::int32_t mode, ICvGraphics** out) = 0;
};

struct ICvDiscreteProperty : ICvFilteredProperty {
    using Base = ICvFilteredProperty;
    static constexpr com::Guid kIid = com::Guid::FromName("CVO.ICvDiscreteProperty");
    virtual com::HResult GetFilters(ICvDiscreteFilters** out) = 0;
    virtual com::HResult AddFilter(std::int32_t number, std::u16string_view name,
                                   const com::Variant& value, ICvDiscreteFilter** out) = 0;
};

struct ICvBoundedProperty : ICvFilteredProperty {
    using Base = ICvFilteredProperty;
    static constexpr com::Guid kIid = com::Guid::FromName("CVO.ICvBoundedProperty");
    virtual com::HResult GetFilters(ICvBoundedFilters** out) = 0;
    virtual com::HResult AddFilter(std::int32_t number, std::u16string_view name,
                                   const com::Variant& lower, const com::Variant& upper,
                                   ICvBoundedFilter** out) = 0;
};

struct ICvDirectProperty : ICvProperty {
    using Base = ICvProperty;
    static constexpr com::Guid kIid = com::Guid::FromName("CVO.ICvDirectProperty");
    virtual com::HResult GetGraphicEffect(std::int32_t* out) = 0;
};

struct ICvPropertyFilter : com::IUnknown {
    using Base = com::IUnknown;
    static constexpr com::Guid kIid = com::Guid::FromName("CVO.ICvPropertyFilter");
    virtual com::HResult GetNumber(std::int32_t* out) = 0;
    virtual com::HResult GetName(std::u16string* out) = 0;
    virtual com::HResult PutName(std::u16string_view name) = 0;
    virtual com::HResult GetType(std::int32_t* out) = 0;
    VESK_CVO_EFFECT_MEMBERS
    VESK_CVO_SUBSYMBOL_MEMBERS
    virtual com::HResult GetFilterEffects(ICvFilterEffects** out) = 0;
    // The entry's pattern models, in order; a model is appended or taken out by its name.
    virtual com::HResult GetPatternModels(ICvPatternModels** out) = 0;
    virtual com::HResult RemovePatternModels() = 0;
    virtual com::HResult RemovePatternModel(ICvPatternModel* patternModel) = 0;
    virtual com::HResult AddPatternModel(ICvPatternModel* patternModel) = 0;
    // The property whose entry the filter is; null for a filter of no property.
    virtual com::HResult GetProperty(ICvProperty** out) = 0;
};

VESK_CVO_DERIVED_INTERFACE(ICvDiscreteFilter, ICvPropertyFilter)

VESK_CVO_DERIVED_INTERFACE(ICvBoundedFilter, ICvPropertyFilter)

struct ICvBehavior : com::IUnknown {
    using Base = com::IUnknown;
    static constexpr com::Guid kIid = com::Guid::FromName("CVO.ICvBehavior");
    // The binding's command as a command object that borrows it (a new reference); null, with
    // success, when the binding has no command yet.
    virtual com::HResult GetCommand(ICvCommand** out) = 0;
    // Binds the command named by the object's Name and Parameter; null clears the command.
    virtual com::HResult PutCommand(ICvCommand* command) = 0;
    virtual com::HResult GetEventName(std::u16string* out) = 0;
    virtual com::HResult PutEventName(std::u16string_view name) = 0;
    virtual com::HResult GetMetaType(std::int32_t* out) = 0;
    virtual com::HResult PutMetaType(std::int32_t metaType) = 0;
    virtual com::HResult GetTypeName(std::u16string* out) = 0;
    virtual com::HResult PutTypeName(std::u16string_view name) = 0;
    virtual com::HResult Set(std::u16string_view eventName, std::int32_t metaType,
                             std::u16string_view typeName) = 0;
    virtual com::HResult Delete() = 0;
};

struct ICvAssociation : com::IUnknown {
    using Base = com::IUnknown;
    static constexpr com::Guid kIid = com::Guid::FromName("CVO.ICvAssociation");
    virtual com::HResult Delete() = 0;
    virtual com::HResult GetGraphicType(ICvGraphicType** out) = 0;
    virtual com::HResult PutGraphicType(ICvGraphicType* type) = 0;
    virtual com::HResult GetDocumentType(ICvDocumentType** out) = 0;
    virtual com::HResult PutDocumentType(ICvDocumentType* type) = 0;
};

// A user attribute or procedure set: a name and the host object behind it.
struct ICvUserSet : com::IUnknown {
    using Base = com::IUnknown;
    static constexpr com::Guid kIid = com::Guid::FromName("CVO.ICvUserSet");
    virtual com::HResult GetName(std::u16string* out) = 0;
    virtual com::HResult PutName(std::u16string_view name) = 0;
    virtual com::HResult GetObject(com::IUnknown** out) = 0;
    // Replaces the entry's object (null: none).
    virtual com::HResult PutObject(com::IUnknown* object) = 0;
};
VESK_CVO_DERIVED_INTERFACE(ICvUserAttributeSet, ICvUserSet)
VESK_CVO_DERIVED_INTERFACE(ICvUserProcedureSet, ICvUserSet)

// A read-only copy of one effect: its code, value and sub-symbol name.
struct ICvEffectRecord : com::IUnknown {
    using Base = com::IUnknown;
    static constexpr com::Guid kIid = com::Guid::FromName("CVO.ICvEffectRecord");
    virtual com::HResult GetEffectType(std::int32_t* out) = 0;
    virtual com::HResult GetEffectValue(com::Variant* out) = 0;
    virtual com::HResult GetSubSymbolName(std::u16string* out) = 0;
};
VESK_CVO_DERIVED_INTERFACE(ICvGraphicTypeEffect, ICvEffectRecord)
VESK_CVO_DERIVED_INTERFACE(ICvFilterEffect, ICvEffectRecord)

#define VESK_CVO_TYPE_CLASS(Name)                                                                  \
    inline constexpr com::Guid k##Name##Class = com::Guid::FromName("CVO." #Name);
VESK_CVO_TYPE_CLASS(CvElementType)
VESK_CVO_TYPE_CLASS(CvDocumentType)
VESK_CVO_TYPE_CLASS(CvGraphicType)
VESK_CVO_TYPE_CLASS(CvAttribute)
VESK_CVO_TYPE_CLASS(CvProperty)
VESK_CVO_TYPE_CLASS(CvTextualProperty)
VESK_CVO_TYPE_CLASS(CvDirectProperty)
VESK_CVO_TYPE_CLASS(CvDiscreteProperty)
VESK_CVO_TYPE_CLASS(CvBoundedProperty)
VESK_CVO_TYPE_CLASS(CvDiscreteFilter)
VESK_CVO_TYPE_CLASS(CvBoundedFilter)
VESK_CVO_TYPE_CLASS(CvBehavior)
VESK_CVO_TYPE_CLASS(CvAssociation)
VESK_CVO_TYPE_CLASS(CvUserAttributeSet)
VESK_CVO_TYPE_CLASS(CvUserProcedureSet)
VESK_CVO_TYPE_CLASS(CvGraphicTypeEffect)
VESK_CVO_TYPE_CLASS(CvFilterEffect)
#undef VESK_CVO_TYPE_CLASS

#undef VESK_CVO_DERIVED_INTERFACE
#undef VESK_CVO_EFFECT_MEMBERS
#undef VESK_CVO_SUBSYMBOL_MEMBERS

} // namespace vesk::cvo
