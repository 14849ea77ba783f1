#include "store/journal.h"

#include "files/text/text_file.h"
#include "platform/text/format.h"
#include "store/error_files.h"
#include "store/journal_held.h"
#include "store/journal_text.h"
#include "store/journal_writer.h"
#include "store/list_registry.h"
#include "vesk/codes.h"
#include "vesk/vesk.h"

#include <pthread.h>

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

// A batch hands what it holds to the writer once it holds this many lines or units of text
// made at once, so that memory stays bounded however many calls it spans. Small enough that
// the two batches handed back and forth stay in the cache and take few fresh pages: on a
// virtual machine the first touch of a page costs more than the lines written into it.
constexpr std::size_t kBatchFlushLines = 1024;
constexpr std::size_t kBatchFlushUnits = std::size_t{1} << 15;
// Room taken at once for a batch's text: what it holds when handed over, and a line more.
constexpr std::size_t kBatchTextRoom = kBatchFlushUnits + (std::size_t{1} << 12);

// Lines held, by the open batches or between calls, for the stream they were written for.
struct PendingLines {
    int depth = 0;
    bool watched = false; // flushed at exit and before a fork
    TextFile* stream = nullptr;
    HeldJournal held;
};

// Never destroyed: a program may close the engine from an exit handler of its own, which can
// run after the statics made since it was registered are gone.
PendingLines& Pending() {
    static PendingLines& pending = *new PendingLines;
    return pending;
}

// Text from callers and files is written escaped, so that a quote or a line
// break in the data can neither end a string nor forge a journal line.
void AppendEscaped(JournalText& out, std::u16string_view text) {
    // The text up to the first unit to escape goes in whole.
    std::size_t plain = 0;
    while (plain < text.size() && text[plain] >= 0x20 && text[plain] != u'"' &&
           text[plain] != u'\\')
        ++plain;
    out.Append(text.substr(0, plain));
    for (char16_t c : text.substr(plain)) {
        switch (c) {
        case u'"':
            out.Append(u"\\\"");
            break;
        case u'\\':
            out.Append(u"\\\\");
            break;
        case u'\n':
            out.Append(u"\\n");
            break;
        case u'\r':
            out.Append(u"\\r");
            break;
        case u'\t':
            out.Append(u"\\t");
            break;
        default:
            if (c < 0x20) {
                out.Append(text::Format(u"\\x%02x", static_cast<unsigned>(c)));
            } else {
                out.Put(c);
            }
        }
    }
}

void AppendQuoted(JournalText& out, const char16_t* text) {
    out.Put(u'"');
    if (text != nullptr) AppendEscaped(out, text);
    out.Put(u'"');
}

void AppendDecimal(JournalText& out, std::int32_t value) {
    const auto wide = static_cast<std::int64_t>(value);
    if (wide < 0) out.Put(u'-');
    out.AppendUnsigned(static_cast<std::uint64_t>(wide < 0 ? -wide : wide));
}

