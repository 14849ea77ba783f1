#include "store/record_attribute.h"

#include <cstdlib>
#include <cstring>

#include "store/object_index.h"
#include "store/record_text.h"

namespace vesk {

char16_t* CopyRecordText(const char16_t* text) {
    std::size_t n = 0;
    while (text[n] != 0)
        ++n;
    // Every unit is written: no zero-filling first.
    auto* copy = static_cast<char16_t*>(std::malloc((n + 1) * sizeof(char16_t)));
    if (copy == nullptr) std::abort();
    std::memcpy(copy, text, (n + 1) * sizeof(char16_t));
    return copy;
}

void RecCopyAttribute(const Record* from, Record* to, int attr) {
    switch (g_attributes[attr].kind) {
    case kInt:
        RecSetInt(to, attr, RecGetInt(from, attr));
        break;
    case kDouble:
        RecSetDouble(to, attr, RecGetDouble(from, attr));
        break;
    case kString:
        if (const char16_t* text = RecGetString(from, attr)) RecSetString(to, attr, text);
        break;
    default:
        RecSetPointer(to, attr, RecGetPointer(from, attr));
        break;
    }
}

void RecSetString(Record* r, int attr, const char16_t* text) {
    assert(text != nullptr);
    char16_t*& field = FieldAt<char16_t*>(r, CheckedAttribute(r, attr, kString).offset);
    // Copy first: the new text may be the one the field holds.
    char16_t* copy = TakeRecordText(text);
    // Every write of a group's name passes here, so the group index follows it: the old entry
    // is found by the old name.
    const bool groupName = attr == A_CLASSE_NOM;
    if (groupName) RemoveGroupNameEntry(r);
    FreeRecordText(field);
    field = copy;
    if (groupName) InsertGroupNameEntry(r);
}

void RecSetAttribute(Record* r, int attr, AttrValue value) {
    assert(r != nullptr && IsValidAttribute(attr) && g_attributes[attr].type == r->tag);
    assert(value.kind == g_attributes[attr].kind);
    switch (g_attributes[attr].kind) {
    case kInt:
        RecSetInt(r, attr, value.i);
        break;
    case kDouble:
        RecSetDouble(r, attr, value.d);
        break;
    case kString:
        RecSetString(r, attr, value.s);
        break;
    case kPointer:
        RecSetPointer(r, attr, value.p);
        break;
    }
}

} // namespace vesk
