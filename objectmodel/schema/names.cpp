/*
 * Translates integer codes of the schema to and from names such as cvCreation, and checks values
 * meant for numbered effects. The functions that give a name scan a small table and answer an
 * unlisted code with a fixed name. Effect checks rest on kEffectRules: RuleOf finds the row for a
 * code, the row says which type the value must have, and Passes applies its numeric limit.
 */
#include "objectmodel/schema/names.h"

#include "objectmodel/schema/model_text.h"
#include "session/model_names.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <span>

namespace vesk::schema {
namespace {

struct NamedValue {
    int value;
    std::u16string_view name;
};

constexpr NamedValue kMetaTypes[] = {
    {0, u"cvMetaTypeGraphic"},        {1, u"cvMetaTypeDocument"},
    {2, u"cvMetaTypeLegendGroup"},    {3, u"cvMetaTypeView"},
    {4, u"cvMetaTypeLegendProperty"}, {5, u"cvMetaTypeLegendPropertyFilter"},
};
constexpr NamedValue kGraphicTypeEffects[] = {
    {0, u"cvSelect"},
    {1, u"cvGraphicTypeVisibility"},
    {2, u"cvGraphicTypeDetectability"},
    {3, u"cvGraphicTypeMobility"},
    {4, u"cvGraphicTypeResizing"},
    {5, u"cvGraphicTypeSelectability"},
};
constexpr NamedValue kInteractorModes[] = {
    {0, u"cvModeSelect"},
    {1, u"cvModeDragAndDrop"},
    {2, u"cvModeEdit"},
    {3, u"cvModePan"},
    {4, u"cvModeMoveLabel"},
    {5, u"cvModeZoomIn"},
    {6, u"cvModeZoomOut"},
    {7, u"cvModeZoomInLogic"},
    {8, u"cvModeZoomOutLogic"},
    {9, u"cvDigitNode"},
    {10, u"cvDigitLink"},
    {11, u"cvDigitDrawing"},
    {12, u"cvDigitConnectedLink"},
};
// The relative mode has no row: MarginModeName gives its name for whatever isn't listed, and
// MarginModeFromName likewise reads an unknown name as relative.
constexpr NamedValue kMarginModes[] = {{kAbsoluteMargin, u"cvAbsoluteMargin"}};
constexpr NamedValue kDataSourceKinds[] = {
    {0, u"cvDAOJetEngineDatabase"},
    {1, u"cvDAOOdbcDirectConnection"},
    {2, u"cvADOConnectionWithParameters"},
};
// Mode 0 is left to the fallback cvNormal, which also names unlisted values.
constexpr NamedValue kExecutionModes[] = {{1, u"cvCreation"}, {2, u"cvDebug"}};

std::u16string NameOf(std::span<const NamedValue> table, int value, std::u16string_view other) {
    for (const NamedValue& entry : table)
        if (entry.value == value) return std::u16string(entry.name);
    return std::u16string(other);
}

} // namespace

std::u16string MetaTypeName(int value) {
    // LineReader turns "NULL" into an empty text, so a code without a name reads back as
    // kMetaTypeUndefined.
    return NameOf(kMetaTypes, value, u"NULL");
}
std::u16string GraphicTypeEffectName(int value) {
    // The fallback is also the name of 0, so the result doesn't tell 0 from an unknown code.
    return NameOf(kGraphicTypeEffects, value, u"cvSelect");
}
std::u16string InteractorModeName(int value) {
    return NameOf(kInteractorModes, value, u"cvModeSelect");
}
std::u16string MarginModeName(int value) {
    return NameOf(kMarginModes, value, u"cvRelativeMargin");
}
std::u16string DataSourceKindName(int value) {
    return NameOf(kDataSourceKinds, value, u"cvADOConnectionWithoutParameters");
}
std::u16string ExecutionModeName(int value) {
    return NameOf(kExecutionModes, value, u"cvNormal");
}

int MarginModeFromName(std::u16string_view name) {
    return EqualsNoCase(name, u"cvAbsoluteMargin") ? kAbsoluteMargin : kRelativeMargin;
}

std::optional<int> MetaTypeFromName(std::u16string_view name) {
    if (name.empty()) return kMetaTypeUndefined;
    for (const NamedValue& entry : kMetaTypes)
        if (EqualsNoCase(entry.name, name)) return entry.value;
    return std::nullopt;
}

// Takes the names with and without the "cv" prefix and ignores case. nullopt leaves the fallback
// to the caller; the model reader uses 0.
std::optional<int> ExecutionModeFromName(std::u16string_view name) {
    static constexpr NamedValue kModes[] = {
        {0, u"cvNormal"}, {1, u"cvCreation"}, {2, u"cvDebug"},
        {0, u"Normal"},   {1, u"Creation"},   {2, u"Debug"},
    };
    for (const NamedValue& entry : kModes)
        if (EqualsNoCase(entry.name, name)) return entry.value;
    return std::nullopt;
}

bool IsValidModelName(std::u16string_view name) {
    // The qualifier matters: without it the function would call itself.
    return objectmodel::IsValidModelName(name);
}

namespace {

enum class Check { Any, NonNegative, Range, OneOf, NoQuote, OneUnit };

// low and high count for Check::Range, both inclusive, and allowed for Check::OneOf. An
// initializer_list owns nothing; the arrays behind these lists live as long as kEffectRules
// because the rules are initialised as aggregates, which a constructor would undo.
struct EffectRule {
    std::initializer_list<int> codes;
    EffectValueType type;
    Check check;
    double low = 0, high = 0;
    std::initializer_list<int> allowed = {};
};

// RuleOf takes the first row that lists a code, so a code belongs in one row. For 1001 the integer
// must lie in 1 to 5: 5 passes, 6 gives kInvalidValue.
const EffectRule kEffectRules[] = {
    {{1000, 1006, 1009, 1152, 1166, 1187, 1188}, EffectValueType::Integer, Check::NonNegative},
    {{1001, 1190}, EffectValueType::Integer, Check::Range, 1, 5},
    {{1007, 1189}, EffectValueType::Integer, Check::OneOf, 0, 0, {0, 1, 3, 4}},
    {{1008, 1192}, EffectValueType::Integer, Check::Range, 1, 4},
    {{1015}, EffectValueType::Integer, Check::OneOf, 0, 0, {12, 22, 32, 14, 24, 34, 13, 23, 33}},
    {{1019}, EffectValueType::Integer, Check::OneOf, 0, 0, {2039, 2040, 2041}},
    {{1031, 1079}, EffectValueType::Integer, Check::OneOf, 0, 0, {2046, 2047, 2048, 2049}},
    {{1022, 1023, 1024, 1072, 1073, 1074, 1165, 1173, 1174, 1175, 1186, 1233},
     EffectValueType::Integer,
     Check::Range,
     0,
     1},
    {{1234}, EffectValueType::Integer, Check::Range, 1, 3},
    {{1011, 1013, 1025, 1033, 1047, 1052, 1053, 1054, 1080, 1086, 1087, 1088, 1106, 1232},
     EffectValueType::Integer,
     Check::Any},
    {{1002, 1010, 1020, 1066, 1067, 1089, 1154, 1155, 1161, 1191, 1193, 1194, 1198, 1228, 1229,
      1230},
     EffectValueType::Double,
     Check::NonNegative},
    {{1093}, EffectValueType::Double, Check::Range, 0, 1},
    {{1127, 1227}, EffectValueType::Double, Check::Range, -1, 1},
    {{1012, 1018, 1094, 1095, 1096, 1097, -1227}, EffectValueType::Double, Check::Any},
    {{1021, 1076, 1077, 1078, 1109, 1185, 1241}, EffectValueType::Text, Check::NoQuote},
    {{1126}, EffectValueType::Character, Check::OneUnit},
};

const EffectRule* RuleOf(int code) {
    for (const EffectRule& rule : kEffectRules)
        if (std::find(rule.codes.begin(), rule.codes.end(), code) != rule.codes.end()) return &rule;
    return nullptr;
}

// Covers the numeric checks; the default also takes in NoQuote and OneUnit, which CheckEffectValue
// tests itself.
bool Passes(const EffectRule& rule, double number) {
    switch (rule.check) {
    case Check::NonNegative:
        return number >= 0;
    case Check::Range:
        return number >= rule.low && number <= rule.high;
    case Check::OneOf:
        return std::find(rule.allowed.begin(), rule.allowed.end(), number) != rule.allowed.end();
    default:
        return true;
    }
}

} // namespace

EffectValueType EffectValueTypeOf(int code) {
    const EffectRule* rule = RuleOf(code);
    return rule ? rule->type : EffectValueType::None;
}

// An empty result means the value is accepted. The variant must hold the very type of the rule: a
// long long 1 for a Double code is refused as kTypeAndValueIncompatible rather than converted.
std::u16string_view CheckEffectValue(int code, const EffectValue& value) {
    const EffectRule* rule = RuleOf(code);
    if (!rule) return kEffectNotImplemented;
    switch (rule->type) {
    case EffectValueType::Integer:
        if (!std::holds_alternative<long long>(value)) return kTypeAndValueIncompatible;
        return Passes(*rule, static_cast<double>(std::get<long long>(value))) ? u"" : kInvalidValue;
    case EffectValueType::Double: {
        if (!std::holds_alternative<double>(value)) return kTypeAndValueIncompatible;
        const double number = std::get<double>(value);
        // Infinity would pass NonNegative, and NaN would pass Check::Any, so both are kept out
        // first.
        return std::isfinite(number) && Passes(*rule, number) ? u"" : kInvalidValue;
    }
    case EffectValueType::Text:
    case EffectValueType::Character: {
        if (!std::holds_alternative<std::u16string>(value)) return kTypeAndValueIncompatible;
        const std::u16string& text = std::get<std::u16string>(value);
        // Counts UTF-16 units: an empty text passes, while a character that needs a surrogate pair
        // is two units long and fails.
        if (rule->check == Check::OneUnit) return text.size() <= 1 ? u"" : kInvalidValue;
        return text.find(u'"') == std::u16string::npos ? u"" : kInvalidValue;
    }
    case EffectValueType::None:
        break;
    }
    return kEffectNotImplemented;
}

} // namespace vesk::schema
