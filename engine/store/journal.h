// The call journal: one line per state-changing call, spelling out the
// function, its typed arguments and its attribute list.
#pragma once

#include "store/attr_list.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vesk {

class JournalText;
struct JournalPen;

// One typed argument; kind is that of FJournalKind (vesk/codes.h).
struct JournalArg {
    int kind;
    union {
        std::int32_t i;
        double d;
        const char16_t* s;
        const void* p;
    };
};

inline JournalArg JournalInt(std::int32_t value) {
    JournalArg a{1, {}};
    a.i = value;
    return a;
}
inline JournalArg JournalDouble(double value) {
    JournalArg a{2, {}};
    a.d = value;
    return a;
}
inline JournalArg JournalString(const char16_t* value) {
    JournalArg a{3, {}};
    a.s = value;
    return a;
}
inline JournalArg JournalObject(const void* value) {
    JournalArg a{4, {}};
    a.p = value;
    return a;
}
inline JournalArg JournalChar(char16_t value) {
    JournalArg a{5, {}};
    a.i = value;
    return a;
}
inline JournalArg JournalList(const FObjectList* value) {
    JournalArg a{7, {}};
    a.p = value;
    return a;
}
// The value type of the property being described: written as nothing, read
// by FDiscreteFilter and FBoundedFilter.
inline JournalArg JournalValueType(std::int32_t value) {
    JournalArg a{9, {}};
    a.i = value;
    return a;
}
inline JournalArg JournalLong(std::int32_t value) {
    JournalArg a{10, {}};
    a.i = value;
    return a;
}

// The journal line of a call, line feed included. attributes may be null.
std::u16string FormatJournalLine(std::u16string_view functionName, std::span<const JournalArg> args,
                                 const AttrList* attributes);

// How a line writes the function's name: escaped as any text, or as it stands (the engine's
// own export names, letters and digits only, need no look at each unit).
enum class JournalName : bool { Escaped, Plain };

// Writes the call's line to the journal file, where it is as the call returns
// however the process ends; nothing when none is open. The caller tests the
// journal flag.
void JournalCall(std::u16string_view functionName, std::span<const JournalArg> args,
                 const AttrList* attributes, JournalName name = JournalName::Escaped);

// How the journal names an object: its record type's name and its place in
// the type list ("NOEUD(3)"), the oldest record being 1; "NULL" for null or
// a pointer that is no record on its type list.
JournalPen AppendJournalObject(JournalText& text, JournalPen pen, const void* object);

} // namespace vesk
