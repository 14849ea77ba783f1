// Attribute lists: the (code, value...) lists closed by 0 that creation and
// set exports take, decoded once into a typed list that the work code and
// the journal both read. Values are read with va_arg typed by each code's
// form, since on x86-64 doubles and integers travel in different registers.
#pragma once

#include "store/attribute_codes.h"
#include "store/small_vector.h"
#include "vesk/types.h"

#include <array>
#include <bitset>
#include <cstdarg>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace vesk {

// The C type a value is passed as.
enum class AttrValueType : std::uint8_t { Int, Unsigned, Double, String, Pointer };

// How the journal writes a value.
enum class AttrFormat : std::uint8_t {
    Decimal,        // "%d"
    Count,          // an array count, not written (FLinkPointsArray)
    Fixed2,         // "%.2f"
    Fixed6,         // "%f"
    Quoted,         // "\"%s\""
    Plain,          // "%s"
    Object,         // "%s(%d)" or "NULL"
    ObjectList,     // "LIST(...)"
    Character,      // "'%c'"
    Unsigned,       // "%u"
    Named,          // by the name of the value
    LinkPointPairs, // the array as "FLinkPoint,x,y," per point
    PointPairs,     // the array as "x,y," per point
};

struct AttrNamedValue {
    int value;
    std::u16string_view name;
};

// Names of the values of a mode. Any other value is written as the fallback
// name, as a number when numberOtherwise, or not at all when the fallback is
// empty.
struct AttrNames {
    std::span<const AttrNamedValue> values;
    std::u16string_view otherwise;
    bool numberOtherwise = false;
};

struct AttrValueShape {
    AttrValueType type;
    AttrFormat format;
    const AttrNames* names = nullptr;
};

inline constexpr int kMaxAttrValues = 8;

// The values that follow one code, in list order.
struct AttrLayout {
    std::array<AttrValueShape, kMaxAttrValues> values;
    int count;
};

struct AttrListValue {
    AttrValueType type;
    union {
        std::int32_t i;
        std::uint32_t u;
        double d;
        const char16_t* s;
        const void* p;
    };
};

struct AttrEntry {
    int code;
    // False for a code the operation does not accept: it has no value, and
    // the word after it was read as the next code.
    bool accepted;
    const AttrLayout* layout;
    int count;
    std::array<AttrListValue, kMaxAttrValues> values;
};

struct AttrList {
    SmallVector<AttrEntry, 4> entries;
    // True when decoding stopped at kMaxAttrEntries entries; what follows them is not read.
    bool truncated = false;
};

// A list that never meets its 0 is the caller's fault; decoding stops here.
inline constexpr int kMaxAttrEntries = 4096;

// Which reading of the codes whose values depend on the call applies.
enum class AttrContext : std::uint8_t {
    Default,
    EngineDefaults,     // FSetVeskDefault: FLinkPoint and the ports take int, int, double, int
    PropertyAttributes, // FCreateProperty, FSetPropertyAttribute: FLabelPort takes an int
    PatternModel,       // FSetPatternModelAttribute: FText takes the model's text alone
};

// What a code the operation does not accept does to the rest of the list.
enum class AttrUnknownCode : std::uint8_t {
    SkipWord, // it has no value; the next word is read as a code
    EndList,  // it is recorded and decoding stops
};

// A code without keyword (or beyond 1242) that an operation reads, with the
// form of its value.
struct AttrExtraCode {
    int code;
    AttrForm form;
};

using AttrCodeSet = std::bitset<kAttrCodeCount>;

struct AttrDecodeRules {
    AttrContext context = AttrContext::Default;
    // Codes the operation accepts; null accepts every code with a keyword.
    const AttrCodeSet* accepted = nullptr;
    // Further accepted codes, sorted by code.
    std::span<const AttrExtraCode> extra;
    AttrUnknownCode unknown = AttrUnknownCode::SkipWord;
    // The property being described: direct (F_DIRECT) and its value type
    // (1 int, 2 double, 3 string), for FGraphicEffect and the filters.
    bool directProperty = false;
    int valueType = 0;
};

// A set of codes within 1000..1242.
AttrCodeSet MakeAttrCodeSet(std::initializer_list<int> codes);

// The context whose reading a function's list takes.
AttrContext AttrContextOf(std::u16string_view functionName);

// The layout of a form in a context.
const AttrLayout& ResolveAttrLayout(AttrForm form, const AttrDecodeRules& rules);

// Decodes the list that starts with firstCode; the values and the following
// codes are read from args. args is left indeterminate, as after va_arg.
AttrList DecodeAttrList(int firstCode, va_list args, const AttrDecodeRules& rules = {});

// Decodes a list whose first code is read from args.
AttrList DecodeAttrListArgs(va_list args, const AttrDecodeRules& rules = {});

// Decodes an array of slots (vesk/types.h); null gives an empty list.
AttrList DecodeAttrSlots(const FAttrSlot* slots, const AttrDecodeRules& rules = {});

} // namespace vesk
