/*
 * Holds the table of engine settings with their current values, and sets, reads and resets them by
 * code or by file keyword. A set call is decoded with rules built from the table; each entry is
 * then tested, converted, stored and announced to the observer of its code. Stores and resets both
 * end in Put, which also passes some values on to the modules that hold them. Reads go through
 * DefaultValueOf, which first refreshes the flags the call frame owns. Values sit beside the table
 * by position, so a row must be passed by reference to its place in the table.
 */
#include "graph/open/engine_defaults.h"

#include "files/text/parameter_file_text.h"
#include "files/text/saved_files.h"
#include "graph/typed_value.h"
#include "platform/text/path.h"
#include "store/call_frame.h"
#include "store/error_report.h"
#include "store/event.h"
#include "store/journal.h"
#include "vesk/vesk.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace vesk {
namespace {

using K = DefaultKind;
using R = DefaultRule;
using F = FileForm;
using W = WriteWhen;
using A = AttrForm;

constexpr DefaultInitial Int(std::int32_t v) {
    return {{v, 0, 0}, 0, {}};
}
constexpr DefaultInitial Real(double v) {
    return {{}, v, {}};
}
constexpr DefaultInitial Text(std::u16string_view s) {
    return {{}, 0, s};
}
// The size goes to the double and the shown flag to the third int, the layout DefaultValue uses:
// Marker(1, 3, 1.0, 0) gives i = {1, 3, 0} and d = 1.0.
constexpr DefaultInitial Marker(std::int32_t colour, std::int32_t style, double size,
                                std::int32_t shown) {
    return {{colour, style, shown}, size, {}};
}

// Row shorthands: a setting read and written by code, with its parameter-file form.
constexpr DefaultRow Row(int code, K kind, DefaultInitial initial, std::u16string_view keyword = {},
                         F form = F::None, int decimals = 0, W when = W::Always) {
    // Starts out settable, gettable, not kept and without a rule. The wrappers below each change
    // one field of a copy, so they can be nested in any order.
    return {code,    kind, true,     true, false,   R::None,
            keyword, form, decimals, when, A::NONE, initial};
}

constexpr DefaultRow WithRule(DefaultRow row, R rule) {
    row.rule = rule;
    return row;
}
// GetEngineDefault answers false for such a row, as it does for an unknown code.
constexpr DefaultRow SetOnly(DefaultRow row) {
    row.gettable = false;
    return row;
}
// ResetEngineDefaults passes over a kept row; ResetAllEngineDefaults does not.
constexpr DefaultRow Kept(DefaultRow row) {
    row.kept = true;
    return row;
}
// A code without attribute keyword: FSetVeskDefault reads its value in this form.
constexpr DefaultRow Unnamed(DefaultRow row, A form) {
    row.listForm = form;
    return row;
}

// In the order the parameter file writes them; the head (symbol folder) and
// the tail (engine file folder) are placed by the writer itself.
constexpr DefaultRow kRows[] = {
    WithRule(Row(1076, K::String, Text(u"."), u"FSymbolPath", F::Path), R::SymbolFolder),
    Row(1011, K::Int, Int(1), u"FTextFont", F::Int),
    Row(1009, K::Int, Int(1), u"FTextColor", F::Int),
    Row(1010, K::Double, Real(1.0), u"FTextSize", F::Real, 3),
    Row(1013, K::Int, Int(2), u"FTextPrecision", F::Int),
    Row(1015, K::Alignment, Int(14), u"FTextAlignment", F::Alignment),
    Row(1000, K::Int, Int(1), u"FLineColor", F::Int),
    Row(1002, K::Double, Real(1.0), u"FLineWidth", F::Real, 1),
    Row(1001, K::Int, Int(1), u"FLineStyle", F::LineStyle),
    Row(1006, K::Int, Int(1), u"FFillColor", F::Int),
    Row(1007, K::Int, Int(1), u"FFillStyle", F::FillStyle),
    Row(1008, K::Int, Int(1), u"FHatchIndex", F::Hatch),
    Row(1126, K::Char, Int(u';'), u"FSeparator", F::Char),
    Row(1066, K::Double, Real(1.0), u"FSymbolScaling", F::Real, 3),
    Row(1072, K::Int, Int(0), u"FSymbolClipping", F::OnOff),
    Row(1067, K::Double, Real(1.0), u"FLinkLabelDistance", F::Real, 3),
    SetOnly(Unnamed(
        Row(1079, K::Int, Int(F_NO_ARROW), u"FLinkArrowMode", F::ArrowMode, 0, W::NotInitial),
        A::INT)),
    {0, K::Double, false, false, false, R::None, u"FArrowScaling", F::Real, 3, W::NotInitial,
     A::NONE, Real(1.0)},
    // Read by the parameter file; written only when they differ from the
    // initial value, so that a save and a reopen keep them.
    Row(1003, K::Int, Int(1), u"FMarkerColor", F::Int, 0, W::NotInitial),
    Row(1004, K::Int, Int(3), u"FMarkerStyle", F::Int, 0, W::NotInitial),
    Row(1005, K::Double, Real(1.0), u"FMarkerSize", F::Real, 3, W::NotInitial),
    Row(1012, K::Angle, Real(0.0), u"FTextAngle", F::Real, 1, W::NotInitial),
    Row(1014, K::Double, Real(1.0), u"FCharExpansion", F::Real, 3, W::NotInitial),
    Row(1016, K::Double, Real(0.0), u"FCharSpacing", F::Real, 3, W::NotInitial),
    Row(1017, K::Int, Int(0), u"FTextPath", F::Int, 0, W::NotInitial),
    Row(1127, K::Double, Real(0.1), u"FInterlineSpacing", F::Real, 3, W::NotInitial),
    SetOnly(Row(1028, K::Marker, Marker(1, 3, 1.0, 0), u"FLinkPoint", F::Marker, 3, W::NotInitial)),
    SetOnly(Row(1106, K::Marker, Marker(1, 5, 1.0, 0), u"FLabelPort", F::Marker, 3, W::NotInitial)),
    SetOnly(Row(1107, K::Marker, Marker(1, 4, 1.0, 0), u"FLinkPort", F::Marker, 3, W::NotInitial)),
    SetOnly(Row(1108, K::Marker, Marker(1, 2, 1.0, 0), u"FPolePort", F::Marker, 3, W::NotInitial)),
    Unnamed(WithRule(Row(1196, K::Double, Real(0.0), u"FLinkLabelSpacing", F::OpenUnitReal, 3,
                         W::NotInitial),
                     R::UnitInterval),
            A::DOUBLE),
    SetOnly(Unnamed(
        Row(1068, K::Int, Int(F_EXTREMITY), u"FRerouterArrowMode", F::ArrowMode, 0, W::NotInitial),
        A::INT)),
    SetOnly(
        Row(1143, K::Int, Int(F_NO_ARROW), u"FRelaterArrowMode", F::ArrowMode, 0, W::NotInitial)),
    Unnamed(Row(1234, K::Int, Int(1), u"FSelectionStyle", F::SelectionStyle), A::INT),
    WithRule(Row(1075, K::String, Text(u""), u"FMetafilePath", F::Path, 0, W::NotInitial),
             R::FileFolder),
    // Not in the parameter file.
    SetOnly(Row(1069, K::Double, Real(0.5))),
    SetOnly(Row(1070, K::LineAttributes, {})),
    SetOnly(Row(1071, K::FillAttributes, {})),
    SetOnly(Row(1144, K::LineAttributes, {})),
    SetOnly(Row(1145, K::FillAttributes, {})),
    WithRule(Row(1073, K::Int, Int(1)), R::CheckFlag),
    WithRule(Row(1074, K::Int, Int(1)), R::JournalFlag),
    {1077, K::SymbolName, false, true, false, R::None, {}, F::None, 0, W::Always, A::NONE, {}},
    {1078, K::SymbolName, false, true, false, R::None, {}, F::None, 0, W::Always, A::NONE, {}},
    Row(1180, K::Int, Int(1)),
    Row(1182, K::Int, Int(1)),
    Kept(WithRule(Row(1183, K::Int, Int(0)), R::EventMask)),
    Row(1184, K::Int, Int(1024)),
    Kept(SetOnly(Unnamed(Row(1205, K::Int, Int(0)), A::INT))),
    Kept(Unnamed(WithRule(Row(1207, K::Double, Real(0.0)), R::Absolute), A::DOUBLE)),
    SetOnly(Unnamed(WithRule(Row(1235, K::Pointer, {}), R::ErrorCallback), A::OBJECT)),
    Unnamed(Row(1241, K::String, Text(u"Legend")), A::STRING),
    Kept(Unnamed(Row(1243, K::Double, Real(0.25)), A::DOUBLE)),
    Kept(Unnamed(Row(1244, K::Double, Real(0.25)), A::DOUBLE)),
};

constexpr int kRowCount = static_cast<int>(std::size(kRows));
// These bounds must cover every nonzero code in kRows: Lookup indexes rowOfCode by code -
// kFirstCode without a range test, so a row added outside them would write past the array.
constexpr int kFirstCode = 1000;
constexpr int kLastCode = 1244;
constexpr int kCodeSlots = kLastCode - kFirstCode + 1;

// Degrees per radian.
constexpr double kDegrees = 57.29577951308232;

// Search indexes over kRows, built once. The rules point at the accepted member of this same
// object, so it must not be copied or moved after construction.
struct Lookup {
    std::array<std::int16_t, kCodeSlots> rowOfCode;
    // The keys are views of the string literals in kRows, which last as long as the program.
    std::unordered_map<std::u16string_view, int> rowOfKeyword;
    std::vector<AttrExtraCode> extra;
    AttrCodeSet accepted;
    AttrDecodeRules rules;

