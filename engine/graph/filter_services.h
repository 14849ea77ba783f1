// Services of the attribute subsystem that removing property values and withdrawing property
// effects rely on. Each keeps its owner's name and does the least its callers need; the owner's
// full versions replace these bodies without touching the callers.
#pragma once

#include "attributes/filters/filter_effects.h"
#include "store/record.h"

namespace vesk {

// The object's value of the property goes, with its label text and labels and with the effects
// of the filter entry it selected. (attributes/property_value_removal.cpp)
void RemovePropertyValue(Record* property, Record* common);

} // namespace vesk
