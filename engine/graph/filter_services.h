// Services of the attribute subsystem that removing property values and withdrawing property
// effects rely on. Each keeps its owner's name and does the least its callers need; the owner's
// full versions replace these bodies without touching the callers.
#pragma once

#include "store/record.h"

namespace vesk {

// The filter entry (discrete value, bounded range) the value selects, or null; for a direct
// property its direct filter.
Record* FindSelectedFilterEntry(Record* property, Record* value);

// Takes every effect of the filter entry (discrete value, range or direct filter) off the object:
// its graphic and subsymbol entries as the graphics' statuses allow, and the attribute values it
// set.
void WithdrawFilterEntryFromObject(Record* entry, Record* common);

// Makes the records of one filter effect inactive on every object that carries them; attribute
// values stay but the attribute is put in force again without them.
void DeactivateFilterEffect(Record* filterEffect);

// The object's value of the property goes, with its label text and labels and with the effects
// of the filter entry it selected. (attributes/property_value_removal.cpp)
void RemovePropertyValue(Record* property, Record* common);

} // namespace vesk
