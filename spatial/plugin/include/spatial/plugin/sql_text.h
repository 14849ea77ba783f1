// Values as text that does not depend on the user's locale: numbers with a point as decimal
// separator and no grouping, and values as SQL literals for messages.
#pragma once

#include "platform/data/value.h"

#include <optional>
#include <string>
#include <string_view>

namespace vesk::plugin {

// The shortest text that reads back as the same double.
std::string NumberToInvariantText(double number);
// Spaces are ignored; throws data::Error when the rest is not a number.
double InvariantTextToNumber(std::string_view text);
// The same without throwing: none when the rest is not a number (as "NULL", read often).
std::optional<double> TryInvariantTextToNumber(std::string_view text);

// "NULL" for a null or empty value; a number as invariant text, never quoted; a text as it
// stands or, with quote, between apostrophes with each apostrophe doubled.
std::string FormatSqlValue(const data::OwnedValue& value, bool quote);

} // namespace vesk::plugin
