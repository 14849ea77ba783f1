// Automation values to and from the engine's typed values (an attribute or
// user datum value of one kind).
#pragma once

#include "platform/com/variant.h"

#include <cstdint>
#include <string>

namespace vesk::objectmodel {

// Kinds: 1 integer, 2 double, 3 text, 5 character; -1 none.
struct EngineValue {
    int kind = -1;
    std::int32_t integer = 0;
    double real = 0;
    char16_t character = 0;
};

// The engine value of the variant; a text goes to text. False, with the kind
// -1, for a type that has no engine value.
bool AttributeValueFromVariant(const com::Variant& variant, EngineValue& value,
                               std::u16string& text);

// The variant of the engine value (text for kind 3). False, the variant
// untouched, for a kind that has none.
bool VariantFromAttributeValue(const EngineValue& value, const std::u16string& text,
                               com::Variant& variant);

} // namespace vesk::objectmodel
