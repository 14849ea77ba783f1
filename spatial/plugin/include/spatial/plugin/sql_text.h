// Values as text that does not depend on the user's locale: numbers with a point as decimal
// separator and no grouping, and values as SQL literals for messages.
#pragma once

#include "platform/data/value.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace vesk::plugin {

// The shortest text that reads back as the same double.
std::string NumberToInvariantText(double number);
// Spaces are ignored; throws data::Error when the rest is not a number.
double InvariantTextToNumber(std::string_view text);
// The same without throwing: none when the rest is not a number (as "NULL", read often).
std::optional<double> TryInvariantTextToNumber(std::string_view text);

// A literal's value: a stored value, a Boolean or a calendar date.
using SqlValue = std::variant<data::OwnedValue, bool, std::chrono::year_month_day>;

// "NULL" for a null or empty value (and an impossible date); a number as invariant text and a
// Boolean as TRUE or FALSE, never quoted; a date as YYYY-MM-DD, which no locale reads another
// way, between apostrophes with quote; a text as it stands or, with quote, between apostrophes
// with each apostrophe doubled. Statements bind their values as parameters: these literals
// only show a value in a message.
std::string FormatSqlValue(const SqlValue& value, bool quote);

} // namespace vesk::plugin
