// Properties (VARAPP): typed values that the objects of a group carry, the filter that turns a
// value into a look, and the label text that shows it.
#pragma once

#include <cstdint>
#include <string>

#include "store/record.h"

namespace vesk {

// Value types of a property (TYPEVAR).
inline constexpr int kPropertyInt = 1;
inline constexpr int kPropertyDouble = 2;
inline constexpr int kPropertyString = 3;

// Label display mode that hides the labels (TEXTE).
inline constexpr int kLabelsDisabled = 0;

// One value as a caller passes it; only the field of the property's value type counts.
struct PropertyValue {
    std::int32_t i = 0;
    double d = 0;
    const char16_t* s = nullptr;
};

// The property's filter record: discrete (VARCODEE), bounded (VARBORNEE) or direct (VARDIR);
// null for a textual property.
Record* GetPropertyFilter(Record* property);

// The object's value (VALVAR) of the property, the first one met; null when none.
Record* FindPropertyValueRecord(Record* common, Record* property);

// The label text of a value: decimal digits for an integer; "%f" for a double, cut (not rounded)
// the property's decimal precision after the point; a string as it is. A positive string length
// then cuts a longer text and pads a shorter one on the left with spaces.
std::u16string FormatPropertyLabelText(Record* property, const PropertyValue& value);

// Sets one object's value: the filter entry it selects replaces the one the old value selected
// (nothing is re-applied when the entry stays the same), the label text follows, and a first
// value gets its labels.
void ApplyPropertyValue(Record* property, Record* common, const PropertyValue& value);

// Every value's label text formatted again from the stored value (after a change of string
// length or decimal precision).
void RefreshPropertyLabelTexts(Record* property);

// Every label not moved by hand is placed again at the property's port and placement; one on
// screen is replaced by a copy so that it is erased where it was.
void ReplacePropertyLabels(Record* property);

// Changes the label display mode and moves the labels' statuses with it.
void SetLabelDisplayMode(Record* property, int mode);

// The label's own visibility entry, or -1.
int GetLabelVisibilityEffect(Record* label);

// Whether the value type and kind may change: no value on any object, no filter entry, no
// direct effect.
bool CanChangePropertyKind(Record* property);

// The effects of the property's enabled entries whose legend is active, in the order of the
// entries (the direct filter's effect for a direct property).
void ActivatePropertyEffects(Record* property);

// The object's value of the property goes, with its label text and labels and with the effects
// of the filter entry it selected.
void RemovePropertyValue(Record* property, Record* common);

} // namespace vesk
