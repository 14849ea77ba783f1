// Reading and writing the parameter texts of the layout commands: fields
// split at "#", keywords compared ignoring case, numbers read whatever the
// locale and written with six decimals and a point.
#pragma once

#include "session/split.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace vesk::objectmodel::commands {

struct Keyword {
    std::u16string_view text;
    int value;
};
using KeywordTable = std::initializer_list<Keyword>;

// The text split at every "#".
StringList SplitFields(std::u16string_view parameters);
// Sets value from field i when it is one of the keywords; else leaves it.
// True when set.
bool SetKeyword(const StringList& fields, std::size_t i, KeywordTable table, int& value);
// Sets value from field i when the field exists.
void SetNumber(const StringList& fields, std::size_t i, double& value);
// The first keyword of the value; empty when none.
std::u16string KeywordOf(KeywordTable table, int value);
// "%f": six decimals, a point as decimal sign.
std::u16string FormatNumber(double value);
// The class name, then "#" before each field.
std::u16string CommandText(std::u16string_view name, std::initializer_list<std::u16string> fields);

} // namespace vesk::objectmodel::commands
