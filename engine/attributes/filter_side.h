// Services of the filter side that properties call: making filter entries and their effects,
// applying an entry to an object and activating one effect again.
#pragma once

#include "attributes/properties.h"
#include "store/attr_list.h"
#include "store/record.h"

namespace vesk {

// A new value entry of the property's discrete filter at the number (last when out of range),
// enabled and listed in legends, with the name and the value of the value type.
Record* AddDiscreteValue(Record* property, int valueType, int number, const char16_t* name,
                         const PropertyValue& value);
// The same for a range entry of the bounded filter.
Record* AddBoundedRange(Record* property, int valueType, int number, const char16_t* name,
                        const PropertyValue& lower, const PropertyValue& upper);

// A new effect of the entry (or direct filter), member of the legend, with the code and names;
// value null for a direct filter's effect (the objects' values give it).
Record* AddFilterValueEffect(Record* entry, Record* legend, int code, const char16_t* symbolName,
                             const char16_t* subsymbolName, const AttrListValue* value);

// Puts every effect of the entry on the object; active when the property is enabled.
void ApplyFilterEntryToObject(Record* entry, Record* common, int active);

// Makes the records of the effect active again on every object that carries them.
void ActivateFilterEffect(Record* effect);

} // namespace vesk
