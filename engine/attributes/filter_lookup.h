// Finding the filter entry a property value selects: the value entry of a discrete filter equal
// to it, or the range of a bounded filter containing it. Where several match, the first in the
// filter's list order (the highest number) wins. Each filter keeps an index by value, or its
// ranges cut into sorted pieces, built on the first lookup after its entries changed.
#pragma once

#include <string_view>

#include "store/record.h"

namespace vesk {

// Value types of properties.
inline constexpr int kFilterInt = 1;
inline constexpr int kFilterDouble = 2;
inline constexpr int kFilterString = 3;

struct FilterValue {
    int i = 0;
    double d = 0;
    std::u16string_view s;
};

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
