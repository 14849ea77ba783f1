// Field values as text and back, with the variant rules the object layer relies on: numbers
// in the C locale, whole numbers rounded half to even, booleans as "-1" and "0".
#pragma once

#include "platform/data/value.h"

#include <optional>
#include <string>
#include <string_view>

namespace vesk::data {

// The text of a value of a field of the given type: empty for null, "LongBinary data" for a
// long binary field.
std::string ValueToText(const Value& value, FieldType type);

// The value to store when a field of the given type is set from text; nothing when the text
// does not convert (or the type takes no text, as long binary).
std::optional<OwnedValue> TextToValue(std::string_view text, FieldType type);

} // namespace vesk::data