// Two decimals, as text::AppendFixed writes them, without the general conversion: a layout
// writes four numbers per node. A finite double is m * 2^(E - 1075) (m below 2^53, E the
// biased exponent); m * 100 fits in 64 bits, and the hundredths are that product shifted by
// 1075 - E, rounded half to even.
void AppendFixed2(JournalText& out, double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const auto biased = static_cast<int>(bits >> 52 & 0x7FF);
    if (biased == 0x7FF || biased > 1075) { // not finite, or 2^53 and beyond
        std::u16string general;
        text::AppendFixed(general, value, 2);
        out.Append(general);
        return;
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
    if (std::signbit(value)) out.Put(u'-');
    out.AppendHundredths(hundredths);
}

void AppendCharacter(JournalText& out, std::int32_t value) {
    out.Put(u'\'');
    const char16_t c = static_cast<char16_t>(value);
    AppendEscaped(out, std::u16string_view(&c, 1));
    out.Put(u'\'');
}

// A list is walked only when the registry holds it: a freed or foreign block is "NULL".
void AppendObjectList(JournalText& out, const void* pointer) {
    if (pointer != nullptr && !IsObjectList(pointer)) {
        out.Append(u"NULL");
        return;
    }
    const auto* list = static_cast<const FObjectList*>(pointer);
    out.Append(u"LIST(");
    if (list != nullptr) {
        std::int32_t n = 0;
        for (const FListCell* cell = list->first; cell != nullptr && n < list->count;
             cell = cell->next, ++n) {
            if (n > 0) out.Put(u',');
            AppendJournalObject(out, cell->value);
        }
    }
    out.Append(u")");
}

// Writes the value and its ","; false when the value writes nothing at all.
bool AppendNamed(JournalText& out, const AttrNames& names, std::int32_t value) {
    for (const AttrNamedValue& named : names.values) {
        if (named.value == value) {
            out.Append(named.name);
            return true;
        }
    }
    if (names.numberOtherwise) {
        AppendDecimal(out, value);
        return true;
    }
    if (names.otherwise.empty()) return false;
    out.Append(names.otherwise);
    return true;
}

void AppendPointPairs(JournalText& out, std::int32_t count, const void* array, bool asLinkPoints) {
    const auto* xy = static_cast<const double*>(array);
    if (xy == nullptr) return;
    for (std::int32_t k = 0; k < count; ++k) {
        if (asLinkPoints) out.Append(u"FLinkPoint,");
        AppendFixed2(out, xy[2 * k]);
        out.Put(u',');
        AppendFixed2(out, xy[2 * k + 1]);
        out.Put(u',');
    }
}

void AppendEntry(JournalText& out, const AttrEntry& entry, std::u16string_view keyword) {
    out.Append(keyword);
    out.Put(u',');
    for (int k = 0; k < entry.count; ++k) {
        const AttrValueShape& shape = entry.layout->values[k];
        const AttrListValue& value = entry.values[k];
        switch (shape.format) {
        case AttrFormat::Decimal:
            AppendDecimal(out, value.i);
            break;
        case AttrFormat::Count:
            continue;
        case AttrFormat::Fixed2:
            AppendFixed2(out, value.d);
            break;
        case AttrFormat::Fixed6:
            out.Append(text::Format(u"%f", value.d));
            break;
        case AttrFormat::Quoted:
            AppendQuoted(out, value.s);
            break;
        case AttrFormat::Plain:
            if (value.s != nullptr) AppendEscaped(out, value.s);
            break;
        case AttrFormat::Object:
            AppendJournalObject(out, value.p);
            break;
        case AttrFormat::ObjectList:
            AppendObjectList(out, value.p);
            break;
        case AttrFormat::Character:
            AppendCharacter(out, value.i);
            break;
        case AttrFormat::Unsigned:
            out.Append(text::Format(u"%u", value.u));
            break;
        case AttrFormat::Named:
            if (!AppendNamed(out, *shape.names, value.i)) continue;
            break;
        case AttrFormat::LinkPointPairs:
        case AttrFormat::PointPairs:
            // The count is the value before the array.
            AppendPointPairs(out, k > 0 ? entry.values[k - 1].i : 0, value.p,
                             shape.format == AttrFormat::LinkPointPairs);
            continue;
        }
        out.Put(u',');
    }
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

// Appends the argument and its ","; false for a kind the journal lacks. An object argument is
// named as `object` says when given, else from the store now.
bool AppendArg(JournalText& out, const JournalArg& arg, const JournalObjectName* object) {
    switch (arg.kind) {
    case F_JOURNAL_INT:
        if (std::u16string_view name = PropertyTypeName(arg.i); !name.empty()) {
            out.Append(name);
        } else {
            AppendDecimal(out, arg.i);
        }
        break;
    case F_JOURNAL_DOUBLE:
        AppendFixed2(out, arg.d);
        break;
    case F_JOURNAL_STRING:
        if (arg.s == nullptr) {
            out.Append(u"NULL");
        } else {
            AppendQuoted(out, arg.s);
        }
        break;
    case F_JOURNAL_OBJECT:
        if (object != nullptr)
            AppendJournalObjectName(out, *object);
        else
            AppendJournalObject(out, arg.p);
        break;
    case F_JOURNAL_CHAR:
        AppendCharacter(out, arg.i);
        break;
    case F_JOURNAL_LIST:
        AppendObjectList(out, arg.p);
        break;
    case F_JOURNAL_VALUE_TYPE:
        return true;
    case F_JOURNAL_LONG:
        AppendDecimal(out, arg.i);
        break;
    default:
        return false;
    }
    out.Put(u',');
    return true;
}

std::span<const AttrEntry> EntriesOf(const AttrList* attributes) {
    if (attributes == nullptr) return {};
    return {attributes->entries.data(), attributes->entries.size()};
}

// Appends the call's line to out, line feed included. `objects`, when given, names the object
// arguments (beside args).
void AppendJournalLine(JournalText& line, std::u16string_view functionName, JournalName name,
                       std::span<const JournalArg> args, const JournalObjectName* objects,
                       std::span<const AttrEntry> entries) {
    if (name == JournalName::Plain) {
        assert(std::ranges::all_of(functionName, [](char16_t c) {
            return c == u'_' || (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') ||
                   (c >= u'a' && c <= u'z');
        }));
        line.Append(functionName);
    } else {
        AppendEscaped(line, functionName);
    }
    line.Put(u'(');
    for (std::size_t k = 0; k < args.size(); ++k) {
        if (!AppendArg(line, args[k], objects != nullptr ? &objects[k] : nullptr)) {
            line.Append(u" UNKNOWN\n");
            return;
        }
    }
    for (const AttrEntry& entry : entries) {
        // A code without keyword ends what the journal shows of the list.
        const AttrCodeInfo* info = FindAttributeCode(entry.code);
        if (info == nullptr) break;
        AppendEntry(line, entry, info->keyword);
    }
    line.Append(u"0)\n");
}

// Whether the line can be held as values: nothing in it points to what the caller owns.
bool CanHoldAsValues(JournalName name, std::span<const JournalArg> args,
                     std::span<const AttrEntry> entries) {
    if (name != JournalName::Plain) return false; // a caller's name may be a buffer reused
    for (const JournalArg& arg : args) {
        switch (arg.kind) {
        case F_JOURNAL_INT:
        case F_JOURNAL_DOUBLE:
        case F_JOURNAL_OBJECT:
        case F_JOURNAL_CHAR:
        case F_JOURNAL_VALUE_TYPE:
        case F_JOURNAL_LONG:
            break;
        default:
            return false;
        }
    }
    for (const AttrEntry& entry : entries) {
        for (int k = 0; k < entry.count; ++k) {
            switch (entry.layout->values[k].format) {
            case AttrFormat::Decimal:
            case AttrFormat::Fixed2:
            case AttrFormat::Fixed6:
            case AttrFormat::Character:
            case AttrFormat::Unsigned:
            case AttrFormat::Named:
                break;
            default:
                return false;
            }
        }
    }
    return true;
}

// Adds the line to those held; on a failure the held lines are as they were.
void HoldLine(HeldJournal& held, std::u16string_view functionName, JournalName name,
              std::span<const JournalArg> args, std::span<const AttrEntry> entries) {
    const std::size_t lines = held.lines.size();
    const std::size_t argCount = held.args.size();
    const std::size_t entryCount = held.entries.size();
    const std::size_t textSize = held.text.Size();
    try {
        if (held.lines.capacity() < kBatchFlushLines) held.lines.reserve(kBatchFlushLines);
        if (CanHoldAsValues(name, args, entries)) {
            for (const JournalArg& arg : args) {
                held.args.push_back(arg);
                held.objects.push_back(arg.kind == F_JOURNAL_OBJECT ? NameJournalObject(arg.p)
                                                                    : JournalObjectName{});
            }
            held.entries.insert(held.entries.end(), entries.begin(), entries.end());
            held.lines.push_back({.name = functionName,
                                  .args = static_cast<std::uint32_t>(args.size()),
                                  .entries = static_cast<std::uint32_t>(entries.size())});
        } else {
            held.text.Reserve(kBatchTextRoom);
            AppendJournalLine(held.text, functionName, name, args, nullptr, entries);
            held.lines.push_back({.text = true, .textEnd = held.text.Size()});
        }
    } catch (...) {
        held.lines.resize(lines);
        held.args.resize(argCount);
        held.objects.resize(argCount);
        held.entries.resize(entryCount);
        held.text.Truncate(textSize);
        throw;
    }
}

} // namespace

void AppendHeldJournal(JournalText& out, const HeldJournal& held) {
    std::size_t arg = 0;
    std::size_t entry = 0;
    std::size_t text = 0;
    for (const HeldJournalLine& line : held.lines) {
        if (line.text) {
            out.Append(held.text.View().substr(text, line.textEnd - text));
            text = line.textEnd;
            continue;
        }
        AppendJournalLine(out, line.name, JournalName::Plain,
                          std::span(held.args).subspan(arg, line.args), held.objects.data() + arg,
                          std::span(held.entries).subspan(entry, line.entries));
        arg += line.args;
        entry += line.entries;
    }
}

std::u16string FormatJournalLine(std::u16string_view functionName, std::span<const JournalArg> args,
                                 const AttrList* attributes) {
    JournalText line;
    AppendJournalLine(line, functionName, JournalName::Escaped, args, nullptr,
                      EntriesOf(attributes));
    return std::u16string(line.View());
}

void JournalText::Grow(std::size_t n) {
    const std::size_t capacity = std::max({capacity_ * 2, size_ + n, std::size_t{256}});
    auto data = std::make_unique_for_overwrite<char16_t[]>(capacity);
    if (size_ != 0) std::memcpy(data.get(), data_.get(), size_ * sizeof(char16_t));
    data_ = std::move(data);
    capacity_ = capacity;
}

JournalBatch::JournalBatch() {
    ++Pending().depth;
}

JournalBatch::~JournalBatch() {
    if (--Pending().depth == 0) FlushJournalLines();
}

namespace {

void FlushBeforeFork() {
    // Lines held outside a batch would otherwise be written twice, by parent and child.
    if (Pending().depth == 0) FlushJournalLines();
}

void WatchExitAndFork() noexcept {
    Pending().watched = true;
    // Registered after the streams were made, so run before they go.
    std::atexit([] { FlushJournalLines(); });
    pthread_atfork(FlushBeforeFork, nullptr, nullptr);
}

} // namespace

void FlushJournalLines() noexcept {
    PendingLines& pending = Pending();
    if (!pending.held.Empty()) WriteJournalAside(*pending.stream, pending.held);
    WaitForJournalWriter();
    pending.stream = nullptr;
}

void JournalCall(std::u16string_view functionName, std::span<const JournalArg> args,
                 const AttrList* attributes, JournalName name) {
    TextFile* stream = JournalStream();
    if (stream == nullptr) return;
    PendingLines& pending = Pending();
    if (pending.stream != stream) FlushJournalLines();
    if (!pending.watched) WatchExitAndFork();
    pending.stream = stream;
    HeldJournal& held = pending.held;
    HoldLine(held, functionName, name, args, EntriesOf(attributes));
    if (held.lines.size() >= kBatchFlushLines || held.text.Size() >= kBatchFlushUnits)
        WriteJournalAside(*stream, held);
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
