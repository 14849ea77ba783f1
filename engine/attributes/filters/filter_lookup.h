// Finding the filter entry a property value selects: the value entry of a discrete filter equal
// to it, or the range of a bounded filter containing it. Where several match, the first in the
// filter's list order (the highest number) wins. Each filter keeps an index by value, or its
// ranges cut into sorted pieces, built on the first lookup after its entries changed.
#pragma once

#include "attributes/properties/properties.h"
#include "store/record.h"

namespace vesk {

// Value types of properties.
inline constexpr int kFilterInt = kPropertyInt;
inline constexpr int kFilterDouble = kPropertyDouble;
inline constexpr int kFilterString = kPropertyString;

// A value of the property's value type (a null text is the empty one).
using FilterValue = PropertyValue;

// The value of a property value record (VALVAR).
FilterValue FilterValueOf(const Record* value);

// Null for an empty filter, a type other than 1, 2 or 3, or no match.
Record* FindDiscreteFilterCode(Record* filter, int type, const FilterValue& value);
Record* FindBoundedFilterRange(Record* filter, int type, const FilterValue& value);

// Whether two values of the type are equal (doubles exactly, texts by code units).
bool SameFilterValue(const FilterValue& a, const FilterValue& b, int type);

// Whether the entry (value entry or range) selects the value.
bool FilterEntrySelects(const Record* entry, int type, const FilterValue& value);

// Every change of a filter's entries (added, deleted, value or bounds changed) calls this: the
// indexes are built again on their next lookup.
void NoteFilterEntriesChanged();
// Drops every index (the engine closes and its records go).
void ForgetFilterIndexes();

} // namespace vesk
