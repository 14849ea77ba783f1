#include "platform/com/variant.h"

#include <utility>

namespace vesk::com {

Variant Variant::Null() {
    Variant v;
    v.type_ = VarType::Null;
    return v;
}

Variant Variant::Boolean(bool value) {
    Variant v;
    v.type_ = VarType::Bool;
    v.i_ = value ? kVariantTrue : kVariantFalse;
    return v;
}

Variant Variant::Error(HResult code) {
    Variant v;
    v.type_ = VarType::Error;
    v.i_ = code;
    return v;
}

Variant Variant::Date(double days) {
    Variant v;
    v.type_ = VarType::Date;
    v.d_ = days;
    return v;
}

Variant Variant::Single(float value) {
    Variant v;
    v.type_ = VarType::R4;
    v.d_ = value;
    return v;
}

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

bool operator==(const Variant& a, const Variant& b) {
    return a.type_ == b.type_ && a.i_ == b.i_ && (a.d_ == b.d_ || (a.d_ != a.d_ && b.d_ != b.d_)) &&
           a.text_ == b.text_ && a.object_ == b.object_;
}

} // namespace vesk::com
