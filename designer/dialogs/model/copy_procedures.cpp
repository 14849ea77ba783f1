/*
 * Fills a newly created property, filter, graphic type or document type from an existing one.
 * Effects are copied from fixed lists, in list order and only where the source has them set; the
 * target kind decides which lists apply. Graphic types and document types share the copying of
 * attributes and query settings, and a graphic group goes on to its effects, properties, user data
 * and models. Attributes come first, because later steps bind to them by name. Nothing here undoes
 * a partial copy: a failed call leaves the function, and the caller must remove the target.
 */
#include "designer/dialogs/model/copy_procedures.h"

#include "designer/dialogs/frame/model_calls.h"
#include "platform/com/registry.h"

#include <algorithm>
#include <array>
#include <span>

namespace vesk::designer::dialogs {

namespace {

// Property types, compared with TypeOf, followed by the effect numbers under which a property
// keeps its value type and a filter its values.
constexpr std::int32_t kDiscreteProperty = 2060;
constexpr std::int32_t kBoundedProperty = 2061;
constexpr std::int32_t kProcedureDirectProperty = 2064;
constexpr std::int32_t kValueType = 1048;
constexpr std::int32_t kDiscreteValue = 1060;
constexpr std::int32_t kLowerValue = 1061;
constexpr std::int32_t kUpperValue = 1062;
constexpr std::int32_t kProcedureStandardAttachment = 2056;

// Searched from start to end by IsLinkEffect, so the order has no meaning here, unlike in the copy
// lists below.
constexpr std::int32_t kLinkEffects[] = {1000, 1001, 1002, 1006, 1007, 1008, 1009, 1010,
                                         1011, 1012, 1015, 1019, 1021, 1022, 1023, 1025,
                                         1127, 1173, 1174, 1175, 1185, 1233};

// A property's own effects, in copy order; the label positions only for targets that can
// place a label freely.
constexpr std::int32_t kPropertyEffectsBefore[] = {1053, 1127, 1047};
constexpr std::int32_t kPropertyLabelPositions[] = {-1227, 1054, 1227};
constexpr std::int32_t kPropertyEffectsAfter[] = {1106, 1185, 1233, 1046, 1052, 1015,
                                                  1012, 1232, 1009, 1011, 1126, 1010};

// A filter's effects in copy order, by group: fill, frame, legend and line, symbol, text.
constexpr std::int32_t kFilterFill[] = {1006, 1007, 1008};
// The discrete and bounded lists hold the same seven effects and differ in order: 1192 comes third
// here and first for bounded filters.
constexpr std::int32_t kDiscreteFrame[] = {1187, 1189, 1192, 1188, 1190, 1191, 1186};
constexpr std::int32_t kBoundedFrame[] = {1192, 1187, 1189, 1188, 1190, 1191, 1186};
constexpr std::int32_t kDiscreteLines[] = {1185, 1233, 1000, 1001, 1002};
// Ends with the lower value while the upper one is in the text list, so the lower is written
// before the upper.
constexpr std::int32_t kBoundedLines[] = {1185, 1233, 1000, 1001, 1002, kLowerValue};
constexpr std::int32_t kFilterSymbol[] = {1018, 1020, 1021, 1019, 1193, 1194};
// Includes the filter's value, which AddFilter has already received; if it is set on the source,
// it is written once more as an effect.
constexpr std::int32_t kDiscreteText[] = {1165, 1015, 1012, 1009, 1011, 1010, kDiscreteValue, 1023};
constexpr std::int32_t kBoundedText[] = {1165, 1015, 1012, 1009, 1011, 1010, kUpperValue, 1023};

// A graphic type's effects, in the order of their constants' names.
constexpr std::int32_t kGraphicTypeEffects[] = {
    1022, 1006, 1007, 1187, 1189, 1192, 1188, 1190, 1191, 1186, 1008, 1024,
    1127, 1185, 1233, 1000, 1001, 1002, 1174, 1025, 1175, 1018, 1020, 1173,
    1126, 1021, 1019, 1015, 1012, 1009, 1011, 1010, 1023, 1193, 1194};

using Effects = std::span<const std::int32_t>;

// Copies each effect set on the source, in the list's order.
template <typename Target, typename Source>
void CopySetEffects(Target* target, Source* source, Effects effects) {
    // An effect that is not set on the source is left alone on the target rather than written as
    // an empty value. With 1053, 1127 and 1047 listed and just 1127 set, there is a single
    // SetEffect call.
    for (const std::int32_t effect : effects) {
        std::int16_t set = 0;
        Check(source->IsEffectSet(effect, &set));
        if (set == 0) continue;
        com::Variant value;
        Check(source->GetEffect(effect, &value));
        Check(target->SetEffect(effect, value));
    }
}

// Copies in a fixed order, leaving out groups by kind. A Link target gets fill, lines, text and
// pattern models; a Node or Drawing target gets fill, frame, lines, symbol, text and sub-symbol
// effects; Any gets the whole set.
void CopyFilterEffects(cvo::ICvPropertyFilter* target, cvo::ICvPropertyFilter* source,
                       TargetKind kind, bool bounded) {
    if (target == nullptr || source == nullptr) throw Failure{com::E_POINTER, u"Filter not found"};
    const bool link = kind == TargetKind::Link;
    CopySetEffects(target, source, kFilterFill);
    if (!link)
        CopySetEffects(target, source, bounded ? Effects(kBoundedFrame) : Effects(kDiscreteFrame));
    CopySetEffects(target, source, bounded ? Effects(kBoundedLines) : Effects(kDiscreteLines));
    if (!link) CopySetEffects(target, source, kFilterSymbol);
    CopySetEffects(target, source, bounded ? Effects(kBoundedText) : Effects(kDiscreteText));
    // Node and Drawing targets take no pattern models. The models are attached as they are, not
    // duplicated.
    if (kind == TargetKind::Any || link) {
        com::Ptr<cvo::ICvPatternModels> models;
        Check(source->GetPatternModels(models.Put()));
        for (const auto& model : Items(models.Get()))
            Check(target->AddPatternModel(model.Get()));
    }
    // Effects of sub-symbols are not in the lists above, so they are read from the filter's own
    // entries, each with its sub-symbol's name.
    if (!link) {
        com::Ptr<cvo::ICvFilterEffects> entries;
        Check(source->GetFilterEffects(entries.Put()));
        for (const auto& entry : Items(entries.Get())) {
            std::u16string sub;
            Check(entry->GetSubSymbolName(&sub));
            // Entries without a sub-symbol are the filter's own effects, copied above.
            if (sub.empty()) continue;
            std::int32_t effect = 0;
            com::Variant value;
            Check(entry->GetEffectType(&effect));
            Check(entry->GetEffectValue(&value));
            Check(target->SetSubSymbolEffect(sub, effect, value));
        }
    }
}

// Converts to a 32-bit integer first, so the cast loses nothing. A value that cannot be converted
// fails in Check.
std::int32_t ToInt32(const com::Variant& value) {
    com::Variant converted;
    Check(com::ChangeType(value, com::VarType::I4, converted));
    return static_cast<std::int32_t>(converted.IntegerValue());
}

// Gives the interface for one type of attribute and throws instead of returning null, so callers
// can use the result directly.
template <typename Kind> com::Ptr<Kind> AsKind(const com::Ptr<cvo::ICvAttribute>& attribute) {
    auto kind = attribute.As<Kind>();
    if (!kind) throw Failure{com::E_NOINTERFACE, u"Attribute not found"};
    return kind;
}

// A new attribute starts without settings, and the object model takes no empty setting back:
// only what the source has is written.
bool Has(const std::u16string& text) {
    return !text.empty();
}
// A missing collection and an empty one both count as nothing to copy.
template <typename Coll> bool Has(const com::Ptr<Coll>& collection) {
    if (!collection) return false;
    std::int32_t count = 0;
    Check(collection->Count(&count));
    return count > 0;
}

// Branches on the target's type, which CopyAttributes took from the source, so both sides offer
// the same interface. Type 2 falls to the default and is finished in the second pass of
// CopyAttributes.
void CopyAttributeSettings(const com::Ptr<cvo::ICvAttribute>& target,
                           const com::Ptr<cvo::ICvAttribute>& source, bool geometrySettings) {
    switch (TypeOf(target.Get())) {
    case 0: {
        std::u16string value;
        Check(AsKind<cvo::ICvAttributeConstant>(source)->GetConstantValue(&value));
        if (Has(value)) Check(AsKind<cvo::ICvAttributeConstant>(target)->PutConstantValue(value));
        break;
    }
    case 1: {
        com::Ptr<cvo::ICvNames> names;
        Check(AsKind<cvo::ICvAttributeField>(source)->GetFieldNames(names.Put()));
        if (Has(names)) Check(AsKind<cvo::ICvAttributeField>(target)->PutFieldNames(names.Get()));
        break;
    }
    // The parameters, procedure, attribute set and set name are tested one by one, so a function
    // that is only partly filled in copies what it has.
    case 3: {
        const auto from = AsKind<cvo::ICvAttributeFunction>(source);
        const auto to = AsKind<cvo::ICvAttributeFunction>(target);
        com::Ptr<cvo::ICvNames> names;
        Check(from->GetParameterNames(names.Put()));
        if (Has(names)) Check(to->PutParameterNames(names.Get()));
        std::u16string text;
        Check(from->GetProcedureName(&text));
        if (Has(text)) Check(to->PutProcedureName(text));
        com::Ptr<cvo::ICvUserAttributeSet> set;
        Check(from->GetUserAttributeSet(set.Put()));
        if (set) Check(to->PutUserAttributeSet(set.Get()));
        Check(from->GetUserAttributeSetName(&text));
        if (Has(text)) Check(to->PutUserAttributeSetName(text));
        break;
    }
    case 4: {
        // Off for document types: their geometry attributes are created by name and type but keep
        // no field or geometry type.
        if (!geometrySettings) break;
        const auto from = AsKind<cvo::ICvAttributeGeometry>(source);
        const auto to = AsKind<cvo::ICvAttributeGeometry>(target);
        std::u16string field;
        Check(from->GetFieldName(&field));
        // Without a field name the geometry type is not copied either.
        if (!Has(field)) break;
        Check(to->PutFieldName(field));
        std::int32_t type = 0;
        Check(from->GetGeometryType(&type));
        Check(to->PutGeometryType(type));
        break;
    }
    // The parts are independent: a query string is copied even when there is no data source.
    case 5: {
        const auto from = AsKind<cvo::ICvAttributeQuery>(source);
        const auto to = AsKind<cvo::ICvAttributeQuery>(target);
        com::Ptr<cvo::ICvDataSource> dataSource;
        Check(from->GetDataSource(dataSource.Put()));
        if (dataSource) Check(to->PutDataSource(dataSource.Get()));
        std::u16string text;
        Check(from->GetFieldName(&text));
        if (Has(text)) Check(to->PutFieldName(text));
        com::Ptr<cvo::ICvParameters> parameters;
        Check(from->GetParameters(parameters.Put()));
        if (Has(parameters)) Check(to->PutParameters(parameters.Get()));
        Check(from->GetQueryString(&text));
        if (Has(text)) Check(to->PutQueryString(text));
        break;
    }
    default:
        // Formatted attributes are filled once every attribute exists; the others have no
        // settings of their own.
        break;
    }
}

} // namespace

// The kind decides which effects and models a copy may carry: class 2004 gives Link, 2006 Node,
// 2008 Drawing and an unlisted class Any. CopyPropertyDialog tests the two Link classes itself, so
// a change to them must be made there too.
TargetKind TargetKindOfClass(std::int32_t graphicClass) {
    switch (graphicClass) {
    case 2004:
    case 1999:
        return TargetKind::Link;
    case 2006:
    case 1998:
        return TargetKind::Node;
    case 2008:
        return TargetKind::Drawing;
    default:
        return TargetKind::Any;
    }
}

bool IsLinkEffect(std::int32_t effect) {
    return std::ranges::find(kLinkEffects, effect) != std::end(kLinkEffects);
}

// The value type is kept as an effect, so it arrives as a variant and is converted. Wrapping the
// pointer lets Need test it before the call.
std::int32_t ValueTypeOf(cvo::ICvProperty* property) {
    com::Variant value;
    Check(Need(com::Ptr<cvo::ICvProperty>(property))->GetEffect(kValueType, &value));
    return ToInt32(value);
}

// Writes the property's own effects first, then the flag model, then its filters. The target must
// be of the source's type, because the source's type picks the filter interface used on both.
void CopyPropertyContents(cvo::ICvProperty* target, cvo::ICvProperty* source, TargetKind kind) {
    if (target == nullptr || source == nullptr)
        throw Failure{com::E_POINTER, u"Property not found"};
    CopySetEffects(target, source, kPropertyEffectsBefore);
    // The label positions go between the two other lists, and Node and Drawing targets do without
    // them.
    if (kind == TargetKind::Any || kind == TargetKind::Link)
        CopySetEffects(target, source, kPropertyLabelPositions);
    CopySetEffects(target, source, kPropertyEffectsAfter);
    if (kind != TargetKind::Drawing) {
        com::Ptr<cvo::ICvFlagModel> flag;
        // The target refers to the same flag model as the source; if the source has none, a null
        // pointer is passed on.
        Check(source->GetDisplayFlagModel(flag.Put()));
        Check(target->PutRefDisplayFlagModel(flag.Get()));
    }
    // Filters exist for discrete and bounded properties; for other types the copy is complete at
    // this point.
    const std::int32_t type = TypeOf(source);
    if (type == kDiscreteProperty) {
        const auto from = com::Ptr<cvo::ICvProperty>(source).As<cvo::ICvDiscreteProperty>();
        const auto to = com::Ptr<cvo::ICvProperty>(target).As<cvo::ICvDiscreteProperty>();
        com::Ptr<cvo::ICvDiscreteFilters> filters;
        Check(Need(from)->GetFilters(filters.Put()));
        for (const auto& filter : Items(filters.Get())) {
            // Filters keep their numbers: a source with filters 1 and 4 gives a copy with 1 and 4,
            // not 1 and 2.
            std::int32_t number = 0;
            Check(filter->GetNumber(&number));
            // The value is needed to create the filter, so it is read before the remaining effects
            // are copied.
            com::Variant value;
            Check(filter->GetEffect(kDiscreteValue, &value));
            com::Ptr<cvo::ICvDiscreteFilter> made;
            Check(Need(to)->AddFilter(number, NameOf(filter.Get()), value, made.Put()));
            CopyDiscreteFilterEffects(made.Get(), filter.Get(), kind);
        }
    } else if (type == kBoundedProperty) {
        const auto from = com::Ptr<cvo::ICvProperty>(source).As<cvo::ICvBoundedProperty>();
        const auto to = com::Ptr<cvo::ICvProperty>(target).As<cvo::ICvBoundedProperty>();
        com::Ptr<cvo::ICvBoundedFilters> filters;
        Check(Need(from)->GetFilters(filters.Put()));
        for (const auto& filter : Items(filters.Get())) {
            std::int32_t number = 0;
            Check(filter->GetNumber(&number));
            // Both limits are read up front because AddFilter takes them together.
            com::Variant lower;
            com::Variant upper;
            Check(filter->GetEffect(kLowerValue, &lower));
            Check(filter->GetEffect(kUpperValue, &upper));
            com::Ptr<cvo::ICvBoundedFilter> made;
            Check(Need(to)->AddFilter(number, NameOf(filter.Get()), lower, upper, made.Put()));
            CopyBoundedFilterEffects(made.Get(), filter.Get(), kind);
        }
    }
}

// This and its bounded counterpart differ in the flag alone, which picks the frame, line and text
// lists.
void CopyDiscreteFilterEffects(cvo::ICvDiscreteFilter* target, cvo::ICvDiscreteFilter* source,
                               TargetKind kind) {
    CopyFilterEffects(target, source, kind, false);
}

void CopyBoundedFilterEffects(cvo::ICvBoundedFilter* target, cvo::ICvBoundedFilter* source,
                              TargetKind kind) {
    CopyFilterEffects(target, source, kind, true);
}

// Works in two passes: the first creates the attributes and their simple settings, the second
// completes the formatted ones, which refer to others. If F formats A and B but comes before them,
// both exist by the time F is filled. The target must not already have attributes of these names,
// since each is created anew.
void CopyAttributes(cvo::ICvElementType* target, cvo::ICvElementType* source,
                    bool geometrySettings) {
    com::Ptr<cvo::ICvAttributes> attributes;
    Check(source->GetAttributes(attributes.Put()));
    const auto all = Items(attributes.Get());
    for (const auto& attribute : all) {
        com::Ptr<cvo::ICvAttribute> made;
        Check(
            target->CreateAttribute(NameOf(attribute.Get()), TypeOf(attribute.Get()), made.Put()));
        CopyAttributeSettings(made, attribute, geometrySettings);
    }
    // A formatted attribute may name attributes that come after it.
    for (const auto& attribute : all) {
        // Type 2 is the formatted attribute, which CopyAttributeSettings leaves without settings.
        if (TypeOf(attribute.Get()) != 2) continue;
        const auto from = AsKind<cvo::ICvAttributeFormatted>(attribute);
        com::Ptr<cvo::ICvAttribute> made;
        // The first pass does not keep what it created, so the copy is found again by name.
        Check(target->GetAttribute(NameOf(attribute.Get()), made.Put()));
        const auto to = AsKind<cvo::ICvAttributeFormatted>(com::Ptr<cvo::ICvAttribute>(Need(made)));
        // A formatted attribute not yet given a format keeps the new one's empty state, which
        // the object model does not take back as a setting.
        std::u16string format;
        Check(from->GetFormat(&format));
        if (!format.empty()) Check(to->PutFormat(format));
        // The copy formats its own attributes of the same names.
        com::Ptr<cvo::ICvAttributes> formatted;
        Check(from->GetAttributes(formatted.Put()));
        const auto parts = Items(formatted.Get());
        // With no parts there is nothing to assign, and the format set above stands alone.
        if (parts.empty()) continue;
        auto own = com::Create<cvo::ICvAttributes>(u"CVO.CvAttributes");
        for (const auto& part : parts) {
            com::Ptr<cvo::ICvAttribute> same;
            Check(target->GetAttribute(NameOf(part.Get()), same.Put()));
            // Uses the target's attribute of the same name. Where the target has none, the
            // source's part is taken so that the list keeps its length and order.
            Check(Need(own)->Add(same ? same.Get() : part.Get()));
        }
        Check(to->PutAttributes(own.Get()));
    }
}

// Carries over field names, data source and query string, and the parameters on request. Graphic
// types ask for the parameters, document types do not.
void CopyQuerySettings(cvo::ICvElementType* target, cvo::ICvElementType* source,
                       bool withParameters) {
    com::Ptr<cvo::ICvNames> names;
    Check(source->GetFieldNames(names.Put()));
    Check(target->PutFieldNames(names.Get()));
    com::Ptr<cvo::ICvDataSource> dataSource;
    Check(source->GetDataSource(dataSource.Put()));
    Check(target->PutDataSource(dataSource.Get()));
    std::u16string query;
    Check(source->GetQueryString(&query));
    Check(target->PutQueryString(query));
    if (!withParameters) return;
    com::Ptr<cvo::ICvParameters> parameters;
    Check(source->GetParameters(parameters.Put()));
    Check(target->PutParameters(parameters.Get()));
}

// Copies the type's own effects; those of its properties and filters go through their own lists.
void CopyGraphicTypeEffects(cvo::ICvGraphicType* target, cvo::ICvGraphicType* source) {
    CopySetEffects(target, source, kGraphicTypeEffects);
}

// The order matters: attributes must exist before properties and user data are bound to them by
// name. The target must be newly created with its group flag already set.
void CopyGraphicTypeContents(cvo::ICvGraphicType* target, cvo::ICvGraphicType* source) {
    CopyAttributes(target, source, true);
    CopyQuerySettings(target, source, true);
    std::int16_t group = 0;
    Check(target->GetIsGraphicGroup(&group));
    // A type that is not a graphic group is finished with its attributes and query.
    if (group == 0) return;
    CopyGraphicTypeEffects(target, source);

    com::Ptr<cvo::ICvProperties> properties;
    Check(source->GetProperties(properties.Put()));
    for (const auto& property : Items(properties.Get())) {
        const std::u16string name = NameOf(property.Get());
        const std::int32_t type = TypeOf(property.Get());
        const std::int32_t valueType = ValueTypeOf(property.Get());
        com::Ptr<cvo::ICvProperty> made;
        // A direct property is created with the graphic effect read from its source. The others
        // are created with 1021 and then take their effects and filters from CopyPropertyContents.
        if (type == kProcedureDirectProperty) {
            std::int32_t effect = 0;
            Check(Need(property.As<cvo::ICvDirectProperty>())->GetGraphicEffect(&effect));
            Check(target->CreateProperty(name, type, valueType, effect, made.Put()));
        } else {
            Check(target->CreateProperty(name, type, valueType, 1021, made.Put()));
            // Source and copy are of the same graphic class, so Any is passed and nothing is left
            // out for the target's kind.
            CopyPropertyContents(Need(made), property.Get(), TargetKind::Any);
        }
        // Bound by name, so the copy's property points to the copy's own attribute and not to the
        // source's.
        com::Ptr<cvo::ICvAttribute> bound;
        Check(property->GetAssociatedAttribute(bound.Put()));
        if (bound) Check(target->AssociateProperty(Need(made), NameOf(bound.Get())));
    }

    // User data are asked for per attribute, as each is associated under an attribute's name. The
    // same data object is associated with the copy.
    com::Ptr<cvo::ICvAttributes> attributes;
    Check(source->GetAttributes(attributes.Put()));
    for (const auto& attribute : Items(attributes.Get())) {
        const std::u16string name = NameOf(attribute.Get());
        com::Ptr<cvo::ICvUserDatas> datas;
        Check(source->GetAssociatedUserDatas(name, datas.Put()));
        for (const auto& data : Items(datas.Get()))
            Check(target->AssociateUserData(data.Get(), name));
    }

    // Flag and pattern models are shared with the source: the copy is attached to the same models,
    // and each flag model gets the same attachment constant.
    com::Ptr<cvo::ICvFlagModels> flags;
    Check(source->GetFlagModels(flags.Put()));
    for (const auto& flag : Items(flags.Get()))
        Check(target->AddFlagModel(flag.Get(), kProcedureStandardAttachment));
    com::Ptr<cvo::ICvPatternModels> patterns;
    Check(source->GetPatternModels(patterns.Put()));
    for (const auto& pattern : Items(patterns.Get()))
        Check(target->AddPatternModel(pattern.Get()));
}

// The graphic types themselves are not copied: the new document type is associated with the same
// ones as its source. Geometry settings and query parameters are left out, which the two false
// arguments say.
void CopyDocumentTypeContents(cvo::ICvWorkspaceBuilder* builder, cvo::ICvDocumentType* target,
                              cvo::ICvDocumentType* source) {
    CopyAttributes(target, source, false);
    com::Ptr<cvo::ICvGraphicTypes> types;
    Check(source->GetGraphicTypes(types.Put()));
    for (const auto& type : Items(types.Get())) {
        com::Ptr<cvo::ICvAssociation> association;
        Check(builder->CreateAssociation(target, type.Get(), association.Put()));
    }
    CopyQuerySettings(target, source, false);
}

} // namespace vesk::designer::dialogs
