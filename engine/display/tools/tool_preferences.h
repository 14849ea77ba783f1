// The built-in tools' preference table: one list of (code, kind, value) entries per tool bit
// position, engine-wide, kept from setting to engine close.
#pragma once

#include "vesk/types.h"

namespace vesk {

// Value kinds of a preference (as in FEventParameter); -1 for a code stored without value.
inline constexpr int kPreferenceNoValue = -1;

// The kind a code is stored under, or 0 for a code the table does not accept.
int PreferenceKindOfCode(int code);

// The entry of the code in the list of the single tool bit: true and the value filled when
// there is one; else false and the value left as it is.
bool FindToolPreference(int bit, int code, FEventParameter* out);

// A tool's integer and real preferences, or the fallback when the tool has none.
int ToolPreferenceInt(int bit, int code, int fallback);
double ToolPreferenceReal(int bit, int code, double fallback);

// Frees every entry of every list (engine close).
void FreeToolPreferences();

} // namespace vesk
