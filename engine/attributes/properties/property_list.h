// The attribute lists of FCreateProperty and FSetPropertyAttribute: how they decode, and the
// property settings both apply the same way.
#pragma once

#include "store/attr_list.h"
#include "store/record.h"

namespace vesk {

// Decoding rules for a property of the kind and value type: the property's own codes, and after
// an effect code the attribute code with its value.
AttrDecodeRules PropertyListRules(int kind, int valueType);

// Whether the code is a label text attribute (colour, font, size, ...) of a property.
bool IsPropertyTextCode(int code);

// Stores a label text attribute: the first entry of the code takes the value, or a new one is
// made.
void StorePropertyTextAttribute(Record* property, const AttrEntry& entry);

// Label settings, number, name, notes and legend listing back to their defaults.
void ResetPropertySettings(Record* property);

inline constexpr int kSettingUnknown = 0;
inline constexpr int kSettingApplied = 1;

// Applies one of the settings both exports share (text attributes, label mode, length,
// decimals, placement, port, position on link, number, name, notes, legend listing).
// On an existing property the labels follow; a new one has none yet.
int ApplyPropertySetting(Record* property, const AttrEntry& entry, bool existing);

} // namespace vesk