    Lookup() {
        // Row 0 is a real row, so -1 stands for a code without one.
        rowOfCode.fill(-1);
        for (int r = 0; r < kRowCount; ++r) {
            const DefaultRow& row = kRows[r];
            // The arrow scaling row has code 0, which has no slot here; it is reached by its
            // keyword.
            if (row.code != 0) rowOfCode[row.code - kFirstCode] = static_cast<std::int16_t>(r);
            if (!row.fileKeyword.empty()) rowOfKeyword.emplace(row.fileKeyword, r);
            // Leaves out the arrow scaling and the read-only symbol names 1077 and 1078, so the
            // decoder is never told to accept them.
            if (!row.settable || row.code == 0) continue;
            // A code known to the attribute table needs just its bit; for the others the decoder
            // is also given the form in which to read the value.
            if (FindAttributeCode(row.code) != nullptr)
                accepted.set(row.code - kFirstAttrCode);
            else
                extra.push_back({row.code, row.listForm});
        }
        // The table runs in file order, with 1079 ahead of 1068, so codes gathered from it are not
        // ascending until sorted.
        std::ranges::sort(extra, {}, &AttrExtraCode::code);
        rules.context = AttrContext::EngineDefaults;
        rules.accepted = &accepted;
        rules.extra = extra;
        // The type of an unknown code's value is not known, so the variable arguments after it
        // cannot be read.
        rules.unknown = AttrUnknownCode::EndList;
    }
};

const Lookup& Index() {
    static const Lookup lookup;
    return lookup;
}

struct State {
    std::array<DefaultValue, kRowCount> values;
    std::array<DefaultObserver, kCodeSlots> observers{};
    DefaultSymbolQuery symbolQuery = nullptr;
    HighlightingAttributes highlighting;

