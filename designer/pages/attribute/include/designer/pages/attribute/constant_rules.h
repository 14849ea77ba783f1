// The constant values the object model reads as numbers: which attribute names ask for a whole
// number or a number, and the text stored for them (as typed, but for a whole number written
// with an exponent). Numbers are read in the C locale ("." is the decimal point) whatever the
// user's locale, so a stored model reads the same everywhere.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "designer/strings/caption_ids.h"

namespace vesk::designer::pages::attribute {

enum class ValueRule { Free, Integer, Number };

// The rule of a constant attribute of that name (exact, case counts).
ValueRule RuleFor(std::u16string_view attributeName);

// A decimal number: optional sign, digits with at most one ".", an optional exponent; no
// blanks, no thousands separators, no hexadecimal, no infinities. nullopt otherwise.
std::optional<double> ParseNumber(std::u16string_view text);
// The shortest text that reads back as the same number: "3", "-2", "45.5", "1e+21".
std::u16string CanonicalNumber(double value);

struct Checked {
    // The text to store; meaningful when message is 0.
    std::u16string stored;
    // The message that refuses the text; id 0 when accepted.
    CaptionId message{0};
    bool Accepted() const { return message.id == 0; }
};

// Checks a constant value typed for the attribute of that name: values are kept as typed (a whole
// number with an exponent as the number it means), and a text that breaks the rule gets its message
// ("The value must be an integer", "The value must be numeric").
Checked CheckConstant(std::u16string_view attributeName, std::u16string_view text);

} // namespace vesk::designer::pages::attribute
