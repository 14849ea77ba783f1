// The lists of the filter add and set exports: decoding them by the property's value type, and
// the graphic effects they give entries.
#pragma once

#include <span>

#include "attributes/filters/filter_entries.h"
#include "store/attr_list.h"
#include "store/call_frame.h"

namespace vesk {

// The value or bound codes the set exports take beside the keyword codes.
inline constexpr int kFilterValueCode = 1060;
inline constexpr int kFilterLowerCode = 1061;
inline constexpr int kFilterUpperCode = 1062;
inline constexpr int kFilterStateCode = 1165;

// Decodes an add or set list for a property of the value type.
AttrList DecodeFilterList(va_list args, int valueType);

// A graphic effect of a list: the prefix code (1056, 1057, 1063, 1064) and the effect code that
// follows it with its value.
struct ListedEffect {
    bool legendGiven = false;
    Record* legend = nullptr;
    const char16_t* symbolName = nullptr;
    const char16_t* subsymbolName = nullptr;
    int code = 0;
    // The value read by the code's kind.
    struct {
        int i = 0;
        double d = 0;
        const char16_t* symbolName = nullptr;
        Record* patternModel = nullptr;
    } value;
    // The value as the list gave it; null when the code took none.
    const AttrListValue* listed = nullptr;
};

bool IsEffectPrefix(int code);
// Reads the effect at entries[i] (a prefix) and entries[i + 1]; i moves past both.
ListedEffect ReadListedEffect(std::span<const AttrEntry> entries, std::size_t& i);

// The checks of a listed effect: a code with a value kind (713), a legend (716), a pattern
// model (410). False when one failed (reported when checking).
bool CheckListedEffect(CallFrame& f, const ListedEffect& effect);

// Gives the entry the effect: the value of an existing effect of the same legend, code and names
// changes (a symbol effect moves to the new symbol); a pattern-model effect is always added.
void PutListedEffect(Record* entry, const ListedEffect& effect);

// The value of a value or bound entry by value type.
FilterValue ListedValue(const AttrListValue& v, int valueType);

} // namespace vesk