    // Fills the values directly, not through Put: Put calls Engine(), whose static is still being
    // constructed at this point.
    State() {
        for (int r = 0; r < kRowCount; ++r)
            values[r] = InitialDefaultValue(kRows[r]);
    }
};

State& Engine() {
    static State state;
    return state;
}

// Works by pointer distance, so the row must be an element of kRows itself; a copy of a row would
// give a meaningless index.
int RowIndex(const DefaultRow& row) {
    return static_cast<int>(&row - kRows);
}

const DefaultRow& RowOf(int code) {
    return *FindDefaultRow(code);
}

// The values of a list entry, as the setting keeps them.
DefaultValue FromEntry(const DefaultRow& row, const AttrEntry& e) {
    // Starts from the present value, so parts the entry does not carry stay as they are.
    DefaultValue v = DefaultValueOf(row);
    const auto& x = e.values;
    switch (row.kind) {
    case K::Int:
        v.i[0] = x[0].i;
        break;
    case K::Double:
        // The sign is dropped here, not in StoreDefaultValue: -2.5 in a list is stored as 2.5.
        v.d[0] = row.rule == R::Absolute ? std::fabs(x[0].d) : x[0].d;
        break;
    case K::String:
        v.s = x[0].s != nullptr ? x[0].s : u"";
        // Folders are kept with "/", as the parameter file gives them back.
        if (row.fileForm == F::Path) v.s = text::NormalizeSeparators(v.s);
        break;
    case K::Char:
        // Keeps the low 16 bits: 0x1003B becomes 0x3B, the semicolon.
        v.i[0] = x[0].i & 0xFFFF;
        break;
    case K::Pointer:
        v.p = x[0].p;
        break;
    case K::Marker:
        // The list gives colour, style, size, shown, so the size is the third value and the shown
        // flag the fourth.
        v.i = {x[0].i, x[1].i, x[3].i};
        v.d[0] = x[2].d;
        break;
    case K::LineAttributes:
        v.i = {x[0].i, x[1].i, 0};
        v.d[0] = x[2].d;
        break;
    case K::FillAttributes:
        v.i = {x[0].i, x[1].i, x[2].i};
        break;
    case K::Angle:
        v.d = {std::cos(x[0].d / kDegrees), std::sin(x[0].d / kDegrees)};
        break;
    case K::Alignment:
        // 14 is kept as 1 and 4; DefaultTextAlignment joins them again as 10 * 1 + 4.
        v.i = {x[0].i / 10, x[0].i % 10, 0};
        break;
    // SetEngineDefaults stops at these rows before converting, since they are not settable.
    case K::SymbolName:
        break;
    }
    return v;
}

// Whether the entry's value is taken at all.
bool Acceptable(const DefaultRow& row, const AttrEntry& e) {
    switch (row.rule) {
    case R::UnitInterval:
        // Both ends are accepted. A value such as 1.5 is dropped without an error and the old one
        // stays.
        return e.values[0].d >= 0.0 && e.values[0].d <= 1.0;
    case R::SymbolFolder:
        // The null test must come first, as the two tests after it use the string.
        if (e.values[0].s == nullptr || !IsParameterFileText(e.values[0].s) ||
            !IsDirectory(e.values[0].s)) {
            SetEngineError(u"FSetVeskDefault", 13);
            return false;
        }
        return true;
    default:
        return true;
    }
}

// Whether the parameter file can hold the value, so that a save and an open give it back.
bool FileCanHold(const DefaultRow& row, const DefaultValue& v) {
    switch (row.fileForm) {
    case F::Path:
        // Sees the converted value, so a path is judged with its separators already normalised.
        return IsParameterFileText(v.s);
    case F::Char:
        return IsParameterFileCharacter(static_cast<char16_t>(v.i[0]));
    default:
        return true;
    }
}

// Stores without telling observers (what opening the engine does).
void Put(const DefaultRow& row, const DefaultValue& value) {
    Engine().values[RowIndex(row)] = value;
    // The engine file folder and the error callback are also held where
    // their users read them.
    if (row.rule == R::ErrorCallback)
        SetErrorCallback(std::bit_cast<FErrorCallback>(const_cast<void*>(value.p)));
    if (row.rule == R::FileFolder) SetEngineFileFolder(value.s);
    // The call frame owns the checking flag, the journal flag and the event mask. DefaultValueOf
    // reads them back from there, so a value stored in the table alone would be overwritten at the
    // next read.
    if (row.rule == R::CheckFlag) SetArgumentChecking(value.i[0]);
    if (row.rule == R::JournalFlag) SetJournalRecording(value.i[0]);
    if (row.rule == R::EventMask) SetEventMask(value.i[0]);
}

} // namespace

