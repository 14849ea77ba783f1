/*
 * Reads and writes single attributes of engine objects, choosing the engine call by the target of
 * the place. GetEngineEffect starts from an event marked as having no value, lets Read fill it,
 * and turns its kind into a variant. SetEngineEffect goes the other way: it finds the type of the
 * code, converts the variant, checks the value and only then calls Write. Both return a problem
 * text, empty when there is nothing to report. The type found for the code must travel with the
 * converted value, because WithValue uses it to pick the alternative to unpack.
 */
#include "objectmodel/schema/engine_effects.h"

#include "objectmodel/schema/names.h"
#include "vesk/vesk.h"

namespace vesk::schema {
namespace {

constexpr int kGraphicEffect = 1056;
constexpr int kSubGraphicEffect = 1057;
constexpr int kPositionMode = 1239;
constexpr int kRelativeMode = 2084;
constexpr int kAbsoluteMode = 2085;
constexpr int kFilterByName = 2038;

// The entry of a discrete or bounded filter named by the place; 0 (none) when there is no
// such entry.
int FilterEntry(const EffectPlace& place, bool discrete) {
    // The view need not end in a null character, which the engine's lookup by C string requires,
    // so the name is copied first.
    const std::u16string name(place.filterEntry);
    return discrete ? FGetDiscreteFilterNumber(place.object, kFilterByName, name.c_str())
                    : FGetBoundedFilterNumber(place.object, name.c_str());
}

bool IsFilter(EffectTarget target) {
    // The range test relies on the enumeration keeping the plain and effect filter targets side by
    // side; the sub-symbol targets lie outside it and are named one by one.
    return (target >= EffectTarget::DiscreteFilter &&
            target <= EffectTarget::BoundedFilterEffect) ||
           target == EffectTarget::DiscreteFilterSubsymbol ||
           target == EffectTarget::BoundedFilterSubsymbol;
}

bool IsDiscrete(EffectTarget target) {
    return target == EffectTarget::DiscreteFilter || target == EffectTarget::DiscreteFilterEffect ||
           target == EffectTarget::DiscreteFilterSubsymbol;
}

// Reads a filter entry's attribute: the entry's own, its graphic effect or its sub-symbol effect.
void ReadFilter(const EffectPlace& place, int code, FEventParameter& value) {
    const bool discrete = IsDiscrete(place.target);
    const int n = FilterEntry(place, discrete);
    // Both functions have the same signature, so one pointer serves either filter family. The
    // arguments after it differ by target, but the entry number must come from the same family as
    // the function, hence the shared flag.
    auto read = discrete ? FGetDiscreteFilterAttribute : FGetBoundedFilterAttribute;
    const std::u16string subsymbol(place.subsymbol);
    switch (place.target) {
    case EffectTarget::DiscreteFilterEffect:
    case EffectTarget::BoundedFilterEffect:
        read(place.object, n, &value, kGraphicEffect, code);
        break;
    case EffectTarget::DiscreteFilterSubsymbol:
    case EffectTarget::BoundedFilterSubsymbol:
        // The path to the attribute precedes the code: the sub-symbol effect, an empty name, then
        // the sub-symbol's name. The effect case above needs only its one leading code.
        read(place.object, n, &value, kSubGraphicEffect, u"", subsymbol.c_str(), code);
        break;
    default:
        read(place.object, n, &value, code);
    }
}

// The property label position exists in one mode at a time.
void ReadLabelPosition(void* property, int code, FEventParameter& value) {
    FEventParameter mode{};
    // Marked empty before the call, so that a mode the engine does not fill in cannot pass for an
    // integer mode.
    mode.kind = F_EVENT_NONE;
    FGetPropertyAttribute(property, kPositionMode, &mode);
    const int wanted = code == kPropertyLabelAbsolutePosition ? kAbsoluteMode : kRelativeMode;
    // Both label codes read the same engine attribute, and the mode decides whose value it is.
    // When the label is in the other mode, value keeps the empty kind set by GetEngineEffect, and
    // the caller is told that the effect is not set.
    if (mode.kind == F_EVENT_INT && mode.integer == wanted)
        FGetPropertyAttribute(property, kPropertyLabelRelativePosition, &value);
}

using ObjectReader = int (*)(void* object, int code, FEventParameter* value);

// The targets read by the object and the code alone; null for the others.
ObjectReader ObjectReaderOf(EffectTarget target) {
    switch (target) {
    case EffectTarget::Group:
        return FGetGroupAttribute;
    case EffectTarget::Object:
        return FGetObjectAttribute;
    case EffectTarget::CurrentObject:
        return FGetObjectCurrentAttribute;
    case EffectTarget::FlagModel:
        return FGetFlagModelAttribute;
    case EffectTarget::PatternModel:
        return FGetPatternModelAttribute;
    case EffectTarget::RasterImage:
        return FGetRasterImageAttribute;
    case EffectTarget::VectorImage:
        return FGetVectorImageAttribute;
    case EffectTarget::Space:
        return FGetSpaceAttribute;
    default:
        return nullptr;
    }
}

void Read(const EffectPlace& place, int code, FEventParameter& value) {
    // Targets whose reader needs just an object and a code are settled here; the switch below
    // handles those with no object, a related object or a special rule.
    if (const ObjectReader read = ObjectReaderOf(place.target)) {
        read(place.object, code, &value);
        return;
    }
    switch (place.target) {
    case EffectTarget::Highlighting:
        FGetHighlightingGraphicEffect(code, &value);
        break;
    case EffectTarget::Defaults:
        FGetVeskDefault(code, &value);
        break;
    case EffectTarget::Label:
        FGetLabelAttribute(place.object, place.related, code, &value);
        break;
    case EffectTarget::Property:
        if (code == kPropertyLabelRelativePosition || code == kPropertyLabelAbsolutePosition) {
            ReadLabelPosition(place.object, code, value);
        } else {
            FGetPropertyAttribute(place.object, code, &value);
        }
        break;
    case EffectTarget::Poles:
        FGetPolesAttribute(place.object, place.related, code, &value);
        break;
    case EffectTarget::GroupSubsymbol:
    case EffectTarget::ObjectSubsymbol:
        break;
    default:
        // The filter targets end up here, so a new target that is not a filter needs its own case
        // above, or it would be read as a bounded filter entry.
        ReadFilter(place, code, value);
    }
}

// Hands the converted value to write as the type the engine takes for the code.
template <typename Write>
void WithValue(const EffectValue& value, EffectValueType type, Write write) {
    // std::get throws if the value holds another alternative, so value must have been converted
    // for this same type. Text is passed as a pointer into value and lasts only as long as value
    // does.
    switch (type) {
    case EffectValueType::Integer:
        // Narrowed from the stored long long because the engine setters receive the argument in
        // the type it is given; the filter setters take numbers and texts through one variadic
        // signature, where nothing would convert it.
        write(static_cast<int>(std::get<long long>(value)));
        break;
    case EffectValueType::Double:
        write(std::get<double>(value));
        break;
    case EffectValueType::Text:
        write(std::get<std::u16string>(value).c_str());
        break;
    case EffectValueType::Character: {
        const std::u16string& text = std::get<std::u16string>(value);
        // Passes the first UTF-16 unit as a number, so "Ab" gives 65 and an empty text gives 0.
        write(static_cast<int>(text.empty() ? 0 : text.front()));
        break;
    }
    case EffectValueType::None:
        break;
    }
}

void WriteFilter(const EffectPlace& place, int code, const EffectValue& value,
                 EffectValueType type) {
    const bool discrete = IsDiscrete(place.target);
    const int n = FilterEntry(place, discrete);
    // Chosen together with the entry number, as in ReadFilter, so that a discrete number never
    // goes to the bounded setter.
    auto write = discrete ? FSetDiscreteFilterAttribute : FSetBoundedFilterAttribute;
    const std::u16string subsymbol(place.subsymbol);
    // The generic lambda is compiled once each for int, double and text pointer, so the argument
    // keeps its exact type in the variadic calls. For the type None it is not called and nothing
    // is written.
    WithValue(value, type, [&](auto v) {
        switch (place.target) {
        case EffectTarget::DiscreteFilterEffect:
        case EffectTarget::BoundedFilterEffect:
            write(place.object, n, kGraphicEffect, code, v, 0);
            break;
        case EffectTarget::DiscreteFilterSubsymbol:
        case EffectTarget::BoundedFilterSubsymbol:
            write(place.object, n, kSubGraphicEffect, u"", subsymbol.c_str(), code, v, 0);
            break;
        default:
            write(place.object, n, code, v, 0);
        }
    });
}

void Write(const EffectPlace& place, int code, const EffectValue& value, EffectValueType type) {
    // Filters are handled first because they need an entry number looked up by name; the switch
    // below addresses its targets without one.
    if (IsFilter(place.target)) {
        WriteFilter(place, code, value, type);
        return;
    }
    void* o = place.object;
    const std::u16string subsymbol(place.subsymbol);
    WithValue(value, type, [&](auto v) {
        switch (place.target) {
        case EffectTarget::Highlighting:
            FSetHighlightingGraphicEffect(code, v, 0);
            break;
        case EffectTarget::Defaults:
            FSetVeskDefault(code, v, 0);
            break;
        case EffectTarget::Group:
            FSetGroupAttribute(o, code, v, 0);
            break;
        case EffectTarget::Object:
            FSetObjectAttribute(o, code, v, 0);
            break;
        case EffectTarget::FlagModel:
            FSetFlagModelAttribute(o, code, v, 0);
            break;
        case EffectTarget::PatternModel:
            FSetPatternModelAttribute(o, code, v, 0);
            break;
        case EffectTarget::RasterImage:
            FSetRasterImageAttribute(o, code, v, 0);
            break;
        case EffectTarget::VectorImage:
            FSetVectorImageAttribute(o, code, v, 0);
            break;
        case EffectTarget::Label:
            FSetLabelAttribute(o, place.related, code, v, 0);
            break;
        case EffectTarget::Property:
            if (code == kPropertyLabelRelativePosition) {
                // Relative and absolute positions share one engine attribute, with the mode passed
                // ahead of the value. This mirrors ReadLabelPosition, which compares that mode
                // before it reads.
                FSetPropertyAttribute(o, kPropertyLabelRelativePosition, kRelativeMode, v, 0);
            } else if (code == kPropertyLabelAbsolutePosition) {
                FSetPropertyAttribute(o, kPropertyLabelRelativePosition, kAbsoluteMode, v, 0);
            } else {
                FSetPropertyAttribute(o, code, v, 0);
            }
            break;
        case EffectTarget::Space:
            FSetSpaceAttribute(o, code, v, 0);
            break;
        case EffectTarget::GroupSubsymbol:
            FSetSubsymbolGroupAttribute(o, u"", subsymbol.c_str(), code, v);
            break;
        case EffectTarget::ObjectSubsymbol:
            FSetSubsymbolObjectAttribute(o, u"", subsymbol.c_str(), code, v);
            break;
        case EffectTarget::Poles:
            FSetPolesAttribute(o, place.related, code, v, 0);
            break;
        default: // the value in force is only read
            break;
        }
    });
}

bool Convert(const com::Variant& variant, EffectValueType type, EffectValue& value) {
    // Conversion goes into a separate variant, so the caller's stays unchanged, and value is
    // assigned only on success.
    com::Variant converted;
    switch (type) {
    case EffectValueType::Integer:
        if (com::Failed(com::ChangeType(variant, com::VarType::I4, converted))) return false;
        // The text "12" becomes the 32-bit integer 12 here, is widened for storage in EffectValue,
        // and is narrowed back by WithValue.
        value = static_cast<long long>(converted.IntegerValue());
        return true;
    case EffectValueType::Double:
        if (com::Failed(com::ChangeType(variant, com::VarType::R8, converted))) return false;
        value = converted.RealValue();
        return true;
    case EffectValueType::Text:
    // A character is kept as its whole text at this stage, so CheckEffectValue sees all of it;
    // WithValue takes the first unit later.
    case EffectValueType::Character:
        if (com::Failed(com::ChangeType(variant, com::VarType::Bstr, converted))) return false;
        value = converted.Text();
        return true;
    case EffectValueType::None:
        return false;
    }
    return false;
}

} // namespace

std::u16string GetEngineEffect(const EffectPlace& place, int code, com::Variant& out) {
    // These targets are not read: the result is empty, as for success, and out is left untouched.
    // A caller must therefore not take an empty result as proof that out was set.
    if (place.target == EffectTarget::GroupSubsymbol ||
        place.target == EffectTarget::ObjectSubsymbol || place.target > EffectTarget::Poles)
        return {};
    FEventParameter value{};
    // Must come before Read, which leaves the event alone when there is nothing to read; the kind
    // then still says that no value was found.
    value.kind = F_EVENT_NONE;
    Read(place, code, value);
    switch (value.kind) {
    case F_EVENT_INT:
        out = com::Variant(value.integer);
        return {};
    case F_EVENT_DOUBLE:
        out = com::Variant(value.real);
        return {};
    case F_EVENT_STRING:
        // A null text from the engine is returned as an empty string, not as a missing value.
        out = com::Variant(value.text ? std::u16string(value.text) : std::u16string());
        return {};
    case F_EVENT_CHAR:
        out = com::Variant(std::u16string(1, static_cast<char16_t>(value.shortValue)));
        return {};
    case F_EVENT_NONE:
        return std::u16string(kEffectNotSet);
    default:
        return std::u16string(kEffectNotImplemented);
    }
}

std::u16string SetEngineEffect(const EffectPlace& place, int code, const com::Variant& variant) {
    const EffectValueType type = EffectValueTypeOf(code);
    // The type is settled first because both the conversion and the write depend on it; a code
    // without a type is refused before the variant is looked at.
    if (type == EffectValueType::None) return std::u16string(kEffectNotImplemented);
    EffectValue value;
    if (!Convert(variant, type, value)) return std::u16string(kTypeAndValueIncompatible);
    const std::u16string_view problem = CheckEffectValue(code, value);
    if (!problem.empty()) return std::u16string(problem);
    // A value for a target that is not written has still passed the conversion and the checks, so
    // a bad one is reported there too.
    if (place.target != EffectTarget::CurrentObject && place.target <= EffectTarget::Poles)
        Write(place, code, value, type);
    return {};
}

} // namespace vesk::schema
