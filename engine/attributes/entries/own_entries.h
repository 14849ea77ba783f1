// Withdrawing an element's own values: its own graphic entries and its own behaviour entries.
#pragma once

#include "store/record.h"

namespace vesk {

// On every graphic of the element, the first own entry of the code (for FPatternModel with a
// model, the first of that model) is withdrawn as the graphic's status allows.
void RemoveOwnGraphicEntry(int code, Record* common, Record* model);

// Deletes the element's first own behaviour entry of the code, if any.
void RemoveOwnAttributeEntry(int code, Record* common);

// On every graphic of the element, its first own subsymbol entry of the code and names is
// withdrawn as the graphic's status allows.
void RemoveOwnSubsymbolEntry(const char16_t* symbolName, const char16_t* subsymbolName, int code,
                             Record* common);

} // namespace vesk
