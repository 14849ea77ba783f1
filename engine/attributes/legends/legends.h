// Legend records: switches over sets of filter effects, of which the default legend is always
// active and at most one other, the current legend, is active at a time.
#pragma once

#include "store/record.h"

namespace vesk {

// A legend record other than the default legend, whose handle no export hands out.
bool IsUserLegend(const void* handle);

// The current legend, or null.
Record* GetCurrentLegendRecord();
// No legend is current (engine close, the context cleared); nothing is deactivated.
void ResetCurrentLegend();

// The current legend's effects are withdrawn, the legend's (null: none) put on; the legend
// becomes the current one.
void SwitchCurrentLegend(Record* legend);

// The legend with its effects and what they applied to objects; the current legend leaves
// none current.
void DeleteLegend(Record* legend);

} // namespace vesk
