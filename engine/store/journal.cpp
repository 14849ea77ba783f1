#include "store/journal.h"

#include "files/text/text_file.h"
#include "platform/text/format.h"
#include "store/error_files.h"
#include "store/journal_text.h"
#include "store/list_registry.h"
#include "vesk/codes.h"
#include "vesk/vesk.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace vesk {
namespace {

// Typed arguments of one UJournal call beyond this are not read.
constexpr std::size_t kMaxJournalArgs = 4096;

// The escape of a unit that needs one, written from `at` (at most four units); returns its
// end. A unit below U+0020 without a letter of its own is written as two hex digits.
char16_t* PutEscape(char16_t* at, char16_t c) {
    at[0] = u'\\';
    switch (c) {
    case u'"':
    case u'\\':
        at[1] = c;
        return at + 2;
    case u'\n':
        at[1] = u'n';
        return at + 2;
    case u'\r':
        at[1] = u'r';
        return at + 2;
    case u'\t':
        at[1] = u't';
        return at + 2;
    default:
        at[1] = u'x';
        at[2] = static_cast<char16_t>(u'0' + (c >> 4)); // c < 0x20: 0 or 1
        at[3] = u"0123456789abcdef"[c & 0xF];
        return at + 4;
    }
}

bool NeedsEscape(char16_t c) {
    return c < 0x20 || c == u'"' || c == u'\\';
}

// Text from callers and files is written escaped, so that a quote or a line break in the data
// can neither end a string nor forge a journal line. The units go straight into the line, a
// stretch at a time with one test of the room per stretch; a caller's C string (`end` null) is
// read once, its end found on the way.
JournalPen AppendEscapedUnits(JournalText& text, JournalPen pen, const char16_t* units,
                              const char16_t* end) {
    constexpr std::size_t kStretch = 64;
    for (;;) {
        // Room for a stretch and one escape past it.
        pen = JournalNeed(text, pen, kStretch + 4);
        char16_t* const stop = pen.at + kStretch;
        while (pen.at < stop) {
            if (units == end) return pen;
            const char16_t c = *units;
            if (c == 0 && end == nullptr) return pen;
            ++units;
            if (NeedsEscape(c))
                pen.at = PutEscape(pen.at, c);
            else
                *pen.at++ = c;
        }
    }
}

JournalPen AppendEscaped(JournalText& text, JournalPen pen, std::u16string_view units) {
    if (units.empty()) return pen;
    return AppendEscapedUnits(text, pen, units.data(), units.data() + units.size());
}

JournalPen AppendQuoted(JournalText& text, JournalPen pen, const char16_t* units) {
    pen = JournalPut(text, pen, u'"');
    if (units != nullptr) pen = AppendEscapedUnits(text, pen, units, nullptr);
    return JournalPut(text, pen, u'"');
}

JournalPen AppendDecimal(JournalText& text, JournalPen pen, std::int32_t value) {
    pen = JournalNeed(text, pen, 11);
    const auto wide = static_cast<std::int64_t>(value);
    if (wide < 0) *pen.at++ = u'-';
    pen.at = JournalText::PutUnsigned(pen.at, static_cast<std::uint64_t>(wide < 0 ? -wide : wide));
    return pen;
}

// Two decimals, as text::AppendFixed writes them, without the general conversion: a layout
// writes four numbers per node. A finite double is m * 2^(E - 1075) (m below 2^53, E the
// biased exponent); m * 100 fits in 64 bits, and the hundredths are that product shifted by
// 1075 - E, rounded half to even.
JournalPen AppendFixed2(JournalText& text, JournalPen pen, double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const auto biased = static_cast<int>(bits >> 52 & 0x7FF);
    if (biased == 0x7FF || biased > 1075) [[unlikely]] { // not finite, or 2^53 and beyond
        std::u16string general;
        text::AppendFixed(general, value, 2);
        return JournalAppend(text, pen, std::u16string_view(general));
    }
    std::uint64_t hundredths = 0;
    if (biased != 0) { // subnormals are far below half a hundredth
        const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | std::uint64_t{1} << 52;
        const std::uint64_t scaled = m * 100; // below 2^60
        const int shift = 1075 - biased;
        if (shift == 0) {
            hundredths = scaled;
        } else if (shift < 64) {
            hundredths = scaled >> shift;
            const std::uint64_t rest = scaled & ((std::uint64_t{1} << shift) - 1);
            const std::uint64_t half = std::uint64_t{1} << (shift - 1);
            if (rest > half || (rest == half && (hundredths & 1) != 0)) ++hundredths;
        } // else below 2^-11 hundredths: rounds to 0
    }
    // A sign, at most sixteen digits before the point, the point and two after it.
    pen = JournalNeed(text, pen, 20);
    if (std::signbit(value)) *pen.at++ = u'-';
    pen.at = JournalText::PutHundredths(pen.at, hundredths);
    return pen;
}

JournalPen AppendCharacter(JournalText& text, JournalPen pen, std::int32_t value) {
    const char16_t c = static_cast<char16_t>(value);
    pen = JournalNeed(text, pen, 6);
    *pen.at++ = u'\'';
    if (NeedsEscape(c))
        pen.at = PutEscape(pen.at, c);
    else
        *pen.at++ = c;
    *pen.at++ = u'\'';
    return pen;
}

// A list is walked only when the registry holds it: a freed or foreign block is "NULL".
JournalPen AppendObjectList(JournalText& text, JournalPen pen, const void* pointer) {
    if (pointer != nullptr && !IsObjectList(pointer)) return JournalAppend(text, pen, u"NULL");
    const auto* list = static_cast<const FObjectList*>(pointer);
    pen = JournalAppend(text, pen, u"LIST(");
    if (list != nullptr) {
        std::int32_t n = 0;
        for (const FListCell* cell = list->first; cell != nullptr && n < list->count;
             cell = cell->next, ++n) {
            if (n > 0) pen = JournalPut(text, pen, u',');
            pen = AppendJournalObject(text, pen, cell->value);
        }
    }
    return JournalPut(text, pen, u')');
}

// Writes the value; false (and nothing written) when the value writes nothing at all.
bool AppendNamed(JournalText& text, JournalPen& pen, const AttrNames& names, std::int32_t value) {
    for (const AttrNamedValue& named : names.values) {
        if (named.value == value) {
            pen = JournalAppend(text, pen, named.name);
            return true;
        }
    }
    if (names.numberOtherwise) {
        pen = AppendDecimal(text, pen, value);
        return true;
    }
    if (names.otherwise.empty()) return false;
    pen = JournalAppend(text, pen, names.otherwise);
    return true;
}

JournalPen AppendPointPairs(JournalText& text, JournalPen pen, std::int32_t count,
                            const void* array, bool asLinkPoints) {
    const auto* xy = static_cast<const double*>(array);
    if (xy == nullptr) return pen;
    for (std::int32_t k = 0; k < count; ++k) {
        if (asLinkPoints) pen = JournalAppend(text, pen, u"FLinkPoint,");
        pen = AppendFixed2(text, pen, xy[2 * k]);
        pen = JournalPut(text, pen, u',');
        pen = AppendFixed2(text, pen, xy[2 * k + 1]);
        pen = JournalPut(text, pen, u',');
    }
    return pen;
}

JournalPen AppendEntry(JournalText& text, JournalPen pen, const AttrEntry& entry,
                       std::u16string_view keyword) {
    pen = JournalAppend(text, pen, keyword);
    pen = JournalPut(text, pen, u',');
    for (int k = 0; k < entry.count; ++k) {
        const AttrValueShape& shape = entry.layout->values[k];
        const AttrListValue& value = entry.values[k];
        switch (shape.format) {
        case AttrFormat::Decimal:
            pen = AppendDecimal(text, pen, value.i);
            break;
        case AttrFormat::Count:
            continue;
        case AttrFormat::Fixed2:
            pen = AppendFixed2(text, pen, value.d);
            break;
        case AttrFormat::Fixed6:
            pen = JournalAppend(text, pen, std::u16string_view(text::Format(u"%f", value.d)));
            break;
        case AttrFormat::Quoted:
            pen = AppendQuoted(text, pen, value.s);
            break;
        case AttrFormat::Plain:
            if (value.s != nullptr) pen = AppendEscapedUnits(text, pen, value.s, nullptr);
            break;
        case AttrFormat::Object:
            pen = AppendJournalObject(text, pen, value.p);
            break;
        case AttrFormat::ObjectList:
            pen = AppendObjectList(text, pen, value.p);
            break;
        case AttrFormat::Character:
            pen = AppendCharacter(text, pen, value.i);
            break;
        case AttrFormat::Unsigned:
            pen = JournalAppendUnsigned(text, pen, value.u);
            break;
        case AttrFormat::Named:
            if (!AppendNamed(text, pen, *shape.names, value.i)) continue;
            break;
        case AttrFormat::LinkPointPairs:
        case AttrFormat::PointPairs:
            // The count is the value before the array.
            pen = AppendPointPairs(text, pen, k > 0 ? entry.values[k - 1].i : 0, value.p,
                                   shape.format == AttrFormat::LinkPointPairs);
            continue;
        }
        pen = JournalPut(text, pen, u',');
    }
    return pen;
}

// The name a property-type constant is written as, or empty.
std::u16string_view PropertyTypeName(std::int32_t value) {
    switch (value) {
    case F_DISCRETE:
        return u"F_DISCRETE";
    case F_BOUNDED:
        return u"F_BOUNDED";
    case F_TEXTUAL:
        return u"F_TEXTUAL";
    case F_DIRECT:
        return u"F_DIRECT";
    default:
        return {};
    }
}

// Appends the argument and its ","; false for a kind the journal lacks.
bool AppendArg(JournalText& text, JournalPen& pen, const JournalArg& arg) {
    switch (arg.kind) {
    case F_JOURNAL_INT:
        if (std::u16string_view name = PropertyTypeName(arg.i); !name.empty()) {
            pen = JournalAppend(text, pen, name);
        } else {
            pen = AppendDecimal(text, pen, arg.i);
        }
        break;
    case F_JOURNAL_DOUBLE:
        pen = AppendFixed2(text, pen, arg.d);
        break;
    case F_JOURNAL_STRING:
        if (arg.s == nullptr) {
            pen = JournalAppend(text, pen, u"NULL");
        } else {
            pen = AppendQuoted(text, pen, arg.s);
        }
        break;
    case F_JOURNAL_OBJECT:
        pen = AppendJournalObject(text, pen, arg.p);
        break;
    case F_JOURNAL_CHAR:
        pen = AppendCharacter(text, pen, arg.i);
        break;
    case F_JOURNAL_LIST:
        pen = AppendObjectList(text, pen, arg.p);
        break;
    case F_JOURNAL_VALUE_TYPE:
        return true;
    case F_JOURNAL_LONG:
        pen = AppendDecimal(text, pen, arg.i);
        break;
    default:
        return false;
    }
    pen = JournalPut(text, pen, u',');
    return true;
}

std::span<const AttrEntry> EntriesOf(const AttrList* attributes) {
    if (attributes == nullptr) return {};
    return {attributes->entries.data(), attributes->entries.size()};
}

// Appends the call's line to the text, line feed included. Its writers are inlined into it: a
// node's line is a dozen short pieces, and calls to write each cost more than the writing.
[[gnu::flatten]] JournalPen AppendJournalLine(JournalText& text, JournalPen pen,
                                              std::u16string_view functionName, JournalName name,
                                              std::span<const JournalArg> args,
                                              std::span<const AttrEntry> entries) {
    if (name == JournalName::Plain) {
        assert(std::ranges::all_of(functionName, [](char16_t c) {
            return c == u'_' || (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') ||
                   (c >= u'a' && c <= u'z');
        }));
        pen = JournalAppend(text, pen, functionName);
    } else {
        pen = AppendEscaped(text, pen, functionName);
    }
    pen = JournalPut(text, pen, u'(');
    for (std::size_t k = 0; k < args.size(); ++k) {
        if (!AppendArg(text, pen, args[k])) return JournalAppend(text, pen, u" UNKNOWN\n");
    }
    for (const AttrEntry& entry : entries) {
        // A code without keyword ends what the journal shows of the list.
        const AttrCodeInfo* info = FindAttributeCode(entry.code);
        if (info == nullptr) break;
        pen = AppendEntry(text, pen, entry, info->keyword);
    }
    return JournalAppend(text, pen, u"0)\n");
}

} // namespace

std::u16string FormatJournalLine(std::u16string_view functionName, std::span<const JournalArg> args,
                                 const AttrList* attributes) {
    JournalText text;
    JournalClose(text, AppendJournalLine(text, JournalOpen(text), functionName,
                                         JournalName::Escaped, args, EntriesOf(attributes)));
    return std::u16string(text.View());
}

JournalPen JournalWiden(JournalText& text, JournalPen pen, std::size_t n) {
    // A line's pieces are short: room for several at a time.
    constexpr std::size_t kRoom = 256;
    if (pen.at != nullptr) text.Close(pen.at);
    const auto [at, end] = text.Open(std::max(n, kRoom));
    return {at, end};
}

void JournalText::Grow(std::size_t n) {
    const std::size_t capacity = std::max({capacity_ * 2, size_ + n, std::size_t{256}});
    auto data = std::make_unique_for_overwrite<char16_t[]>(capacity);
    if (size_ != 0) std::memcpy(data.get(), data_.get(), size_ * sizeof(char16_t));
    data_ = std::move(data);
    capacity_ = capacity;
}

void JournalCall(std::u16string_view functionName, std::span<const JournalArg> args,
                 const AttrList* attributes, JournalName name) {
    TextFile* stream = JournalStream();
    if (stream == nullptr) return;
    // Made in one buffer kept from call to call, whose pages stay in the cache, and handed to
    // the file at once: the line is there however the process ends.
    static JournalText& text = *new JournalText;
    text.Clear();
    JournalClose(text, AppendJournalLine(text, JournalOpen(text), functionName, name, args,
                                         EntriesOf(attributes)));
    WriteText(*stream, text.View());
}

} // namespace vesk