std::span<const DefaultRow> EngineDefaultRows() {
    return kRows;
}

const DefaultRow* FindDefaultRow(int code) {
    // Keeps the index inside rowOfCode, and makes code 0 answer null like any other code out of
    // range.
    if (code < kFirstCode || code > kLastCode) return nullptr;
    const int r = Index().rowOfCode[code - kFirstCode];
    return r < 0 ? nullptr : &kRows[r];
}

const DefaultRow* FindDefaultKeyword(std::u16string_view keyword) {
    const auto& map = Index().rowOfKeyword;
    const auto it = map.find(keyword);
    return it == map.end() ? nullptr : &kRows[it->second];
}

// Returns the live value, not a copy: a later store into the row shows through the reference. Copy
// it to compare old with new, as StoreDefaultValue does.
const DefaultValue& DefaultValueOf(const DefaultRow& row) {
    DefaultValue& value = Engine().values[RowIndex(row)];
    // The call frame's flags change at open and close too: read them there.
    switch (row.rule) {
    case R::CheckFlag:
        value.i[0] = GetArgumentChecking();
        break;
    case R::JournalFlag:
        value.i[0] = GetJournalRecording();
        break;
    case R::EventMask:
        value.i[0] = GetEventMask();
        break;
    default:
        break;
    }
    return value;
}

