/*
 * Reads, writes, tests and clears single numbered attributes on many kinds of engine object
 * through one interface. An EffectTarget says which object is meant, and a switch over its kind
 * picks the engine call. A table sorted by code gives each code's value class and the sets that
 * carry it; only writing consults the class, to convert and check the value before the engine sees
 * it. Reading turns the engine's tagged value into a Variant. Get and set report by message text,
 * where an empty string means success.
 */
#include "effect_table.h"

#include "cvo/errors.h"
#include "objectmodel/schema/names.h"
#include "vesk/vesk.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace vesk::cvo {
namespace {

// The position of a mark is its bit number, and EffectSetHas shifts by the numeric value of an
// EffectSet. The order here must therefore match that enumeration; inserting a mark in the middle
// shifts the bits of those after it. A mask of 32 bits leaves room for 12 more.
constexpr std::array<std::string_view, 20> kMarks = {"Hl", "RI", "VI", "Vw", "Ws", "FM", "PM",
                                                     "N",  "F",  "D",  "L",  "P",  "GT", "DP",
                                                     "FG", "BF", "DF", "SS", "Pr", "Lb"};

// The marks of a row ("Hl VI Ws") as a mask over EffectSet.
constexpr std::uint32_t Marks(std::string_view text) {
    // "Hl VI Ws" has the marks at positions 0, 2 and 4, so the mask is 1 + 4 + 16 = 21. A repeated
    // mark changes nothing, and a misspelt one adds no bit and raises no error, so check new rows
    // by eye.
    std::uint32_t mask = 0;
    while (!text.empty()) {
        const std::size_t end = text.find(' ');
        const std::string_view mark = text.substr(0, end);
        for (std::size_t i = 0; i < kMarks.size(); ++i)
            if (kMarks[i] == mark) mask |= 1u << i;
        // The last mark has no space after it; the text is then emptied, which ends the loop.
        // Without this case, npos + 1 would wrap to 0 and the same text would be read forever.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    }
    return mask;
}

// One code with the class its value is converted to on writing and the mask of the sets that carry
// it.
struct CodeRow {
    std::int32_t code;
    EffectClass cls;
    std::uint32_t sets;
};

#define ROW(code, cls, marks)                                                                      \
    { code, EffectClass::cls, Marks(marks) }
// Value ranges live with the model's names (schema::CheckEffectValue); this table says which
// enumeration carries which code.
constexpr CodeRow kCodes[] = {
    ROW(-1227, Real, "Pr"),
    ROW(1000, Integer, "Hl VI Ws FM PM N F D L P GT DP FG BF DF SS"),
    ROW(1001, Integer, "Hl Ws FM PM N F D L P GT DP FG BF DF SS"),
    ROW(1002, Real, "Hl Ws FM PM N F D L P GT DP FG BF DF SS"),
    ROW(1006, Integer, "Hl VI Ws FM PM N F D L GT DP FG BF DF SS"),
    ROW(1007, Integer, "Hl Ws FM PM N F D L GT DP FG BF DF SS"),
    ROW(1008, Integer, "Hl Ws FM PM N F D L GT DP FG BF DF SS"),
    ROW(1009, Integer, "Hl VI Ws FM PM N F D GT DP FG BF DF SS Pr Lb"),
    ROW(1010, Real, "Ws FM PM N F D GT DP FG BF DF SS Pr Lb"),
    ROW(1011, Integer, "Ws FM PM N F D GT DP FG BF DF SS Pr Lb"),
    ROW(1012, Real, "Ws FM PM N F D GT DP FG BF DF SS Pr Lb"),
    ROW(1013, Integer, "FM PM N F D GT DP FG BF DF SS Pr Lb"),
    ROW(1015, Integer, "Ws FM PM N F D GT DP FG BF DF SS Pr Lb"),
    ROW(1018, Real, "FM N F D GT DP FG BF DF SS"),
    ROW(1019, Integer, "FM N F D GT DP FG BF DF SS"),
    ROW(1020, Real, "VI FM PM N F D GT DP FG BF DF SS"),
    ROW(1021, Text, "FM PM N F D GT DP FG BF DF"),
    ROW(1022, Integer, "FM N F D L P GT Lb"),
    ROW(1023, Integer, "RI VI FM N F D L P GT DP FG BF DF SS Lb"),
    ROW(1024, Integer, "FM N F D L P GT Lb"),
    ROW(1025, Integer, "RI VI FM N F D L P GT"),
    ROW(1031, Integer, "L"),
    ROW(1033, Integer, "PM"),
    ROW(1046, Own, "Pr"),
    ROW(1047, Integer, "Pr"),
    ROW(1048, Own, "Pr"),
    ROW(1052, Integer, "Pr"),
    ROW(1053, Integer, "Pr"),
    ROW(1054, Integer, "Pr"),
    ROW(1060, Own, "DF"),
    ROW(1061, Own, "BF"),
    ROW(1062, Own, "BF"),
    ROW(1066, Real, "Vw Ws"),
    ROW(1067, Real, "Ws"),
    ROW(1072, Integer, "Ws"),
    ROW(1073, Integer, "Ws"),
    ROW(1074, Integer, "Ws"),
    ROW(1076, Text, "Ws"),
    ROW(1077, Text, "Ws"),
    ROW(1078, Text, "Ws"),
    ROW(1080, Integer, "PM"),
    ROW(1086, Integer, "PM"),
    ROW(1087, Integer, "PM"),
    ROW(1088, Integer, "PM"),
    ROW(1089, Real, "PM"),
    ROW(1093, Real, "FM"),
    ROW(1094, Real, "FM PM"),
    ROW(1095, Real, "FM"),
    ROW(1096, Real, "FM"),
    ROW(1097, Real, "FM"),
    ROW(1106, Integer, "Pr"),
    ROW(1109, Text, "PM"),
    ROW(1126, Text, "Ws GT Pr Lb"),
    ROW(1127, Real, "Ws GT Pr Lb"),
    ROW(1152, Integer, "RI"),
    ROW(1154, Real, "RI"),
    ROW(1155, Real, "RI"),
    ROW(1161, Real, "Vw"),
    ROW(1165, Integer, "BF DF"),
    ROW(1166, Integer, "Vw"),
    ROW(1173, Integer, "FM N F D L P GT"),
    ROW(1174, Integer, "FM N F D L GT"),
    ROW(1175, Integer, "FM N F D GT"),
    ROW(1185, Text, "GT BF DF Pr"),
    ROW(1186, Integer, "Hl FM N F D GT DP FG BF DF"),
    ROW(1187, Integer, "Hl FM N F D GT DP FG BF DF"),
    ROW(1188, Integer, "Hl FM N F D GT DP FG BF DF"),
    ROW(1189, Integer, "Hl FM N F D GT DP FG BF DF"),
    ROW(1190, Integer, "Hl FM N F D GT DP FG BF DF"),
    ROW(1191, Real, "Hl FM N F D GT DP FG BF DF"),
    ROW(1192, Integer, "Hl FM N F D GT DP FG BF DF"),
    ROW(1193, Real, "FM N F D GT DP FG BF DF SS"),
    ROW(1194, Real, "FM N F D GT DP FG BF DF SS"),
    ROW(1198, Real, "Vw"),
    ROW(1227, Real, "Pr"),
    ROW(1228, Real, "Vw"),
    ROW(1229, Real, "Vw"),
    ROW(1230, Real, "Vw"),
    ROW(1232, Integer, "Pr Lb"),
    ROW(1233, Integer, "GT BF DF Pr"),
    ROW(1234, Integer, "Ws"),
    ROW(1241, Text, "Ws"),
    ROW(1242, Own, "Ws"),
    ROW(2000, Own, "Ws"),
    ROW(2001, Own, "Ws"),
    ROW(2002, Own, "Ws"),
    ROW(2003, Own, "Ws"),
    ROW(2004, Own, "Ws"),
    ROW(2005, Own, "Ws"),
    ROW(2006, Own, "Ws"),
    ROW(2007, Own, "Ws"),
    ROW(2008, Own, "Ws"),
};
#undef ROW

// Gives null for a code without a row; the pointer is into the constant table and stays valid.
const CodeRow* RowOf(std::int32_t code) {
    // Sorted by code: a lookup is a binary search, never a scan.
    const auto* end = std::end(kCodes);
    const auto* it = std::lower_bound(std::begin(kCodes), end, code,
                                      [](const CodeRow& r, std::int32_t c) { return r.code < c; });
    // lower_bound gives the first row that is not smaller, which need not be the code itself: 1003
    // lands on the row of 1006 and must be turned down. A code above 2008 lands on end, which must
    // not be dereferenced, so that test comes first.
    return it != end && it->code == code ? it : nullptr;
}

// The comparison is strict, so a code entered twice is refused as well as one out of order. RowOf
// depends on this, and the assertion below turns a misplaced row into a compile error.
constexpr bool Sorted() {
    for (std::size_t i = 1; i < std::size(kCodes); ++i)
        if (kCodes[i - 1].code >= kCodes[i].code) return false;
    return true;
}
static_assert(Sorted(), "effect codes must stay sorted");

// Only reinterprets the buffer; the pointer is valid as long as the string it came from lives
// unchanged.
const FChar* Text(const std::u16string& s) {
    return reinterpret_cast<const FChar*>(s.c_str());
}

// Reads the attribute of the code on the target; false when the target kind reads nothing.
bool Read(const EffectTarget& t, std::int32_t code, FEventParameter& value) {
    // The mark for "no value". The engine calls' own results are not looked at, so a call that
    // writes nothing leaves -1, and the callers take that as unset.
    value.kind = -1;
    switch (t.kind) {
    case EffectTargetKind::Highlighting:
        FGetHighlightingGraphicEffect(code, &value);
        return true;
    case EffectTargetKind::Defaults:
        FGetVeskDefault(code, &value);
        return true;
    case EffectTargetKind::Group:
        FGetGroupAttribute(t.object, code, &value);
        return true;
    case EffectTargetKind::Object:
        FGetObjectAttribute(t.object, code, &value);
        return true;
    case EffectTargetKind::CurrentValue:
        FGetObjectCurrentAttribute(t.object, code, &value);
        return true;
    case EffectTargetKind::FlagModel:
        FGetFlagModelAttribute(t.object, code, &value);
        return true;
    case EffectTargetKind::PatternModel:
        FGetPatternModelAttribute(t.object, code, &value);
        return true;
    case EffectTargetKind::RasterImage:
        FGetRasterImageAttribute(t.object, code, &value);
        return true;
    case EffectTargetKind::VectorImage:
        FGetVectorImageAttribute(t.object, code, &value);
        return true;
    case EffectTargetKind::Space:
        FGetSpaceAttribute(t.object, code, &value);
        return true;
    case EffectTargetKind::Property:
        FGetPropertyAttribute(t.object, code, &value);
        return true;
    // The filter calls take the value before the code, the other way round from the calls above.
    // For effects, FGraphicEffect or FSubGraphicEffect comes first and the code moves to the end.
    case EffectTargetKind::DiscreteFilterAttribute:
        FGetDiscreteFilterAttribute(t.object, t.filterNumber, &value, code);
        return true;
    case EffectTargetKind::BoundedFilterAttribute:
        FGetBoundedFilterAttribute(t.object, t.filterNumber, &value, code);
        return true;
    case EffectTargetKind::DiscreteFilterEffect:
        FGetDiscreteFilterAttribute(t.object, t.filterNumber, &value, FGraphicEffect, code);
        return true;
    case EffectTargetKind::BoundedFilterEffect:
        FGetBoundedFilterAttribute(t.object, t.filterNumber, &value, FGraphicEffect, code);
        return true;
    case EffectTargetKind::DiscreteFilterSubSymbol:
        FGetDiscreteFilterAttribute(t.object, t.filterNumber, &value, FSubGraphicEffect, u"",
                                    Text(t.subSymbol), code);
        return true;
    case EffectTargetKind::BoundedFilterSubSymbol:
        FGetBoundedFilterAttribute(t.object, t.filterNumber, &value, FSubGraphicEffect, u"",
                                   Text(t.subSymbol), code);
        return true;
    case EffectTargetKind::Pole:
        FGetPolesAttribute(t.object, t.extra, code, &value);
        return true;
    case EffectTargetKind::Label:
        FGetLabelAttribute(t.object, t.extra, code, &value);
        return true;
    // These two kinds can be written and unset but not read. False leads to message 1226, whereas
    // a readable attribute without a value gives 1236.
    case EffectTargetKind::GroupSubSymbol:
    case EffectTargetKind::ObjectSubSymbol:
        return false;
    }
    // Reached only by a kind outside the listed ones. With no default label, a compiler that warns
    // about unhandled enumerators can point out a newly added kind.
    return false;
}

// Writes one value (int, double or text pointer) with the target kind's export.
template <typename V> bool Write(const EffectTarget& t, std::int32_t code, V v) {
    // Taken from the target, which outlives the call; only the sub-symbol kinds below use it.
    const FChar* sub = Text(t.subSymbol);
    switch (t.kind) {
    case EffectTargetKind::Highlighting:
        FSetHighlightingGraphicEffect(code, v);
        return true;
    case EffectTargetKind::Defaults:
        FSetVeskDefault(code, v, 0);
        return true;
    case EffectTargetKind::Group:
        FSetGroupAttribute(t.object, code, v);
        return true;
    case EffectTargetKind::Object:
        FSetObjectAttribute(t.object, code, v);
        return true;
    case EffectTargetKind::FlagModel:
        FSetFlagModelAttribute(t.object, code, v, 0);
        return true;
    case EffectTargetKind::PatternModel:
        FSetPatternModelAttribute(t.object, code, v, 0);
        return true;
    case EffectTargetKind::RasterImage:
        FSetRasterImageAttribute(t.object, code, v, 0);
        return true;
    case EffectTargetKind::VectorImage:
        FSetVectorImageAttribute(t.object, code, v, 0);
        return true;
    case EffectTargetKind::Space:
        FSetSpaceAttribute(t.object, code, v, 0);
        return true;
    case EffectTargetKind::Property:
        FSetPropertyAttribute(t.object, code, v, 0);
        return true;
    case EffectTargetKind::DiscreteFilterAttribute:
        FSetDiscreteFilterAttribute(t.object, t.filterNumber, code, v, 0);
        return true;
    case EffectTargetKind::BoundedFilterAttribute:
        FSetBoundedFilterAttribute(t.object, t.filterNumber, code, v, 0);
        return true;
    case EffectTargetKind::DiscreteFilterEffect:
        FSetDiscreteFilterAttribute(t.object, t.filterNumber, FGraphicEffect, code, v, 0);
        return true;
    case EffectTargetKind::BoundedFilterEffect:
        FSetBoundedFilterAttribute(t.object, t.filterNumber, FGraphicEffect, code, v, 0);
        return true;
    case EffectTargetKind::DiscreteFilterSubSymbol:
        FSetDiscreteFilterAttribute(t.object, t.filterNumber, FSubGraphicEffect, u"", sub, code, v,
                                    0);
        return true;
    case EffectTargetKind::BoundedFilterSubSymbol:
        FSetBoundedFilterAttribute(t.object, t.filterNumber, FSubGraphicEffect, u"", sub, code, v,
                                   0);
        return true;
    case EffectTargetKind::GroupSubSymbol:
        FSetSubsymbolGroupAttribute(t.object, u"", sub, code, v);
        return true;
    case EffectTargetKind::Pole:
        FSetPolesAttribute(t.object, t.extra, code, v);
        return true;
    case EffectTargetKind::ObjectSubSymbol:
        FSetSubsymbolObjectAttribute(t.object, u"", sub, code, v);
        return true;
    case EffectTargetKind::Label:
        FSetLabelAttribute(t.object, t.extra, code, v, 0);
        return true;
    // Current values can be read but not written, so SetEngineEffect answers 1226 for this kind.
    case EffectTargetKind::CurrentValue:
        return false;
    }
    return false;
}

// Falls back to kUnknownError for a number without a text. The result would otherwise be empty,
// which callers read as success.
std::u16string Message(std::int32_t number) {
    const auto text = OwnMessageText(number);
    return text ? std::u16string(*text) : std::u16string(kUnknownError);
}

} // namespace

// Copies the text, so the result does not depend on the engine's buffer. Any kind but 3, and a
// null pointer, give an empty string.
std::u16string TextOfValue(const FEventParameter& value) {
    if (value.kind != 3 || !value.text) return {};
    return reinterpret_cast<const char16_t*>(value.text);
}

// Kinds 1, 2 and 3 become a 32-bit integer, a double and a text, a null text counting as empty.
// Any other kind except 5 returns false and leaves out as it was; that includes -1, which
// GetEngineEffect sorts out beforehand to give it a message of its own.
bool VariantFromEngineValue(const FEventParameter& value, com::Variant& out) {
    switch (value.kind) {
    case 1:
        out = com::Variant(static_cast<std::int32_t>(value.integer));
        return true;
    case 2:
        out = com::Variant(value.real);
        return true;
    case 3:
        out = com::Variant(
            std::u16string(value.text ? reinterpret_cast<const char16_t*>(value.text) : u""));
        return true;
    // A single character is handed out as a text of one unit: 59 becomes ";". SetEngineEffect goes
    // the other way for FSeparator.
    case 5:
        out = com::Variant(std::u16string(1, static_cast<char16_t>(value.shortValue)));
        return true;
    default:
        return false;
    }
}

// For the set at position 3 the tested bit is 8. Code 1066, marked "Vw Ws", has the mask 8 + 16 =
// 24 and so belongs to it; a code without a row belongs to no set.
bool EffectSetHas(EffectSet set, std::int32_t code) {
    const CodeRow* row = RowOf(code);
    return row && (row->sets & (1u << static_cast<unsigned>(set))) != 0;
}

// Leaves out untouched when the code has no row, so the result must be tested before out is used.
bool EffectClassOf(std::int32_t code, EffectClass& out) {
    const CodeRow* row = RowOf(code);
    if (!row) return false;
    out = row->cls;
    return true;
}

// Does not consult the code table, so a code without a row is still passed to the engine. Message
// 1226 stands for a kind that cannot be read or a value no Variant is made from, 1236 for an
// attribute without a value; out is then unchanged.
std::u16string GetEngineEffect(const EffectTarget& target, std::int32_t code, com::Variant& out) {
    FEventParameter value{};
    if (!Read(target, code, value)) return Message(1226);
    if (value.kind == -1) return Message(1236);
    if (!VariantFromEngineValue(value, out)) return Message(1226);
    return {};
}

// The steps run from class to conversion to range check to write, so the engine sees only a value
// that passed them all. Whether the target's set carries the code is not asked here; EffectSetHas
// answers that.
std::u16string SetEngineEffect(const EffectTarget& target, std::int32_t code,
                               const com::Variant& value) {
    EffectClass cls;
    // Codes of class Own are known to the table but have no value type to convert to, so they are
    // refused with the same message as unknown codes.
    if (!EffectClassOf(code, cls) || cls == EffectClass::Own) return Message(1226);
    // Own has been ruled out above, so the last branch can only mean Text.
    const com::VarType to = cls == EffectClass::Integer ? com::VarType::I4
                            : cls == EffectClass::Real  ? com::VarType::R8
                                                        : com::VarType::Bstr;
    com::Variant converted;
    // Works on a copy, so the caller's Variant keeps its type. For code 1000, an Integer row, the
    // value must convert to I4; failing that, the answer is 1224 before any range is looked at.
    if (com::Failed(com::ChangeType(value, to, converted))) return Message(1224);
    schema::EffectValue checked;
    if (to == com::VarType::I4)
        checked = static_cast<long long>(converted.IntegerValue());
    else if (to == com::VarType::R8)
        checked = converted.RealValue();
    else
        checked = converted.Text();
    // An empty result from the check means that the value is accepted; anything else is replaced
    // by message 1225.
    if (!schema::CheckEffectValue(code, checked).empty()) return Message(1225);
    bool written = false;
    // Each branch passes Write a different C++ type, which selects the instantiation. The
    // separator test is reached only for codes of class Text and must precede the general text
    // branch, which would otherwise pass a pointer. Of a longer separator only the first unit is
    // kept: "; " is written as 59.
    if (to == com::VarType::I4) {
        written = Write(target, code, static_cast<int>(converted.IntegerValue()));
    } else if (to == com::VarType::R8) {
        written = Write(target, code, converted.RealValue());
    } else if (code == FSeparator) {
        // The engine keeps a separator as one character; 0 clears it.
        const int unit = converted.Text().empty() ? 0 : converted.Text()[0];
        written = Write(target, code, unit);
    } else {
        written = Write(target, code, Text(converted.Text()));
    }
    return written ? std::u16string{} : Message(1226);
}

// False covers both an attribute without a value and a kind that Read does not support; use
// GetEngineEffect to tell them apart.
bool IsEngineEffectSet(const EffectTarget& target, std::int32_t code) {
    FEventParameter value{};
    return Read(target, code, value) && value.kind != -1;
}

// Returns nothing, so a caller cannot learn whether anything was cleared.
void UnsetEngineEffect(const EffectTarget& target, std::int32_t code) {
    const FChar* sub = reinterpret_cast<const FChar*>(target.subSymbol.c_str());
    switch (target.kind) {
    case EffectTargetKind::Highlighting:
        FUnsetHighlightingGraphicEffect(code);
        break;
    case EffectTargetKind::Group:
        FUnsetGroupAttribute(target.object, code);
        break;
    case EffectTargetKind::Object:
        FUnsetObjectAttribute(target.object, code, nullptr);
        break;
    case EffectTargetKind::FlagModel:
        FUnsetFlagModelAttribute(target.object, code);
        break;
    case EffectTargetKind::PatternModel:
        FUnsetPatternModelAttribute(target.object, code);
        break;
    case EffectTargetKind::Property:
        FUnsetPropertyAttribute(target.object, code);
        break;
    // All six filter kinds share one call, which receives the sub-symbol text even for the kinds
    // that are not about a sub-symbol.
    case EffectTargetKind::DiscreteFilterAttribute:
    case EffectTargetKind::BoundedFilterAttribute:
    case EffectTargetKind::DiscreteFilterEffect:
    case EffectTargetKind::BoundedFilterEffect:
    case EffectTargetKind::DiscreteFilterSubSymbol:
    case EffectTargetKind::BoundedFilterSubSymbol:
        FUnsetFilterAttribute(target.object, target.filterNumber, code, sub);
        break;
    case EffectTargetKind::GroupSubSymbol:
        FUnsetSubsymbolGroupAttribute(target.object, u"", sub, code);
        break;
    case EffectTargetKind::Pole:
        FUnsetPolesAttribute(target.object, target.extra, code);
        break;
    case EffectTargetKind::ObjectSubSymbol:
        FUnsetSubsymbolObjectAttribute(target.object, u"", sub, code);
        break;
    case EffectTargetKind::Label:
        FUnsetLabelAttribute(target.object, target.extra, code);
        break;
    // Defaults, current values, raster images, vector images and spaces end here: for them the
    // call does nothing and gives no sign of it.
    default:
        break;
    }
}

} // namespace vesk::cvo
