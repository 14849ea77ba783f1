/*
 * Builds the texts model nodes show, takes names back out of them, and maps the object model's
 * type numbers to icons; making and splitting a label must stay in step, because the menus find
 * objects by the split parts.
 */
#include "labels.h"

#include "vocabulary.h"

namespace vesk::designer::tree {

// "Speed" with attribute "Value" gives "Speed - (Value)".
std::u16string MakeAssociationLabel(std::u16string_view name, std::u16string_view attribute) {
    std::u16string label(name);
    label += kAssociationSeparator;
    label += attribute;
    label += u')';
    return label;
}

// Without a separator, find gives npos and substr keeps the whole text. The result points into the
// caller's label and must not outlive it.
std::u16string_view NameOfLabel(std::u16string_view label) {
    return label.substr(0, label.find(kAssociationSeparator));
}

std::u16string BehaviorLabel(std::u16string_view event, std::u16string_view typeName) {
    std::u16string label(event);
    if (!typeName.empty()) {
        label += u'-';
        label += typeName;
    }
    return label;
}

// "Click-Road-Main" gives "Click" and "Road-Main": dashes in the type name survive, but an event
// name must not hold one.
BehaviorKey SplitBehaviorLabel(std::u16string_view label) {
    const auto dash = label.find(u'-');
    if (dash == std::u16string_view::npos) return {std::u16string(label), {}};
    return {std::u16string(label.substr(0, dash)), std::u16string(label.substr(dash + 1))};
}

// A class not listed gets no icon, whether it is a group or not.
int GraphicTypeIcon(std::int32_t graphicClass, bool group) {
    switch (graphicClass) {
    case 2006:
        return group ? icon::kNodeGroupType : icon::kNodeType;
    case 1998:
        return group ? icon::kNodeOnLinkGroupType : icon::kNodeOnLinkType;
    case 2004:
        return group ? icon::kLinkGroupType : icon::kLinkType;
    case 1999:
        return group ? icon::kSubLinkGroupType : icon::kSubLinkType;
    case 2008:
        return group ? icon::kDrawingGroupType : icon::kDrawingType;
    default:
        return icon::kNone;
    }
}

int AttributeIcon(std::int32_t attributeType) {
    switch (attributeType) {
    case 0:
        return icon::kConstantAttribute;
    case 1:
        return icon::kFieldAttribute;
    case 2:
        return icon::kFormattedAttribute;
    case 3:
        return icon::kFunctionAttribute;
    case 4:
        return icon::kGeometryAttribute;
    case 5:
        return icon::kQueryAttribute;
    default:
        // Unlike the graphic type and property icons, an unknown type falls back to a general
        // icon.
        return icon::kAttribute;
    }
}

int PropertyIcon(std::int32_t propertyType) {
    switch (propertyType) {
    case 2063:
        return icon::kTextualProperty;
    case 2060:
        return icon::kDiscreteProperty;
    case 2061:
        return icon::kBoundedProperty;
    case 2064:
        return icon::kDirectProperty;
    default:
        return icon::kNone;
    }
}

// Every type but 1021 gets the text icon.
int PatternModelIcon(std::int32_t patternType) {
    return patternType == 1021 ? icon::kSymbolPatternModel : icon::kTextPatternModel;
}

} // namespace vesk::designer::tree
