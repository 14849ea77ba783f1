/*
 * Builds tagged values. Each factory sets a type tag and the payload member that suits it, an
 * integer, a double or an object pointer, and leaves the others at zero or their default. Equality
 * compares the tag and every payload member, so it relies on the factories leaving the members
 * they don't use alike.
 */
#include "platform/com/variant.h"

#include <utility>

namespace vesk::com {

Variant Variant::Null() {
    return Variant(VarType::Null, 0, 0);
}

Variant Variant::Boolean(bool value) {
    return Variant(VarType::Bool, value ? kVariantTrue : kVariantFalse, 0);
}

Variant Variant::Error(HResult code) {
    return Variant(VarType::Error, code, 0);
}

Variant Variant::Date(double days) {
    return Variant(VarType::Date, 0, days);
}

Variant Variant::Single(float value) {
    return Variant(VarType::R4, 0, value);
}

// Narrows value to the width of type before storing it: 300 as UI1 is kept as 44, and -1 as UI2 as
// 65535.
Variant Variant::Integer(VarType type, std::int64_t value) {
    Variant v;
    v.type_ = type;
    switch (type) {
    case VarType::I1:
        v.i_ = static_cast<std::int8_t>(value);
        break;
    case VarType::I2:
        v.i_ = static_cast<std::int16_t>(value);
        break;
    case VarType::UI1:
        v.i_ = static_cast<std::uint8_t>(value);
        break;
    case VarType::UI2:
        v.i_ = static_cast<std::uint16_t>(value);
        break;
    case VarType::UI4:
    case VarType::UInt:
        v.i_ = static_cast<std::uint32_t>(value);
        break;
    case VarType::Bool:
        v.i_ = value != 0 ? kVariantTrue : kVariantFalse;
        break;
    case VarType::I4:
    case VarType::Int:
        v.i_ = static_cast<std::int32_t>(value);
        break;
    default:
        // A type not listed above becomes I4, so the tag of the result can differ from the one
        // asked for.
        v.type_ = VarType::I4;
        v.i_ = static_cast<std::int32_t>(value);
        break;
    }
    return v;
}

Variant Variant::Dispatch(Ptr<IUnknown> object) {
    Variant v;
    v.type_ = VarType::Dispatch;
    v.object_ = std::move(object);
    return v;
}

Variant Variant::Unknown(Ptr<IUnknown> object) {
    Variant v;
    v.type_ = VarType::Unknown;
    v.object_ = std::move(object);
    return v;
}

// The tags must match too: 5 as I2 and 5 as I4 are unequal. NaN is unequal to itself, so two NaN
// payloads are matched by the self-comparisons.
bool operator==(const Variant& a, const Variant& b) {
    return a.type_ == b.type_ && a.i_ == b.i_ && (a.d_ == b.d_ || (a.d_ != a.d_ && b.d_ != b.d_)) &&
           a.text_ == b.text_ && a.object_ == b.object_;
}

} // namespace vesk::com
