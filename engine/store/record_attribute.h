// Setting attributes by number, typed by the schema, and the texts that records own.
#pragma once

#include <cstddef>
#include <cstdint>

#include "store/record.h"

namespace vesk {

// One attribute value of any kind; the kind must be the attribute's own.
struct AttrValue {
    ValueKind kind;
    union {
        std::int32_t i;
        double d;
        const char16_t* s;
        void* p;
    };
    AttrValue(std::int32_t v) : kind(kInt), i(v) {}
    AttrValue(double v) : kind(kDouble), d(v) {}
    AttrValue(const char16_t* v) : kind(kString), s(v) {}
    AttrValue(void* v) : kind(kPointer), p(v) {}
    AttrValue(std::nullptr_t) : kind(kPointer), p(nullptr) {}
};

// Stores the value in the attribute's field; a text is copied and replaces (and frees) the
// text the field held.
void RecSetAttribute(Record* r, int attr, AttrValue value);

// Same as RecSetAttribute for a string attribute. The text must not be null (it may be empty).
void RecSetString(Record* r, int attr, const char16_t* text);

// Copies one attribute between two records of its type: numbers and pointers as they are, a
// text as a copy of its own (a null text is left as the target has it).
void RecCopyAttribute(const Record* from, Record* to, int attr);

// A copy of the text on the C heap.
char16_t* CopyRecordText(const char16_t* text);
// Releases the text of a string attribute (see record_text.h), or one CopyRecordText made.
void FreeRecordText(char16_t* text);

} // namespace vesk