// Also called while the State object is being constructed, so it must not reach for Engine().
DefaultValue InitialDefaultValue(const DefaultRow& row) {
    DefaultValue v;
    const DefaultInitial& in = row.initial;
    switch (row.kind) {
    case K::Angle:
        v.d = {std::cos(in.d / kDegrees), std::sin(in.d / kDegrees)};
        break;
    case K::Alignment:
        v.i = {in.i[0] / 10, in.i[0] % 10, 0};
        break;
    case K::Marker:
        v.i = in.i;
        v.d[0] = in.d;
        break;
    default:
        v.i = in.i;
        v.d[0] = in.d;
        v.s = in.s;
        break;
    }
    return v;
}

void StoreDefaultValue(const DefaultRow& row, const DefaultValue& value) {
    // Link symbols still owed come out as they would have before the change.
    if ((row.code == FSymbolClipping || row.fileKeyword == u"FArrowScaling") &&
        g_scaleChanging != nullptr) {
        // The hook has to run before Put, while the old value is still in force, and is skipped
        // when nothing changes. Comparing i[0] and d[0] covers both settings: clipping is an int,
        // arrow scaling a double.
        const DefaultValue old = DefaultValueOf(row);
        if (old.i[0] != value.i[0] || old.d[0] != value.d[0]) g_scaleChanging(nullptr);
    }
    Put(row, value);
    // Events no longer asked for go; a deletion still owed stays with its notification.
    if (row.rule == R::EventMask && value.i[0] == 0) DeleteEventsButDeletionNotices();
    // Code 0 has no observer slot; the index below would fall before the array.
    if (row.code == 0) return;
    // Called after the store, so the observer reads the new value, and called even when the value
    // is the same as before.
    if (DefaultObserver observer = Engine().observers[row.code - kFirstCode]) observer(row.code);
}

std::int32_t DefaultInt(int code) {
    return DefaultValueOf(RowOf(code)).i[0];
}

double DefaultDouble(int code) {
    return DefaultValueOf(RowOf(code)).d[0];
}

const std::u16string& DefaultString(int code) {
    return DefaultValueOf(RowOf(code)).s;
}

double DefaultTextAngleDegrees() {
    const DefaultValue& v = DefaultValueOf(RowOf(FTextAngle));
    // Whole turns are lost in the cosine and sine: an angle set as 270 reads back as -90.
    const double degrees = std::atan2(v.d[1], v.d[0]) * kDegrees;
    // sin(-180 degrees) is a hair below 0: keep the range (-180, 180].
    return degrees <= -180.0 ? 180.0 : degrees;
}

int DefaultTextAlignment() {
    const DefaultValue& v = DefaultValueOf(RowOf(FTextAlignment));
    return 10 * v.i[0] + v.i[1];
}

bool ArgumentChecksOn() {
    return GetArgumentChecking() != 0;
}

bool JournalOn() {
    return GetJournalRecording() != 0;
}

std::int32_t EventMask() {
    return GetEventMask();
}

double ArrowScaling() {
    // Looked up by keyword because its row has code 0, which FindDefaultRow does not find.
    return DefaultValueOf(*FindDefaultKeyword(u"FArrowScaling")).d[0];
}

// Goes through Put, so checking and journaling return to 1 and the error callback to null, but no
// observer or scale hook runs. Opening calls this before it reads the parameter file, whose values
// then replace the initial ones.
void ResetEngineDefaults() {
    for (const DefaultRow& row : kRows)
        if (!row.kept) Put(row, InitialDefaultValue(row));
    Engine().highlighting = {};
}

void ResetAllEngineDefaults() {
    for (const DefaultRow& row : kRows)
        Put(row, InitialDefaultValue(row));
    Engine().highlighting = {};
}

const AttrDecodeRules& EngineDefaultDecodeRules() {
    return Index().rules;
}

