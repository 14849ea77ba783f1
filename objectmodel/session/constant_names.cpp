/*
 * Turns constant names into their numeric values through fixed tables, all searched by one
 * function. Each public function pairs a table with a fallback value and, where wanted, a trace
 * format for unknown names.
 */
#include "session/constant_names.h"

#include "platform/text/format.h"
#include "platform/text/path.h"
#include "session/trace.h"

#include <span>

namespace vesk::objectmodel {
namespace {

struct NamedValue {
    std::u16string_view name;
    int value;
};

// The unknown text must take the name as its single %s argument.
struct NameTable {
    std::span<const NamedValue> names;
    int fallback;
    std::u16string_view unknown; // trace format for an unknown name; empty for none
};

constexpr NamedValue kInteractorModes[] = {
    {u"cvModeSelect", 0},
    {u"cvModeDragAndDrop", 1},
    {u"cvModeEdit", 2},
    {u"cvModePan", 3},
    {u"cvModeMoveLabel", 4},
    {u"cvModeZoomIn", 5},
    {u"cvModeZoomOut", 6},
    {u"cvModeZoomInLogic", 7},
    {u"cvModeZoomOutLogic", 8},
    {u"cvDigitNode", 9},
    {u"cvDigitLink", 10},
    {u"cvDigitDrawing", 11},
    {u"cvDigitConnectedLink", 12},
};

// Several spellings share a value, such as "Schema", "Document" and "cvMetaTypeDocument" for 1.
// The empty name is an entry of its own with value 6, so it is not treated as unknown, which would
// give 0 and a trace.
constexpr NamedValue kMetaTypes[] = {
    {u"Schema", 1},
    {u"Document", 1},
    {u"cvMetaTypeDocument", 1},
    {u"Graphic", 0},
    {u"cvMetaTypeGraphic", 0},
    {u"View", 3},
    {u"cvMetaTypeView", 3},
    {u"Legend_Group", 2},
    {u"cvMetaTypeLegendGroup", 2},
    {u"Legend_Property", 4},
    {u"cvMetaTypeLegendProperty", 4},
    {u"Legend_Property_Filter", 5},
    {u"cvMetaTypeLegendPropertyFilter", 5},
    {u"", 6},
};

constexpr NamedValue kExecutionModes[] = {
    {u"Normal", 0},     {u"cvNormal", 0}, {u"Creation", 1},
    {u"cvCreation", 1}, {u"Debug", 2},    {u"cvDebug", 2},
};

constexpr NamedValue kGraphicTypeEffects[] = {
    {u"SELECT", 0},        {u"cvSelect", 0},
    {u"VISIBILITY", 1},    {u"cvGraphicTypeVisibility", 1},
    {u"DETECTABILITY", 2}, {u"cvGraphicTypeDetectability", 2},
    {u"MOBILITY", 3},      {u"cvGraphicTypeMobility", 3},
    {u"RESIZING", 4},      {u"cvGraphicTypeResizing", 4},
    {u"SELECTABILITY", 5}, {u"cvGraphicTypeSelectability", 5},
};

constexpr NamedValue kDataSourceKinds[] = {
    {u"cvDAOJetEngineDatabase", 0},
    {u"cvDAOOdbcDirectConnection", 1},
    {u"cvADOConnectionWithParameters", 2},
};

// The first match wins, ignoring case, so names within a table must differ by more than case. The
// fallback is returned whether or not a trace is written.
int ValueFromName(const NameTable& table, std::u16string_view name) {
    for (const NamedValue& entry : table.names) {
        if (text::EqualIgnoringCase(entry.name, name)) return entry.value;
    }
    if (!table.unknown.empty()) Trace(kTraceError, text::Format(table.unknown, name));
    return table.fallback;
}

} // namespace

// An unknown name gives 0, the same value as "cvModeSelect"; only the trace tells the two apart.
int InteractorModeFromName(std::u16string_view name) {
    return ValueFromName({kInteractorModes, 0, u"string %s is not an interactor"}, name);
}

int MetaTypeFromName(std::u16string_view name) {
    return ValueFromName({kMetaTypes, 0, u"string %s is not a meta type"}, name);
}

int ExecutionModeFromName(std::u16string_view name) {
    return ValueFromName({kExecutionModes, 0, u"string %s is not an execution mode"}, name);
}

// Unknown names silently give 0, which is also the value of "SELECT", so a caller cannot tell them
// apart from the result.
int GraphicTypeEffectFromName(std::u16string_view name) {
    return ValueFromName({kGraphicTypeEffects, 0, {}}, name);
}

// The fallback 3 lies outside the table's values 0 to 2, so here an unknown name can be recognised
// from the result alone.
int DataSourceKindFromName(std::u16string_view name) {
    return ValueFromName({kDataSourceKinds, 3, {}}, name);
}

} // namespace vesk::objectmodel
