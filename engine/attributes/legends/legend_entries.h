// The legend entry tree of a space: per kind of element shown, the groups standing for the shown
// elements, their properties and the filter values and ranges in use, each with a count. Built
// for one legend drawing and dropped with it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "store/record.h"

namespace vesk {

struct LegendEntry;
using LegendEntries = std::vector<LegendEntry>;

// A group entry (property null) has property entries as children; a discrete or bounded
// property entry (filter entry null) has value entries; a value entry has none.
struct LegendEntry {
    Record* group = nullptr;
    Record* property = nullptr;
    Record* filterEntry = nullptr; // a discrete value (CODE) or a range (PLAGE)
    std::u16string name;
    std::u16string text;         // at most kLegendTextLength units
    std::int32_t valueKind = -1; // -1 none, 1 integer, 2 double, 3 string
    std::int32_t integer = 0;
    double real = 0.0;
    std::u16string string;
    std::int32_t count = 0;
    LegendEntries children;
};

inline constexpr std::size_t kLegendTextLength = 127;

// The group entries of the graphics of the space whose element is of the record type (node,
// link or drawing), highest group priority first; empty when none qualified.
LegendEntries CollectLegendEntries(Record* space, int recordType);

// The rows the entries draw: each entry with a count above 0 and, below it, its children's.
int CountLegendEntries(const LegendEntries& entries);

// The number of a discrete value or range in its filter (the last of the chain is 1); 0 for
// any other record.
int GetFilterValueIndex(const Record* entry);

} // namespace vesk
