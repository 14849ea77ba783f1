// Engine-wide defaults: the settings that FSetVeskDefault and FGetVeskDefault
// reach by attribute code and the parameter file by keyword. One table
// describes every setting (code, keyword, value kind, rule, parameter-file
// form, initial value); set, get, the parameter-file reader and its writer
// all work from it.
#pragma once

#include "store/attr_list.h"
#include "vesk/types.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vesk {

// What a setting holds, and how FSetVeskDefault reads it.
enum class DefaultKind : std::uint8_t {
    Int,
    Double,
    String,
    Char,           // a 16-bit character
    Pointer,        // the error callback
    Marker,         // colour, marker style, size, shown
    LineAttributes, // colour, style, width
    FillAttributes, // colour, style, hatch
    Angle,          // degrees, kept as cosine and sine
    Alignment,      // 10 * horizontal + vertical, kept as the two parts
    SymbolName,     // the name of a default group's symbol (read only)
};

// What setting a value does beyond storing it.
enum class DefaultRule : std::uint8_t {
    None,
    Absolute,      // stored as its absolute value
    UnitInterval,  // values outside 0..1 are ignored
    SymbolFolder,  // must be an existing folder, else error 13
    FileFolder,    // the engine file folder of saved files
    ErrorCallback, // the caller's error callback; a call that sets it is not journaled
    CheckFlag,     // the call frame's argument checking; not journaled
    JournalFlag,   // the call frame's journal recording; not journaled
    EventMask,     // the call frame's event mask; 0 drops the pending events
};

// How the parameter file reads and writes a setting.
enum class FileForm : std::uint8_t {
    None,           // not in the parameter file
    Int,            // INT
    Real,           // REAL
    OpenUnitReal,   // REAL, taken only strictly between 0 and 1
    Char,           // CHAR, written only when not 0
    Alignment,      // F_TOP_LEFT ... F_BOTTOM_RIGHT
    LineStyle,      // F_SOLID ... F_DASH_DOT_DOT
    FillStyle,      // F_HOLLOW, F_SOLID, F_HATCH, F_EMPTY
    Hatch,          // F_HATCH_HORIZONTAL ... F_HATCH_135
    OnOff,          // F_ENABLED or F_DISABLED
    ArrowMode,      // F_NO_ARROW, F_EXTREMITY, F_ORIGIN, F_ENDPOINTS
    Marker,         // INT INT REAL F_VISIBLE|F_INVISIBLE
    SelectionStyle, // F_HANDLE, F_HIGHLIGHT or both joined by "+"
    Path,           // the symbol folder and the engine file folder
};

// When the writer writes a setting's line.
enum class WriteWhen : std::uint8_t {
    Always,
    NotInitial, // only when it differs from its initial value
};

// Initial values, in the form FSetVeskDefault takes them.
struct DefaultInitial {
    std::array<std::int32_t, 3> i{};
    double d = 0;
    std::u16string_view s;
};

struct DefaultRow {
    int code; // 0: a setting of the parameter file only
    DefaultKind kind;
    bool settable;
    bool gettable;
    // Keeps its value across close and open (set when the library loads).
    bool kept;
    DefaultRule rule;
    std::u16string_view fileKeyword; // empty: not in the parameter file
    FileForm fileForm;
    int decimals; // the writer's decimals for a REAL
    WriteWhen writeWhen;
    AttrForm listForm; // how FSetVeskDefault reads the values of a code without keyword
    DefaultInitial initial;
};

// One setting's value. Ints and doubles in the order FSetVeskDefault takes
// them (a marker: i[0] colour, i[1] style, d[0] size, i[2] shown); an angle
// is d[0] cosine, d[1] sine; an alignment i[0] horizontal, i[1] vertical.
struct DefaultValue {
    std::array<std::int32_t, 3> i{};
    std::array<double, 2> d{};
    std::u16string s;
    const void* p = nullptr;
};

// The table, in the order the parameter file writes its settings.
std::span<const DefaultRow> EngineDefaultRows();