// Settings take effect one by one, and an entry refused later does not undo those before it.
void SetEngineDefaults(const AttrList& list) {
    bool journal = true;
    std::size_t applied = 0;
    for (const AttrEntry& entry : list.entries) {
        const DefaultRow* row = entry.accepted ? FindDefaultRow(entry.code) : nullptr;
        if (row == nullptr || !row->settable) {
            // The flag is read afresh for each entry, so a list that first sets 1073 to 0 has its
            // later unknown codes treated as unchecked. Unchecked, the loop just ends and the
            // entries before can still be journaled; checked, the call returns without a journal
            // line.
            if (!ArgumentChecksOn()) break;
            FErrorCode = 0;
            SetEngineError(u"FSetVeskDefault", FERR_NO_SUCH_ATTRIBUTE);
            return;
        }
        // One such entry anywhere in the applied part keeps the whole call out of the journal.
        if (row->rule == R::CheckFlag || row->rule == R::JournalFlag ||
            row->rule == R::ErrorCallback)
            journal = false;
        if (Acceptable(*row, entry)) {
            const DefaultValue value = FromEntry(*row, entry);
            // Refused rather than saved into a file that no open would accept.
            if (FileCanHold(*row, value))
                StoreDefaultValue(*row, value);
            else if (ArgumentChecksOn())
                SetEngineError(u"FSetVeskDefault", FERR_NO_SUCH_ATTRIBUTE);
        }
        // Counts entries whose value was refused too, so applied is the length of the part of the
        // list that was worked through.
        ++applied;
    }
    if (!journal || !JournalOn()) return;
    if (applied == list.entries.size()) {
        JournalCall(u"FSetVeskDefault", {}, &list);
    } else {
        AttrList shown;
        // Journals just the part before the unknown code: with three entries and the second
        // unknown, applied is 1 and the first entry alone is shown.
        shown.entries.assign(list.entries.begin(), list.entries.begin() + applied);
        JournalCall(u"FSetVeskDefault", {}, &shown);
    }
}

bool GetEngineDefault(int code, FEventParameter& out) {
    ClearTypedValue(out);
    const DefaultRow* row = FindDefaultRow(code);
    if (row == nullptr || !row->gettable) return false;
    const DefaultValue& v = DefaultValueOf(*row);
    switch (row->kind) {
    case K::Int:
        SetTypedInt(out, v.i[0]);
        break;
    case K::Double:
        SetTypedDouble(out, v.d[0]);
        break;
    case K::String:
        // v refers to the stored setting, so this pointer leads into the engine's own string and
        // not into a local copy.
        SetTypedString(out, v.s.c_str());
        break;
    case K::Char:
        SetTypedCharacter(out, static_cast<char16_t>(v.i[0]));
        break;
    case K::Angle:
        SetTypedDouble(out, DefaultTextAngleDegrees());
        break;
    case K::Alignment:
        SetTypedInt(out, DefaultTextAlignment());
        break;
    case K::SymbolName: {
        DefaultSymbol symbol;
        // While the symbol is still "NULL", out stays cleared and the call still returns true.
        // Passing data() relies on the name being zero-terminated.
        if (GetDefaultSymbol(code, symbol)) SetTypedString(out, symbol.name.data());
        break;
    }
    case K::Pointer:
    case K::Marker:
    case K::LineAttributes:
    case K::FillAttributes:
        // The table marks the rows of these kinds as not gettable, so the test above has already
        // turned them away.
        return false;
    }
    return true;
}

void SetDefaultObserver(int code, DefaultObserver observer) {
    // A new observer replaces the one before, null removes it, and a code out of range is ignored.
    if (code >= kFirstCode && code <= kLastCode) Engine().observers[code - kFirstCode] = observer;
}

void SetDefaultSymbolQuery(DefaultSymbolQuery query) {
    Engine().symbolQuery = query;
}

bool GetDefaultSymbol(int code, DefaultSymbol& out) {
    out = {};
    const DefaultSymbolQuery query = Engine().symbolQuery;
    // A false result can leave out filled, for instance with the name "NULL", so callers must go
    // by the return value.
    return query != nullptr && query(code, out) && !out.name.empty() && out.name != u"NULL";
}

HighlightingAttributes& Highlighting() {
    return Engine().highlighting;
}

} // namespace vesk
