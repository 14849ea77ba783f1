// The entries of discrete and bounded filters: numbered from 1 in the order they were placed,
// the list running from the highest number down; their effects, one per legend, code and names.
#pragma once

#include "attributes/filters/filter_lookup.h"
#include "store/attr_list.h"
#include "store/record.h"

namespace vesk {

// The property's discrete (VARCODEE) or bounded (VARBORNEE) filter, or null.
Record* GetDiscreteFilter(Record* property);
Record* GetBoundedFilter(Record* property);

// The number of entries of the filter (0 for null), and entry n (from 1), or null.
int CountFilterEntries(Record* filter);
Record* FindFilterEntry(Record* filter, int n);

// Whether 0 <= index <= the number of values (ranges) of the property's filter.
int IsValidDiscreteValueIndex(Record* property, int index);
int IsValidRangeIndex(Record* property, int index);

// A new value entry or range at number n (below 1 or past the count: last), enabled and listed
// in legends, with its name and its value or bounds in the fields of the value type.
Record* AddDiscreteValue(Record* property, int type, int n, const char16_t* name,
                         const FilterValue& value);
Record* AddBoundedRange(Record* property, int type, int n, const char16_t* name,
                        const FilterValue& lower, const FilterValue& upper);

// A new effect of the entry (or direct filter) in the legend (the default legend for null), with
// the code and names; the value (as a list gave it) goes in VALINT or VALFLOAT by the code's
// kind, a symbol effect joins the symbol loaded for the name, a pattern-model effect the model.
// A direct filter's effect, or a null value, gets no value.
Record* AddFilterValueEffect(Record* owner, Record* legend, int code, const char16_t* symbolName,
                             const char16_t* subsymbolName, const AttrListValue* value);

// The entry's effect of that code in that legend with those names (null names as empty), or
// null.
Record* FindFilterValueEffect(Record* entry, Record* legend, int code, const char16_t* symbolName,
                              const char16_t* subsymbolName);

} // namespace vesk