// A code's row, or null when the code is not a setting.
const DefaultRow* FindDefaultRow(int code);
// A parameter-file keyword's row, or null.
const DefaultRow* FindDefaultKeyword(std::u16string_view keyword);

// The current value of a row of the table.
const DefaultValue& DefaultValueOf(const DefaultRow& row);
// The row's initial value, as it would be stored.
DefaultValue InitialDefaultValue(const DefaultRow& row);

// Stores a value into a row as it is (no rule, no error, no journal), then
// tells the row's observer. The parameter-file reader applies through this.
// Resetting tells no observer.
void StoreDefaultValue(const DefaultRow& row, const DefaultValue& value);

// Typed reading for the rest of the engine (the code must be in the table).
std::int32_t DefaultInt(int code); // Int, Char and the first int of groups
double DefaultDouble(int code);    // Double and the double of groups
const std::u16string& DefaultString(int code);
double DefaultTextAngleDegrees(); // in (-180, 180]
int DefaultTextAlignment();       // 10 * horizontal + vertical

// The flags of the call frame (1073, 1074) and the event mask (1183).
bool ArgumentChecksOn();
bool JournalOn();
std::int32_t EventMask();

// The arrow scaling, which only the parameter file sets.
double ArrowScaling();

// FOpenVesk: every setting back to its initial value, except the kept ones.
void ResetEngineDefaults();
// As at library load: the kept settings too (for tests).
void ResetAllEngineDefaults();

// The work of FSetVeskDefault on a decoded list: applies the settings in
// order, reports 801 and stops at a code it does not accept (checks on), and
// journals the call at the end.
void SetEngineDefaults(const AttrList& list);

// The rules FSetVeskDefault decodes its list with.
const AttrDecodeRules& EngineDefaultDecodeRules();

// The work of FGetVeskDefault: clears out, then fills it for a readable code
// and returns true; false for any other code.
bool GetEngineDefault(int code, FEventParameter& out);

// Told after a setting changed (link rebuilds, group effects, pending
// events): one observer per code, set by the subsystem that cares.
using DefaultObserver = void (*)(int code);
void SetDefaultObserver(int code, DefaultObserver observer);

// The default node group's (1078) or default flag model's (1077) symbol, as
// the open code knows it: false while it is the default symbol "NULL". The
// name must be zero-terminated and stay the engine's.
struct DefaultSymbol {
    std::u16string_view name;
    double shiftX = 0; // the flag model's shift and position on segment
    double shiftY = 0;
    double position = 0;
};
using DefaultSymbolQuery = bool (*)(int code, DefaultSymbol& out);
void SetDefaultSymbolQuery(DefaultSymbolQuery query);
bool GetDefaultSymbol(int code, DefaultSymbol& out);

// Highlighting attributes of the parameter file's FHighlightingMode block;
// unset values are the largest int and the largest double.
inline constexpr std::int32_t kUnsetInt = 2147483647;
inline constexpr double kUnsetDouble = 1.7976931348623157e308;

struct HighlightingAttributes {
    std::int32_t lineColor = kUnsetInt;
    std::int32_t lineStyle = kUnsetInt;
    double lineWidth = kUnsetDouble;
    std::int32_t fillColor = kUnsetInt;
    std::int32_t fillStyle = kUnsetInt;
    std::int32_t hatchIndex = kUnsetInt;
    std::int32_t textColor = kUnsetInt;
    std::int32_t frameVisibility = kUnsetInt;
    std::int32_t frameLineColor = kUnsetInt;
    std::int32_t frameFillColor = kUnsetInt;
    std::int32_t frameLineStyle = kUnsetInt;
    std::int32_t frameFillStyle = kUnsetInt;
    std::int32_t frameHatchIndex = kUnsetInt;
    double frameLineWidth = kUnsetDouble;

    bool operator==(const HighlightingAttributes&) const = default;
};

HighlightingAttributes& Highlighting();

} // namespace vesk
