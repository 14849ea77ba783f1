// A group's effect entries (EFFCLASSE): one per code and pair of symbol and subsymbol names.
#pragma once

#include "graph/graphic_effect.h"
#include "store/record.h"
#include "vesk/types.h"

namespace vesk {

// The group's entry for the code and names (a missing name is the empty one), created at the
// head of the group's entries or with its value replaced; kind 1 integer or character, 2 double
// (the other value field is set to 0).
Record* AddGroupEffect(Record* group, const char16_t* symbolName, const char16_t* subsymbolName,
                       int code, int kind, const EffectValue& value);

// The group's first entry of the code with empty names, or null.
Record* FindGroupEffect(Record* group, int code);

// The entry's value in the kind of its code: integer, double or character (low 16 bits).
void ReadGroupEffectValue(const Record* entry, FEventParameter& value);

// The entry goes: each record applying it to a graphic is withdrawn as the graphic's status
// allows, then the entry itself.
void DeleteGroupEffect(Record* entry);

} // namespace vesk