namespace {

// Ends the argument walk of UJournal on every path out of it.
struct ArgsEnd {
    va_list& args;
    ~ArgsEnd() { va_end(args); }
};

} // namespace

VESK_EXTERN_C VESK_API void UJournal(const FChar* functionName, const FAttrSlot* attributes, ...) {
    using namespace vesk;
    if (JournalStream() == nullptr) return;
    va_list ap;
    va_start(ap, attributes);
    const ArgsEnd end{ap};
    try {
        std::vector<JournalArg> args;
        AttrDecodeRules rules;
        bool known = true;
        while (known && args.size() < kMaxJournalArgs) {
            JournalArg arg{va_arg(ap, int), {}};
            switch (arg.kind) {
            case F_JOURNAL_END:
                known = false;
                continue;
            case F_JOURNAL_INT:
            case F_JOURNAL_CHAR:
            case F_JOURNAL_VALUE_TYPE:
            case F_JOURNAL_LONG:
                arg.i = va_arg(ap, int);
                break;
            case F_JOURNAL_DOUBLE:
                arg.d = va_arg(ap, double);
                break;
            case F_JOURNAL_STRING:
                arg.s = va_arg(ap, const char16_t*);
                break;
            case F_JOURNAL_OBJECT:
            case F_JOURNAL_LIST:
                arg.p = va_arg(ap, const void*);
                break;
            default:
                known = false;
                break; // the line ends with it; nothing more is read
            }
            args.push_back(arg);
            if (arg.kind == F_JOURNAL_INT && arg.i == F_DIRECT) rules.directProperty = true;
            if (arg.kind == F_JOURNAL_VALUE_TYPE) rules.valueType = arg.i;
        }
        const std::u16string_view name = functionName != nullptr ? functionName : u"";
        rules.context = AttrContextOf(name);
        rules.unknown = AttrUnknownCode::EndList;
        const AttrList list = DecodeAttrSlots(attributes, rules);
        JournalCall(name, args, attributes != nullptr ? &list : nullptr);
    } catch (...) {
        // Nothing may cross the C interface; a journal line is lost at worst.
    }
}
