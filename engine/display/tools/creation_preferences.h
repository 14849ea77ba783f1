// The preferences a creating tool gives what it makes: each code of the tool's list that the tool
// has a preference for, in the list's order, as an own value of the new object or as a value of
// the new drawing item.
#pragma once

#include <span>

namespace vesk {

// Nodes, drawing objects and flags of the default flag model.
extern const int kObjectPreferenceCodes[28];
// Rerouters.
extern const int kRerouterPreferenceCodes[13];

// FSetObjectAttribute (object, code, value, 0) for each code the tool (its bit) has a value for.
void ApplyObjectPreferences(int bit, void* object, std::span<const int> codes);
// FSetDrawingItemAttribute (drawing, item, code, value, 0) for each code the tool has a value for.
void ApplyItemPreferences(int bit, void* drawing, int item, std::span<const int> codes);

// The tool's preference of a record kind (FGroup, FFlagModel, FDrawing); null when it has none.
void* ToolPreferenceObject(int bit, int code);

} // namespace vesk
