// The texts and icons of model nodes, from what the object model says of each object.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vesk::designer::tree {

// The label of an associated property or user data: the name, " - (", the attribute's
// name and ")".
inline constexpr std::u16string_view kAssociationSeparator = u" - (";
std::u16string MakeAssociationLabel(std::u16string_view name, std::u16string_view attribute);
// The name inside a label: the text before its first " - (", or the whole text.
std::u16string_view NameOfLabel(std::u16string_view label);

// A behaviour as the tree shows it: the event, or the event, "-" and the type name.
std::u16string BehaviorLabel(std::u16string_view event, std::u16string_view typeName);
// A behaviour node's text split at its first "-": event name and type name.
struct BehaviorKey {
    std::u16string event;
    std::u16string typeName;
};
BehaviorKey SplitBehaviorLabel(std::u16string_view label);

int GraphicTypeIcon(std::int32_t graphicClass, bool group);
int AttributeIcon(std::int32_t attributeType);
int PropertyIcon(std::int32_t propertyType);
int PatternModelIcon(std::int32_t patternType);

} // namespace vesk::designer::tree
