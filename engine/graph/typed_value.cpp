#include "graph/typed_value.h"

namespace vesk {

void ClearTypedValue(FEventParameter& value) {
    value = FEventParameter{};
    value.kind = kValueNone;
    value.text = u"";
}

void SetTypedInt(FEventParameter& value, std::int32_t i) {
    value.kind = kValueInt;
    value.integer = i;
}

void SetTypedDouble(FEventParameter& value, double d) {
    value.kind = kValueDouble;
    value.real = d;
}

void SetTypedString(FEventParameter& value, const char16_t* s) {
    value.kind = kValueString;
    value.text = s != nullptr ? s : u"";
}

void SetTypedCharacter(FEventParameter& value, char16_t c) {
    value.kind = kValueCharacter;
    value.shortValue = c;
}

} // namespace vesk
