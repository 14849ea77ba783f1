// The conversion table between automation types.
#include "platform/com/variant.h"
#include "platform/text/path.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <optional>

namespace vesk::com {

namespace {

// Converts a variant between automation types by sorting the types into a few kinds, so that rules
// are written per kind and not per pair of types. ChangeType looks both types up in the table,
// copies when they are equal, refuses pairs without a conversion and passes the rest to the
// number, text or object routine. Numbers travel as double and are checked against the target's
// range before a result is built. The output is assigned only on success, so a failed conversion
// leaves it as it was.
enum class Kind { Empty, Null, Integer, Real, Text, Object, Error };

struct Target {
    VarType type;
    Kind kind;
    double min; // range of a numeric target
    double max;
};

// A type without a row here can be neither source nor target. Bool counts as an integer so that it
// can be read as a number; its range is not consulted, because ToNumber settles a Bool target
// before the range checks.
constexpr Target kTargets[] = {
    {VarType::Empty, Kind::Empty, 0, 0},
    {VarType::Null, Kind::Null, 0, 0},
    {VarType::I1, Kind::Integer, INT8_MIN, INT8_MAX},
    {VarType::I2, Kind::Integer, INT16_MIN, INT16_MAX},
    {VarType::I4, Kind::Integer, INT32_MIN, INT32_MAX},
    {VarType::Int, Kind::Integer, INT32_MIN, INT32_MAX},
    {VarType::UI1, Kind::Integer, 0, UINT8_MAX},
    {VarType::UI2, Kind::Integer, 0, UINT16_MAX},
    {VarType::UI4, Kind::Integer, 0, UINT32_MAX},
    {VarType::UInt, Kind::Integer, 0, UINT32_MAX},
    {VarType::Bool, Kind::Integer, -DBL_MAX, DBL_MAX},
    {VarType::R4, Kind::Real, -FLT_MAX, FLT_MAX},
    {VarType::R8, Kind::Real, -DBL_MAX, DBL_MAX},
    {VarType::Date, Kind::Real, -DBL_MAX, DBL_MAX},
    {VarType::Bstr, Kind::Text, 0, 0},
    {VarType::Dispatch, Kind::Object, 0, 0},
    {VarType::Unknown, Kind::Object, 0, 0},
    {VarType::Error, Kind::Error, 0, 0},
};

const Target* FindTarget(VarType type) {
    for (const Target& t : kTargets) {
        if (t.type == type) return &t;
    }
    return nullptr;
}

Kind KindOf(VarType type) {
    const Target* t = FindTarget(type);
    return t != nullptr ? t->kind : Kind::Error;
}

// The source as a number: nullopt for a text that is no number (or a kind
// that has none); empty is 0.
std::optional<double> NumberOf(const Variant& v, bool toBool) {
    switch (KindOf(v.Type())) {
    case Kind::Empty:
        return 0.0;
    case Kind::Integer:
        return static_cast<double>(v.IntegerValue());
    case Kind::Real:
        return v.RealValue();
    case Kind::Text: {
        double d = 0;
        // Numeric text is tried first, for every numeric target. The words True and False count
        // only for a Bool target, so "True" to I4 is a type mismatch.
        if (TextToReal(v.Text(), d)) return d;
        if (toBool && text::EqualIgnoringCase(v.Text(), u"True")) return -1.0;
        if (toBool && text::EqualIgnoringCase(v.Text(), u"False")) return 0.0;
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

HResult ToNumber(const Variant& value, const Target& to, Variant& out) {
    const std::optional<double> number = NumberOf(value, to.type == VarType::Bool);
    if (!number) return DISP_E_TYPEMISMATCH;
    double d = *number;
    // Any nonzero number becomes true, 0.2 included, with no rounding. This has to come before the
    // integer branch, since Bool has the Integer kind too.
    if (to.type == VarType::Bool) {
        out = Variant::Boolean(d != 0);
        return S_OK;
    }
    const bool integerSource = KindOf(value.Type()) == Kind::Integer;
    if (to.kind == Kind::Integer) {
        // A NaN would pass both range comparisons below, and casting it to an integer is
        // undefined, so it must be refused here.
        if (!std::isfinite(d)) return DISP_E_OVERFLOW;
        // Integers are taken exactly; reals round half to even.
        if (!integerSource) d = std::nearbyint(d);
        // The range applies to the rounded value: for UI1, 255.4 becomes 255 and fits, while 255.5
        // becomes 256 and overflows.
        if (d < to.min || d > to.max) return DISP_E_OVERFLOW;
        out = Variant::Integer(to.type,
                               integerSource ? value.IntegerValue() : static_cast<std::int64_t>(d));
        return S_OK;
    }
    // Infinities and NaN pass through to real targets; only finite values are held to the range,
    // so 1e39 to R4 overflows.
    if (std::isfinite(d) && (d < to.min || d > to.max)) return DISP_E_OVERFLOW;
    if (to.type == VarType::R4) {
        out = Variant::Single(static_cast<float>(d));
    } else if (to.type == VarType::Date) {
        out = Variant::Date(d);
    } else {
        out = Variant(d);
    }
    return S_OK;
}

HResult ToText(const Variant& value, Variant& out) {
    switch (KindOf(value.Type())) {
    case Kind::Empty:
        out = Variant(u"");
        return S_OK;
    case Kind::Integer:
        out = Variant(IntegerToText(value.IntegerValue()));
        return S_OK;
    case Kind::Real:
        if (value.Type() == VarType::Date) return DISP_E_TYPEMISMATCH;
        // The digits asked for follow the precision of the source, so a Single does not show the
        // extra digits it gains when widened to double.
        out = Variant(RealToText(value.RealValue(), value.Type() == VarType::R4 ? 7 : 15));
        return S_OK;
    case Kind::Text:
        out = value;
        return S_OK;
    default:
        return DISP_E_TYPEMISMATCH;
    }
}

HResult ToObject(const Variant& value, VarType to, Variant& out) {
    if (KindOf(value.Type()) != Kind::Object) return DISP_E_TYPEMISMATCH;
    // A null reference is a valid object value and stays null under the new type; an Empty source
    // was refused above.
    if (value.Object() == nullptr) {
        out = to == VarType::Dispatch ? Variant::Dispatch(nullptr) : Variant::Unknown(nullptr);
        return S_OK;
    }
    Ptr<IUnknown> object = Ptr<IUnknown>(value.Object()).As<IUnknown>();
    if (!object) return DISP_E_TYPEMISMATCH;
    out = to == VarType::Dispatch ? Variant::Dispatch(object) : Variant::Unknown(object);
    return S_OK;
}

} // namespace

HResult ChangeType(const Variant& value, VarType to, Variant& out) {
    const Target* target = FindTarget(to);
    if (target == nullptr || FindTarget(value.Type()) == nullptr) return DISP_E_BADVARTYPE;
    // Equal types are answered before the kinds are examined, which is why Null to Null and Error
    // to Error succeed although both kinds are refused as sources below.
    if (value.Type() == to) {
        out = value;
        return S_OK;
    }
    const Kind from = KindOf(value.Type());
    if (from == Kind::Null) return DISP_E_TYPEMISMATCH;
    if (from == Kind::Error) return DISP_E_TYPEMISMATCH;
    switch (target->kind) {
    case Kind::Empty:
        return DISP_E_TYPEMISMATCH;
    case Kind::Null:
        // Among differing types, only Empty turns into Null.
        if (from != Kind::Empty) return DISP_E_TYPEMISMATCH;
        out = Variant::Null();
        return S_OK;
    case Kind::Integer:
    case Kind::Real:
        if (to == VarType::Date && from == Kind::Text) return DISP_E_TYPEMISMATCH;
        return ToNumber(value, *target, out);
    case Kind::Text:
        return ToText(value, out);
    case Kind::Object:
        return ToObject(value, to, out);
    case Kind::Error:
        return DISP_E_TYPEMISMATCH;
    }
    return DISP_E_TYPEMISMATCH;
}

} // namespace vesk::com
